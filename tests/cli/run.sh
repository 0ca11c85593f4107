#!/usr/bin/env bash
# nimbra-cli run: view commands applied to small files, compared with golden outputs byte for byte
# (tag case, XHTML closing, tag definitions, tag scope selection, comment toggles, encodings), and
# the exit codes of failures and bad command lines.
set -euo pipefail
cli=$1
data=$2/html/run
lex=$2/../../resources/lex
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/golden.bash"

# Bold on a selection, in lower and upper tag case; the file keeps its CR LF line ends.
golden bold-lower page.html "selection 7:4-7:17" --command Bold --select 7:4-7:10
golden bold-upper page.html "selection 7:4-7:17" --command bold --select 7:4-7:10 --set View/InsCase=0
golden bold-upper page.html "selection 7:4-7:17" --command 30157 --select 7:4-7:10 --settings "$data/settings.ini"
# Bold without a selection takes the word at the caret.
golden bold-word page.html "selection 6:22-6:34" --command Bold --select 6:24

# XHTML closing of empty elements: on by default, off with View/XHTMLTags=0, applied to defined texts.
golden break-xhtml page.html "selection 7:16-7:16" --command Break --select 7:10
golden break-plain page.html "selection 7:14-7:14" --command Break --select 7:10 --set View/XHTMLTags=0
golden break-defined page.html "selection 7:28-7:28" --command Break --select 7:10 --tags "$data/Tags.dat"
golden rule-xhtml page.html "selection 8:1-8:1" --command HorzRule --select 7:4-7:10

# Wrapping with a defined tag: a lower-case section defines the key; "\r" in a definition breaks the line.
golden italic-defined page.html "selection 6:22-6:36" --command Italic --select 6:24 --tags "$data/Tags.dat"
golden paragraph-defined page.html "selection 7:4-8:11" --command Paragraph --select 7:4-7:10 --tags "$data/Tags.dat" \
    --set View/InsCase=1

# Tag scope: the tag at the caret, the element around it, and on the file's last line.
golden scope-element page.html "selection 6:10-6:21" --command SelectTag --select 6:14
golden scope-outer page.html "selection 6:1-6:31" --command SelectTag --select 6:6
golden scope-tag page.html "selection 6:10-6:13" --command SelectTag --select 6:11
golden scope-lastline lastline.html "selection 1:10-1:21" --command SelectTag --select 1:14

# Comment out: HTML markers at the caret and around a selection.
golden comment-caret page.html "selection 7:9-7:9" --command CommentOut --select 7:4
golden comment-selection page.html "selection 7:4-7:19" --command CommentOut --select 7:4-7:10

# Typed characters with the shipped language templates: line and block comment toggles, quotes.
golden type-lines script.js "selection 3:1-3:1" --type / --select 1:1-3:1 --lex-folder "$lex"
golden type-block script.js "selection 1:5-1:14" --type '*' --select 1:5-1:10 --lex-folder "$lex"
golden type-quote page.html "selection 6:22-6:29" --type '"' --select 6:22-6:27

# An ANSI file stays ANSI (Windows-1252) and keeps its line ends.
golden ansi-bold ansi.html "selection 1:4-1:15" --command Bold --select 1:4-1:8

# Toggling twice gives the file back.
"$cli" run --type / --select 1:1-3:1 --lex-folder "$lex" "$data/script.js" >"$work/once.js"
"$cli" run --type / --select 1:1-3:1 --lex-folder "$lex" "$work/once.js" >"$work/twice.js"
cmp "$data/script.js" "$work/twice.js" || fail "line comments did not toggle back"

# --output writes the result to a file instead.
"$cli" run --command Bold --select 7:4-7:10 --output "$work/written.html" "$data/page.html" >"$work/out"
cmp "$data/bold-lower.out" "$work/written.html" || fail "--output wrote something else"
[ ! -s "$work/out" ] || fail "--output also printed the text"

# Failures: exit 1 with the message, nothing written.
expect_exit 1 --command SelectTag --select 10:1 "$data/page.html"
grep -qF "Cannot define the scope (orphan text without a block tag?)" "$work/err" || fail "no scope message"
[ ! -s "$work/out" ] || fail "text printed after a failed command"
expect_exit 1 --command AddKeyword --select 1:1 "$data/page.html"
grep -qF "needs a selection" "$work/err" || fail "disabled command not explained"
expect_exit 1 --command AddKeyword --select 1:1-1:3 "$data/lastline.html"
grep -qF "You should first add a head description (<HEAD> tag)." "$work/err" || fail "no head message"
expect_exit 1 --command Bold "$work/missing.html"
printf '\x7fELF\x02\x01\x01\0\0\0\0\0' >"$work/binary.bin"
expect_exit 1 --command Bold "$work/binary.bin"

# Bad command lines: exit 2.
expect_exit 2 --command Bolder "$data/page.html"
expect_exit 2 --command Bold --select 0:1 "$data/page.html"
expect_exit 2 --command Bold --select 1:1-x "$data/page.html"
expect_exit 2 --command Bold --set InsCase=0 "$data/page.html"
expect_exit 2 --command Bold --type '*' "$data/page.html"
expect_exit 2 --command Bold
expect_exit 2 --type ab "$data/page.html"

# The list names every command with its number.
"$cli" run --list >"$work/list"
grep -qP '^30157\tBold\tBold\tCtrl\+B$' "$work/list" || fail "Bold missing from --list"
grep -qP '^27015\tSelectTag\t' "$work/list" || fail "SelectTag missing from --list"
echo "all run checks passed"
