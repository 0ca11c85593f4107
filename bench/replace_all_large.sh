#!/usr/bin/env bash
# Replace All over a 100 MB document: nimbra-cli's Replace (the same core as the window's Replace All)
# on 2,000,000 lines, plain and with a pattern; wall time and peak memory from /usr/bin/time.
set -euo pipefail
cli=${1:-build/src/cli/nimbra-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work/big.txt" <<'PY'
import sys
line = "The quick brown fox jumps over the lazy dog; id=%07d\n"
with open(sys.argv[1], "w") as f:
    for i in range(2_000_000):
        f.write(line % i)
PY
ls -l "$work/big.txt" | awk '{printf "document: %.0f MB\n", $5/1e6}'
/usr/bin/time -f "plain Replace All (fox -> wolf): %e s, %M KB peak" \
    "$cli" run --command Replace --param find=fox --param replace=wolf --output "$work/out1.txt" "$work/big.txt"
/usr/bin/time -f "pattern Replace All: %e s, %M KB peak" \
    "$cli" run --command Replace --param 'find=id=(\d+)' --param 'replace=#\1' --param pattern=1 \
    --output "$work/out2.txt" "$work/big.txt"
grep -c wolf "$work/out1.txt" | sed 's/^/lines changed: /'
