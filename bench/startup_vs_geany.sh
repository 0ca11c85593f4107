#!/usr/bin/env bash
# Start-up time to a drawn main window, Nimbra Writer next to geany, under the same virtual display.
# Usage: bench/startup_vs_geany.sh [build-folder] [runs]   (installs geany when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-7}
editor=$build/src/app/nimbra-writer
if ! command -v geany >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -qq --no-install-recommends geany >/dev/null; else sudo apt-get install -y -qq geany >/dev/null; fi
fi
# -noreset: the server would otherwise restart whenever the last program closes, refusing the next one.
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash "$0" "$@"; fi

sample=$root/resources/samples/sample.html
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

# Milliseconds from launch until a visible window of the process has the given name.
measure() {
    local name=$1; shift
    export HOME=$sandbox/home-$RANDOM XDG_CONFIG_HOME= XDG_RUNTIME_DIR=$sandbox/rt-$RANDOM NO_AT_BRIDGE=1
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
    local start end pid
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 & pid=$!
    local tries=0
    until xdotool search --all --onlyvisible --pid "$pid" --name "$name" >/dev/null 2>&1; do
        sleep 0.01
        tries=$((tries + 1))
        if [ $tries -gt 2000 ]; then echo "no window from $1" >&2; kill "$pid"; return 1; fi
    done
    end=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# One warm-up run each so both read their libraries from the page cache.
measure '^Nimbra Writer$' "$editor" --nosplash "$sample" >/dev/null
measure 'geany|Geany' geany -i -n "$sample" >/dev/null
ours=$(for i in $(seq "$runs"); do measure '^Nimbra Writer$' "$editor" --nosplash "$sample"; done | median)
theirs=$(for i in $(seq "$runs"); do measure 'geany|Geany' geany -i -n "$sample"; done | median)
echo "nimbra-writer: ${ours} ms (median of $runs)"
echo "geany:         ${theirs} ms (median of $runs)"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio nimbra-writer/geany: %.2f\n", a / b }'
