# Prints a Types: deb-src copy of every enabled stanza of a deb822 sources file that has
# Types: deb, keeping its URIs, Suites, Components and Signed-By (continuation lines too).
function flush() {
  if (has_deb && enabled) {
    print "Types: deb-src"
    for (i = 1; i <= n; i++) print kept[i]
    print ""
  }
  n = 0; has_deb = 0; enabled = 1; keep = 0
}
BEGIN { enabled = 1 }
/^#/ { next }
/^[ \t]*$/ { flush(); next }
/^[ \t]/ { if (keep) kept[++n] = $0; next }
{
  field = tolower(substr($0, 1, index($0, ":") - 1))
  value = substr($0, index($0, ":") + 1)
  keep = 0
  if (field == "types") { if (value ~ /(^|[ \t])deb([ \t]|$)/) has_deb = 1 }
  else if (field == "enabled") { if (value ~ /no/) enabled = 0 }
  else if (field ~ /^(uris|suites|components|signed-by)$/) { keep = 1; kept[++n] = $0 }
}
END { flush() }
