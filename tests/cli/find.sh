#!/usr/bin/env bash
# nimbra-cli find on a small tree of every kind of file, compared with golden outputs in
# tests/data/find (CR shown as \r, the tree's folder as ROOT, the seconds as T, the end as <EOF>).
# UPDATE_GOLDEN=1 rewrites the golden files from the actual output.
set -euo pipefail
cli=$(realpath "$1")
data=$2/find
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
t=$work/t
fail=0

# --- The tree ---
mkdir -p "$t"/golden/sub "$t"/masks "$t"/words "$t"/trim "$t"/enc "$t"/odd "$t"/many
printf 'hello\n   say Hello world\nnothing\n' >"$t/golden/a.txt"
printf '\0\1hello' >"$t/golden/c.bin"
printf 'hello' >"$t/golden/d.css"
printf '<p>hello</p>\r\n' >"$t/golden/sub/b.htm"
for f in x.htm y.html .html '?.txt' a.txt k.css 'z.htm '; do printf 'hit\n' >"$t/masks/$f"; done
printf 'concat cat\ncat_1\ncat9\nCat\n(cat)\n' >"$t/words/w.txt"
{ printf '   abc\n'; printf 'y%.0s' $(seq 300); printf '\n'; printf '\t%.0s' 1 2 3 4; printf 'z%.0s' $(seq 255); printf '\n'; } >"$t/trim/t.txt"
printf 'caf\xe9 cr\xe8me\r\n' >"$t/enc/ansi.txt"                            # Windows-1252
printf '\xce\xa9mega caf\xc3\xa9\n' >"$t/enc/utf8.txt"                       # UTF-8 without BOM
printf '\xef\xbb\xbfx\r\ncaf\xc3\xa9 au lait\r\n' >"$t/enc/utf8bom.txt"     # UTF-8 with BOM
printf '\xc6\xf3\xea\n' >"$t/enc/cyr.txt"                                    # Windows-1251: Жук
# UTF-16LE with BOM and CR LF: "  café\r\nΩmega\r\n"
printf '\xff\xfe \0 \0c\0a\0f\0\xe9\0\r\0\n\0\xa9\x03m\0e\0g\0a\0\r\0\n\0' >"$t/enc/utf16.txt"
printf 'needle\n' >"$t/odd/ok.txt"
printf 'needle\n' >"$t/odd/unreadable.txt"
chmod 000 "$t/odd/unreadable.txt"
mkfifo "$t/odd/pipe.txt"
ln -s "$t/nowhere" "$t/odd/gone.txt"
mkdir "$t/odd/sub"
ln -s .. "$t/odd/sub/up"     # back to the folder being scanned: a loop
ln -s . "$t/odd/sub/self"
ln -s ../../golden "$t/odd/sub/golden" # elsewhere: followed
for i in $(seq 1 400); do
    d=$t/many/d$((i % 9))
    mkdir -p "$d"
    { for l in $(seq 1 $((i % 23))); do printf 'line %d of file %d with needle%d and Needle\n' "$l" "$i" $((l % 3)); done; } >"$d/f$i.txt"
done

normalise() { # raw output -> golden form
    sed -e "s#$t#ROOT#g" -E -e 's/consumed [0-9]+\.[0-9]{5} sec/consumed T sec/' -e 's/\r/\\r/g' "$1"
    printf '<EOF>\n'
}

# check NAME EXPECTED-EXIT ARGS...: one run against tests/data/find/NAME.golden
check() {
    local name=$1 want=$2; shift 2
    local raw=$work/$name.raw code=0
    timeout 60 "${runner[@]}" "$cli" find "$@" >"$raw" 2>"$work/$name.err" || code=$?
    normalise "$raw" >"$work/$name.actual"
    if [ "$code" -ne "$want" ]; then
        echo "FAIL $name: exit $code, expected $want"; cat "$work/$name.err"; fail=1
    fi
    if [ "${UPDATE_GOLDEN:-}" = 1 ]; then cp "$work/$name.actual" "$data/$name.golden"; return; fi
    if ! cmp -s "$work/$name.actual" "$data/$name.golden"; then
        echo "FAIL $name: output differs from $data/$name.golden"
        diff "$data/$name.golden" "$work/$name.actual" || true
        fail=1
    fi
}
runner=()

