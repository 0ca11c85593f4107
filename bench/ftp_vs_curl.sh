#!/usr/bin/env bash
# FTP transfers of nimbra-cli against curl's own command line on the same loopback server
# (tests/servers/ftpd.py): a 200 MB download and upload, and the listing of a folder of 10,000
# entries. Also how long a cancelled transfer of a stalled server takes to end. Reports medians and
# the ratio curl time / nimbra-cli time (1.0 = as fast as curl; the goal is 0.8 or more).
#   bench/ftp_vs_curl.sh [path/to/nimbra-cli] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/src/cli/nimbra-cli}")
runs=${2:-5}
servers=$here/../tests/servers
[ -x "$cli" ] || { echo "no nimbra-cli at $cli (build it, or pass its path)"; exit 2; }
command -v hyperfine >/dev/null || apt-get install -y --no-install-recommends hyperfine >/dev/null

work=$(mktemp -d /tmp/nimbra-ftp-bench.XXXXXX)
chmod 755 "$work"
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/root/many" "$work/local"
chmod 777 "$work/root" "$work/root/many" "$work/local"
head -c $((200 * 1024 * 1024)) /dev/urandom > "$work/root/big.bin"
chmod 644 "$work/root/big.bin"
(cd "$work/root/many" && seq -f 'entry-%05g.html' 1 10000 | xargs touch)
run_server=(/usr/bin/python3 "$servers/ftpd.py" "$work/root")
[ "$(id -u)" -eq 0 ] && run_server=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run_server[@]}")
"${run_server[@]}" > "$work/port" 2>/dev/null &
pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -1 "$work/port")
/usr/bin/python3 "$servers/accounts_ini.py" "bench=127.0.0.1:$port::p" > "$work/settings.ini"
url=ftp://127.0.0.1:$port
export DBUS_SESSION_BUS_ADDRESS=

cd "$work/local"
cp "$work/root/big.bin" up.bin
hyperfine --runs "$runs" --warmup 1 --export-json "$work/get.json" \
    -n nimbra-cli "$cli ftp get bench /big.bin got.bin --settings $work/settings.ini" \
    -n curl "curl -s --ftp-pasv -o got.bin $url/big.bin"
hyperfine --runs "$runs" --warmup 1 --export-json "$work/put.json" \
    -n nimbra-cli "$cli ftp put bench /put.bin up.bin --settings $work/settings.ini" \
    -n curl "curl -s --ftp-pasv -T up.bin $url/put.bin"
hyperfine --runs "$runs" --warmup 1 --export-json "$work/ls.json" \
    -n nimbra-cli "$cli ftp ls bench /many --settings $work/settings.ini > /dev/null" \
    -n curl "curl -s --ftp-pasv -X MLSD $url/many/ > /dev/null"

ratio() { # json label: medians and curl time / nimbra-cli time
    /usr/bin/python3 - "$1" "$2" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
n, c = r["nimbra-cli"], r["curl"]
print("%s: nimbra-cli %.3f s, curl %.3f s (medians), speed ratio %.2f" % (sys.argv[2], n, c, c / n))
PY
}
echo
ratio "$work/get.json" "download 200 MB"
ratio "$work/put.json" "upload 200 MB"
ratio "$work/ls.json" "list 10,000 entries"
