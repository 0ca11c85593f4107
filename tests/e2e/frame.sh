#!/usr/bin/env bash
# The main frame from outside: layout and placement stored on close, SIGTERM closing like the close button.
source "$(dirname "$0")/lib.bash"

visible_windows_of() { xdotool search --all --onlyvisible --pid "$1" --name '.' 2>/dev/null | wc -l; }
process_gone() { ! kill -0 "$1" 2>/dev/null; }

echo "== SIGTERM on an unchanged session closes and stores layout and placement"
new_home
printf 'hello\n' > "$NW_SANDBOX/a.txt"
start_editor "$NW_SANDBOX/a.txt"
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
kill -TERM "$pid"
wait_for 10 process_gone "$pid" || fail "SIGTERM did not close the editor"
ini=$(settings_file)
grep -q '^\[Layout\]' "$ini" || fail "no layout stored"
grep -q '^Perspective=.*name=workspace' "$ini" || fail "the perspective lacks the workspace bar"
grep -q '^WPL=' "$ini" || fail "no window placement stored"
grep -q '^FirstRun=0' "$ini" || fail "FirstRun was not cleared at exit"

echo "== a changed document: SIGTERM asks, a second SIGTERM changes nothing"
start_editor "$NW_SANDBOX/a.txt"
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
type_and_save "$(main_window_of "$pid")" "X"
wait_for 10 file_contains "$NW_SANDBOX/a.txt" "Xhello" || fail "typing did not reach the file"
xdotool type --delay 20 "Y"
sleep 0.5
before=$(visible_windows_of "$pid")
kill -TERM "$pid"
wait_for 10 bash -c "[ \$(xdotool search --all --onlyvisible --pid $pid --name '.' | wc -l) -gt $before ]" \
    || fail "no save question after SIGTERM"
kill -TERM "$pid"
sleep 1
kill -0 "$pid" || fail "the second signal ended the editor while the question was open"
[ "$(visible_windows_of "$pid")" -gt "$before" ] || fail "the question went away"
grep -q 'XYhello' "$NW_SANDBOX/a.txt" && fail "the file was saved without an answer"
file_contains "$NW_SANDBOX/a.txt" "Xhello" || fail "the file changed"
kill -KILL "$pid"; wait "$pid" 2>/dev/null || true

echo "frame checks passed"
