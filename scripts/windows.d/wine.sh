# Sourced by scripts/windows and scripts/wine: the project's Wine prefix and session, all under
# build/windows/wine.
#   prefix/    64-bit prefix, made once with wineboot -i; no Mono or Gecko, the X11 driver's
#              Managed=N (no window manager under Xvfb: each DestroyWindow would wait ~2 s), no
#              crash dialog
#   locale/    zh_CN.UTF-8 made with localedef: in it Wine's ANSI code page is 936
#   session/   the running session: Xvfb's display and process id
# Wine's own processes (wineserver, services, the desktop) outlive the program that started them
# and keep its descriptors: they start here with every descriptor on /dev/null, or ctest and
# ninja wait for them after each program.

wine_dir=$root/build/windows/wine
wine_session=$wine_dir/session
wine_loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
# the server itself: the wineserver command of the wine package adds -p0 to its arguments
wine_server=$(command -v wineserver64 || echo /usr/lib/wine/wineserver64)

# The environment of every Wine process of the project; only Wine's, so that compilers keep
# their own language.
wine_environment() {
  export WINEPREFIX=$wine_dir/prefix
  export WINEARCH=win64
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINELOADER=$wine_loader
  export WINEDEBUG=${WINEDEBUG:--all}
  export LOCPATH=$wine_dir/locale
  local variable
  while read -r variable; do unset "$variable"; done < <(compgen -e LC_)
  export LANG=zh_CN.UTF-8
}

# Runs a command with no descriptor of ours: standard ones on /dev/null (or the file $detach_log
# names), every other one closed.
wine_detached() {
  (
    local descriptor
    for descriptor in /proc/self/fd/*; do
      descriptor=${descriptor##*/}
      [ "$descriptor" -le 2 ] || exec {descriptor}>&-
    done
    exec "$@" </dev/null >>"${detach_log:-/dev/null}" 2>&1
  )
}

# Serialises prefix and session changes between concurrent runs (ctest -j, ninja).
wine_locked() {
  mkdir -p "$wine_dir"
  (
    flock 9
    "$@"
  ) 9>"$wine_dir/lock"
}

wine_make_locale() {
  [ ! -e "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ] || return 0
  mkdir -p "$LOCPATH"
  localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8" 2>/dev/null ||
    [ -e "$LOCPATH/zh_CN.UTF-8/LC_CTYPE" ]
}

wine_make_prefix() {
  [ ! -e "$WINEPREFIX/pagetap-ready" ] || return 0
  echo "wine: making the prefix build/windows/wine/prefix (log: build/windows/wine/prefix.log)" >&2
  local started=$SECONDS detach_log=$wine_dir/prefix.log
  rm -rf "$WINEPREFIX" "$detach_log"
  mkdir -p "$WINEPREFIX"
  wine_detached "$wine_server" -p1
  wine_detached "$wine_loader" wineboot -i
  cat >"$wine_dir/settings.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
  local windows_path=Z:$wine_dir/settings.reg
  wine_detached "$wine_loader" regedit /S "${windows_path//\//\\}"
  # the registry reaches the prefix's files when the server ends
  "$wine_server" -w
  touch "$WINEPREFIX/pagetap-ready"
  echo "wine: prefix made in $((SECONDS - started)) s" >&2
}

wine_session_running() {
  [ -s "$wine_session/xvfb.pid" ] && kill -0 "$(cat "$wine_session/xvfb.pid")" 2>/dev/null
}

# A wineserver that ends by itself a few seconds after the last program, with its services; none
# when a server runs already (it exits with 2 then).
wine_start_server() {
  wine_detached "$wine_server" || return 0
  wine_detached "$wine_loader" wineboot
}

wine_start_session() {
  wine_stop_session
  mkdir -p "$wine_session"
  # Xvfb, in the background of a shell that ends at once, picks a free display and writes its
  # number into the pipe
  mkfifo "$wine_session/display.fifo"
  wine_detached sh -c 'Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$0/display.fifo" & echo $! >"$0/xvfb.pid"' "$wine_session"
  local display
  read -r display <"$wine_session/display.fifo" || {
    echo "wine: Xvfb did not start" >&2
    return 1
  }
  rm "$wine_session/display.fifo"
  echo ":$display" >"$wine_session/display"
  export DISPLAY=:$display
  # a persistent server, and services and the desktop window started by the session rather than
  # by a test
  wine_detached "$wine_server" -p
  wine_detached "$wine_loader" wineboot
}

wine_stop_session() {
  "$wine_server" -k 2>/dev/null || true
  "$wine_server" -w 2>/dev/null || true
  if wine_session_running; then
    kill "$(cat "$wine_session/xvfb.pid")"
  fi
  rm -rf "$wine_session"
}

# For scripts/windows: the locale and prefix made when missing, then a fresh session, which lasts
# until wine_session_stop.
wine_session_start() (
  wine_environment
  wine_locked wine_make_locale
  wine_locked wine_make_prefix
  wine_locked wine_start_session
)

wine_session_stop() (
  wine_environment
  wine_locked wine_stop_session
)

# For scripts/wine: Wine's environment, the locale and prefix made when missing, the session's
# display when a session runs, a server of our own when none runs.
wine_prepare() {
  wine_environment
  wine_locked wine_make_locale
  wine_locked wine_make_prefix
  if wine_session_running; then
    DISPLAY=$(cat "$wine_session/display")
    export DISPLAY
  else
    wine_locked wine_start_server
  fi
}
