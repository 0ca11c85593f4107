#!/usr/bin/env bash
# The FTP Accounts editor in the real program, driven from the keyboard: a new account is stored in
# the settings file in its stored form, without its password (no keyring here: it lives for the run).
source "$(dirname "$0")/lib.bash"

dialog_shown() { xdotool search --onlyvisible --name '^FTP Accounts$' >/dev/null 2>&1; }
settings_have_accounts() { grep -q '^Accounts=' "$(settings_file)"; }

echo "== File > FTP Accounts, New, fill in, OK"
new_home
export DBUS_SESSION_BUS_ADDRESS=
: > "$NW_SANDBOX/editor.log"
start_editor --nosplash
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
win=$(main_window_of "$pid")
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
sleep 0.5
xdotool key --delay 150 alt+f t
wait_for 10 dialog_shown || fail "File > FTP Accounts opened no dialog"
sleep 0.5
xdotool key alt+n
sleep 1
xdotool key ctrl+a
xdotool type --delay 30 "E2E Site"
xdotool key Return
sleep 0.7
# The new account is selected and the server field has the focus.
xdotool type --delay 30 "127.0.0.1"
xdotool key Tab ctrl+a
xdotool type --delay 30 "2121"
xdotool key Tab
xdotool type --delay 30 "/www"
xdotool key Tab Tab
xdotool type --delay 30 "bob"
xdotool key Tab
xdotool type --delay 30 "e2e-secret"
xdotool key Return
wait_for 10 settings_have_accounts || fail "OK stored no accounts"

blob=$(grep '^Accounts=' "$(settings_file)" | head -1 | cut -d= -f2-)
/usr/bin/python3 - "$blob" <<'PY' || fail "the stored accounts are not as typed (above)"
import base64, sys
image = bytes(b ^ (i & 0xFF) for i, b in enumerate(base64.b64decode(sys.argv[1])))
text = lambda s: s.encode("utf-16-le")
assert image[:2] == b"\x01\x00", image[:2]
assert image[2:18] == b"\xff\xff\x09\x42\x0a\x00CFTPServer", image[2:18]
for part in ("E2E Site", "127.0.0.1", "/www", "bob"):
    assert text(part) in image, part
assert text("e2e-secret") not in image, "the password reached the settings file"
assert (2121).to_bytes(4, "little") in image, "port"
PY
grep -q "e2e-secret" "$(settings_file)" && fail "the password is in the settings file"
stop_editor "$pid"
if grep -E 'Gtk-CRITICAL|GLib-CRITICAL|GLib-GObject-WARNING' "$NW_SANDBOX/editor.log"; then
    fail "the editor printed warnings (above)"
fi
echo "ftp accounts checks passed"
