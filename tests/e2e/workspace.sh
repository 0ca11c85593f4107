#!/usr/bin/env bash
# The default workspace from outside: files open at exit come back at the next start without arguments.
source "$(dirname "$0")/lib.bash"

process_gone() { ! kill -0 "$1" 2>/dev/null; }

new_home
printf 'first\n' > "$NW_SANDBOX/w.txt"
start_editor "$NW_SANDBOX/w.txt"
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
kill -TERM "$pid"
wait_for 20 process_gone "$pid" || fail "the editor did not close"
grep -q '^WspFiles=' "$(settings_file)" || fail "no default workspace stored"

start_editor
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window at the second start"
sleep 1
type_and_save "$(main_window_of "$pid")" "R"
wait_for 10 file_contains "$NW_SANDBOX/w.txt" "Rfirst" || fail "the file did not come back: $(cat "$NW_SANDBOX/w.txt")"
stop_editor "$pid"
echo "workspace checks passed"
