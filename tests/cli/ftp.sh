#!/usr/bin/env bash
# nimbra-cli ftp against a real FTP server on loopback: list, download, upload, create folders, and
# the failures a script must be able to tell apart (exit 1, a message, the local copy untouched).
set -euo pipefail
cli=$1
servers=$(cd "$2/../servers" && pwd)
work=$(mktemp -d)
chmod 755 "$work"
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/root/www" "$work/local"
chmod 777 "$work/root" "$work/root/www"
printf 'remote page\r\n' > "$work/root/www/index.html"
chmod 644 "$work/root/www/index.html"
run_server=(/usr/bin/python3 "$servers/ftpd.py" "$work/root" --user alice)
[ "$(id -u)" -eq 0 ] && run_server=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run_server[@]}")
FTPD_PASSWORD='pä ss' "${run_server[@]}" > "$work/port" 2>/dev/null &
pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -1 "$work/port")
[ -n "$port" ] || fail "the FTP server did not start"

/usr/bin/python3 "$servers/accounts_ini.py" "anon=127.0.0.1:$port::p" "Site=127.0.0.1:$port:alice:p" \
    > "$work/settings.ini"
s=(--settings "$work/settings.ini")
export DBUS_SESSION_BUS_ADDRESS=  # no keyring here: the password comes from stdin

cd "$work/local"
"$cli" ftp ls anon /www "${s[@]}" > ls.out || fail "ls"
grep -qx -- "- 13 index.html" ls.out || { cat ls.out; fail "ls output"; }

"$cli" ftp get ANON /www/index.html "${s[@]}" || fail "get (account names ignore letter case)"
cmp -s index.html "$work/root/www/index.html" || fail "get: binary download changed bytes"

printf 'mine\n' > keep.html
"$cli" ftp get anon /www/missing.html keep.html "${s[@]}" 2> err && fail "get of a missing file succeeded"
grep -q "An error occurred while attempting to open the specified remote file, Error:" err || { cat err; fail "message"; }
[ "$(cat keep.html)" = mine ] || fail "a failed download damaged the local file"
ls -a | grep -q nwpart && fail "a temporary download file was left behind"

printf 'pä ss\n' | "$cli" ftp mkdir Site "/up/a\\b" --password-stdin "${s[@]}" || fail "mkdir"
[ -d "$work/root/up/a/b" ] || fail "mkdir made no folders"
head -c 300000 /dev/urandom > blob.bin
printf 'pä ss\n' | "$cli" ftp put Site /up/a/b/blob.bin blob.bin --password-stdin "${s[@]}" || fail "put"
cmp -s blob.bin "$work/root/up/a/b/blob.bin" || fail "put changed bytes"

printf 'wrong\n' | "$cli" ftp ls Site / --password-stdin "${s[@]}" 2> err && fail "a wrong password was accepted"
grep -q "wrong" err && fail "the password appeared in a message"

"$cli" ftp ls nobody / "${s[@]}" 2> err && fail "an unknown account worked"
grep -q 'There is no FTP account named "nobody"' err || { cat err; fail "unknown account message"; }

"$cli" ftp get anon "$(printf '/www/x\r\nDELE /www/index.html')" "${s[@]}" 2> err && fail "a path with CR LF was sent"
[ -f "$work/root/www/index.html" ] || fail "a command got through in a path"

code=0
"$cli" ftp frob anon / "${s[@]}" 2> /dev/null || code=$?
[ "$code" -eq 2 ] || fail "an unknown command gave exit $code, not 2"
# An account that connects with TLS: the server's certificate must be trusted, else nothing moves.
mkdir -p "$work/tls" && chmod 777 "$work/tls"
FTPD_PASSWORD='pä ss' "${run_server[@]}" --tls "$work/tls" > "$work/tls-port" 2>/dev/null &
tls_pid=$!
for _ in $(seq 150); do [ -s "$work/tls-port" ] && break; sleep 0.1; done
tls_port=$(head -1 "$work/tls-port")
[ -n "$tls_port" ] || { kill $tls_pid; fail "the TLS server did not start"; }
/usr/bin/python3 "$servers/accounts_ini.py" "secure=127.0.0.1:$tls_port:alice:s" > "$work/tls.ini"
code=0
printf 'pä ss\n' | "$cli" ftp get secure /www/index.html tls.html --password-stdin --settings "$work/tls.ini" \
    2> err || code=$?
[ "$code" -eq 1 ] || { kill $tls_pid; fail "an untrusted certificate was accepted (exit $code)"; }
grep -q "certificate could not be verified" err || { cat err; kill $tls_pid; fail "TLS message"; }
printf 'pä ss\n' | "$cli" ftp get secure /www/index.html tls.html --password-stdin --settings "$work/tls.ini" \
    --ca-file "$work/tls/cert.pem" || { kill $tls_pid; fail "get over TLS"; }
kill $tls_pid; wait $tls_pid 2>/dev/null || true
cmp -s tls.html "$work/root/www/index.html" || fail "TLS download changed bytes"

echo "ftp: ok"
