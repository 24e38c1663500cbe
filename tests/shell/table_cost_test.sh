#!/usr/bin/env bash
# What a hostile table within the 16 MiB limit costs, in instructions
# (callgrind, the same from run to run): tables of kind-s lines after a full
# table, of "* 1" lines, of comments only, and of one line of letters or of
# blanks, each at 1 MiB and at 2 MiB.  In every mode each costs at most
# 2.1 times as much at 2 MiB as at 1 MiB, and at most 300 instructions a
# line more than an empty table, and -b at most 25,000 more for each month it walks; then
# each runs at 16 MiB within a time limit.
# Usage: table_cost_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"

command -v valgrind >/dev/null || { echo "valgrind is not installed (Debian package valgrind)"; exit 1; }

# make_table NAME BYTES: NAME/rovitab, BYTES long at most.
make_table() {
    mkdir -p "$1"
    python3 - "$1/rovitab" "$2" "$1" <<'PY'
import sys
path, size, name = sys.argv[1], int(sys.argv[2]), sys.argv[3].rsplit("-", 1)[0]
if name == "kinds":      # a full table, then lines of kind s for every month
    head = b"* 5 * x n\n" * 400
    body = head + b"* 6\n" * ((size - len(head)) // 4)
elif name == "ones":
    body = b"* 1\n" * (size // 4)
elif name == "comments":
    body = (b"# " + b"c" * 61 + b"\n") * (size // 64)
elif name == "letters":  # one line
    body = b"x" * (size - 1) + b"\n"
elif name == "blanks":
    body = b" " * (size - 1) + b"\n"
open(path, "wb").write(body)
PY
}

# The lines of a table, a line longer than 64 bytes counted as the lines of
# 64 bytes its bytes would make: a long line costs no more than those.
table_lines() {
    python3 -c '
import sys
n = 0
for line in open(sys.argv[1], "rb").read().split(b"\n")[:-1]:
    n += max(1, -(-(len(line) + 1) // 64))
print(n)' "$1"
}

modes=("12 2026" "2026" "-1 11 2026" "-q2026-11-23" "-k 12 2026" "-j 12 2026" "-e 2026" "-b2026-01-05+366"
       "-b1901-01-01..2099-12-31")
tables=(kinds ones comments letters blanks)
mkdir empty
: >empty/rovitab
for t in "${tables[@]}"; do
    make_table "$t-1" $((1 << 20))
    make_table "$t-2" $((2 << 20))
done

# Every count at once, a callgrind a processor: lines of TABLE MODE COUNT
# and the last bytes of the output (the date -b answers).
for table in empty "${tables[@]/%/-1}" "${tables[@]/%/-2}"; do
    for i in "${!modes[@]}"; do
        echo "$table $i"
    done
done | MODES="$(printf '%s\n' "${modes[@]}")" work=$work rovi=$rovi xargs -P "$(nproc)" -L 1 bash -c '
    mapfile -t modes <<<"$MODES"
    log=$(mktemp "$work/log.XXXXXX")
    ROVI="$work/$0" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$rovi" ${modes[$1]} >"$log.out" 2>"$log"
    echo "$0 $1 $(sed -n "s/^==[0-9]*== Collected : \([0-9]*\)\$/\1/p" "$log") $(tail -c 12 "$log.out" | tr -d "\n")"' >counts

count_of() { awk -v t="$1" -v i="$2" '$1 == t && $2 == i { print $3 }' counts; }
answer_of() { awk -v t="$1" -v i="$2" '$1 == t && $2 == i { print $4 }' counts; }
# The months from January 2026 to an answer of -b (YYYY-MM-DD), both counted.
months_to() { local y=${1%%-*} m=${1#*-}; m=${m%%-*}; echo $(((10#$y - 2026) * 12 + 10#$m)); }

for t in "${tables[@]}"; do
    lines=$(table_lines "$t-2/rovitab")
    for i in "${!modes[@]}"; do
        mode=${modes[$i]}
        small=$(count_of "$t-1" "$i") large=$(count_of "$t-2" "$i") base=$(count_of empty "$i")
        if [ -z "$small" ] || [ -z "$large" ] || [ -z "$base" ]; then
            fail "$t, rovi $mode: no count"
            continue
        fi
        months=0
        case $mode in
        -b*..*) months=2388 ;;
        -b*) months=$(months_to "$(answer_of "$t-2" "$i")") ;;
        esac
        budget=$((base + 300 * lines + 25000 * months))
        awk -v a="$small" -v b="$large" 'BEGIN { exit !(b <= 2.1 * a) }' ||
            fail "$t, rovi $mode: $large instructions at 2 MiB, over 2.1 times the $small at 1 MiB"
        [ "$large" -le "$budget" ] ||
            fail "$t, rovi $mode: $large instructions at 2 MiB ($lines lines, $months months walked), over $budget"
        printf '%-9s %-26s %12d %12d  %6.1f a line\n' "$t" "$mode" "$small" "$large" \
            "$(awk -v b="$large" -v e="$base" -v n="$lines" 'BEGIN { print (b - e) / n }')"
    done
done

# At 16 MiB every mode ends in good time.
for t in "${tables[@]}"; do
    make_table "$t-16" $((16 << 20))
    for mode in "${modes[@]}"; do
        # shellcheck disable=SC2086
        ROVI="$work/$t-16" timeout 60 "$rovi" $mode >/dev/null 2>&1
        [ $? -eq 124 ] && fail "$t at 16 MiB, rovi $mode: still running after 60 s"
    done
    rm -r "$t-16"
done

finish table_cost
