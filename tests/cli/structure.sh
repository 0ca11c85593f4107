#!/usr/bin/env bash
# nimbra-cli run: lists, definition lists, tables, forms and the table of contents, with their dialogs'
# results given as parameters, compared with golden outputs byte for byte; then the refusals.
set -euo pipefail
cli=$1
data=$2/html/structure
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/golden.bash"

# ---- lists
# Default settings, no Tags.dat: upper-case list tags, each item line ends CR CR LF.
golden bullet-default list.txt "selection 8:1-8:1" --command BulletList --param type=0 --select 1:1-2:4
# The stored options are used as they are once the dialog is switched off.
golden bullet-stored list.txt "selection 8:1-8:1" --command BulletList --select 1:1-2:4 \
    --set AskAgain/ListAskAgain=0 --set Settings/ListULStyle=1 --set Settings/ListCompact=1
# Type "A", start item "C".
golden numbered-A-C list.txt "selection 8:1-8:1" --command OrderedList --param type=2 --param start=3 --select 1:1-2:4
# Blank and blank-looking lines give no items; the list's definition comes from Tags.dat.
golden bullet-blank-defined blank.txt "selection 8:1-8:1" --command BulletList --param type=3 --select 1:1-4:4 \
    --tags "$data/Tags.dat"
# Without a selection: one empty item with the caret in it.
golden bullet-empty list.txt "selection 2:6-2:6" --command bullet-list --param type=0 --select 1:1
# Whole indented lines: the anchor line's blanks lead each line, four spaces as a tab at a tab width of
# 4; a tab width of 0 keeps them as they are (and ends).
golden bullet-indent indent.txt "selection 8:1-8:1" --command BulletList --param type=0 --select 1:1-2:11
golden bullet-indent-spaces indent-spaces.txt "selection 8:1-8:1" --command BulletList --param type=0 \
    --select 1:1-2:13
golden bullet-indent-tab0 indent-spaces.txt "selection 8:1-8:1" --command BulletList --param type=0 \
    --param tabWidth=0 --select 1:1-2:13
golden list-item list.txt "selection 1:1-1:13" --command ListItem --select 1:1-1:4

# ---- definition lists
golden dl-three dl.txt "selection 7:1-7:1" --command DefinitionList --select 1:1-3:6
golden dl-blank blank.txt "selection 5:1-5:1" --command DefinitionList --select 1:1-4:4
golden term-desc list.txt "selection 2:6-2:6" --command TermAndDescription --select 1:1-1:4
golden term-desc-upper list.txt "selection 2:6-2:6" --command TermAndDescription --select 1:1 --set View/InsCase=0

# ---- tables
# Style None, separator Semicolon: the short row is filled; the stored black text colour is written.
golden table-semicolon semicolon.txt "selection 11:1-11:1" --command ConvertToTable --param separator=semicolon \
    --param style=0 --select 1:1-2:2
# A header row in bold, centred rows, no text colour, a style with spacing.
golden table-header people.txt "selection 15:1-15:1" --command ConvertToTable --param separator=space \
    --param style=4 --param header=1 --param bold=1 --param align=center --param textColour=default \
    --param headColour=336699 --param rowColour=FFFFCC --select 1:1-3:7
# A pattern that also matches the empty string: cut at its real matches, never stuck.
golden table-pattern pattern.txt "selection 15:1-15:1" --command ConvertToTable --param separator=pattern \
    --param 'pattern=x*' --param textColour=default --param columns=4 --select 1:1-2:3
# A pattern that does not compile: each row is one cell.
golden table-badpattern pattern.txt "selection 9:1-9:1" --command ConvertToTable --param separator=pattern \
    --param 'pattern=(x' --param textColour=default --select 1:1-2:3
# The stored dialog choices without the dialog, and a style of the user's Tables.ini (alternating rows,
# no border, the kept row colour taken from the settings).
golden table-userstyle people.txt "selection 15:1-15:1" --command ConvertToTable --select 1:1-3:7 \
    --tables "$data/Tables.ini" --set AskAgain/TableAskAgain=0 --set Settings/TableEvCellColour=255 \
    --set Settings/TableOddCellColour=65280 --set Settings/TableTextColour=-16777216
