#!/usr/bin/env bash
# rovi -e read by real iCalendar readers: Python's icalendar package parses
# a whole year of Japan's days off and one's own, and khal imports it into a
# calendar of its own (config, data and home under the test's directory),
# twice, and lists the same events once.
# Usage: ics_readers_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"

for tool in khal iconv; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (tools/test-deps test installs it)"; exit 1; }
done
# Debian's own Python, which python3-icalendar is installed for, even when
# another python3 comes first on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import icalendar' 2>/dev/null || { echo "Python's icalendar is not installed (Debian package python3-icalendar)"; exit 1; }

# Japan's days off of 2026, a company day off, and marked days: a payday and
# a name that needs escaping.
mkdir table
printf '%s\n' '@japan' '@era 119 5 令和' '4 1 * 創立記念日' '@mark' '* 25 * 給料日 n' '12 21 * a,b;c\d n' |
    iconv -f UTF-8 -t CP932 >table/rovitab
cat >expected <<'END'
2026-01-01 元日 HOLIDAY
2026-01-12 成人の日 HOLIDAY
2026-01-25 給料日 MARKED
2026-02-11 建国記念の日 HOLIDAY
2026-02-23 天皇誕生日 HOLIDAY
2026-02-25 給料日 MARKED
2026-03-20 春分の日 HOLIDAY
2026-03-25 給料日 MARKED
2026-04-01 創立記念日 HOLIDAY
2026-04-25 給料日 MARKED
2026-04-29 昭和の日 HOLIDAY
2026-05-03 憲法記念日 HOLIDAY
2026-05-04 みどりの日 HOLIDAY
2026-05-05 こどもの日 HOLIDAY
2026-05-06 振替休日 HOLIDAY
2026-05-25 給料日 MARKED
2026-06-25 給料日 MARKED
2026-07-20 海の日 HOLIDAY
2026-07-25 給料日 MARKED
2026-08-11 山の日 HOLIDAY
2026-08-25 給料日 MARKED
2026-09-21 敬老の日 HOLIDAY
2026-09-22 国民の休日 HOLIDAY
2026-09-23 秋分の日 HOLIDAY
2026-09-25 給料日 MARKED
2026-10-12 スポーツの日 HOLIDAY
2026-10-25 給料日 MARKED
2026-11-03 文化の日 HOLIDAY
2026-11-23 勤労感謝の日 HOLIDAY
2026-11-25 給料日 MARKED
2026-12-21 a,b;c\d MARKED
2026-12-25 給料日 MARKED
END

check "rovi -e 2026" 0 env ROVI="$work/table" "$rovi" -e 2026
[ -s err ] && fail "rovi -e 2026: unexpected standard error: $(cat err)"
cp out year.ics

# Python: every event with its date, the day after as its end, its name and
# its category; UIDs all different.
cat >read.py <<'END'
import datetime
import sys

import icalendar

calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
assert str(calendar['VERSION']) == '2.0', calendar['VERSION']
assert str(calendar['PRODID']).startswith('-//rovi//rovi '), calendar['PRODID']
uids = set()
rows = []
for event in calendar.walk('VEVENT'):
    start = event.decoded('DTSTART')
    end = event.decoded('DTEND')
    assert type(start) is datetime.date, repr(start)
    assert end == start + datetime.timedelta(days=1), (start, end)
    assert str(event['TRANSP']) == 'TRANSPARENT'
    uid = str(event['UID'])
    assert uid not in uids, uid
    uids.add(uid)
    category = event['CATEGORIES'].to_ical().decode()
    rows.append('%s %s %s' % (start.isoformat(), str(event['SUMMARY']), category))
print('\n'.join(sorted(rows)))
END
"$python" read.py year.ics >python.out 2>python.err || fail "icalendar could not read the export: $(tail -3 python.err)"
cmp -s expected python.out || fail "icalendar read other events: $(diff expected python.out | head -10)"

# khal, in a calendar of its own: imported twice, the events are there once.
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -p khal/rovi
cat >khal/config <<END
[calendars]
[[rovi]]
path = $work/khal/rovi
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
[sqlite]
path = $work/khal/khal.db
END
for round in first second; do
    khal -c khal/config import --batch -a rovi year.ics >khal.log 2>&1 || fail "khal import ($round): $(tail -3 khal.log)"
done
khal -c khal/config list --format '{start-date} {title}' --day-format '' 2026-01-01 365d >khal.out 2>khal.err ||
    fail "khal list: $(tail -3 khal.err)"
sed 's/ [A-Z]*$//' expected >expected-khal
grep -v '^$' khal.out | sort >khal-sorted.out
cmp -s expected-khal khal-sorted.out || fail "khal lists other events: $(diff expected-khal khal-sorted.out | head -10)"
[ "$(find khal/rovi -name '*.ics' | wc -l)" -eq "$(wc -l <expected)" ] ||
    fail "khal holds $(find khal/rovi -name '*.ics' | wc -l) events after importing twice, not $(wc -l <expected)"

finish "iCalendar reader"
