#!/usr/bin/env bash
# Find in Files (`nimbra-cli find`) against ripgrep and GNU grep, with the same work for every tool:
# no ignore files, hidden files included, line numbers on, all output read through a pipe. Each
# search runs all three tools in one hyperfine run (so the ratios hold even on a busy machine) and
# reports the medians, the ratios and the lines each tool found.
#   bench/find_vs_rg.sh [path/to/nimbra-cli] [runs] [kernel|generated|both]
# Two trees:
#   kernel     the Linux kernel source of Debian's linux-source package (apt-get installs it when no
#              /usr/src/linux-source-*.tar.xz is there), unpacked once into
#              $NW_BENCH_CACHE/linux-source-* (default ~/.cache/nimbra-bench). Four searches: a literal
#              with case, a literal without case, a pattern with case and a whole word with case.
#              Hit counts must equal ripgrep's except for two reasons of ours, which are counted with
#              ripgrep itself and printed: we follow links to folders (and files) once where rg does
#              not (rg -L counts them), and our whole-word rule looks at letters only where rg -w also
#              counts digits and '_' as word characters (rg -P with the same rule counts it).
#   generated  300 MB and more of made-up C-like source, generated once into $NW_BENCH_TREE (default
#              /tmp/nimbra-find-bench/tree).
# The load average is printed before and after: compare ratios from runs with a low load.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/src/cli/nimbra-cli}")
runs=${2:-5}
trees=${3:-both}
cache=${NW_BENCH_TREE:-/tmp/nimbra-find-bench/tree}
kcache=${NW_BENCH_CACHE:-$HOME/.cache/nimbra-bench}
[ -x "$cli" ] || { echo "no nimbra-cli at $cli (build it, or pass its path)"; exit 2; }
case "$trees" in kernel | generated | both) ;; *) echo "trees: kernel, generated or both"; exit 2 ;; esac

need() { # program package
    command -v "$1" >/dev/null && return
    echo "installing $2 ..."
    apt-get install -y --no-install-recommends "$2" >/dev/null 2>&1 \
        || { apt-get update >/dev/null 2>&1 && apt-get install -y --no-install-recommends "$2" >/dev/null; }
}
need rg ripgrep
need hyperfine hyperfine

export LC_ALL=C.UTF-8
results=$(mktemp)
json=/tmp/nw-find-bench-$$.json
trap 'rm -f "$results" "$json"' EXIT

# Lines of hits in a tool's output: "path:line:text" for rg and grep, "path(line,col): text" for us.
hits_rg() { "$@" 2>/dev/null | grep -c '^/.*:[0-9][0-9]*:' || true; }
hits_nimbra() { "$@" 2>/dev/null | grep -c '^/.*([0-9][0-9]*,[0-9][0-9]*): ' || true; }

header() {
    printf '%-22s %9s %9s %9s %7s %7s   %s\n' search nimbra rg grep "n/rg" "n/grep" "lines: nimbra rg grep"
}
# timed LABEL -- NIMBRA... -- RG... -- GREP...
timed() {
    local label=$1
    shift 2
    local nimbra=() rgc=() grepc=()
    while [ "$1" != -- ]; do nimbra+=("$1"); shift; done
    shift
    while [ "$1" != -- ]; do rgc+=("$1"); shift; done
    shift
    grepc=("$@")
    local nl rl gl
    nl=$(hits_nimbra "${nimbra[@]}")
    rl=$(hits_rg "${rgc[@]}")
    gl=$("${grepc[@]}" 2>/dev/null | grep -v '^Binary file' | grep -c '^/.*:[0-9][0-9]*:' || true)
    hyperfine -N --output=pipe -i --warmup 1 --runs "$runs" --export-json "$json" \
        "$(printf '%q ' "${nimbra[@]}")" "$(printf '%q ' "${rgc[@]}")" "$(printf '%q ' "${grepc[@]}")" \
        >/dev/null 2>&1
    /usr/bin/python3 - "$json" "$label" "$nl $rl $gl" <<'PY'
import json, sys
r = [x["median"] for x in json.load(open(sys.argv[1]))["results"]]
print(f"{sys.argv[2]:<22} {r[0]:8.3f}s {r[1]:8.3f}s {r[2]:8.3f}s {r[0]/r[1]:6.2f}x {r[0]/r[2]:6.2f}x   {sys.argv[3]}")
PY
    last_nimbra=$nl last_rg=$rl
}

load() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores"; }

warm() { # the tree into the page cache before timing anything
    find "$1" -type f -print0 | xargs -0 cat >/dev/null 2>&1 || true
}

