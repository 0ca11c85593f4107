#!/usr/bin/env bash
# Fails when a file under a core folder includes wx, or a core header includes curl or PCRE2.
set -u
src=$1
bad=$(grep -rlE '^\s*#\s*include\s*[<"]wx/' --include='*.h' --include='*.cpp' "$src" | grep '/core/')
hdr=$(grep -rlE '^\s*#\s*include\s*[<"](curl/|pcre2)' --include='*.h' "$src" | grep '/core/')
if [ -n "$bad$hdr" ]; then
    echo "layering violations:"; echo "$bad"; echo "$hdr"; exit 1
fi
echo "core is free of wx"
