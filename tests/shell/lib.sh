# Shared by the shell tests of the built binary; sourced, with the test's
# own arguments, as:  . "$(dirname "$0")/lib.sh" ROVI_BINARY TESTS_DIR
# Sets rovi, tests and failures, moves into a fresh directory that goes when
# the test ends, and gives fail, check, same_output, matches_golden and
# finish.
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
unset ROVI ROVI_CHARSET NO_COLOR XDG_CONFIG_HOME TERM
# The locale decides the character set of the output: every check says the
# one it means, and the rest run in the C locale, whatever the caller's is.
unset LC_ALL LC_CTYPE LC_MESSAGES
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

# first_difference EXPECTED ACTUAL: where two files first differ, as the unit
# tests report it: the line, and both versions of it with escapes, backslashes
# and bytes outside printable ASCII shown as \e, \\ and \xHH.
first_difference() {
    perl -e '
        sub slurp { open(my $f, "<:raw", $_[0]) or return ""; local $/; my $s = <$f>; defined $s ? $s : "" }
        sub visible { my $s = shift; $s =~ s/\\/\\\\/g; $s =~ s/\e/\\e/g;
                      $s =~ s/([^\x20-\x7e])/sprintf("\\x%02X", ord $1)/ge; $s }
        # Lines without their newlines, and how many there are, an unended
        # last line counted.
        sub lines { my $s = shift; my @l = split /\n/, $s, -1; pop @l if @l && $l[-1] eq ""; @l }
        sub line_at { my ($l, $n) = @_;
                      $n < @$l ? sprintf("\"%s\" (%d bytes)", visible($l->[$n]), length $l->[$n]) : "(no such line)" }
        my ($want, $got) = (slurp($ARGV[0]), slurp($ARGV[1]));
        my @want = lines($want);
        my @got = lines($got);
        my $i = 0;
        $i++ while $i < @want && $i < @got && $want[$i] eq $got[$i];
        # Every line the same: the last line ends in a newline in one file only.
        my $newline = $i == @want && $i == @got;
        $i-- if $newline && $i > 0;
        printf "first at line %d (of %d expected, %d actual)\n  expected: %s\n  actual:   %s%s",
            $i + 1, scalar @want, scalar @got, line_at(\@want, $i), line_at(\@got, $i),
            $newline ? "\n  (they differ in the final newline)" : "";
    ' "$1" "$2"
}

# same_output NAME EXPECTED-FILE [ACTUAL-FILE]: the output (out unless
# named) is the expected file byte for byte.
same_output() {
    local actual=${3-out}
    cmp -s "$2" "$actual" || fail "$1: output differs from $(basename "$2"); $(first_difference "$2" "$actual")"
}

# matches_golden NAME GOLDEN [ACTUAL-FILE]: same_output against
# TESTS_DIR/golden/GOLDEN.  With ROVI_UPDATE_GOLDEN set, as for the unit
# tests, the golden file is rewritten instead, by the first check of the run
# that names it; the later ones compare with what it wrote, so that a check
# meant to give the same output cannot overwrite it.
rewritten_goldens=" "
matches_golden() {
    local golden=$tests/golden/$2 actual=${3-out}
    if [ -n "${ROVI_UPDATE_GOLDEN+set}" ] && [[ $rewritten_goldens != *" $2 "* ]]; then
        cp "$actual" "$golden" || fail "$1: cannot rewrite tests/golden/$2"
        rewritten_goldens+="$2 "
        return
    fi
    [ -f "$golden" ] || { fail "$1: missing golden file tests/golden/$2"; return; }
    same_output "$1" "$golden" "$actual"
}

# on_terminal COMMAND...: runs it with a pseudo-terminal as standard output,
# its output post-processing off, so that the bytes read back are those
# written; the bytes on standard output and the command's status.  Python
# sets LC_CTYPE for its children in the C locale: a command that must not
# see it runs under env -u LC_CTYPE.  The pseudo-terminal is made here
# rather than by script(1), which copies its own standard input to the
# terminal and so may echo an end of file before the command's first byte.
on_terminal() {
    python3 -c '
import os, pty, subprocess, sys, termios
master, slave = pty.openpty()
attrs = termios.tcgetattr(slave)
attrs[1] &= ~termios.OPOST
termios.tcsetattr(slave, termios.TCSANOW, attrs)
child = subprocess.Popen(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=slave)
os.close(slave)
out = b""
while True:
    try:
        chunk = os.read(master, 65536)
    except OSError:
        break
    if not chunk:
        break
    out += chunk
sys.stdout.buffer.write(out)
sys.exit(child.wait())
' "$@"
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
