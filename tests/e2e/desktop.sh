#!/usr/bin/env bash
# Desktop integration from outside: the entry, MIME types and icon land in the user's folders, nothing else.
source "$(dirname "$0")/lib.bash"

new_home
out=$("$NW_EDITOR" --install-desktop-files) || fail "--install-desktop-files failed"
entry=$XDG_DATA_HOME/applications/nimbra-writer.desktop
mime=$XDG_DATA_HOME/mime/packages/nimbra-writer.xml
[ -f "$entry" ] || fail "no desktop entry: $out"
[ -f "$mime" ] || fail "no MIME package: $out"
icon=$XDG_DATA_HOME/icons/hicolor/scalable/apps/nimbra-writer.svg
[ -f "$icon" ] || fail "no icon: $out"
grep -q '^Icon=nimbra-writer$' "$entry" || fail "Icon line: $(grep Icon "$entry")"
grep -q "^Exec=.*nimbra-writer.* %F$" "$entry" || fail "Exec line: $(grep Exec "$entry")"
grep -q 'MimeType=.*text/html' "$entry" || fail "the entry does not take HTML"
grep -q 'pattern="\*.nbw"' "$mime" || fail "no workspace type"
grep -q 'pattern="\*.nbpt"' "$mime" || fail "no project type"
# Nothing outside the data home was touched, and the settings were not created by this option.
[ ! -e "$XDG_CONFIG_HOME/BrunvaleSoftware" ] || fail "installing desktop files wrote settings"

echo "== the first start seeds the user's language templates and writes Path"
start_editor --noprojectreload
pid=$NW_LAST_PID
wait_for 40 has_main_window_of "$pid" || fail "no main window"
[ -f "$XDG_DATA_HOME/BrunvaleSoftware/NimbraWriter/Lex/01-html.lex" ] || fail "the Lex folder was not seeded"
grep -q "^Path=$NW_EDITOR" "$(settings_file)" || fail "Path was not written: $(cat "$(settings_file)")"
stop_editor "$pid"
echo "desktop checks passed"
