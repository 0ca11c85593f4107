#!/usr/bin/env bash
# nimbra-cli codec: info on files of every encoding, convert round trips compared byte for byte, and
# the error exits (unrepresentable characters, not text, bad arguments).
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
expect_lines() { # file, then lines that must appear exactly
    local out=$1; shift
    for line in "$@"; do grep -qxF -- "$line" "$out" || { cat "$out"; fail "missing line: $line"; }; done
}
expect_exit() { # code, then the command
    local want=$1; shift
    local got=0
    "$@" >"$work/out" 2>"$work/err" || got=$?
    [ "$got" -eq "$want" ] || { cat "$work/err"; fail "exit $got instead of $want: $*"; }
}

# The same three lines ("café €5", "Жук", "end") in each encoding the editor saves.
printf 'caf\xc3\xa9 \xe2\x82\xac5\r\n\xd0\x96\xd1\x83\xd0\xba\r\nend' >"$work/utf8.txt"
printf '\xef\xbb\xbfcaf\xc3\xa9 \xe2\x82\xac5\n\xd0\x96\xd1\x83\xd0\xba\nend' >"$work/utf8bom.txt"
printf '\xff\xfec\0a\0f\0\xe9\0 \0\xac\x205\0\r\0\x16\x04\x43\x04\x3a\x04\r\0e\0n\0d\0' >"$work/unicode.txt"
printf 'caf\xe9 \x805\r\nend\r\n' >"$work/cp1252.txt"
printf '\xc6\xf3\xea\n' >"$work/cp1251.txt"
printf '\x7fELF\x02\x01\x01\0\0\0\0\0' >"$work/binary.bin"

"$cli" codec info "$work/utf8.txt" >"$work/info"
expect_lines "$work/info" "nature: 6 (UTF-8 text)" "encoding: UTF-8 (without BOM)" "bom: no" "line end: CRLF" "lines: 3"
"$cli" codec info "$work/utf8bom.txt" >"$work/info"
expect_lines "$work/info" "nature: 6 (UTF-8 text)" "encoding: UTF-8" "bom: yes" "line end: LF" "lines: 3"
"$cli" codec info "$work/unicode.txt" >"$work/info"
expect_lines "$work/info" "nature: 5 (UTF-16LE text)" "encoding: Unicode" "bom: yes" "line end: CR" "lines: 3"
"$cli" codec info "$work/cp1252.txt" >"$work/info"
expect_lines "$work/info" "nature: 1 (ANSI text)" "encoding: ANSI" "code page: 1252 (Windows-1252)" "line end: CRLF" "lines: 3" \
    "detected by: system code page"
"$cli" codec info - <"$work/binary.bin" >"$work/info"
expect_lines "$work/info" "nature: 0 (not text)"
printf 'one line' | "$cli" codec info - >"$work/info"
expect_lines "$work/info" "line end: CRLF (no line break, default)" "lines: 1"

# Converting to another encoding and back gives the file back, for every encoding and line end.
for src in utf8 utf8bom unicode cp1252; do
    for enc in ansi unicode utf8 utf8-nobom; do
        [ "$src" = cp1252 ] || [ "$enc" != ansi ] || continue # Cyrillic text has no ANSI (1252) form
        "$cli" codec convert "$work/$src.txt" --encoding "$enc" --eol lf --output "$work/mid"
        "$cli" codec info "$work/mid" >"$work/info"
        expect_lines "$work/info" "line end: LF"
        back_enc=$(case $src in utf8) echo utf8-nobom;; utf8bom) echo utf8;; unicode) echo unicode;; cp1252) echo ansi;; esac)
        back_eol=$(case $src in utf8|cp1252) echo crlf;; utf8bom) echo lf;; unicode) echo cr;; esac)
        "$cli" codec convert "$work/mid" --encoding "$back_enc" --eol "$back_eol" --output "$work/back"
        cmp "$work/$src.txt" "$work/back" || fail "$src -> $enc -> back changed the bytes"
    done
done

# Without options convert writes the file as it is, to standard output.
"$cli" codec convert "$work/unicode.txt" >"$work/same"
cmp "$work/unicode.txt" "$work/same" || fail "convert without options changed the bytes"

