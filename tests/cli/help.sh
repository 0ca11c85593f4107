#!/usr/bin/env bash
# --help (or -h) anywhere an option may stand prints the command's usage to standard output and exits
# 0, for nimbra-cli itself and for every subcommand.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# arguments | the usage's first words
cases=(
    "--help|usage: nimbra-cli [--version]"
    "-h|usage: nimbra-cli [--version]"
    "archive --help|usage: nimbra-cli archive dump"
    "archive dump --help|usage: nimbra-cli archive dump"
    "archive dump --xor -h|usage: nimbra-cli archive dump"
    "codec --help|usage: nimbra-cli codec"
    "codec info --help|usage: nimbra-cli codec"
    "codec convert --encoding utf8 --help|usage: nimbra-cli codec"
    "run --help|usage: nimbra-cli run"
    "run --command Bold --help|usage: nimbra-cli run"
    "run -h|usage: nimbra-cli run"
    "find --help|usage: nimbra-cli find"
    "find --what x -h|usage: nimbra-cli find"
    "find --subfolders --help|usage: nimbra-cli find"
    "ftp --help|usage: nimbra-cli ftp"
    "ftp get -h|usage: nimbra-cli ftp"
)
for c in "${cases[@]}"; do
    args=${c%%|*} want=${c#*|} got=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    timeout 10 "$cli" $args >"$work/out" 2>"$work/err" </dev/null || got=$?
    [ "$got" -eq 0 ] || { cat "$work/err"; fail "exit $got: $args"; }
    grep -qF -- "$want" "$work/out" || { cat "$work/out"; fail "no usage on stdout: $args"; }
    [ ! -s "$work/err" ] || { cat "$work/err"; fail "wrote to stderr: $args"; }
done

# A value that reads like the option is still a value.
printf 'a --help b\n' >"$work/page.txt"
"$cli" find --what --help --folder "$work" --filter '*.txt' >"$work/out"
grep -qF "page.txt(1,3): a --help b" "$work/out" || { cat "$work/out"; fail "--help as a search text"; }
echo "help: all checks passed"