check golden 0 --what hello --filter '*.txt; *.htm; *.bin' --folder "$t/golden/" --subfolders
check no-subfolders 0 --what hello --filter '*.txt; *.htm; *.bin' --folder "$t/golden"
# '*.htm; .html': the blank before '.html' keeps it a mask for the name '.html' only; '?' is literal;
# '*.htm ;*.css' keeps the blank after '*.htm'.
check masks-blank-full-stop 0 --what hit --filter '*.htm; .html' --folder "$t/masks"
check masks-full-stop 0 --what hit --filter '*.htm;.html' --folder "$t/masks"
check masks-question-mark 0 --what hit --filter '?.txt' --folder "$t/masks"
check masks-trailing-blank 0 --what hit --filter '*.htm ;*.css' --folder "$t/masks"
# The same folder twice, once with a trailing separator: scanned once.
check folders-once 0 --what hello --filter '*.txt' --folder "$t/golden/; $t/golden,$t/golden//"
check words 0 --what cat --word --folder "$t/words"
check words-case 0 --what cat --word --case --folder "$t/words"
check trim-and-cut 0 --what abc --folder "$t/trim"
check cut 0 --what yy --folder "$t/trim"
check no-cut-at-255 0 --what zz --folder "$t/trim"
check encodings 0 --what 'café' --folder "$t/enc"
check encodings-no-case 0 --what 'CAFÉ' --folder "$t/enc"
check encodings-case 0 --what 'CAFÉ' --case --folder "$t/enc"
# Outside Windows-1252: ANSI files are counted but not searched, and the run says so first.
check not-ansi 0 --what 'Ωmega' --folder "$t/enc"
check cyrillic-1252 0 --what 'жук' --folder "$t/enc"
check cyrillic-1251 0 --what 'жук' --codepage 1251 --folder "$t/enc"
check regex 0 --regex --what '^<p>.*</p>$' --folder "$t/golden" --subfolders
check regex-utf16 0 --regex --what 'caf.$' --folder "$t/enc"
check regex-invalid 1 --regex --what '(a' --folder "$t/golden"
check no-mask 1 --what hello --filter ';;' --folder "$t/golden"
check nothing-found 0 --what hello --filter '*.none' --folder "$t/golden"
check missing-folder 0 --what hello --folder "$t/absent"
# "Look In All Open Files" ignores the folders field; an unsaved document gets a message.
check all-open-files 0 --what hello --all-open-files --folder "$t/golden" --open "$t/golden/a.txt" --unsaved Untitled1
# Open and found again in the active file's folder: searched and counted twice.
check twice 0 --what hello --filter '*.txt' --all-open-files --active-file-folder --active "$t/golden/a.txt"
check active-file 0 --what hello --active-file --active-file-folder --active-unsaved Untitled2
check no-active-file 0 --what hello --active-file --active-file-folder
check project 0 --what hello --filter '*.htm' --project-files --project-file "$t/golden/a.txt" --project-file "$t/golden/sub/b.htm"
check empty-project 0 --what hello --project-files --empty-project
# A FIFO, a dangling link and a file without read permission are listed but not processed; the
# links back into the folder being scanned are not followed, a link elsewhere is. Run as an unprivileged user, for whom permissions count.
if [ "$(id -u)" = 0 ]; then runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi
check unreadable 0 --what needle --filter '*.txt' --folder "$t/odd" --subfolders
runner=()
# A read error after opening: the platform's text for the file and the binary hint.
if { dd if=/proc/self/mem bs=1 count=1 2>&1 >/dev/null || true; } | grep -q 'Input/output error'; then
    check read-error 0 --what x --filter mem --folder /proc/self
fi

# Usage errors: the dialog's checks, printed on stderr.
usage() {
    local code=0
    "$cli" find "$@" >/dev/null 2>"$work/usage.err" || code=$?
    [ "$code" -eq 2 ] || { echo "FAIL usage $*: exit $code"; fail=1; }
}
usage --folder "$t"
usage --what '' --filter '' --folder ''
grep -qx 'nimbra-cli find: The "Find What" field is empty.' "$work/usage.err" || { echo "FAIL: no message 320"; cat "$work/usage.err"; fail=1; }
grep -qx 'The "File Mask" field is empty.' "$work/usage.err" || { echo "FAIL: no message 321"; fail=1; }
grep -qx 'The search location or scope is not specified.' "$work/usage.err" || { echo "FAIL: no message 322"; fail=1; }
usage --what x --folder "$t" --threads 0
usage --what x --folder "$t" --bogus

# Many files over several threads give the output of one thread.
"$cli" find --what needle1 --folder "$t/many" --subfolders --threads 1 | normalise /dev/stdin >"$work/one.txt"
"$cli" find --what needle1 --folder "$t/many" --subfolders --threads 3 | normalise /dev/stdin >"$work/three.txt"
grep -q '400 of 400 files processed' "$work/one.txt" || { echo "FAIL: tree not searched"; tail -3 "$work/one.txt"; fail=1; }
cmp -s "$work/one.txt" "$work/three.txt" || { echo "FAIL: threads change the output"; diff "$work/one.txt" "$work/three.txt" | head; fail=1; }

# Nesting deeper than the engine takes is an invalid pattern, reported like any other, not a crash.
deep=$(printf '%*s' 30000 '' | tr ' ' '{')a$(printf '%*s' 30000 '' | tr ' ' '}')
set +e
"$cli" find --regex --what "$deep" --folder "$t/golden" > "$work/deep.txt" 2>&1
status=$?
set -e
[ "$status" = 1 ] || { echo "FAIL: deeply nested pattern exited with $status"; fail=1; }
grep -q 'invalid' "$work/deep.txt" || { echo "FAIL: deeply nested pattern not reported as invalid"; fail=1; }

[ "$fail" = 0 ] && echo "find: all cases pass"
exit "$fail"