# Code page 1251: ANSI bytes decode as Cyrillic and come back.
"$cli" codec convert "$work/cp1251.txt" --codepage 1251 --encoding utf8-nobom --output "$work/cyr"
printf '\xd0\x96\xd1\x83\xd0\xba\n' | cmp - "$work/cyr" || fail "1251 bytes decoded wrongly"
"$cli" codec convert "$work/cyr" --codepage 1251 --encoding ansi --output "$work/cyr-back"
cmp "$work/cp1251.txt" "$work/cyr-back" || fail "1251 round trip"

# Characters ANSI cannot hold: an error naming line:column, nothing written; --lossy writes '?'.
expect_exit 1 "$cli" codec convert "$work/utf8.txt" --encoding ansi --output "$work/lost"
grep -qF "U+0416, is at 2:1" "$work/err" || { cat "$work/err"; fail "position not reported"; }
[ ! -e "$work/lost" ] || fail "output written despite the error"
"$cli" codec convert "$work/utf8.txt" --encoding ansi --eol lf --lossy --output "$work/lost"
printf 'caf\xe9 \x805\n???\nend' | cmp - "$work/lost" || fail "lossy output"

# Output goes through the editor's safe save: a failure names the reason and leaves nothing behind.
expect_exit 1 "$cli" codec convert "$work/utf8.txt" --output "$work/no/such/folder/out.txt"
grep -qF "cannot write '$work/no/such/folder/out.txt': No such file or directory" "$work/err" || { cat "$work/err"; fail "write error not reported"; }
mkdir "$work/outdir"
expect_exit 1 "$cli" codec convert "$work/utf8.txt" --output "$work/outdir"
[ -z "$(ls -A "$work/outdir")" ] || fail "a failed conversion left files behind"

expect_exit 1 "$cli" codec convert "$work/binary.bin" --encoding utf8
grep -qF "not a text file" "$work/err" || fail "binary file not refused"
expect_exit 1 "$cli" codec info "$work/missing.txt"

# Bad arguments: exit 2 with usage.
expect_exit 2 "$cli" codec
expect_exit 2 "$cli" codec frobnicate "$work/utf8.txt"
expect_exit 2 "$cli" codec convert "$work/utf8.txt" --encoding latin9
expect_exit 2 "$cli" codec convert "$work/utf8.txt" --eol
expect_exit 2 "$cli" codec convert "$work/utf8.txt" --codepage 437
expect_exit 2 "$cli" codec info "$work/utf8.txt" "$work/cp1252.txt"
grep -qF "usage: nimbra-cli codec" "$work/err" || fail "usage not printed"
# Detection, and why: the fixtures of the encoding table.
fixtures=${2:?usage: codec.sh CLI DATA}/encodings
"$cli" codec info "$fixtures/ascii.html" >"$work/info"
expect_lines "$work/info" "encoding: UTF-8 (without BOM)" "detected by: plain ASCII, read as UTF-8"
"$cli" codec info "$fixtures/ascii-meta-1251.html" >"$work/info"
expect_lines "$work/info" "encoding: ANSI" "code page: 1251 (Windows-1251)" "detected by: charset declaration"
"$cli" codec info "$fixtures/russian-koi8r.txt" >"$work/info"
expect_lines "$work/info" "encoding: ANSI" "code page: 20866 (KOI8-R)" "detected by: detector"
"$cli" codec info "$fixtures/utf16le.txt" >"$work/info"
expect_lines "$work/info" "encoding: Unicode (without BOM)" "detected by: UTF-16 text without a byte-order mark"
# --from reads the bytes in another encoding; convert then writes what that reading gives.
"$cli" codec info --from windows-1251 "$fixtures/russian-koi8r.txt" >"$work/info"
expect_lines "$work/info" "code page: 1251 (Windows-1251)" "detected by: chosen"
"$cli" codec convert --from koi8-r --encoding utf8-nobom --output "$work/koi.utf8" "$fixtures/russian-koi8r.txt"
iconv -f KOI8-R -t UTF-8 "$fixtures/russian-koi8r.txt" | cmp - "$work/koi.utf8" || fail "--from koi8-r read other text"
# An ANSI file converted without --encoding keeps its own page: the bytes come back.
"$cli" codec convert --output "$work/greek.same" "$fixtures/greek-1253.txt"
cmp "$fixtures/greek-1253.txt" "$work/greek.same" || fail "the Greek page was not kept"
expect_exit 2 "$cli" codec info --from ebcdic "$fixtures/ascii.html"
echo "codec: all checks passed"