kernel_tree() {
    local tarball
    tarball=$(ls -1 /usr/src/linux-source-*.tar.xz 2>/dev/null | sort -V | tail -n 1 || true)
    if [ -z "$tarball" ]; then
        local pkg
        pkg=$(apt-cache pkgnames linux-source- 2>/dev/null | grep -E '^linux-source-6\.1$' || true)
        local need_pkg=${pkg:-linux-source}
        echo "installing $need_pkg (the kernel source tree) ..."
        apt-get install -y --no-install-recommends "$need_pkg" >/dev/null 2>&1 \
            || { apt-get update >/dev/null 2>&1 && apt-get install -y --no-install-recommends "$need_pkg" >/dev/null; }
        tarball=$(ls -1 /usr/src/linux-source-*.tar.xz | sort -V | tail -n 1)
    fi
    local name
    name=$(basename "$tarball" .tar.xz)
    ktree=$kcache/$name
    if [ ! -f "$kcache/.$name.complete" ]; then
        echo "unpacking $tarball into $kcache (once) ..."
        rm -rf "$ktree"
        mkdir -p "$kcache"
        tar -xJf "$tarball" -C "$kcache"
        touch "$kcache/.$name.complete"
    fi
}

# The difference of our lines from rg's, by its reasons; every line must have one.
explain() { # LINKS_COUNT WORDS_COUNT
    local links=$(($1 - last_rg)) words=$(($2 - $1))
    local rest=$((last_nimbra - last_rg - links - words))
    local why="    nimbra - rg = $((last_nimbra - last_rg)): links to folders and files followed $links"
    [ "$words" -eq 0 ] || why+=", whole-word rule (letters only) $words"
    [ "$rest" -eq 0 ] && why+=", nothing else" || why+=", UNEXPLAINED $rest"
    echo "$why"
}

run_kernel() {
    kernel_tree
    echo "== kernel tree $ktree: $(du -sh "$ktree" | cut -f1), $(find "$ktree" -type f | wc -l) files"
    warm "$ktree"
    load
    header
    local rg=(rg --no-config -n -j2 -uu) k=$ktree
    local searches=(
        "literal PM_RESUME|PM_RESUME|--case|-F|-F"
        "no case pm_resume|pm_resume||-i -F|-i -F"
        "pattern [A-Z]+_SUSPEND|[A-Z]+_SUSPEND|--case --regex||-E"
        "word mutex_lock|mutex_lock|--case --word|-w|-w"
    )
    for s in "${searches[@]}"; do
        IFS='|' read -r label needle nflags rflags gflags <<<"$s"
        # shellcheck disable=SC2206
        local nf=($nflags) rf=($rflags) gf=($gflags)
        timed "$label" -- "$cli" find --what "$needle" --folder "$k" --subfolders --filter '*' "${nf[@]}" \
            -- "${rg[@]}" "${rf[@]}" -e "$needle" "$k" -- grep -rn "${gf[@]}" -e "$needle" "$k"
        local linked words
        linked=$(hits_rg "${rg[@]}" -L "${rf[@]}" -e "$needle" "$k")
        words=$linked
        if [ "$label" = "word mutex_lock" ]; then
            words=$(hits_rg "${rg[@]}" -L -P -e "(?<!\p{L})$needle(?!\p{L})" "$k")
        fi
        explain "$linked" "$words"
    done
    load
}

run_generated() {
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
    echo "== generated tree $cache: $(du -sh "$cache" | cut -f1), $(find "$cache" -type f | wc -l) files"
    warm "$cache"
    load
    header
    queries=(
        "literal|mutex_lock_nested||"
        "literal, no case|mutex_lock_nested|-i|"
        "whole word|nr_pages|-w|--word"
        "pattern|[a-z]+_lock_[a-z]+\\(|-E|--regex"
    )
    for q in "${queries[@]}"; do
        IFS='|' read -r label needle gflag nflag <<<"$q"
        case "$label" in
            "literal, no case") nflag=""; ncase=""; rflag="-i" ;;
            literal) ncase="--case"; rflag="" ;;
            "whole word") ncase="--case"; rflag="-w" ;;
            pattern) ncase="--case"; rflag="" ;;
        esac
        grepcmd=(grep -rn $gflag -e "$needle" "$cache")
        [ "$label" = "literal, no case" ] && grepcmd=(grep -rn -i -F -e "$needle" "$cache")
        [ "$label" = literal ] && grepcmd=(grep -rn -F -e "$needle" "$cache")
        # Whole words differ: ours are letters only, theirs letters, digits and '_'.
        timed "$label" -- "$cli" find --what "$needle" --folder "$cache" --subfolders --filter '*' $ncase $nflag \
            -- rg -j2 -n --no-ignore --hidden --no-heading --no-config $rflag -e "$needle" "$cache" \
            -- "${grepcmd[@]}"
    done
    load
}

[ "$trees" = generated ] || run_kernel
[ "$trees" = kernel ] || run_generated
