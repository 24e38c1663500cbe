#!/usr/bin/env bash
# rovi -j read back by real JSON readers: Python's json and jq take every
# line of a year as one object, 365 or 366 of them, each with the fields of
# the day that -k and -m show, a marked day off false, and a table's
# hostile names escaped so that both read back the bytes the table holds.
# Usage: json_test.sh ROVI_BINARY TESTS_DIR
set -u
. "$(dirname "$0")/lib.sh" "$@"
# Debian's own Python, whatever python3 comes first on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
command -v jq >/dev/null || { echo "jq is not installed (Debian package jq)"; exit 1; }

mkdir own
printf '@japan\n@mark\n* 25 * 給料日 n\n' >own/rovitab
export ROVI=$work/own

for year in 2024 2026; do
    check "-j $year" 0 "$rovi" -j "$year"
    cp out "json-$year"
    check "-k $year" 0 env ROVI_CHARSET=utf-8 "$rovi" -dk "$year"
    cp out "days-$year"
    check "-m $year" 0 env ROVI_CHARSET=utf-8 "$rovi" -dm "$year"
    cp out "sky-$year"

    # Python: each line an object with exactly these fields, in this order,
    # and what -k and -m show of the day.
    "$python" - "json-$year" "days-$year" "$year" "sky-$year" >python.out 2>&1 <<'PYTHON' || fail "Python on -j $year: $(head -5 python.out)"
import json, sys
objects = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
lines = open(sys.argv[2], encoding="utf-8").read().splitlines()
skies = open(sys.argv[4], encoding="utf-8").read().splitlines()
days = 366 if sys.argv[3] == "2024" else 365
assert len(objects) == days, f"{len(objects)} objects"
assert len(lines) == days, f"{len(lines)} lines of -k"
assert len(skies) == days, f"{len(skies)} lines of -m"
fields = ["date", "weekday", "rokuyo", "kyureki", "kanshi", "sekki", "zassetsu", "sunrise", "sunset", "moon_age",
          "moon_phase", "holidays"]
phases = "朔 上弦 望 下弦".split()
for o, sky in zip(objects, skies):
    date, weekday, _, rise, _, set_, _, age, *phase = sky.split()
    assert o["date"] == date, f"{o['date']} against {date} of -m"
    assert o["sunrise"] == rise.rjust(5, "0") and o["sunset"] == set_.rjust(5, "0"), f"{date}: {o['sunrise']} {o['sunset']}"
    assert isinstance(o["moon_age"], float) and f"{o['moon_age']:.1f}" == age, f"{date}: age {o['moon_age']} against {age}"
    if phase:
        assert o["moon_phase"] == {"name": phase[0], "time": phase[1].rjust(5, "0")}, f"{date}: {o['moon_phase']}"
        assert phase[0] in phases
    else:
        assert o["moon_phase"] is None, f"{date}: {o['moon_phase']}"
sekki = "小寒 大寒 立春 雨水 啓蟄 春分 清明 穀雨 立夏 小満 芒種 夏至 小暑 大暑 立秋 処暑 白露 秋分 寒露 霜降 立冬 小雪 大雪 冬至".split()
zassetsu = "節分 彼岸入り 八十八夜 入梅 半夏生 土用入り 二百十日".split()
weekdays = "日月火水木金土"
for o, line in zip(objects, lines):
    assert list(o) == fields, f"{o['date']}: fields {list(o)}"
    date, weekday, rokuyo, kyureki, kanshi, *rest = line.split()
    assert o["date"] == date, f"{o['date']} against {date}"
    assert o["weekday"] == weekdays.index(weekday), f"{date}: weekday {o['weekday']}, -k {weekday}"
    assert o["rokuyo"] == rokuyo, f"{date}: rokuyo"
    k = o["kyureki"]
    assert list(k) == ["month", "day", "leap"] and isinstance(k["leap"], bool)
    assert kyureki == f"旧{'閏' if k['leap'] else ''}{k['month']}月{k['day']}日", f"{date}: {k} against {kyureki}"
    assert o["kanshi"] == kanshi, f"{date}: kanshi"
    terms = []
    if rest and rest[0] in sekki:
        terms.append(rest.pop(0))
    while rest and rest[0] in zassetsu:
        terms.append(rest.pop(0))
    assert ([o["sekki"]] if o["sekki"] is not None else []) + o["zassetsu"] == terms, f"{date}: terms {terms}"
    assert o["sekki"] is None or o["sekki"] in sekki, f"{date}: sekki"
    assert all(z in zassetsu for z in o["zassetsu"]), f"{date}: zassetsu"
    assert [h["name"] for h in o["holidays"] if h["name"]] == rest, f"{date}: holidays {o['holidays']} against {rest}"
    for h in o["holidays"]:
        assert list(h) == ["name", "off"] and isinstance(h["off"], bool)
        assert h["off"] == (h["name"] != "給料日"), f"{date}: {h}"
