// The day list of the sky, -m: its lines, their widths and colours, in both
// character sets; -mq; the modes it does not go with; @place.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

World system_world()
{
    World w;
    w.on(2026, 5, 6).system_table();
    return w;
}

// Columns of Shift-JIS text without its escape sequences: its bytes.
size_t columns(const std::string& sjis_line)
{
    size_t n = 0;
    for (size_t i = 0; i < sjis_line.size(); ++i) {
        if (sjis_line[i] == '\x1b') {
            while (i < sjis_line.size() && sjis_line[i] != 'm')
                ++i;
            continue;
        }
        ++n;
    }
    return n;
}

}  // namespace

TEST(SkyList, AMonthLineByLineInBothCharsets)
{
    const World w = system_world();
    const RunResult sjis_run = w.run({"-dm", "5", "2026"});
    EXPECT_EQ(sjis_run.status, 0);
    EXPECT_EQ(sjis_run.err, "");
    EXPECT_TRUE(matches_golden("plain-sky-5-2026.out", sjis_run.out));
    const RunResult utf8_run = World(w).locale("ja_JP.UTF-8").run({"-dm", "5", "2026"});
    EXPECT_TRUE(same_bytes(utf8_from_sjis(sjis_run.out), utf8_run.out));
    const std::vector<std::string> lines = split_lines(sjis_run.out);
    ASSERT_EQ(lines.size(), 31u);
    // A day of a full moon, and one without a phase; the times right-aligned
    // in 5 columns, the age in 4.
    EXPECT_TRUE(same_bytes(sjis("2026-05-31 日  日の出  4:27  日の入 18:51  月齢 14.3  望 17:45"), lines[30]));
    EXPECT_TRUE(same_bytes(sjis("2026-05-06 水  日の出  4:44  日の入 18:31  月齢 18.6"), lines[5]));
    EXPECT_TRUE(same_bytes(sjis("2026-05-02 土  日の出  4:48  日の入 18:28  月齢 14.6  望  2:23"), lines[1]));
    for (const std::string& line : lines)
        EXPECT_LE(columns(line), 80u) << utf8_from_sjis(line);
}

// In colour the weekday alone is coloured as in -k, today blinking; the
// rest of each line is the plain line's.
TEST(SkyList, TheWeekdayInItsCellsColour)
{
    const World w = system_world();
    const std::vector<std::string> coloured = split_lines(w.run({"--color=always", "-m", "5", "2026"}).out);
    const std::vector<std::string> plain = split_lines(w.run({"-dm", "5", "2026"}).out);
    ASSERT_EQ(coloured.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        std::string stripped;
        for (size_t k = 0; k < coloured[i].size(); ++k) {
            if (coloured[i][k] == '\x1b') {
                while (coloured[i][k] != 'm')
                    ++k;
                continue;
            }
            stripped += coloured[i][k];
        }
        EXPECT_EQ(stripped, plain[i]) << i;
        EXPECT_LE(columns(coloured[i]), 80u);
    }
    EXPECT_EQ(coloured[4].substr(11, 7), "\x1b[31m" + sjis("火"));  // こどもの日
    EXPECT_EQ(coloured[5].substr(11, 7), "\x1b[31;5m");            // 6 May 2026, a day off, is today
    EXPECT_EQ(coloured[6].substr(11, 3), sjis("木") + " ");          // a plain weekday, without a sequence
    EXPECT_EQ(coloured[8].substr(11, 7), "\x1b[34m" + sjis("土"));  // a Saturday
}

// A year is a line a day: 365, or 366 in a leap year.
TEST(SkyList, AYearOfLines)
{
    const World w = system_world();
    EXPECT_EQ(split_lines(w.run({"-dm", "2026"}).out).size(), 365u);
    EXPECT_EQ(split_lines(w.run({"-dm", "2024"}).out).size(), 366u);
    EXPECT_EQ(split_lines(w.run({"-dym"}).out).size(), 365u);
    // With no argument, this month, as -k shows it; -1 changes nothing.
    EXPECT_EQ(w.run({"-dm"}).out, w.run({"-dm", "5", "2026"}).out);
    EXPECT_EQ(w.run({"-d1m", "5", "2026"}).out, w.run({"-dm", "5", "2026"}).out);
    // The first and the last days of the range.
    EXPECT_EQ(split_lines(w.run({"-dm", "1", "1901"}).out).size(), 31u);
    EXPECT_EQ(split_lines(w.run({"-dm", "12", "2099"}).out).size(), 31u);
}

