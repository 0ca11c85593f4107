# Shared by ./run and ./test: install what is missing, configure and build in one tree.
# Sourced, not run.

NW_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
NW_BUILD=${NW_BUILD:-$NW_ROOT/build}

NW_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    libwxgtk3.2-dev libwxgtk-webview3.2-dev libcurl4-openssl-dev libpcre2-dev libtidy-dev libsecret-1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick fonts-dejavu-core poppler-utils libcairo2-dev
    python3-pyftpdlib python3-openssl gnome-keyring dbus curl
    libuchardet-dev libgtk-3-dev
)

nw_log() { printf '==> %s\n' "$*" >&2; }

nw_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs only the packages that are not there yet, so a second run does nothing.
nw_install_deps() {
    local missing=()
    local p
    for p in "${NW_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    nw_log "installing: ${missing[*]}"
    nw_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    nw_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures once (or when asked for other options) and builds everything. Warnings are errors only
# when NW_WERROR=ON (CI); a tree that a CI run configured so goes back to plain warnings on the next
# ordinary build.
nw_build() {
    local type=${1:-Release}
    shift || true
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
    local options=("$@")
    local werror=${NW_WERROR:-OFF}
    grep -qs "^NW_WERROR:BOOL=$werror\$" "$NW_BUILD/CMakeCache.txt" || options+=(-DNW_WERROR="$werror")
    if [ ! -f "$NW_BUILD/build.ninja" ] || [ ${#options[@]} -gt 0 ] \
        || ! grep -q "CMAKE_BUILD_TYPE:STRING=$type" "$NW_BUILD/CMakeCache.txt"; then
        nw_log "configuring $NW_BUILD ($type)"
        cmake -S "$NW_ROOT" -B "$NW_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${options[@]}" >/dev/null
    fi
    nw_log "building"
    cmake --build "$NW_BUILD" -- -j"$(nproc)"
}
