#!/usr/bin/env bash
# nimbra-cli run with the editor's own text commands: case, line tools, sorting, join and format,
# transliteration, OEM/ANSI, Find and Replace; golden outputs byte for byte, and the failures.
set -euo pipefail
cli=$1
data=$2/editor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/golden.bash"

# Case commands: the selection, or the word at the caret.
golden upper sort.txt "selection 1:1-1:7" --command ToUpper --select 1:1-1:7
golden capitalize sort.txt "selection 2:1-3:12" --command 30024 --select 2:1-3:12
golden invert-word sort.txt "selection 1:9-1:9" --command invert-case --select 1:9

# Sort Text: the selected lines (a selection ending in column 1 leaves that line out), default keys.
golden sort-default sort.txt "selection 1:1-4:12" --command SortText --select 1:1-5:1
# Case-sensitive without locale, then logical and descending with duplicates removed.
golden sort-case sort.txt "selection 1:1-4:12" --command SortText --select 1:1-5:1 \
    --set "Settings/SortText=1(1:0:1:0),2(0:0:0:0),3(0:0:0:0),(0:0)"
golden sort-logical sort.txt "selection 5:1-7:10" --command SortText --select 5:1-7:12 \
    --set "Settings/SortText=1(1:0:2:1),2(0:0:0:0),3(0:0:0:0),(1:1)"

# Join And Format includes the last, partly selected line; the margin is a setting.
golden join-format format.txt "selection 1:1-3:10" --command JoinAndFormat --select 1:1-2:3 --set View/FormatMargin=30
golden format-long format.txt "selection 1:1-8:6" --command FormatLongLines --select 1:1-5:2 --set View/FormatMargin=30
golden join-lines format.txt "selection 1:20-1:20" --command JoinLines --select 1:20

# Tabs and spaces, duplicate line, transliteration, OEM to ANSI (Cyrillic pages).
golden tabs-to-spaces tools.txt "selection 1:1-1:12" --command TabsToSpaces --select 1:1-1:5
golden spaces-to-tabs tools.txt "selection 2:1-2:1" --command SpacesToTabs --select 2:1
golden duplicate tools.txt "selection 4:3-4:3" --command DuplicateLine --select 3:3
golden transliterate tools.txt "selection 3:1-3:11" --command Transliterate --select 3:1-3:11 --set System/AnsiCodePage=1251
golden oem-to-ansi oem.txt "selection 1:1-1:11" --command OemToAnsi --select 1:1-1:11 --set System/AnsiCodePage=1251

# Replace All with pattern groups; the file keeps its CR LF line ends.
golden replace-pattern mail.txt "selection 1:1-1:1" --command Replace \
    --param 'find=(\w+)\@(\w+)\.(\w+)' --param 'replace=\2.\3 <\1>' --param pattern=1
golden replace-plain mail.txt "selection 1:1-1:1" --command Replace --param find=. --param replace=!
# Find Next wraps round to the first match above the caret.
golden find-wrap mail.txt "selection 1:6-1:9" --command FindNext --param find=ann --select 3:1

# Failures: a missing parameter is a usage error, an invalid pattern a failure.
expect_exit 2 --command Replace --param find=x "$data/mail.txt"
expect_exit 1 --command Replace --param 'find=(x' --param replace=y --param pattern=1 "$data/mail.txt"
grep -q 'is not valid' "$work/err" || fail "invalid pattern: no message"
expect_exit 1 --command SortText --select 1:1 "$data/sort.txt"
"$cli" run --list | grep -q $'^27017\tSortText' || fail "--list does not show SortText"
echo "editor tools: all passed"
