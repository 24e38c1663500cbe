#!/usr/bin/env bash
# -b with the system table (@japan) and beside it a table of the user's own
# of 1,000 lines, the first entry lines of data/japan/rovitab: each table is
# opened once and read once, whatever the walk, and every walk and span of
# the business-day tests and of the QuantLib comparison gives the answer
# kept in golden/walk-beside.out.
# Usage: walk_beside_test.sh ROVI_BINARY TESTS_DIR (a rovi whose system
# table is data/rovitab)
set -u
. "$(dirname "$0")/lib.sh" "$@"

command -v strace >/dev/null || { echo "strace is not installed (Debian package strace)"; exit 1; }
# LeakSanitizer cannot work under a tracer such as strace.
export ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0

mkdir -p "$HOME/.config/rovi"
personal=$HOME/.config/rovi/rovitab
grep -a -v -m 1000 -e '^#' -e '^@' -e '^[[:space:]]*$' "$tests/../data/japan/rovitab" >"$personal"
[ "$(wc -l <"$personal")" -eq 1000 ] || fail "data/japan/rovitab has fewer than 1,000 entry lines"
# Both tables are read: the system table's first, then the user's.
check "--version names both tables" 0 "$rovi" --version
[ "$(grep -c '^table: ' out)" -eq 2 ] || fail "--version names not two tables: $(cat out)"

# Each table opened once and its bytes read once: one openat of its path
# (as a path only; then the same file opened for reading through
# /proc/self/fd), and reads that add up to the file's size.
for request in -b2026-01-05+366 -b2027-06-01-366 -b1901-01-01..2099-12-31 -b2026-05-02 -b1949-01-03-3; do
    check "strace $request" 0 strace -f -qq -e trace=openat,read,close -o trace "$rovi" "$request"
    python3 - trace "$tests/../data/rovitab" "$personal" <<'PY' || fail "strace $request: a table not opened and read once"
import os, re, sys
trace, system, personal = sys.argv[1:4]
opened = {}   # fd -> table ("system" or "user")
bytes_read = {"system": 0, "user": 0}
opens = {"system": 0, "user": 0}
paths = {}    # fd of a table opened as a path -> table
for line in open(trace, encoding="latin-1"):
    m = re.match(r'\d+\s+openat\(.*"(.*)", .*\) = (\d+)', line)
    if m and m.group(1).endswith("/rovi/rovitab"):
        table = "user" if m.group(1).endswith("/.config/rovi/rovitab") else "system"
        opens[table] += 1
        paths[m.group(2)] = table
        opened[m.group(2)] = table
        continue
    m = re.match(r'\d+\s+openat\(.*"/proc/self/fd/(\d+)", .*\) = (\d+)', line)
    if m and m.group(1) in paths:
        opened[m.group(2)] = paths[m.group(1)]
        continue
    m = re.match(r'\d+\s+read\((\d+), .*\) = (\d+)', line)
    if m and m.group(1) in opened:
        bytes_read[opened[m.group(1)]] += int(m.group(2))
    m = re.match(r'\d+\s+close\((\d+)\)', line)
    if m:
        opened.pop(m.group(1), None)
sizes = {"system": os.path.getsize(system), "user": os.path.getsize(personal)}
ok = opens == {"system": 1, "user": 1} and bytes_read == sizes
if not ok:
    print(f"opens {opens}, bytes read {bytes_read}, sizes {sizes}")
sys.exit(0 if ok else 1)
PY
done

# The walks and spans: those of tests/business_days_test.cpp that name their
# date, the weekdays of its stretches around the turns of the year, and the
# QuantLib comparison's samples, counts, adjustments and spans.
python3 - >requests <<'PY'
import datetime
day = datetime.timedelta(days=1)
requests = """2026-05-01+1 2026-05-02+0 2026-05-02 2026-05-06-0 2026-05-07-0 2026-05-end-0 2026-04-end+1
2024-02-end 2026-02-END-0 2026-12-01..2026-12-31 2026-01-01..2026-12-31 2026-05-02..2026-05-06
2026-05-07..2026-05-07 2026-04-end..2026-05-end 1901-01-01..2099-12-31 2026-05-07+0 2026-05-07-1
2026-05-07+1 2026-06-24+1 2026-12-30+2 2027-01-04-2 2023-12-29+1 2028-12-29+1 1901-01-01 2099-12-31+0
2099-12-30+1 2026-01-05+366 2027-06-01-366 1901-01-01-1 2099-12-31+1""".split()
for first in (datetime.date(2023, 12, 20), datetime.date(2026, 4, 25), datetime.date(2026, 12, 20)):
    requests += [str(first + i * day) for i in range(24)]
samples = [datetime.date(1949, 1, 3) + datetime.timedelta(days=97 * i) for i in range(560)]
samples += [datetime.date(2026, 12, 26) + i * day for i in range(12)]
samples += [datetime.date(2019, 4, 26) + i * day for i in range(12)]
for d in samples:
    requests += [f"{d}{count:+d}" for count in (1, 5, -1, -3)] + [str(d), f"{d}-0"]
requests += [f"{y}-01-01..{y}-12-31" for y in range(1949, 2100, 10)]
requests += [f"{d}..{d + datetime.timedelta(days=n)}" for d, n in zip(samples[::20], range(0, 400, 13))]
print("\n".join(requests))
PY
python3 - "$rovi" requests >answers <<'PY' || fail "the walks and spans could not be run"
import subprocess, sys
rovi, requests = sys.argv[1:3]
for request in open(requests).read().split():
    r = subprocess.run([rovi, "-b" + request], capture_output=True)
    err = r.stderr.decode("ascii", "replace")
    if "Sanitizer" in err or "runtime error:" in err:
        print(f"-b{request}: sanitizer report: {err[:2000]}", file=sys.stderr)
        sys.exit(1)
    print(request, r.returncode, r.stdout.decode("ascii", "replace").strip() + err.replace("\n", " "))
PY
matches_golden "the walks and spans beside a table of 1,000 lines" walk-beside.out answers

finish walk_beside
