#!/usr/bin/env bash
# Opening large files, Nimbra Writer next to geany under the same virtual display: time until the window
# shows the file and the process has gone quiet, and peak memory. Usage: bench/open_large_vs_geany.sh [build] [runs]
# NW_BENCH_FILES picks some of the files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
runs=${2:-3}
editor=$build/src/app/nimbra-writer
cli=$build/src/cli/nimbra-cli
if ! command -v geany >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -qq --no-install-recommends geany >/dev/null; else sudo apt-get install -y -qq geany >/dev/null; fi
fi
# -noreset: the server would otherwise restart whenever the last program closes, refusing the next one.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash "$0" "$@"; fi

data=${NW_BENCH_DATA:-/tmp/nimbra-open-bench}
mkdir -p "$data"
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

# The files, made once and kept between runs.
make_files() {
    [ -f "$data/text-utf8.txt" ] || python3 - "$data" <<'PY'
import sys, random
d = sys.argv[1]
random.seed(7)
words = ["alpha", "beta", "gamma", "Grüße", "Straße", "naïve", "delta", "epsilon", "Привет", "мир", "zeta", "eta"]
lines = []
size = 0
while size < 100 * 1024 * 1024:
    line = " ".join(random.choice(words) for _ in range(random.randint(4, 14)))
    lines.append(line)
    size += len(line.encode()) + 1
text = "\n".join(lines) + "\n"
open(f"{d}/text-utf8.txt", "w", encoding="utf-8").write(text)
html = []
size = 0
i = 0
while size < 100 * 1024 * 1024:
    row = f'<tr class="r{i % 7}"><td id="c{i}">{random.choice(words)}</td><td><a href="/p/{i}.html">link {i}</a></td></tr>'
    html.append(row)
    size += len(row) + 1
    i += 1
open(f"{d}/page.html", "w", encoding="utf-8").write("<!DOCTYPE html>\n<html><body><table>\n" + "\n".join(html) + "\n</table></body></html>\n")
PY
    [ -f "$data/one-line-10mb.json" ] || python3 - "$data" <<'PY'
import sys
items = ",".join(f'{{"id":{n},"name":"item {n}","tags":["a","b"],"v":{n * 3 % 101}}}' for n in range(174000))
open(f"{sys.argv[1]}/one-line-10mb.json", "w").write("[" + items + "]")
PY
    [ -f "$data/text-utf16.txt" ] || "$cli" codec convert "$data/text-utf8.txt" --encoding unicode --eol lf --output "$data/text-utf16.txt"
    [ -f "$data/text-1251.txt" ] || python3 -c "
import sys
t = open('$data/text-utf8.txt', encoding='utf-8').read()
open('$data/text-1251.txt', 'wb').write(t.encode('cp1251', errors='replace'))"
}

# Milliseconds until a window shows with the file's name and the process used no CPU for 300 ms,
# then the peak resident memory in MiB.
measure() {
    local name=$1; shift
    export HOME=$sandbox/h$RANDOM XDG_CONFIG_HOME= XDG_RUNTIME_DIR=$sandbox/r$RANDOM NO_AT_BRIDGE=1
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
    local start pid ticks last quiet=0 now
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 & pid=$!
    local deadline=$(( $(date +%s) + ${NW_BENCH_DEADLINE:-90} ))
    until timeout 5 xdotool search --all --onlyvisible --pid "$pid" --name "$name" >/dev/null 2>&1; do
        sleep 0.02
        [ "$(date +%s)" -lt "$deadline" ] || { echo "timeout"; kill -9 "$pid"; wait "$pid" 2>/dev/null; return; }
    done
    last=-1
    while [ $quiet -lt 3 ]; do
        ticks=$(awk '{print $14 + $15}' /proc/$pid/stat)
        if [ "$ticks" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; now=$(date +%s%N); fi
        last=$ticks
        sleep 0.1
        [ "$(date +%s)" -lt "$deadline" ] || { echo "timeout"; kill -9 "$pid"; wait "$pid" 2>/dev/null; return; }
    done
    local peak
    peak=$(awk '/VmHWM/ {print int($2 / 1024)}' /proc/$pid/status)
    kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    echo "$(( (now - start) / 1000000 )) $peak"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

make_files
printf '%-16s %10s %10s %10s %10s %8s\n' file nimbra_ms geany_ms nimbra_MiB geany_MiB ratio
for f in ${NW_BENCH_FILES:-text-utf8.txt page.html text-utf16.txt text-1251.txt one-line-10mb.json}; do
    ours=(); theirs=(); om=(); tm=()
    for i in $(seq "$runs"); do
        read -r t m <<<"$(measure '^Nimbra Writer$' "$editor" --nosplash "$data/$f")"; ours+=("$t"); om+=("$m")
        read -r t m <<<"$(measure "$f" geany -i -n "$data/$f")"; theirs+=("$t"); tm+=("$m")
    done
    a=$(printf '%s\n' "${ours[@]}" | median); b=$(printf '%s\n' "${theirs[@]}" | median)
    am=$(printf '%s\n' "${om[@]}" | median); bm=$(printf '%s\n' "${tm[@]}" | median)
    ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { if (b ~ /^[0-9]+$/ && b > 0 && a ~ /^[0-9]+$/) printf "%.2f", a / b; else print "-" }')
    printf '%-16s %10s %10s %10s %10s %8s\n' "$f" "$a" "$b" "$am" "$bm" "$ratio"
done
