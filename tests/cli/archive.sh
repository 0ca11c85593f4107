#!/usr/bin/env bash
# nimbra-cli archive dump on a workspace record image, plain, XORed and from stdin, and its error exits.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A workspace record: two entries ("/w/a.htm" with bookmarks 3 and 10, "/w/b.css"), active "/w/a.htm".
record='
FF FF 9A 01 0E 00 43 57 6F 72 6B 73 70 61 63 65 46 69 6C 65 02 00 FF FF 9A 01 10 00 43 50 65 72
73 69 73 74 46 69 6C 65 49 6E 66 6F 02 80 FF FE FF 08 2F 00 77 00 2F 00 61 00 2E 00 68 00 74 00
6D 00 00 00 00 00 05 00 00 00 FF FF FF FF FF FE FF 00 00 00 00 00 02 00 03 00 00 00 0A 00 00 00
02 80 02 80 FF FE FF 08 2F 00 77 00 2F 00 62 00 2E 00 63 00 73 00 73 00 07 00 00 00 07 00 00 00
01 00 00 00 FF FE FF 00 00 00 00 00 00 00 FF FE FF 08 2F 00 77 00 2F 00 61 00 2E 00 68 00 74 00
6D 00'

plain='' xored='' i=0
for b in $record; do
    plain+=$(printf '\\x%s' "$b")
    xored+=$(printf '\\x%02x' $(( 0x$b ^ (i % 256) )))
    i=$((i + 1))
done
printf "$plain" >"$work/record.bin"
printf "$xored" >"$work/record.xor"
[ "$(wc -c <"$work/record.bin")" -eq 162 ] || { echo "fixture has the wrong size"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
expect_lines() { # file, then lines that must appear exactly
    local out=$1; shift
    for line in "$@"; do grep -qxF -- "$line" "$out" || { cat "$out"; fail "missing line: $line"; }; done
}
lines=(
    "0000 class CWorkspaceFile schema 410 (#1)"
    "0014 count 2"
    "0016 class CPersistFileInfo schema 410 (#2), object #3"
    "002c classref #2 CPersistFileInfo"
    "002e string \"/w/a.htm\""
    "0046 int32 5"
    "004a int32 -1 (0xffffffff)"
    "004e string \"\""
    "0056 count 2"
    "0058   int32 3"
    "005c   int32 10"
    "0060 classref #2 CPersistFileInfo, object #4"
    "008c count 0"
    "008e string \"/w/a.htm\""
    "00a2 end, 162 bytes"
)

"$cli" archive dump "$work/record.bin" >"$work/plain.txt" || fail "dump exited $?"
expect_lines "$work/plain.txt" "${lines[@]}"

"$cli" archive dump --xor "$work/record.xor" >"$work/xor.txt" || fail "dump --xor exited $?"
cmp -s "$work/plain.txt" "$work/xor.txt" || { diff "$work/plain.txt" "$work/xor.txt"; fail "--xor differs"; }

"$cli" archive dump - <"$work/record.bin" >"$work/stdin.txt" || fail "dump - exited $?"
cmp -s "$work/plain.txt" "$work/stdin.txt" || fail "stdin dump differs"

# A damaged image still dumps: what cannot be recognised is shown as numbers and bytes.
head -c 37 "$work/record.bin" >"$work/cut.bin"
"$cli" archive dump "$work/cut.bin" >"$work/cut.txt" || fail "dump of a cut image exited $?"
expect_lines "$work/cut.txt" "0000 class CWorkspaceFile schema 410 (#1)" "0025 end, 37 bytes"

set +e
"$cli" archive dump "$work/missing.bin" >"$work/out.txt" 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "missing file: exit $rc, expected 1"
grep -q "cannot read '$work/missing.bin'" "$work/err.txt" || fail "missing file: no message"
[ ! -s "$work/out.txt" ] || fail "missing file: printed a dump"

set +e
"$cli" archive dump --bogus "$work/record.bin" >/dev/null 2>&1
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "unknown option: exit $rc, expected 2"

# A stream far larger than any stored archive (an endless one, here cut at 80 MiB) is refused once it
# passes the limit, not read until memory runs out.
set +e
head -c 83886080 /dev/zero | timeout 60 "$cli" archive dump - >"$work/out.txt" 2>"$work/err.txt"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "huge stream: exit $rc, expected 1"
grep -q "larger than 64 MiB" "$work/err.txt" || fail "huge stream: no message"
[ ! -s "$work/out.txt" ] || fail "huge stream: printed a dump"

echo "archive dump: all checks passed"