print("ok")
PYTHON

    # jq: the same count, the days off and the marked days.
    [ "$(jq -s length "json-$year")" = "$(wc -l <"days-$year")" ] || fail "jq counts $(jq -s length "json-$year") objects in -j $year"
    [ "$(jq -r 'select(.holidays[] | .off == false) | .date' "json-$year" | cut -c 9- | sort -u)" = 25 ] ||
        fail "jq: -j $year has marked days other than the 25th"
    [ "$(jq -r 'select(.holidays[] | .off == false) | .date' "json-$year" | wc -l)" -eq 12 ] ||
        fail "jq: -j $year has not twelve marked days"
    [ "$(jq -c 'select(.date == "'"$year"'-01-01") | .holidays' "json-$year")" = '[{"name":"元日","off":true}]' ] ||
        fail "jq: 1 January $year is not the day off 元日 alone"
    # The Moon: every phase in turn, a quarter of a lunation apart.
    jq -r 'select(.moon_phase != null) | .moon_phase.name' "json-$year" | tr '\n' ' ' >phases
    awk '{ n = split("朔 上弦 望 下弦", names); for (i = 1; i <= NF; ++i) { for (k = 1; k <= n && names[k] != $i; ++k); if (k > n || (i > 1 && k != last % 4 + 1)) bad = 1; last = k } } END { exit bad }' phases ||
        fail "jq: -j $year has phases other than the four in turn: $(head -c 100 phases)"
    [ "$(jq -s '[.[] | select(.moon_phase != null)] | length' "json-$year")" -ge 48 ] || fail "jq: -j $year has fewer than 48 phases"
    [ "$(jq -r '[.[] | .moon_age] | max' -s "json-$year")" \< 30 ] || fail "jq: an age of the Moon of 30 days or more"
done
[ "$(jq -c 'select(.date == "2026-05-31") | [.sunrise, .sunset, .moon_age, .moon_phase]' json-2026)" = '["04:27","18:51",14.3,{"name":"望","time":"17:45"}]' ] ||
    fail "jq: 31 May 2026 is not the full moon it is"
[ "$(jq -c 'select(.date == "2026-05-06") | .holidays' json-2026)" = '[{"name":"振替休日","off":true}]' ] ||
    fail "jq: 6 May 2026 is not the substitute holiday alone"

# Names as the table holds them, in Shift-JIS, and as a reader must get
# them back: quotes and backslashes as they are, a control byte, DEL and a
# byte that is no part of a Shift-JIS character as "?", so that jq -r sends
# no command to the terminal.
printf '5 6 2026 a"b\\c n\n5 6 2026 \001\033[2J\177 n\n5 6 2026 \x95\x5c\xff\x80x n\n5 6 2026 end\x81 n\n' >own/rovitab
check "-jq with hostile names" 0 "$rovi" -jq2026-05-06
LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n' <out) && fail "-j wrote a control byte: $(od -c out | head -3)"
printf 'a"b\\c\n??[2J?\n表??x\nend?\n' >names.expected
jq -j '.holidays[] | .name + "\n"' out >names.jq || fail "jq could not read the names"
LC_ALL=C grep -q '[[:cntrl:]]' <(jq -r '.holidays[].name' out | tr -d '\n') && fail "jq -r wrote a control byte"
cmp -s names.expected names.jq || fail "jq read the names back as $(od -c names.jq | head -3)"
"$python" -c 'import json, sys
for h in json.loads(open(sys.argv[1], encoding="utf-8").read())["holidays"]:
    sys.stdout.buffer.write(h["name"].encode() + b"\n")' out >names.python || fail "Python could not read the names"
cmp -s names.expected names.python || fail "Python read the names back as $(od -c names.python | head -3)"

finish json
