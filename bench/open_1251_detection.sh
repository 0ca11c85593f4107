#!/usr/bin/env bash
# Reading a 100 MiB Windows-1251 file through the document loader (nimbra-cli codec info), with the page
# named (--codepage 1251) and detected, against another build of nimbra-cli (the baseline) in the same run.
#   bench/open_1251_detection.sh BASELINE_CLI [CLI] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
baseline=$(realpath "${1:?usage: open_1251_detection.sh BASELINE_CLI [CLI] [runs]}")
cli=$(realpath "${2:-$here/../build/src/cli/nimbra-cli}")
runs=${3:-8}
file=${NW_BENCH_1251:-/tmp/nimbra-bench-1251.txt}
command -v hyperfine >/dev/null || apt-get install -y -qq --no-install-recommends hyperfine >/dev/null
[ -f "$file" ] || /usr/bin/python3 - "$file" <<'PY'
import random, sys
random.seed(3)
words = ("Съешь же ещё этих мягких французских булок да выпей чаю Широкая электрификация южных губерний "
         "даст мощный толчок подъёму сельского хозяйства").split()
with open(sys.argv[1], "wb") as out:
    size = 0
    while size < 100 * 1024 * 1024:
        line = (" ".join(random.choice(words) for _ in range(12)) + "\r\n").encode("cp1251")
        out.write(line)
        size += len(line)
PY
hyperfine -N -w 1 -r "$runs" \
    "$baseline codec info $file --codepage 1251" \
    "$cli codec info $file --codepage 1251" \
    "$cli codec info $file"
