# Sourced by scripts/windows, after wine.sh: drives the real pagetap.exe in the running Wine
# session as a person would, with xdotool on the session's display, against the demo service:
#   windows_drive_window PAGETAP_EXE DEMO_EXE OUT_DIR
# The top list, a user with a picture, that user's videos, a video; then a GET from the workbench
# with all four switches; then Esc. One line per step checked; returns non-zero at the first one
# that fails, with both programs ended. Leaves windows-user-view.png and windows-video-view.png in
# OUT_DIR.
# There is no window manager: the X window is the whole Win32 window, caption and frame drawn by
# Wine. Controls are found from the dialog template's units (resources/pagetap.rc), scaled by the
# client size measured on the screen against the template's 707 x 315.

drive_fail() {
  echo "window: FAILED: $*" >&2
  if [ -s "$drive_work/service.log" ]; then
    echo "--- the demo service's log (last lines)" >&2
    tail -n 8 "$drive_work/service.log" >&2
  fi
  exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
drive_wait() {
  local limit=$1
  shift
  for _ in $(seq $((limit * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

drive_count() { grep -c -E "$1" "$drive_work/service.log" || true; }
drive_logged() { [ "$(drive_count "$1")" -gt 0 ]; }

drive_ended() {
  local state
  state=$(ps -o stat= -p "$1" || true)
  [ -z "$state" ] || [[ $state == Z* ]]
}

# Ends a program we started: politely, then for sure.
drive_end() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  drive_wait 5 drive_ended "$1" || kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

drive_cleanup() {
  drive_end "$drive_app"
  drive_end "$drive_service"
  rm -rf "$drive_work"
}

drive_find_window() {
  drive_window=$(xdotool search --onlyvisible --pid "$drive_app" --name '^pagetap$' 2>/dev/null |
    head -n 1)
  [ -n "$drive_window" ]
}

# The window as the screen shows it.
drive_capture() {
  import -window root "$drive_work/root.png" &&
    convert "$drive_work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

# A part of a capture, in window pixels: drive_crop FILE WxH+X+Y OUT
drive_crop() { convert "$1" -crop "$2" +repage "$3"; }

# Pixels that differ between two images of one size.
drive_differing() {
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  count=${count%%[^0-9]*}
  echo "${count:-0}"
}

drive_deviation() {
  convert "$1" -colorspace Gray -format '%[fx:int(1000*standard_deviation)]' info:
}

# Frame and caption, measured down the window's middle column: the frame's rows, then the
# caption's, of one colour (the first run of ten alike), then the client area.
drive_measure() {
  drive_capture "$drive_work/measure.png" || return 1
  local rows
  rows=$(convert "$drive_work/measure.png" -crop "1x$((HEIGHT / 2))+$((WIDTH / 2))+0" +repage \
    -depth 8 txt:- | awk 'NR > 1 { print $3 }' |
    awk 'NR > 1 && $0 != last { if (caption) { print caption - 1, NR - 1; exit } start = NR }
         NR == 1 { start = 1 }
         { last = $0 }
         !caption && NR - start == 9 { caption = start }')
  [ -n "$rows" ] || return 1
  read -r drive_frame drive_top <<<"$rows"
  [ "$drive_frame" -ge 1 ] && [ "$drive_frame" -le 10 ] &&
    [ $((drive_top - drive_frame)) -ge 10 ] && [ $((drive_top - drive_frame)) -le 60 ]
}

# Window pixels of a point given in dialog units: "X Y".
drive_point() {
  awk -v x="$1" -v y="$2" -v frame="$drive_frame" -v top="$drive_top" \
    -v width="$((WIDTH - 2 * drive_frame))" -v height="$((HEIGHT - drive_top - drive_frame))" \
    'BEGIN { printf "%d %d\n", frame + x * width / 707 + 0.5, top + y * height / 315 + 0.5 }'
}

# A rectangle given in dialog units (X Y WIDTH HEIGHT), as an ImageMagick geometry in window
# pixels, shrunk by $5 pixels on every side.
drive_area() {
  local left top right bottom
  read -r left top < <(drive_point "$1" "$2")
  read -r right bottom < <(drive_point $(($1 + $3)) $(($2 + $4)))
  echo "$((right - left - 2 * $5))x$((bottom - top - 2 * $5))+$((left + $5))+$((top + $5))"
}

# Clicks at window pixels: drive_click_at X Y [COUNT]. The window is raised first, in case
# another program's window has come over it.
drive_click_at() {
  xdotool windowraise "$drive_window" mousemove --window "$drive_window" "$1" "$2" \
    click --repeat "${3:-1}" --delay 80 1
}

# Clicks at a point given in dialog units.
drive_click() {
  local x y
  read -r x y < <(drive_point "$1" "$2")
  drive_click_at "$x" "$y"
}

# The picture control, (357, 6) 344 x 161, without its edges.
drive_picture_area() { drive_area 357 6 344 161 4; }

# The picture control shows a picture, and not the one in $1.
drive_picture_other_than() {
  drive_capture "$drive_work/now.png" || return 1
  drive_crop "$drive_work/now.png" "$(drive_picture_area)" "$drive_work/picture.png"
  [ "$(drive_deviation "$drive_work/picture.png")" -gt "$drive_empty_deviation" ] &&
    [ "$(drive_differing "$1" "$drive_work/picture.png")" -gt 0 ]
}

# The list's first column, a strip along its left edge from (217, 2) down to 309.
drive_list_strip() {
  local left top bottom
  read -r left top < <(drive_point 217 2)
  read -r _ bottom < <(drive_point 217 309)
  echo "24x$((bottom - top - 4))+$((left + 3))+$((top + 2))"
}

# The first row, in window pixels (drive_row_top, drive_row_height): the rows of the list's strip
# that changed from the capture with no row selected, now that the first row is.
drive_measure_rows() {
  drive_capture "$drive_work/selected.png" || return 1
  local strip rows
  strip=$(drive_list_strip)
  drive_crop "$drive_work/unselected.png" "$strip" "$drive_work/strip1.png"
  drive_crop "$drive_work/selected.png" "$strip" "$drive_work/strip2.png"
  rows=$(convert "$drive_work/strip1.png" "$drive_work/strip2.png" -compose difference \
    -composite -colorspace Gray -scale "1x$(identify -format %h "$drive_work/strip1.png")!" \
    -depth 8 txt:- |
    awk -v offset="${strip##*+}" -F'[,:]' 'NR > 1 && $0 !~ /#000000/ {
      if (first == "") first = $2
      last = $2 }
      END { if (first != "") print first + offset, last - first + 1 }')
  [ -n "$rows" ] || return 1
  read -r drive_row_top drive_row_height <<<"$rows"
  [ "$drive_row_height" -ge 8 ] && [ "$drive_row_height" -le 60 ]
}

# Clicks row $1 of the list (from 0), $2 times.
drive_click_row() {
  local x
  read -r x _ < <(drive_point 217 2)
  drive_click_at $((x + 20)) $((drive_row_top + $1 * drive_row_height + drive_row_height / 2)) \
    "${2:-1}"
}

# Clicks rows from row $2 down, up to eight, until one shows a picture other than $1; leaves
# that row's number in drive_row.
drive_click_rows_for_picture() {
  for drive_row in $(seq "$2" $(($2 + 7))); do
    drive_click_row "$drive_row"
    drive_wait 5 drive_picture_other_than "$1" && return 0
  done
  return 1
}

# The user picture sweep is over when no picture has been asked for in two seconds.
drive_pictures_settled() {
  local now
  now=$(drive_count '"GET /shots/')
  if [ "$now" -eq "$drive_pictures" ]; then
    drive_still=$((drive_still + 1))
  else
    drive_still=0 drive_pictures=$now
  fi
  [ "$drive_still" -ge 20 ]
}

drive_more_pages() { [ "$(drive_count '"GET /home_user')" -gt "$drive_pages_before" ]; }

# The video view is up when the sweep of its pictures starts, after the user's last page.
drive_video_pictures_asked() {
  awk '/"GET \/home_user/ { n = 0 } /"GET \/shots\// { n++ } END { exit !(n > 0) }' \
    "$drive_work/service.log"
}

# The check box of a switch whose control starts at ($1, $2) looks different from before.
drive_box_changed() {
  drive_capture "$drive_work/after.png" || return 1
  local area
  area=$(drive_area "$1" "$2" 10 10 0)
  drive_crop "$drive_work/before.png" "$area" "$drive_work/box1.png"
  drive_crop "$drive_work/after.png" "$area" "$drive_work/box2.png"
  [ "$(drive_differing "$drive_work/box1.png" "$drive_work/box2.png")" -gt 0 ]
}

drive_cookie_saved() {
  grep -q -E 'pagetap[[:space:]]+windows' "$drive_work/testcookie.txt" 2>/dev/null
}

windows_drive_window() (
  set -euo pipefail
  local pagetap=$1 demo=$2 out=$3
  drive_work="" drive_app="" drive_service=""
  wine_session_running || { echo "window: no Wine session runs" >&2; exit 1; }
  mkdir -p "$out"
  drive_work=$(mktemp -d "${TMPDIR:-/tmp}/pagetap-window.XXXXXX")
  trap drive_cleanup EXIT
  # copies, so that a rebuild meanwhile changes nothing under the running programs
  cp "$pagetap" "$drive_work/pagetap.exe" || drive_fail "no $pagetap"
  cp "$demo" "$drive_work/pagetap-demo-service.exe" || drive_fail "no $demo"
  wine_environment
  DISPLAY=$(cat "$wine_session/display")
  export DISPLAY

  "$wine_loader" "$drive_work/pagetap-demo-service.exe" --port 0 </dev/null \
    >"$drive_work/service.log" 2>"$drive_work/service.err" &
  drive_service=$!
  drive_wait 30 drive_logged '^listening on ' || drive_fail "the demo service did not start"
  local base
  base=$(sed -n 's/^listening on \([^[:space:]]*\).*/\1/p' "$drive_work/service.log" | head -n 1)
  echo "window: the demo service listens on $base"

  (cd "$drive_work" && PAGETAP_API_BASE=$base PAGETAP_SITE_BASE=$base PAGETAP_WORKBENCH=1 \
    exec "$wine_loader" "$drive_work/pagetap.exe" </dev/null >"$drive_work/pagetap.log" 2>&1) &
  drive_app=$!
  drive_wait 30 drive_find_window || drive_fail "the window \"pagetap\" was not mapped"
  eval "$(xdotool getwindowgeometry --shell "$drive_window")"
  drive_wait 10 drive_measure || drive_fail "no caption found on the window"
  local client="$((WIDTH - 2 * drive_frame))x$((HEIGHT - drive_top - drive_frame))"
  echo "window: mapped, ${WIDTH}x${HEIGHT} px, client area $client px for 707 x 315 dialog units"
  # The empty picture control's own spread, a floor for a picture shown.
  drive_crop "$drive_work/measure.png" "$(drive_picture_area)" "$drive_work/empty.png"
  drive_empty_deviation=$(($(drive_deviation "$drive_work/empty.png") + 40))

  # The top-list button, 本周最热视频: (136, 131) 75 x 20.
  drive_click 173 141
  drive_wait 30 drive_logged '"GET /top_video' || drive_fail "the top list was not fetched"
  echo "window: the top-list button fetched the top list"
  drive_wait 60 drive_logged '"GET /shots/[^"]*" 200 ' || drive_fail "no user's picture came"
  drive_pictures=-1 drive_still=0
  drive_wait 120 drive_pictures_settled || drive_fail "the users' pictures kept coming"
  echo "window: the users' pictures were downloaded" \
    "($(drive_count '"GET /shots/[^"]*" 200 ') of $drive_pictures)"

  # Rows are measured: a click on any row gives the list the focus, Home selects the first.
  drive_capture "$drive_work/unselected.png" || drive_fail "no capture of the display"
  local list_x list_y
  read -r list_x list_y < <(drive_point 217 2)
  drive_click_at $((list_x + 20)) $((list_y + 40))
  xdotool key Home
  drive_wait 10 drive_measure_rows || drive_fail "no row of the list could be selected"
  drive_click_rows_for_picture "$drive_work/empty.png" 0 ||
    drive_fail "none of the first eight users showed a picture"
  echo "window: user row $drive_row shows its picture"
  cp "$drive_work/picture.png" "$drive_work/user-picture.png"
  drive_capture "$out/windows-user-view.png" || drive_fail "no capture of the display"
  echo "window: screenshot $out/windows-user-view.png"

  drive_pages_before=$(drive_count '"GET /home_user')
  drive_click_row "$drive_row" 2
  drive_wait 30 drive_more_pages || drive_fail "the double-click fetched no video page"
  drive_wait 60 drive_video_pictures_asked || drive_fail "the user's videos were not shown"
  echo "window: the double-click fetched the user's video pages" \
    "($(($(drive_count '"GET /home_user') - drive_pages_before)))"

  # A video after the first, whose picture is the user's.
  local caption
  caption=$(xdotool getwindowname "$drive_window")
  drive_click_rows_for_picture "$drive_work/user-picture.png" 1 ||
    drive_fail "no video's picture showed"
  [ "$(xdotool getwindowname "$drive_window")" != "$caption" ] ||
    drive_fail "the caption did not change to the video's"
  echo "window: video row $drive_row shows its downloaded picture, its description as caption"
  drive_capture "$out/windows-video-view.png" || drive_fail "no capture of the display"
  echo "window: screenshot $out/windows-video-view.png"

  # The workbench: the URL edit (38, 4) 175 x 14, each switch's box at its control's left,
  # GET (6, 268) 42 x 17.
  drive_click 125 11
  xdotool key Home shift+End
  xdotool type --delay 30 "$base/cookie/set?pagetap=windows"
  local switch name x y
  for switch in "Debug 6 114" "Head 43 114" "SendCookie 6 127" "SaveCookie 6 140"; do
    read -r name x y <<<"$switch"
    drive_capture "$drive_work/before.png" || drive_fail "no capture of the display"
    drive_click $((x + 5)) $((y + 5))
    drive_wait 5 drive_box_changed "$x" "$y" || drive_fail "the $name check box did not change"
  done
  echo "window: Debug, Head, SendCookie and SaveCookie ticked"
  drive_click 27 276
  drive_wait 30 drive_logged '"GET /cookie/set\?pagetap=windows" 200 ' ||
    drive_fail "the workbench's GET did not reach the service"
  echo "window: GET asked the service for the URL typed into the edit"
  drive_wait 30 drive_cookie_saved || drive_fail "SaveCookie wrote no testcookie.txt with the cookie"
  echo "window: SaveCookie wrote the service's cookie into testcookie.txt"

  # GET disabled itself while sending, and the keyboard focus went with it: keys reach no
  # control until one is clicked.
  drive_click 125 11
  xdotool key Escape
  drive_wait 15 drive_ended "$drive_app" || drive_fail "Esc did not end pagetap"
  local status=0
  wait "$drive_app" || status=$?
  drive_app=""
  [ "$status" -eq 2 ] || drive_fail "pagetap ended with exit code $status on Esc, not 2"
  echo "window: Esc ended pagetap with exit code 2"
)
