#!/usr/bin/env bash
# Typing where lines are huge or files are large: the real window under a virtual display, keys sent as a
# user's (XTEST), the screen watched around the caret. For the one-line 10 MB JSON and the 100 MiB HTML
# file of bench/open_large_vs_geany.sh: per-key latency until the key shows, the time until 20 keys typed
# back to back show their final state, CPU per key, and the CPU of Ctrl+End.
# Usage: bench/typing_huge_lines.sh [build]   NW_BENCH_FILES picks some of the files.
# The machine's load is printed with the figures: wall times on a busy machine mean little without it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
editor=$build/src/app/nimbra-writer
if ! /usr/bin/python3 -c 'import Xlib' 2>/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -qq --no-install-recommends python3-xlib >/dev/null; else sudo apt-get install -y -qq python3-xlib >/dev/null; fi
fi
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash "$0" "$@"; fi

data=${NW_BENCH_DATA:-/tmp/nimbra-open-bench}
mkdir -p "$data"
sandbox=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
    rm -rf "$sandbox"
}
trap cleanup EXIT

[ -f "$data/one-line-10mb.json" ] || /usr/bin/python3 - "$data" <<'PY'
import sys
items = ",".join(f'{{"id":{n},"name":"item {n}","tags":["a","b"],"v":{n * 3 % 101}}}' for n in range(174000))
open(f"{sys.argv[1]}/one-line-10mb.json", "w").write("[" + items + "]")
PY
[ -f "$data/page.html" ] || /usr/bin/python3 - "$data" <<'PY'
import sys, random
d = sys.argv[1]
random.seed(7)
words = ["alpha", "beta", "gamma", "Grüße", "Straße", "naïve", "delta", "epsilon", "Привет", "мир", "zeta", "eta"]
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

# Starts the editor on a file and waits until its window shows and it has gone quiet: at most one clock
# tick of CPU in each of four half seconds (the blinking caret costs a little on a busy machine).
start_editor() {
    export HOME=$sandbox/h$RANDOM XDG_CONFIG_HOME= XDG_RUNTIME_DIR=$sandbox/r$RANDOM NO_AT_BRIDGE=1
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
    "$editor" --nosplash "$1" >"$sandbox/stderr" 2>&1 & pid=$!
    local deadline=$(( $(date +%s) + ${NW_BENCH_DEADLINE:-180} ))
    until xdotool search --onlyvisible --pid "$pid" --name 'Nimbra Writer' >/dev/null 2>&1; do
        sleep 0.1
        [ "$(date +%s)" -lt "$deadline" ] || { echo "timeout opening $1" >&2; return 1; }
    done
    local last=-100 ticks quiet=0
    while [ $quiet -lt 4 ]; do
        ticks=$(awk '{print $14 + $15}' /proc/$pid/stat)
        if [ $((ticks - last)) -le 1 ]; then quiet=$((quiet + 1)); else quiet=0; fi
        last=$ticks
        sleep 0.5
        [ "$(date +%s)" -lt "$deadline" ] || { echo "timeout settling $1" >&2; return 1; }
    done
}

stop_editor() {
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}

probe() { /usr/bin/python3 "$root/bench/typing_probe.py" "$pid" "$@"; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for f in ${NW_BENCH_FILES:-one-line-10mb.json page.html}; do
    echo "$f"
    case $f in
        one-line-10mb.json)
            start_editor "$data/$f"
            probe keys:start burst:start go:End keys:end burst:end
            stop_editor
            ;;
        *)
            start_editor "$data/$f"
            probe keys:start burst:start go:ctrl+End keys:end burst:end go:ctrl+Home
            stop_editor
            ;;
    esac
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
