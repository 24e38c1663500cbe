# Shared by the shell tests of the built binary; sourced, with the test's
# own arguments, as:  . "$(dirname "$0")/lib.sh" ROVI_BINARY TESTS_DIR
# Sets rovi, tests and failures, moves into a fresh directory that goes when
# the test ends, and gives fail, check and finish.
rovi=$(realpath "$1")
tests=$(realpath "$2")
failures=0
work=$(mktemp -d)
lower=
trap 'chmod -R u+rwx "$work"; rm -rf "$work"; [ -z "$lower" ] || rm -rf "$lower"' EXIT
cd "$work" || exit 1

# A sanitizer report ends the program with status 86, which rovi never uses.
# libfaketime and a sanitizer runtime both want to come first.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=86:verify_asan_link_order=0
export UBSAN_OPTIONS=${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=86:print_stacktrace=1
unset ROVI ROVI_CHARSET NO_COLOR XDG_CONFIG_HOME
# The locale decides the character set of the output: every check says the
# one it means, and the rest run in the C locale, whatever the caller's is.
unset LC_ALL LC_CTYPE
export LANG=C
# The user's own table is looked for under HOME: an empty one holds none.
export HOME=$work/home
mkdir "$HOME"
command -v faketime >/dev/null || { echo "faketime is not installed (Debian package faketime)"; exit 1; }

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# make_lower_dir: sets lower to a fresh directory whose path is all lower
# case, for -p, which lower-cases its argument; under /tmp, since TMPDIR and
# mktemp's names may hold capitals.  It goes when the test ends.
make_lower_dir() {
    local name
    for _ in 1 2 3 4 5 6 7 8; do
        name=/tmp/rovi-test-$(LC_ALL=C tr -dc a-z0-9 </dev/urandom | head -c 12)
        if mkdir -m 700 "$name" 2>/dev/null; then
            lower=$name
            return 0
        fi
    done
    echo "cannot make a lower-case temporary directory"
    exit 1
}

# check NAME EXPECTED-STATUS COMMAND...: runs the command with its output in
# out and err, and fails on a sanitizer report or another status.
check() {
    local name=$1 want=$2
    shift 2
    "$@" >out 2>err
    local got=$?
    if grep -q -E 'Sanitizer|runtime error:' err; then
        fail "$name: sanitizer report:"
        head -30 err
    fi
    [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want; standard error: $(head -c 300 err)"
}

# finish WHAT: the test's verdict and exit status.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures $1 check(s) failed"
        exit 1
    fi
    echo "all $1 checks passed"
    exit 0
}