// -mq: the line of that day and -q's status; of -k, -j and -m the last
// counts; with -b or -e a usage error.
TEST(SkyList, WithTheOtherModes)
{
    const World w = system_world();
    const std::vector<std::string> month = split_lines(w.run({"-dm", "5", "2026"}).out);
    const struct {
        std::vector<std::string> args;
        int status;
        size_t day;
    } queries[] = {
        {{"-dmq", "2026-05-06"}, 0, 6}, {{"-dmq2026-05-07"}, 1, 7}, {{"-dq", "2026/5/31", "-m"}, 1, 31},
        {{"-dkmq2026-05-05"}, 0, 5},
    };
    for (const auto& q : queries) {
        const RunResult r = w.run(q.args);
        EXPECT_EQ(r.status, q.status) << q.args[0];
        EXPECT_EQ(r.out, month[q.day - 1] + "\n") << q.args[0];
    }
    EXPECT_EQ(w.run({"-dmk", "5", "2026"}).out, w.run({"-dk", "5", "2026"}).out);
    EXPECT_EQ(w.run({"-dj", "-m", "5", "2026"}).out, w.run({"-dm", "5", "2026"}).out);
    EXPECT_EQ(w.run({"-mj", "5", "2026"}).out, w.run({"-j", "5", "2026"}).out);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-mb"}, {"-m", "-b", "2026-05-01"}, {"-me", "2026"}}) {
        const RunResult r = w.run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        const char* mode = args.back() == "2026" ? "-e" : "-b";
        EXPECT_EQ(r.err, refused(std::string("rovi: -m and ") + mode + " do not go together")) << args[0];
    }
    // No table: the sky still, as the day list; -mq gives no answer.
    EXPECT_EQ(World().on(2026, 5, 6).table("").run({"-dm", "5", "2026"}).out, w.run({"-dm", "5", "2026"}).out);
    EXPECT_EQ(World().on(2026, 5, 6).no_table().run({"-mq", "2026-05-06"}).status, 2);
}

// @place moves sunrise and sunset, and nothing else; the last one read
// counts, the user's own table's after the system's.
TEST(SkyList, AtPlaceMovesSunriseAndSunset)
{
    // Sapporo on the solstice, as the ephemeris gives it: 3:55:06 and
    // 19:17:32 JST.
    const RunResult sapporo = World().on(2026, 5, 6).table("@japan\n@place 43.0621 141.3544\n").run({"-dmq2026-06-21"});
    EXPECT_EQ(sapporo.err, "");
    EXPECT_TRUE(same_bytes(sjis("2026-06-21 日  日の出  3:55  日の入 19:18  月齢  6.0\n"), sapporo.out));
    const RunResult tokyo = World().on(2026, 5, 6).table("@japan\n").run({"-dmq2026-06-21"});
    EXPECT_TRUE(same_bytes(sjis("2026-06-21 日  日の出  4:25  日の入 19:00  月齢  6.0\n"), tokyo.out));
    // Phases and ages are the Moon's, wherever one stands.
    const std::string far = World().table("@place 24.34 124.16\n").run({"-dm", "5", "2026"}).out;
    const std::string here = World().table("").run({"-dm", "5", "2026"}).out;
    const std::vector<std::string> a = split_lines(far), b = split_lines(here);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].substr(0, 14), b[i].substr(0, 14));
        EXPECT_EQ(a[i].substr(48), b[i].substr(48)) << i;  // the age and the phase
        EXPECT_NE(a[i].substr(14, 34), b[i].substr(14, 34)) << i;
    }
    // The last one counts.
    EXPECT_EQ(World().table("@place 24.34 124.16\n@place 43.0621 141.3544\n").run({"-dmq2026-06-21"}).out, sapporo.out);
    EXPECT_EQ(World().table("@place 43.0621 141.3544\n@place 35.657694 139.741464\n").run({"-dmq2026-06-21"}).out,
              tokyo.out);
}

// Each kind of bad value is reported as "bad @place", and the place stays.
TEST(SkyList, BadAtPlace)
{
    const std::string tokyo = World().table("").run({"-dmq2026-06-21"}).out;
    for (const char* line : {"@place", "@place 43.0621", "@place 43.0621 x", "@place x 141", "@place 19.99 140",
                             "@place 46.01 140", "@place 35 121.99", "@place 35 154.01", "@place -35 140",
                             "@place 35 -140", "@place 35,6 139", "@place 35.6.1 139", "@place . 139",
                             "@place 35 139 1", "@place 1e1 139", "@place 0035 139"}) {
        SCOPED_TRACE(line);
        const RunResult r = World().table(std::string(line) + "\n").run({"-dmq2026-06-21"});
        EXPECT_EQ(r.err, "rovitab, line 1 : bad @place.\n");
        EXPECT_EQ(r.out, tokyo);
    }
    // Accepted: the range's ends, a whole number, a "." with nothing after
    // it, blanks of every kind, any case.
    for (const char* line : {"@place 20 122", "@place 46 154", "@place 35. 139.", "@PLACE\t35.5  140", "@Place 35 139"}) {
        SCOPED_TRACE(line);
        const RunResult r = World().table(std::string(line) + "\n").run({"-dmq2026-06-21"});
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out, tokyo);
    }
}