# The grid picker's 2 by 2 (no selection).
golden table-grid list.txt "selection 11:1-11:1" --command ConvertToTable --param gridColumns=2 --param gridRows=2 \
    --select 1:1
golden table-row-cell list.txt "selection 1:1-1:22" --command TableRowAndCell --select 1:1-1:4

# ---- forms
golden form-new list.txt "selection 2:1-2:1" --command NewForm --select 1:1
golden form-combobox list.txt "selection 5:1-5:1" --command FormCombobox --select 1:1-2:4 --tags "$data/Tags.dat"
golden form-filebrowser list.txt "selection 2:1-2:1" --command FormFileBrowser --select 1:1
golden form-radio-upper list.txt "selection 1:29-1:29" --command FormRadioButton --select 1:1 \
    --set View/InsCase=0 --set View/XHTMLTags=0
# Listbox without its definitions does nothing.
golden form-listbox-undefined list.txt "selection 1:1-2:4" --command FormListbox --select 1:1-2:4

# ---- table of contents (anchor numbers from a seed)
# Default settings: anchors named from the cleaned titles; two lines with <br>, the second with &nbsp;.
golden toc-default toc.html "selection 8:1-8:1" --command CreateToc --param 'tag=(none)' --param seed=1 --select 6:1
# Existing named anchors are listed (by name when they have no text) at the level before them; a list
# element with an attribute closes with its name only; two headings of one title get different names.
golden toc-list toc-anchor.html "selection 11:1-11:1" --command CreateToc --param 'tag=ul class="toc"' \
    --param seed=7 --param flags=1:1:1:0:0:0:0:1:1 --select 5:1
# Running twice puts a second anchor before each heading.
"$cli" run --command CreateToc --param 'tag=(none)' --param seed=1 --select 6:1 --output "$work/once.html" \
    "$data/toc.html"
golden toc-twice "$work/once.html" "selection 12:1-12:1" --command CreateToc --param 'tag=(none)' --param seed=1 \
    --select 8:1

# ---- refusals
# A dialog-driven command without its dialog's result says which parameter it needs (exit 2).
expect_exit 2 --command BulletList --select 1:1-2:4 "$data/list.txt"
grep -qF -- "needs --param type=" "$work/err" || fail "list dialog input not named"
expect_exit 2 --command ConvertToTable --select 1:1-2:4 "$data/semicolon.txt"
grep -qF -- "needs --param separator=" "$work/err" || fail "table dialog input not named"
expect_exit 2 --command ConvertToTable --select 1:1 "$data/semicolon.txt"
grep -qF -- "needs --param gridColumns=" "$work/err" || fail "grid picker input not named"
expect_exit 2 --command CreateToc "$data/toc.html"
grep -qF -- "needs --param tag=" "$work/err" || fail "TOC dialog input not named"
# Bad dialog values fail with a message and write nothing.
for bad in type=4 start=x compact=2; do
    expect_exit 1 --command BulletList --param "$bad" --select 1:1-2:4 "$data/list.txt"
    grep -qF "The parameter" "$work/err" || fail "no message for $bad"
    [ ! -s "$work/out" ] || fail "text printed after a refused $bad"
done
expect_exit 1 --command ConvertToTable --param columns=129 --select 1:1-2:2 "$data/semicolon.txt"
expect_exit 1 --command ConvertToTable --param rowColour=red --select 1:1-2:2 "$data/semicolon.txt"
expect_exit 1 --command ConvertToTable --param symbol=ab --select 1:1-2:2 "$data/semicolon.txt"
# The table of contents is for HTML documents only.
expect_exit 1 --command CreateToc --param 'tag=ul' "$data/list.txt"
grep -qF "not available" "$work/err" || fail "TOC in a text file not refused"
expect_exit 1 --command ConvertToTable --tables "$work/missing.ini" --param separator=none --select 1:1-2:2 \
    "$data/semicolon.txt"

"$cli" run --list >"$work/list"
grep -qP '^30169\tConvertToTable\tConvert to table\t$' "$work/list" || fail "ConvertToTable missing from --list"
grep -qP '^30141\tCreateToc\tCreate TOC...\t$' "$work/list" || fail "CreateToc missing from --list"
echo "all structure checks passed"
