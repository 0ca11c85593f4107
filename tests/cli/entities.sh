#!/usr/bin/env bash
# nimbra-cli run: the entity and clean-up commands on small files, compared with golden outputs byte
# for byte together with the final selection; the Cyrillic code page rule, ANSI files, a hyphenation
# with Shift, a trim with nothing to trim, and the failures of commands that need a selection or an
# entity.
set -euo pipefail
cli=$1
data=$2/html/entities
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/golden.bash"

# ANSI to Entity converts markup characters too and leaves the caret after the result; with the
# Cyrillic code page the accented letters stay (their codes are that page's letters).
golden ansi-to-entity page.html "selection 1:37-1:37" --command AnsiToEntity --select 1:4-1:18
golden ansi-to-entity-1251 page.html "selection 1:30-1:30" --command 30001 --select 1:4-1:18 \
    --set System/AnsiCodePage=1251

# Entity to ANSI: "&shy;" is dropped; unknown names, upper-case names and numeric references stay.
golden entity-to-ansi page.html "selection 2:39-2:39" --command "Entity to ANSI" --select 2:4-2:53

# Canonicalize encodes up to the "?" and keeps the result selected; Un-canonicalize decodes all.
golden canonicalize page.html "selection 3:10-3:27" --command Canonicalize --select 3:10-3:25
golden uncanonicalize page.html "selection 3:27-3:32" --command Un-canonicalize --select 3:27-3:41

# Strip Tags: tags go, a "<" without a later ">" stays; the result stays selected.
golden strip-tags page.html "selection 4:4-4:17" --command StripTags --select 4:4-4:24

# Escape Quotes: an already escaped quote stays, the first character is escaped too.
golden escape-quotes page.html "selection 5:5-5:24" --command EscapeQuotes --select 5:5-5:21

# Hyphenation: never the first word; four-letter words and up with Shift.
golden hyphenate page.html "selection 6:1-6:49" --command HyphenateSelectionCyrillic --select 6:1-6:34
golden hyphenate-shift page.html "selection 7:1-7:16" --command 30704 --select 7:1-7:11 --param shift=1
# Without Shift "привет" is too short, and "кот" is the first word: the text stays.
"$cli" run --command 30704 --select 7:1-7:11 "$data/page.html" >"$work/same" || fail "hyphenation failed"
cmp -s "$data/page.html" "$work/same" || fail "hyphenation changed words it should leave"
# A selection of one word is hyphenated although it is the first.
golden hyphenate-one-word page.html "selection 6:1-6:32" --command 30704 --select 6:1-6:17
# A Windows-1251 file stays Windows-1251.
golden hyphenate-1251 cyrillic.txt "selection 1:1-1:70" --command 30704 --select 1:1-1:40 \
    --set System/AnsiCodePage=1251

# Trim Trailing Space works on whole lines and then selects them.
golden trim page.html "selection 8:1-10:11" --command TrimTrailingSpace --select 8:3-10:2
# Nothing to trim: the file comes back unchanged.
"$cli" run --command TrimTrailingSpace --select 1:1-3:1 "$data/clean.txt" >"$work/clean" \
    || fail "trim without trailing space failed"
cmp -s "$data/clean.txt" "$work/clean" || fail "trim changed a file without trailing space"

# Single entities replace the selection or go in at the caret; Entity Quote wraps a selection.
golden entity-gt page.html "selection 1:10-1:10" --command EntityGt --select 1:6-1:7
golden entity-nbsp page.html "selection 7:10-7:10" --command "Entity NbSpace" --select 7:4-7:5
golden entity-quote page.html "selection 7:1-7:16" --command EntityQuote --select 7:1-7:4
golden entity-quote-caret page.html "selection 7:10-7:10" --command 30060 --select 7:4
golden entity-lt page.html "selection 10:10-10:10" --command EntityLt --select 10:6
golden entity-amp page.html "selection 10:6-10:6" --command EntityAmpersand --select 10:1-10:6

# Insert Entity puts in the entry chosen from the list.
golden insert-entity page.html "selection 1:18-1:18" --command InsertEntity --param 'entity=&euro;' --select 1:12-1:13

# An ANSI (Windows-1252) file takes the converted characters in its own encoding.
golden entity-to-ansi-1252 latin.txt "selection 1:12-1:12" --command EntityToAnsi --select 1:1-1:19

# Failures: commands that need a selection do nothing without one; Insert Entity needs its entity.
expect_exit 1 --command AnsiToEntity --select 1:5 "$data/page.html"
grep -qF "needs a selection" "$work/err" || fail "disabled command not explained"
[ ! -s "$work/out" ] || fail "text printed after a disabled command"
expect_exit 1 --command HyphenateSelectionCyrillic --select 6:3 "$data/page.html"
expect_exit 2 --command InsertEntity --select 1:5 "$data/page.html"
grep -qF "needs --param entity=" "$work/err" || fail "missing entity not explained"
echo "all entity checks passed"
