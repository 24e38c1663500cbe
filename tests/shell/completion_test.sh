#!/usr/bin/env bash
# The shell completions: bash's completion function, run with
# bash-completion's helpers as bash runs it, and zsh's, run by zsh's own
# completion system in a pseudo-terminal (zpty), each for a table of command
# lines under a faked clock; what they offer is what rovi takes.
# Usage: completion_test.sh ROVI_BINARY SOURCE_DIR
set -u
rovi=$(realpath "$1")
source_dir=$(realpath "$2")
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
unset ROVI ROVI_CHARSET NO_COLOR TERM LC_ALL LC_CTYPE LC_MESSAGES
export LANG=C HOME=$work/.home
mkdir "$HOME"

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

bash_completion=/usr/share/bash-completion/bash_completion
[ -f "$bash_completion" ] || { echo "bash-completion is not installed (Debian package bash-completion)"; exit 1; }
for tool in zsh faketime; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (Debian package $tool)"; exit 1; }
done

# Directories to complete after -p, one with a capital, and a file, which
# -p cannot name.
cd "$work" || exit 1
mkdir -p alpha beta/inner Upper
touch file

# The words offered, sorted, one line.
words() { tr -s ' \t\r' '\n\n\n' | sed '/^$/d' | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//'; }

# bash_complete DATE LINE: what bash's completion offers at the end of
# LINE, the words split as bash splits them (at blanks, and "=" a word of
# its own).
bash_complete() {
    faketime "$1" bash -c '
        source "$1" && source "$2" || exit 3
        compopt() { :; }  # only a real completion can set its options
        line=$3
        split=${line//=/ = }
        read -ra COMP_WORDS <<<"$split"
        [[ $line == *" " ]] && COMP_WORDS+=("")
        COMP_LINE=$line COMP_POINT=${#line} COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _rovi rovi "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"
    ' bash "$bash_completion" "$source_dir/completion/rovi.bash" "$2" | words
}

# The zsh side, with this checkout's completion first in zsh's fpath.
. "$source_dir/tests/shell/zsh_completion.sh"
zsh_complete() { zsh_offers "$work" "fpath=(${source_dir@Q}/completion \$fpath)" "$1" "$2" | words; }

options='-1 -3 -b -d -e -h -i -j -k -m -p -q -s -y --color= --colour= --help --version'
months='jan feb mar apr may jun jul aug sep oct nov dec'
reiwa_2026=$(echo r{1..8} | words)
# DATE|LINE|BASH OFFERS|ZSH OFFERS, "=" for the same.
cases=(
    "2026-05-06|rovi --co|--color= --colour=|--color --colour"
    "2026-05-06|rovi --color=|always auto never|="
    "2026-05-06|rovi --colour=a|always auto|="
    "2026-05-06|rovi -|$(words <<<"$options")|$(words <<<"${options//=/}")"
    "2026-05-06|rovi -p|-pUpper/ -palpha/ -pbeta/|Upper alpha beta"
    "2026-05-06|rovi -pU|-pUpper/|Upper"
    "2026-05-06|rovi -dpa|-dpalpha/|alpha"
    "2026-05-06|rovi -pbeta/|-pbeta/inner/|inner"
    "2026-05-06|rovi -p.|-p../ -p./ -p.home/|-"
    "2026-05-06|rovi ja|jan|="
    "2026-05-06|rovi JA|jan|-"
    "2026-05-06|rovi j|jan jul jun|="
    "2026-05-06|rovi 2026 ju|jul jun|="
    "2026-05-06|rovi m|$(echo m{34..45} mar may | words)|="
    "2026-05-06|rovi r|$reiwa_2026|="
    "2026-12-31|rovi -d r|$reiwa_2026|="
    "2019-05-01|rovi r|r1|="
    "2030-01-01|rovi r|$(echo r{1..12} | words)|="
    "2099-12-31|rovi r|$(echo r{1..81} | words)|="
    "2150-01-01|rovi r|$(echo r{1..81} | words)|="
    "2026-05-06|rovi h|$(echo h{1..31} | words)|="
    "2026-05-06|rovi t|$(echo t{1..15} | words)|="
    "2026-05-06|rovi s|$(echo s{1..64} sep | words)|="
    "2026-05-06|rovi -q |2026-05-06|="
    "2026-05-06|rovi -kq |2026-05-06|="
    "2026-05-06|rovi -b |2026-05-06|="
    "2026-12-31|rovi -d -b |2026-12-31|="
    "2026-05-06|rovi |$(echo $months m{34..45} t{1..15} s{1..64} h{1..31} r{1..8} | words)|="
)
for case in "${cases[@]}"; do
    IFS='|' read -r date line want_bash want_zsh <<<"$case"
    got=$(bash_complete "$date" "$line")
    [ "$got" = "$want_bash" ] || fail "bash on $date, '$line': offers '$got', expected '$want_bash'"
    [ "$want_zsh" = - ] && continue
    [ "$want_zsh" = = ] && want_zsh=$want_bash
    got=$(zsh_complete "$date" "$line")
    [ "$got" = "$want_zsh" ] || fail "zsh on $date, '$line': offers '$got', expected '$want_zsh'"
done

# zsh's file loads as compinit loads it, and is bound to rovi.
got=$(zsh -f -c 'fpath=("$1" $fpath); autoload -U compinit && compinit -u -D && print -r -- $_comps[rovi]' zsh "$source_dir/completion")
[ "$got" = _rovi ] || fail "zsh's compinit binds rovi to '$got', not _rovi"
zsh -n "$source_dir/completion/_rovi" || fail "zsh -n: _rovi does not parse"
bash -n "$source_dir/completion/rovi.bash" || fail "bash -n: rovi.bash does not parse"

# What is offered is what rovi takes: every option letter and word (with a
# value of its own where it needs one) runs without the usage text, and
# the last Reiwa year offered is this year.
mkdir empty
for option in $options; do
    case $option in --color= | --colour=) option+=auto ;; esac
    ROVI="$work/empty" faketime 2026-05-06 "$rovi" "$option" >out 2>err </dev/null
    grep -q '^usage : ' err && fail "rovi $option, offered by the completion, gives the usage"
done
for when in $(bash_complete 2026-05-06 "rovi --color="); do
    ROVI="$work/empty" "$rovi" --color="$when" -d 5 2026 >/dev/null 2>err || fail "rovi --color=$when: $(cat err)"
done
last=$(bash_complete 2026-05-06 "rovi r" | tr ' ' '\n' | sort -t r -k 2 -n | tail -1)
this_year=$(ROVI="$work/empty" faketime 2026-05-06 "$rovi" -dy | sed -n 2p)
[ "$(ROVI="$work/empty" "$rovi" -d "$last" | sed -n 2p)" = "$this_year" ] ||
    fail "the last Reiwa year offered in 2026, $last, is not 2026"

if [ "$failures" -gt 0 ]; then
    echo "$failures completion check(s) failed"
    exit 1
fi
echo "all completion checks passed"
