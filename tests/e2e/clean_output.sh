#!/usr/bin/env bash
# The program says nothing on its error output in ordinary use: no GTK criticals, no GLib warnings, no
# leftover-socket report, while it starts on two files, switches between them, opens the file dialog and
# the help book, and closes.
source "$(dirname "$0")/lib.bash"

process_gone() { ! kill -0 "$1" 2>/dev/null; }

echo "== start on two files, switch documents, open and cancel the file dialog, open the help, close: nothing on the error output"
new_home
printf 'one\n' > "$NW_SANDBOX/one.txt"
printf 'two\n' > "$NW_SANDBOX/two.html"
: > "$NW_SANDBOX/editor.log"
start_editor "$NW_SANDBOX/one.txt" "$NW_SANDBOX/two.html"
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
win=$(main_window_of "$pid")
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
xdotool key --delay 100 ctrl+Tab ctrl+Tab
sleep 1
xdotool key ctrl+o
sleep 2
xdotool key Escape
sleep 1
xdotool key F1
sleep 2
kill -TERM "$pid"
wait_for 10 process_gone "$pid" || fail "the editor did not close"
if grep -E 'Gtk-CRITICAL|Gtk-WARNING|GLib-GObject-WARNING|GLib-WARNING|GLib-CRITICAL|Stale AF_UNIX' \
    "$NW_SANDBOX/editor.log"; then
    fail "the editor printed warnings (above)"
fi

echo "clean output checks passed"
