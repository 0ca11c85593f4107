#!/usr/bin/env bash
# Fails (exit 1) on a layering violation in a source tree, listing every one:
#   - a core file includes wx, or a core header includes curl or PCRE2;
#   - a file outside the OS layer includes a POSIX or Windows header;
#   - a core, or nimbra-cli, includes a header of a core it does not build on, or any ui header;
#   - the table below and the libraries CMake links disagree.
#   tests/layering.sh SRC_FOLDER
set -u
src=${1:?usage: layering.sh SRC_FOLDER}
cd "$src" || exit 2

# What each subsystem's core builds on, besides itself: the DEPS of its nw_core_library (for cli, the
# libraries nimbra-cli links). A new subsystem gets a row here before its core may include anything.
declare -A buildsOn=(
    [base]=""
    [documents]="base"
    [html]="base"
    [search]="base"
    [workspace]="base documents search"
    [inet]="base documents"
    [app]="base documents html search workspace inet"
    [cli]="base documents html search workspace inet"
)

# Only these files may include platform headers.
osLayer='^base/core/(OsLayer\.h|OsPosix\.cpp|OsWindows\.cpp)$'
# POSIX, Linux and Windows headers; the C and C++ standard headers (<csignal>, <cerrno>) stay allowed.
platformHeaders='(unistd|fcntl|dirent|pwd|grp|signal|spawn|dlfcn|poll|termios|pthread|sched|syslog|utime|netdb|ifaddrs|sys/[^>]*|netinet/[^>]*|arpa/[^>]*|linux/[^>]*|windows|winbase|winnt|winsock2?|ws2tcpip|shellapi|shlobj|shlwapi|objbase|io|direct|process)\.h'

problems=()
report() { problems+=("$1: $2"); }

sources() { find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' -o -name '*.cc' \) -printf '%P\n' | sort; }

is_core() { [[ $1 == */core/* ]]; }

while IFS= read -r file; do
    if is_core "$file" && grep -qE '^\s*#\s*include\s*[<"]wx/' "$file"; then
        report "$file" "a core file includes wx"
    fi
    if is_core "$file" && [[ $file == *.h || $file == *.hpp ]] && grep -qE '^\s*#\s*include\s*[<"](curl/|pcre2)' "$file"; then
        report "$file" "a core header includes curl or PCRE2"
    fi
    if [[ ! $file =~ $osLayer ]]; then
        while IFS= read -r header; do
            report "$file" "includes the platform header <$header>; use base/core/OsLayer.h"
        done < <(grep -ioE "^\s*#\s*include\s*<$platformHeaders>" "$file" | sed -E 's/.*<(.*)>/\1/')
    fi

    # Which subsystem's rules apply: a core's, or the command-line program's.
    owner=${file%%/*}
    if [[ $file == "$owner"/core/* || $owner == cli ]]; then
        if [[ ! -v buildsOn[$owner] ]]; then
            report "$file" "subsystem '$owner' has no row in the layering table"
            continue
        fi
        while IFS= read -r used; do
            subsystem=${used%%/*}
            layer=${used#*/}
            if [[ $layer == ui ]]; then
                report "$file" "includes a ui header ($used/...)"
            elif [[ $subsystem != "$owner" && " ${buildsOn[$owner]} " != *" $subsystem "* ]]; then
                report "$file" "$owner does not build on $subsystem (includes $used/...)"
            fi
        done < <(grep -oE '^\s*#\s*include\s*[<"][a-z_]+/(core|ui)/' "$file" | sed -E 's/.*[<"]//; s/\/$//' | sort -u)
    fi
done < <(sources)

# The table must say what CMake links: read each core's DEPS (up to PRIVATE_DEPS) and nimbra-cli's libraries.
linked() { # CMakeLists.txt, the call that names the target
    tr '\n' ' ' < "$1" | grep -oE "$2[^)]*" | sed -E 's/PRIVATE_DEPS.*//' | grep -oE 'nw_[a-z]+_core' |
        sed -E 's/^nw_//; s/_core$//' | sort -u | tr '\n' ' '
}
for owner in "${!buildsOn[@]}"; do
    cmake=$owner/CMakeLists.txt
    [ -f "$cmake" ] || continue
    if [[ $owner == cli ]]; then
        actual=$(linked "$cmake" 'target_link_libraries\(nimbra-cli')
    else
        actual=$(linked "$cmake" "nw_core_library\\(nw_${owner}_core")
        actual=$(tr ' ' '\n' <<< "$actual" | grep -vx "$owner" | tr '\n' ' ')
    fi
    expected=$(tr ' ' '\n' <<< "${buildsOn[$owner]}" | grep . | sort -u | tr '\n' ' ')
    [[ $(echo $actual) == $(echo $expected) ]] ||
        report "$cmake" "links '$(echo $actual)' but the layering table says '$(echo $expected)'"
done

if [ ${#problems[@]} -gt 0 ]; then
    echo "layering violations:"
    printf '  %s\n' "${problems[@]}"
    exit 1
fi
echo "layers hold: no wx or platform headers where they don't belong, cores include only what they build on"
