#!/usr/bin/env bash
# --color on a real terminal: the built rovi with a pseudo-terminal as its
# standard output, or a pipe, against TERM and NO_COLOR; each case writes
# the colour calendar or exactly the plain one of -d.
# Usage: colour_terminal_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"
command -v python3 >/dev/null || { echo "python3 is not installed (Debian package python3)"; exit 1; }

through_pipe() { "$@" | cat; return "${PIPESTATUS[0]}"; }

export ROVI="$tests/../data"
"$rovi" --color=always 5 2026 >colour.out
"$rovi" -d 5 2026 >plain.out
grep -q $'\e\\[' colour.out || fail "the colour calendar holds no escape"
grep -q $'\e' plain.out && fail "the plain calendar holds an escape"

# Every WHEN (- for none said) on a terminal and into a pipe, with TERM a
# real terminal's or dumb, NO_COLOR set or not, and -d or not.  Plain when
# -d, NO_COLOR or never say so; else colour when always says so; else, as
# when nothing is said, colour only on a terminal that is not dumb.
for when in - auto always never; do
    for where in terminal pipe; do
        for term in xterm dumb; do
            for no_color in - 1; do
                for plain in - -d; do
                    want=colour
                    if [ "$plain" = -d ] || [ "$no_color" != - ] || [ "$when" = never ]; then
                        want=plain
                    elif [ "$when" != always ] && { [ "$where" = pipe ] || [ "$term" = dumb ]; }; then
                        want=plain
                    fi
                    args=(5 2026)
                    [ "$plain" = - ] || args=(-d "${args[@]}")
                    [ "$when" = - ] || args=(--color="$when" "${args[@]}")
                    vars=(-u NO_COLOR TERM="$term")
                    [ "$no_color" = - ] || vars+=(NO_COLOR="$no_color")
                    what="--color=$when $plain into a $where, TERM=$term, NO_COLOR=$no_color"
                    if [ "$where" = terminal ]; then
                        check "$what" 0 on_terminal env -u LC_ALL -u LC_CTYPE LANG=C env "${vars[@]}" "$rovi" "${args[@]}"
                    else
                        check "$what" 0 through_pipe env "${vars[@]}" "$rovi" "${args[@]}"
                    fi
                    same_output "$what" "$want.out"
                done
            done
        done
    done
done

# TERM unset is no dumb terminal; AUTO is auto.
check "TERM unset on a terminal" 0 on_terminal env -u LC_ALL -u LC_CTYPE -u TERM -u NO_COLOR LANG=C "$rovi" 5 2026
same_output "TERM unset on a terminal" colour.out
check "AUTO through a pipe" 0 through_pipe env -u NO_COLOR TERM=xterm "$rovi" --color=AUTO 5 2026
same_output "AUTO through a pipe" plain.out

# Through a pipe nothing rovi writes by default holds an escape: what a
# pager, grep or cron's mail shows.
for args in "" "2026" "-1" "-k 5 2026" "-q2026-05-06" "-s 1 2027"; do
    # shellcheck disable=SC2086
    through_pipe env -u NO_COLOR TERM=xterm "$rovi" $args >out 2>err
    grep -q $'\e' out && fail "rovi $args | cat: an escape reached the pipe"
done

# Into a file --color=auto is plain too, and a bad WHEN is a usage error.
check "--color=auto into a file" 0 env TERM=xterm "$rovi" --color=auto 5 2026
same_output "--color=auto into a file" plain.out
check "--color=bad" 1 on_terminal env -u LC_ALL -u LC_CTYPE LANG=C "$rovi" --color=bad 5 2026
[ -s out ] && fail "--color=bad: something was written to standard output"
grep -q '^rovi: --color takes always, never or auto: bad' err || fail "--color=bad: the value is not named"
grep -q '^usage : ' err || fail "--color=bad: no usage text"
check "--color=bad beside -q" 2 "$rovi" --color=bad -q2026-05-06

finish colour-terminal
