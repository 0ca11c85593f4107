#!/usr/bin/env bash
# Kills the editor's save path (nimbra-cli codec convert --output, which saves as the editor does) at
# a random moment, over and over, for a plain file, a file reached through a symbolic link and a file
# with two hard links. After each kill the target must hold the old or the new content exactly; then
# the next save into the same folder must leave no temporary file of ours behind (and must have
# finished a hard-linked file's write that the kill cut short).
#   bench/save_torture.sh [path/to/nimbra-cli] [trials per kind]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/src/cli/nimbra-cli}")
trials=${2:-300}
[ -x "$cli" ] || { echo "no nimbra-cli at $cli (build it, or pass its path)"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Old and new contents of a few megabytes with different lengths, so a cut-short write shows.
/usr/bin/python3 - "$work" <<'PY'
import random, sys
root = sys.argv[1]
rnd = random.Random(17)
def text(tag, lines):
    return "".join(f"{tag} line {i} {'x' * rnd.randint(10, 90)}\n" for i in range(lines))
open(f"{root}/old", "w").write(text("old", 60000))
open(f"{root}/new", "w").write(text("NEW", 45000))
PY
size=$(stat -c %s "$work/old")

# How long one save takes, to spread the kills over it.
start=$(date +%s%N)
"$cli" codec convert "$work/new" --encoding utf8-nobom --output "$work/timing"
span_us=$((($(date +%s%N) - start) / 1000))
echo "one save of $(stat -c %s "$work/new") bytes over $size takes about $((span_us / 1000)) ms"

run_kind() { # kind
    local kind=$1 dir="$work/$1" mixed=0 inflight=0 stale=0 killed=0 i target
    for ((i = 0; i < trials; i++)); do
        rm -rf "$dir"
        mkdir -p "$dir/real"
        cp "$work/old" "$dir/real/doc.txt"
        case $kind in
            plain) target=$dir/real/doc.txt ;;
            symlink) ln -s real/doc.txt "$dir/link.txt"; target=$dir/link.txt ;;
            hardlink) ln "$dir/real/doc.txt" "$dir/real/other-name.txt"; target=$dir/real/doc.txt ;;
        esac
        "$cli" codec convert "$work/new" --encoding utf8-nobom --output "$target" &
        local pid=$!
        sleep "0.$(printf '%06d' $((RANDOM * 32768 % (span_us * 12 / 10 + 1))))"
        kill -9 "$pid" 2>/dev/null || true
        local code=0
        wait "$pid" 2>/dev/null || code=$?
        [ "$code" -ne 137 ] || killed=$((killed + 1))
        if ! cmp -s "$dir/real/doc.txt" "$work/old" && ! cmp -s "$dir/real/doc.txt" "$work/new"; then
            inflight=$((inflight + 1))
        fi
        # The next save into the folder clears what the killed one left.
        "$cli" codec convert "$work/new" --encoding utf8-nobom --output "$dir/real/next.txt"
        if ! cmp -s "$dir/real/doc.txt" "$work/old" && ! cmp -s "$dir/real/doc.txt" "$work/new"; then
            mixed=$((mixed + 1))
        fi
        [ "$kind" != symlink ] || [ -L "$dir/link.txt" ] || mixed=$((mixed + 1))
        [ "$kind" != hardlink ] || [ "$(stat -c %h "$dir/real/doc.txt")" -eq 2 ] || mixed=$((mixed + 1))
        stale=$((stale + $(find "$dir" -name '.*.nw*-*' | wc -l)))
    done
    printf '%-9s %4d trials, %4d killed mid-save: %d mixed or truncated, %d stale files' \
        "$kind" "$trials" "$killed" "$mixed" "$stale"
    [ "$kind" != hardlink ] || printf ' (%d cut short by the kill and finished by the next save)' "$inflight"
    printf '\n'
    [ "$mixed" -eq 0 ] && [ "$stale" -eq 0 ]
}

status=0
for kind in plain symlink hardlink; do
    run_kind "$kind" || status=1
done
exit $status
