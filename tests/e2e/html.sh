#!/usr/bin/env bash
# HTML commands in the real window: Ctrl+B wraps the selection, in the configured tag case, as one undo step.
source "$(dirname "$0")/lib.bash"

new_home
printf '<p>make this bold</p>\n' > "$NW_SANDBOX/b.html"
start_editor "$NW_SANDBOX/b.html"
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
win=$(main_window_of "$pid")
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.5
# Select "make this " (from column 3, two words to the right) and make it bold.
xdotool key Right Right Right ctrl+shift+Right ctrl+shift+Right
xdotool key ctrl+b
xdotool key ctrl+s
wait_for 10 file_contains "$NW_SANDBOX/b.html" '<p><b>make this </b>bold</p>' || fail "bold: $(cat "$NW_SANDBOX/b.html")"
# One undo step takes the whole change back.
xdotool key ctrl+z
xdotool key ctrl+s
wait_for 10 file_contains "$NW_SANDBOX/b.html" '^<p>make this bold</p>$' || fail "undo: $(cat "$NW_SANDBOX/b.html")"
stop_editor "$pid"

echo "== upper-case tags when View/InsCase is 0"
new_home
set_setting View InsCase 0
printf 'word\n' > "$NW_SANDBOX/u.html"
start_editor "$NW_SANDBOX/u.html"
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
xdotool windowfocus --sync "$(main_window_of "$pid")" 2>/dev/null || true
sleep 0.5
xdotool key shift+End ctrl+b ctrl+s
wait_for 10 file_contains "$NW_SANDBOX/u.html" '<B>word</B>' || fail "upper case: $(cat "$NW_SANDBOX/u.html")"
stop_editor "$pid"
echo "html checks passed"
