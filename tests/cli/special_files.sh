#!/usr/bin/env bash
# Every nimbra-cli command that reads a file refuses a named pipe, a folder and a device at once, with
# the message the editor shows: opening a pipe for reading waits for a writer, which used to hang.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

mkfifo "$work/pipe.html"
mkdir "$work/folder.html"
ln -s "$work/pipe.html" "$work/link-to-pipe.html"

# refused COMMAND...: the last argument is the path; a hang ends at the timeout and fails.
refused() {
    local path=${*: -1} got=0
    timeout 10 "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
    [ "$got" -ne 124 ] || fail "hung: $*"
    [ "$got" -eq 1 ] || { cat "$work/err"; fail "exit $got instead of 1: $*"; }
    grep -qF "$path: This is not a regular file (it is a folder, a pipe, a device or a socket)" "$work/err" \
        || { cat "$work/err"; fail "no message: $*"; }
    [ ! -s "$work/out" ] || { cat "$work/out"; fail "wrote output: $*"; }
}

for path in "$work/pipe.html" "$work/folder.html" /dev/null "$work/link-to-pipe.html"; do
    refused "$cli" codec info "$path"
    refused "$cli" codec convert --encoding utf8 "$path"
    refused "$cli" codec convert --output "$work/out.html" "$path"
    refused "$cli" run --command Bold --select 1:1-1:2 "$path"
    refused "$cli" archive dump "$path"
    refused "$cli" archive dump --xor "$path"
done
[ ! -e "$work/out.html" ] || fail "convert wrote a file from a pipe"

# Find in Files skips a pipe, as the active document or inside a searched folder, without waiting.
printf 'needle\n' >"$work/folder.html/page.html"
mkfifo "$work/folder.html/pipe.html"
for args in "--active-file --active $work/pipe.html" "--folder $work/folder.html"; do
    got=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    timeout 10 "$cli" find --what needle --filter '*.html' $args >"$work/out" 2>"$work/err" </dev/null || got=$?
    [ "$got" -ne 124 ] || fail "find hung: $args"
done
grep -qF "folder.html/page.html(1,1): needle" "$work/out" || { cat "$work/out"; fail "find missed the regular file"; }
echo "special files: all checks passed"
