#!/usr/bin/env bash
# Find in Files against ripgrep and grep on the same generated source tree (300 MB and more), with
# the same work for every tool: no ignore files, hidden files included, line numbers on, all output
# read through a pipe. Reports the median of several runs and the ratios.
#   bench/find_vs_rg.sh [path/to/nimbra-cli] [runs]
# The tree is generated once into $NW_BENCH_TREE (default /tmp/nimbra-find-bench/tree) and reused.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/src/cli/nimbra-cli}")
runs=${2:-5}
cache=${NW_BENCH_TREE:-/tmp/nimbra-find-bench/tree}
[ -x "$cli" ] || { echo "no nimbra-cli at $cli (build it, or pass its path)"; exit 2; }

need() { # program package
    command -v "$1" >/dev/null && return
    echo "installing $2 ..."
    apt-get install -y --no-install-recommends "$2" >/dev/null 2>&1 \
        || { apt-get update >/dev/null 2>&1 && apt-get install -y --no-install-recommends "$2" >/dev/null; }
}
need rg ripgrep
need hyperfine hyperfine

if [ ! -f "$cache/.complete" ]; then
    echo "generating the tree in $cache (once) ..."
    rm -rf "$cache"
    mkdir -p "$cache"
    /usr/bin/python3 - "$cache" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(4711)
syll = ["ka", "lo", "mi", "net", "dev", "buf", "irq", "pci", "usb", "fs", "mm", "io", "sched", "lock",
        "page", "node", "list", "skb", "reg", "dma", "clk", "cfg", "ops", "ctx", "req", "map", "tbl"]
words = sorted({"_".join(rnd.choice(syll) for _ in range(rnd.randint(1, 3))) for _ in range(4000)})
types = ["int", "unsigned long", "struct device *", "u32", "void *", "size_t", "bool", "char *"]
def line():
    k = rnd.random()
    ind = "\t" * rnd.randint(0, 3)
    w = lambda: rnd.choice(words)
    if k < 0.25: return f"{ind}{rnd.choice(types)} {w()} = {w()}({w()}, {rnd.randint(0, 4096)});"
    if k < 0.40: return f"{ind}if ({w()} && !{w()}->{w()})"
    if k < 0.50: return f"{ind}return {w()}({w()});"
    if k < 0.60: return f"{ind}/* {' '.join(w() for _ in range(rnd.randint(3, 10)))} */"
    if k < 0.70: return f"{ind}{w()}->{w()} = {w()};"
    if k < 0.78: return f"{ind}for ({w()} = 0; {w()} < {w()}; {w()}++) {{"
    if k < 0.85: return "}" if rnd.random() < 0.5 else ""
    if k < 0.92: return f"#define {w().upper()} {rnd.randint(0, 65535):#x}"
    return f"{ind}err = {w()}_{rnd.choice(['lock', 'unlock', 'init', 'exit'])}_{w()}(&{w()});"
pool = [line() for _ in range(60000)]
# Needles with known frequencies: a rare literal, a word, and lines for the pattern.
for i in range(0, len(pool), 97): pool[i] += " /* mutex_lock_nested */"
for i in range(13, len(pool), 211): pool[i] = "\tnr_pages = Mutex_Lock_Nested(nr_pages_total, nr_pages);"
pool_text = [l + "\n" for l in pool]
total, n = 0, 0
target = 320 * 1024 * 1024
while total < target:
    d = os.path.join(root, f"d{n % 23}", f"s{n % 17}", ".hidden" if n % 50 == 0 else f"m{n % 7}")
    os.makedirs(d, exist_ok=True)
    kind = n % 300
    name = os.path.join(d, f"f{n}." + rnd.choice(["c", "h", "txt", "S"]))
    lines = rnd.choices(pool_text, k=rnd.randint(50, 450))
    if kind == 0:   # binary
        data = bytes(rnd.getrandbits(8) for _ in range(4096)) + "".join(lines).encode()
    elif kind == 1: # UTF-8 with non-ASCII comments
        data = ("/* café Ωmega naïve */\n" + "".join(lines)).encode("utf-8")
    else:
        data = "".join(lines).encode()
    with open(name, "wb") as f: f.write(data)
    total += len(data); n += 1
print(f"{n} files, {total / 1e6:.0f} MB")
PY
    touch "$cache/.complete"
fi
echo "tree: $(du -sh "$cache" | cut -f1), $(find "$cache" -type f | wc -l) files; $(nproc) cores"

# Load the tree into the page cache before timing anything.
cat $(find "$cache" -type f) >/dev/null 2>&1 || true

export LC_ALL=C.UTF-8
queries=(
    "literal|mutex_lock_nested||"
    "literal, no case|mutex_lock_nested|-i|"
    "whole word|nr_pages|-w|--word"
    "pattern|[a-z]+_lock_[a-z]+\\(|-E|--regex"
)
results=$(mktemp)
trap 'rm -f "$results" /tmp/nw-find-bench-*.json' EXIT
printf '%-18s %10s %10s %10s %9s %9s %s\n' query nimbra rg grep "n/rg" "n/grep" "lines (nimbra rg grep)"
for q in "${queries[@]}"; do
    IFS='|' read -r label needle gflag nflag <<<"$q"
    case "$label" in
        "literal, no case") nflag=""; ncase=""; rflag="-i" ;;
        literal) ncase="--case"; rflag="" ;;
        "whole word") ncase="--case"; rflag="-w" ;;
        pattern) ncase="--case"; rflag="" ;;
    esac
    nimbra=("$cli" find --what "$needle" --folder "$cache" --subfolders --filter '*' $ncase $nflag)
    rgcmd=(rg -j2 -n --no-ignore --hidden --no-heading --no-config $rflag -e "$needle" "$cache")
    grepcmd=(grep -rn $gflag -e "$needle" "$cache")
    [ "$label" = "literal, no case" ] && grepcmd=(grep -rn -i -F -e "$needle" "$cache")
    [ "$label" = literal ] && grepcmd=(grep -rn -F -e "$needle" "$cache")
    # Lines found, as a check that every tool did the same work (whole words differ: ours are
    # letters only, theirs letters, digits and '_').
    nl=$("${nimbra[@]}" | grep -c '^/') || true
    rl=$("${rgcmd[@]}" | wc -l)
    gl=$("${grepcmd[@]}" 2>/dev/null | grep -v '^Binary file' | wc -l) || true
    json=/tmp/nw-find-bench-$$.json
    hyperfine -N --output=pipe --warmup 1 --runs "$runs" --export-json "$json" \
        "$(printf '%q ' "${nimbra[@]}")" "$(printf '%q ' "${rgcmd[@]}")" "$(printf '%q ' "${grepcmd[@]}")" >/dev/null 2>&1 \
        || hyperfine -N --output=pipe -i --warmup 1 --runs "$runs" --export-json "$json" \
        "$(printf '%q ' "${nimbra[@]}")" "$(printf '%q ' "${rgcmd[@]}")" "$(printf '%q ' "${grepcmd[@]}")" >/dev/null
    /usr/bin/python3 - "$json" "$label" "$nl $rl $gl" <<'PY'
import json, sys
r = [x["median"] for x in json.load(open(sys.argv[1]))["results"]]
print(f"{sys.argv[2]:<18} {r[0]:9.3f}s {r[1]:9.3f}s {r[2]:9.3f}s {r[0]/r[1]:8.2f}x {r[0]/r[2]:8.2f}x {sys.argv[3]}")
PY
done
