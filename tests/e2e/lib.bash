# Helpers for end-to-end tests of the real editor on a virtual display. Sourced by the tests.
set -euo pipefail

NW_EDITOR=$(realpath "$1")
NW_DATA=$(realpath "$2")

# Re-run under a virtual display when there is none.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

NW_SANDBOX=$(mktemp -d)
NW_PIDS=()
cleanup() {
    local p
    for p in "${NW_PIDS[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
    for p in "${NW_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$NW_SANDBOX"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A fresh HOME with its own settings, data and runtime folders.
new_home() {
    local home=$NW_SANDBOX/home-$RANDOM$RANDOM
    mkdir -p "$home/config" "$home/data" "$home/runtime" "$home/tmp"
    chmod 700 "$home/runtime"
    export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime TMPDIR=$home/tmp
    export NO_AT_BRIDGE=1
}

settings_file() { echo "$XDG_CONFIG_HOME/BrunvaleSoftware/NimbraWriter/settings.ini"; }

# Writes "[Section]\nName=value" lines into the settings file before a start.
set_setting() {
    local file; file=$(settings_file)
    mkdir -p "$(dirname "$file")"
    printf '[%s]\n%s=%s\n' "$1" "$2" "$3" >> "$file"
}

# Starts the editor in the background; its pid goes to NW_LAST_PID.
start_editor() {
    "$NW_EDITOR" "$@" >>"$NW_SANDBOX/editor.log" 2>&1 &
    NW_LAST_PID=$!
    NW_PIDS+=("$NW_LAST_PID")
}

# Waits until `cmd...` succeeds, for up to $1 seconds.
wait_for() {
    local seconds=$1; shift
    local i
    for i in $(seq 1 $((seconds * 10))); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

main_windows() { xdotool search --onlyvisible --name '^Nimbra Writer$' 2>/dev/null || true; }
main_window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Nimbra Writer$' 2>/dev/null | head -1; }
has_main_window_of() { [ -n "$(main_window_of "$1")" ]; }

# Types into the editor of the given window and saves with Ctrl+S.
type_and_save() {
    local win=$1 text=$2
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    sleep 0.3
    xdotool type --delay 20 "$text"
    xdotool key ctrl+s
}

file_contains() { grep -q -- "$2" "$1"; }

# Ends the editor: a polite SIGTERM first (it may stop at a dialog), then SIGKILL.
stop_editor() {
    kill "$1" 2>/dev/null || true
    local i
    for i in $(seq 1 30); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
