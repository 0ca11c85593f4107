#!/usr/bin/env bash
# Start-up from outside: which document appears, the logo, the hand-over to a running editor.
source "$(dirname "$0")/lib.bash"

echo "== a file on the command line opens, without the logo"
new_home
work=$NW_SANDBOX/w1; mkdir -p "$work"
printf '<p>hello</p>\n' > "$work/a.html"
start_editor "$work/a.html"
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
[ -z "$(xdotool search --name 'Nimbra Writer - starting' 2>/dev/null)" ] || fail "the logo showed although a file was named"
type_and_save "$(main_window_of "$pid")" "ZQ"
wait_for 10 file_contains "$work/a.html" "ZQ<p>hello" || fail "typing did not reach a.html: $(cat "$work/a.html")"
stop_editor "$pid"

echo "== no arguments: the logo, then one empty document (Save asks for a name)"
new_home
start_editor
pid=$NW_LAST_PID
wait_for 10 bash -c "xdotool search --onlyvisible --name 'Nimbra Writer - starting' | grep -q ." || fail "no logo"
wait_for 40 has_main_window_of "$pid" || fail "no main window"
wait_for 5 bash -c "! xdotool search --onlyvisible --name 'Nimbra Writer - starting' | grep -q ." || fail "the logo stayed"
win=$(main_window_of "$pid")
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.5
xdotool key ctrl+s
wait_for 10 bash -c "xdotool search --all --onlyvisible --pid $pid --name 'Save' | grep -q ." || fail "no empty document: Save showed no dialog"
stop_editor "$pid"

echo "== --noprojectreload alone: no document at all"
new_home
start_editor --noprojectreload
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
win=$(main_window_of "$pid")
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.5
xdotool key ctrl+s
sleep 2
[ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name 'Save' 2>/dev/null)" ] || fail "a document exists: Save showed a dialog"
stop_editor "$pid"

echo "== a second start hands its file to the first and ends with 0; a relative path and quotes survive"
new_home
work=$NW_SANDBOX/w2; mkdir -p "$work/other"
printf 'first\n' > "$work/one.txt"
printf 'second\n' > "$work/other/rel.txt"
quoted='q"uo")]te.txt'
printf 'third\n' > "$work/$quoted"
start_editor "$work/one.txt"
first=$NW_LAST_PID
wait_for 40 has_main_window_of "$first" || fail "no main window"
(cd "$work/other" && "$NW_EDITOR" rel.txt) || fail "the second instance did not end with 0"
sleep 1
type_and_save "$(main_window_of "$first")" "R1"
wait_for 10 file_contains "$work/other/rel.txt" "R1second" || fail "the relative path was not opened by the first instance"
"$NW_EDITOR" "$work/$quoted" || fail "the second instance did not end with 0"
sleep 1
type_and_save "$(main_window_of "$first")" "Q2"
wait_for 10 file_contains "$work/$quoted" "Q2third" || fail "the quoted name was not opened"
[ "$(main_windows | wc -l)" -eq 1 ] || fail "a second editor window stayed open"
stop_editor "$first"

echo "== the hand-over socket survives stalled, silent, over-long and idle connections; a FIFO is refused"
new_home
work=$NW_SANDBOX/w3; mkdir -p "$work"
printf 'one\n' > "$work/one.txt"
printf 'late\n' > "$work/late.txt"
mkfifo "$work/pipe"
start_editor "$work/one.txt"
first=$NW_LAST_PID
wait_for 40 has_main_window_of "$first" || fail "no main window"
python3 - "$XDG_RUNTIME_DIR/NimbraWriter/instance.sock" "$work/pipe" <<'PY' || fail "the socket misbehaved"
import socket, sys, time
path, fifo = sys.argv[1], sys.argv[2]
def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    return s
# A half request that stalls and a silent connection, closed together.
a = connect(); a.sendall(b'\x00\x01\x00\x00[open("/'); b = connect()
time.sleep(0.3); a.close(); b.close()
# An over-long request is cut off long before 200 MB.
c = connect(); c.settimeout(10); sent = 0
try:
    while sent < 200 * 1024 * 1024:
        sent += c.send(b'x' * 65536)
except OSError:
    pass
assert sent < 32 * 1024 * 1024, sent
c.close()
# More idle connections than descriptors would allow if they were kept.
idle = [connect() for _ in range(1100)]
# A FIFO handed over is refused, not opened (opening would block the window).
d = connect(); d.settimeout(10)
d.sendall(('[open("%s")]\n' % fifo).encode()); assert d.recv(3) == b'NO\n'
for s in idle: s.close()
PY
"$NW_EDITOR" "$work/late.txt" || fail "a normal hand-over failed after the abuse"
sleep 1
type_and_save "$(main_window_of "$first")" "L3"
wait_for 10 file_contains "$work/late.txt" "L3late" || fail "the handed-over file did not open"
kill -0 "$first" || fail "the first instance died"
stop_editor "$first"

echo "== AllowMultipleInst=1 lets both run"
new_home
set_setting System AllowMultipleInst 1
printf 'x\n' > "$NW_SANDBOX/m.txt"
start_editor "$NW_SANDBOX/m.txt"
first=$NW_LAST_PID
wait_for 40 has_main_window_of "$first" || fail "no first window"
start_editor "$NW_SANDBOX/m.txt"
second=$NW_LAST_PID
wait_for 40 has_main_window_of "$second" || fail "the second instance did not run"
kill -0 "$first" || fail "the first instance died"
stop_editor "$second"
stop_editor "$first"

echo "== the window is drawn"
new_home
start_editor "$NW_DATA/../../resources/samples/sample.html"
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
sleep 1.5
import -window "$(main_window_of "$pid")" "$NW_SANDBOX/shot.png"
colours=$(convert "$NW_SANDBOX/shot.png" -format '%k' info:)
[ "$colours" -gt 16 ] || fail "the window looks blank ($colours colours)"
stop_editor "$pid"

echo "all start-up checks passed"
