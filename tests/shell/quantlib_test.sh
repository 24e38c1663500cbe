#!/usr/bin/env bash
# rovi's business days against QuantLib's Japan calendar, what finance code
# uses: every day of 1949-2099 with @japan and @bank, -b's counts and -0
# against QuantLib's advance and adjust on a sample of dates, and the
# marked days' kinds p, f and m against Preceding, Following and
# ModifiedFollowing.  Every day where the two disagree is listed in
# tests/quantlib/differences with the law or fact that decides it; any
# other difference fails, and so does a listed day on which they agree.
# Usage: quantlib_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"

# Debian's own Python, which python3-quantlib is installed for, even when
# another python3 comes first on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import QuantLib' 2>/dev/null || { echo "QuantLib for Python is not installed (Debian package quantlib-python)"; exit 1; }

mkdir table
printf '@japan\n@bank\n' >table/rovitab

"$python" - "$rovi" "$work/table" "$tests/quantlib/differences" <<'EOF' || failures=$((failures + 1))
import datetime
import os
import subprocess
import sys

import QuantLib as ql

rovi, table_dir, differences = sys.argv[1:4]
env = dict(os.environ, ROVI=table_dir, LANG="C")
failures = []
one_day = datetime.timedelta(days=1)


def run(*args, table=table_dir):
    r = subprocess.run([rovi, *args], env=dict(env, ROVI=table), capture_output=True)
    if r.returncode != 0 or r.stderr:
        failures.append(f"rovi {' '.join(args)}: status {r.returncode}, {r.stderr.decode(errors='replace')!r}")
    return r.stdout.decode("ascii", errors="replace")


def events(year, table=table_dir):
    """(date, name) of every event of rovi -e YEAR."""
    found = []
    start = None
    for line in run("-e", str(year), table=table).split("\r\n"):
        if line.startswith("DTSTART;VALUE=DATE:"):
            d = line[-8:]
            start = datetime.date(int(d[:4]), int(d[4:6]), int(d[6:]))
        elif line.startswith("SUMMARY:"):
            found.append((start, line[len("SUMMARY:"):]))
    return found


def ql_date(d):
    return ql.Date(d.day, d.month, d.year)


def py_date(q):
    return datetime.date(q.year(), q.month(), q.dayOfMonth())


# Every day off rovi knows, 1949-2099.
off = {d for year in range(1949, 2100) for d, _ in events(year)}

# The listed days, checked against the legend.
listed = {}
reasons = set()
for line in open(differences, encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("#   ") and len(line.split()) > 1 and not line.startswith("#    "):
        reasons.add(line.split()[1])
    if not line or line.startswith("#"):
        continue
    date, answer, reason = line.split()
    listed[datetime.date.fromisoformat(date)] = answer
    if reason not in reasons:
        failures.append(f"{date}: the reason {reason} is not among the listed ones")

calendar = ql.Japan()
d = datetime.date(1949, 1, 1)
while d <= datetime.date(2099, 12, 31):
    business = d.weekday() < 5 and d not in off
    answer = "business" if business else "off"
    if calendar.isBusinessDay(ql_date(d)) != business:
        if listed.get(d) != answer:
            failures.append(f"{d}: rovi says {answer}, QuantLib not, and the day is not listed so")
    elif d in listed:
        failures.append(f"{d}: listed, but rovi and QuantLib agree ({answer})")
    d += one_day

# QuantLib set right on the listed days is rovi's calendar: its advance and
# adjust are what -b and the kinds p, f and m must give.
for d, answer in listed.items():
    (calendar.addHoliday if answer == "off" else calendar.removeHoliday)(ql_date(d))

samples = [datetime.date(1949, 1, 3) + datetime.timedelta(days=97 * i) for i in range(560)]
samples += [datetime.date(2026, 12, 26) + datetime.timedelta(days=i) for i in range(12)]
samples += [datetime.date(2019, 4, 26) + datetime.timedelta(days=i) for i in range(12)]
for d in samples:
    q = ql_date(d)
    for count in (1, 5, -1, -3):
        want = py_date(calendar.advance(q, count, ql.Days))
        got = run(f"-b{d}{count:+d}").strip()
        if got != str(want):
            failures.append(f"-b{d}{count:+d}: {got}, QuantLib's advance {want}")
    for form, convention in (("", ql.Following), ("-0", ql.Preceding)):
        want = py_date(calendar.adjust(q, convention))
        got = run(f"-b{d}{form}").strip()
        if got != str(want):
            failures.append(f"-b{d}{form}: {got}, QuantLib's adjust {want}")

# Counts of business days, both ends included, over a year in ten and over
# a sample of short spans.
spans = [(datetime.date(y, 1, 1), datetime.date(y, 12, 31)) for y in range(1949, 2100, 10)]
spans += [(d, d + datetime.timedelta(days=n)) for d, n in zip(samples[::20], range(0, 400, 13))]
for first, last in spans:
    want = calendar.businessDaysBetween(ql_date(first), ql_date(last), True, True)
    got = run(f"-b{first}..{last}").strip()
    if got != str(want):
        failures.append(f"-b{first}..{last}: {got}, QuantLib's count {want}")

# The kinds of marked days, on the 15th and the last day of each month of a
# year in seven (and on the 1st for m): one table a year, read back with -e.
kinds = {"p": ql.Preceding, "f": ql.Following, "m": ql.ModifiedFollowing}
for year in range(1950, 2100, 7):
    lines = ["@japan", "@bank", "@mark"]
    wanted = {}
    for month in range(1, 13):
        last = (datetime.date(year + month // 12, month % 12 + 1, 1) - one_day).day
        for day, names in ((1, "m"), (15, "pfm"), (last, "pm")):
            for kind in names:
                name = f"{kind}{month:02d}{day:02d}"
                lines.append(f"{month} {day} {year} {name} {kind}")
                wanted[name] = py_date(calendar.adjust(ql_date(datetime.date(year, month, day)), kinds[kind]))
    path = os.path.join(table_dir, f"kinds-{year}")
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "rovitab"), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    got = {name: d for d, name in events(year, table=path) if name in wanted}
    for name, want in wanted.items():
        if got.get(name) != want:
            failures.append(f"{year}: {name}: rovi {got.get(name)}, QuantLib {want}")

for f in failures[:40]:
    print("FAIL:", f)
if len(failures) > 40:
    print(f"FAIL: ... and {len(failures) - 40} more")
sys.exit(1 if failures else 0)
EOF

finish quantlib
