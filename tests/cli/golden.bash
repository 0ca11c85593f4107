# Shared by the `nimbra-cli run` golden scripts; sourced after they set $cli, $data and $work.

fail() { echo "FAIL: $*"; exit 1; }

# golden NAME FIXTURE "SELECTION" ARGS...: the output must equal NAME.out byte for byte (on a mismatch it
# is left beside it as NAME.out.actual) and the final selection must read SELECTION. FIXTURE is a name in
# $data or an absolute path.
golden() {
    local name=$1 fixture=$2 selection=$3; shift 3
    local got=0 source=$fixture
    [[ $fixture == /* ]] || source=$data/$fixture
    "$cli" run "$@" --show-selection "$source" >"$work/out" 2>"$work/err" || got=$?
    [ "$got" -eq 0 ] || { cat "$work/err"; fail "$name: exit $got"; }
    if ! cmp -s "$work/out" "$data/$name.out"; then
        cp "$work/out" "$data/$name.out.actual"
        fail "$name: output differs from $name.out (see $name.out.actual)"
    fi
    rm -f "$data/$name.out.actual"
    grep -qxF "$selection" "$work/err" || { cat "$work/err"; fail "$name: expected '$selection'"; }
}

expect_exit() { # code, then the arguments of run
    local want=$1; shift
    local got=0
    "$cli" run "$@" >"$work/out" 2>"$work/err" || got=$?
    [ "$got" -eq "$want" ] || { cat "$work/err"; fail "exit $got instead of $want: run $*"; }
}
