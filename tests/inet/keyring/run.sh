#!/usr/bin/env bash
# Runs the keyring test program inside a private session bus with an unlocked gnome-keyring, so no
# test touches the user's own keyring.
#   run.sh TEST_PROGRAM
set -euo pipefail
program=${1:?usage: run.sh TEST_PROGRAM}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run" && chmod 700 "$home/run"
export HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run XDG_CONFIG_HOME=$home/config
exec dbus-run-session -- bash -c '
    # A keyring unlocked with a throw-away password: the daemon then creates the login collection.
    printf "nw-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    exec "$0"' "$program"
