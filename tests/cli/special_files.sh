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
# Writing: a device or a pipe is written to, never replaced by a regular file.
printf '<p>text</p>\n' >"$work/page.html"
"$cli" codec convert --encoding utf8 --output /dev/null "$work/page.html" || fail "convert to /dev/null failed"
[ -c /dev/null ] || fail "/dev/null is no longer a device"
mkfifo "$work/out.pipe"
(timeout 10 cat "$work/out.pipe" >"$work/heard") &
reader=$!
timeout 10 "$cli" codec convert --encoding utf8 --output "$work/out.pipe" "$work/page.html" || fail "convert to a pipe failed"
wait "$reader" || fail "nothing read the pipe"
[ -p "$work/out.pipe" ] || fail "the pipe was replaced"
grep -qF '<p>text</p>' "$work/heard" || fail "the pipe did not get the text"
(timeout 10 cat "$work/out.pipe" >"$work/heard") &
reader=$!
timeout 10 "$cli" run --command Bold --select 1:4-1:8 --output "$work/out.pipe" "$work/page.html" || fail "run to a pipe failed"
wait "$reader" || fail "nothing read the pipe"
[ -p "$work/out.pipe" ] || fail "run replaced the pipe"
grep -qF '<b>text</b>' "$work/heard" || { cat "$work/heard"; fail "the pipe did not get run's result"; }

# run --output through a link replaces the link's file whole (a new inode) and keeps the link.
mkdir "$work/real"
printf 'old\n' >"$work/real/result.html"
ln -s real/result.html "$work/result-link.html"
inode=$(stat -c %i "$work/real/result.html")
"$cli" run --command Bold --select 1:4-1:8 --output "$work/result-link.html" "$work/page.html"
[ -L "$work/result-link.html" ] || fail "the link was replaced"
grep -qF '<b>text</b>' "$work/real/result.html" || fail "the link's file did not get the result"
[ "$(stat -c %i "$work/real/result.html")" != "$inode" ] || fail "run wrote in place instead of replacing"
[ -z "$(find "$work" -name '.*nwsave-*')" ] || fail "temporary files stayed"
echo "special files: all checks passed"
