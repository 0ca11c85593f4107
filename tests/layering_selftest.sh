#!/usr/bin/env bash
# Runs layering.sh on small trees under tests/data/layering: the clean tree must pass, and every other
# tree holds exactly one violation that must fail the check with its own message, so a checker that
# stops seeing a kind of violation fails here instead of passing silently.
#   tests/layering_selftest.sh LAYERING_SCRIPT FIXTURE_FOLDER
set -u
script=$1
fixtures=$2

# tree               the line the check must print
cases=(
    "platform-core     search/core/Walk.cpp: includes the platform header <dirent.h>"
    "platform-ui       html/ui/Frame.cpp: includes the platform header <Windows.h>"
    "platform-main     app/main/Main.cpp: includes the platform header <sys/wait.h>"
    "dependency        html/core/Uses.cpp: html does not build on search"
    "dependency-cli    cli/Run.cpp: cli does not build on app"
    "core-includes-ui  documents/core/Doc.cpp: includes a ui header"
    "unknown-subsystem panes/core/Pane.cpp: subsystem 'panes' has no row"
    "cmake-mismatch    search/CMakeLists.txt: links 'base html' but the layering table says 'base'"
    "wx-core           base/core/Text.cpp: a core file includes wx"
    "curl-header       documents/core/Net.h: a core header includes curl"
)

failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

if ! out=$(bash "$script" "$fixtures/clean" 2>&1); then
    fail "clean: the tree that keeps every rule was rejected:"; echo "$out"
fi
for row in "${cases[@]}"; do
    tree=${row%% *}
    expected=$(sed -E 's/^[^ ]+ +//' <<< "$row")
    out=$(bash "$script" "$fixtures/$tree" 2>&1)
    rc=$?
    if [ $rc -ne 1 ]; then
        fail "$tree: exit status $rc, expected 1"; echo "$out"
    elif ! grep -qF "$expected" <<< "$out"; then
        fail "$tree: no line '$expected' in:"; echo "$out"
    elif [ "$(grep -c '^  ' <<< "$out")" -ne 1 ]; then
        fail "$tree: one violation planted, others reported:"; echo "$out"
    else
        echo "ok   $tree"
    fi
done
exit $((failures > 0))
