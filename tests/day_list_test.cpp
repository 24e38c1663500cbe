// The day list (-k): a line a day with the day's almanac and its holidays.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "text/cp932.h"

// The month of Golden Week 2026, with today (6 May) blinking, byte for byte.
TEST(DayList, MonthLineByLineInColourAndPlain)
{
    World world;
    world.on(2026, 5, 6).system_table();
    const RunResult colour = world.run({"-k", "5", "2026"});
    EXPECT_EQ(colour.status, 0);
    EXPECT_EQ(colour.err, "");
    EXPECT_TRUE(matches_golden("days-5-2026.out", colour.out));
    const RunResult plain = world.run({"-dk", "5", "2026"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_TRUE(matches_golden("plain-days-5-2026.out", plain.out));
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);

    // The example line, and the escapes of the weekdays: a holiday in its
    // colour, today blinking in it, a plain weekday with none at all.
    const std::vector<std::string> lines = split_lines(plain.out);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_TRUE(same_bytes(sjis("2026-05-06 水 仏滅 旧3月20日    庚辰 振替休日"), lines[5]));
    const std::vector<std::string> coloured = split_lines(colour.out);
    ASSERT_EQ(coloured.size(), 31u);
    EXPECT_TRUE(same_bytes(sjis("2026-05-03 \x1b[31m日\x1b[m 先勝 旧3月17日    丁丑 憲法記念日"), coloured[2]));
    EXPECT_TRUE(same_bytes(sjis("2026-05-06 \x1b[31;5m水\x1b[m 仏滅 旧3月20日    庚辰 振替休日"), coloured[5]));
    EXPECT_TRUE(same_bytes(sjis("2026-05-07 木 大安 旧3月21日    辛巳"), coloured[6]));
    EXPECT_TRUE(same_bytes(sjis("2026-05-09 \x1b[34m土\x1b[m 先勝 旧3月23日    癸未"), coloured[8]));
}

TEST(DayList, AYearIsEveryDayOfIt)
{
    World world;
    world.on(2026, 5, 6).no_table();
    const struct {
        const char* year;
        size_t lines;
    } cases[] = {{"2026", 365}, {"2024", 366}, {"1901", 365}, {"2099", 365}, {"2000", 366}};
    for (const auto& c : cases) {
        const RunResult r = world.run({"-dk", c.year});
        EXPECT_EQ(r.status, 0) << c.year;
        const std::vector<std::string> lines = split_lines(r.out);
        ASSERT_EQ(lines.size(), c.lines) << c.year;
        EXPECT_EQ(lines.front().substr(0, 10), std::string(c.year) + "-01-01");
        EXPECT_EQ(lines.back().substr(0, 10), std::string(c.year) + "-12-31");
    }
    // With no argument, today's month.
    const RunResult today = World(world).on(2024, 2, 10).run({"-dk"});
    const std::vector<std::string> february = split_lines(today.out);
    ASSERT_EQ(february.size(), 29u);
    EXPECT_EQ(february.back().substr(0, 10), "2024-02-29");
}

// Up to two names of 16 bytes fit 80 columns on any day of the range; more
// make the line longer, never cut.
TEST(DayList, LinesFitEightyColumnsWithTwoLongNames)
{
    World none;
    none.on(2026, 5, 6).no_table();
    size_t most = 0;
    for (int year = 1901; year <= 2099; ++year)
        most = std::max(most, widest(none.run({"-dk", std::to_string(year)}).out));
    EXPECT_LE(most + 2 * (1 + 16), 80u);

    // 2026-05-02 names 八十八夜, among the widest named days.
    const std::string name = sjis("八文字の長い名前");
    ASSERT_EQ(name.size(), 16u);
    World world;
    world.on(2026, 5, 6).table_bytes("5 2 126 " + name + " n\n5 2 126 " + name + " n\n5 3 126 " + name + " n\n5 3 126 " +
                                     name + " n\n5 3 126 third" + name.substr(5) + " n\n");
    const RunResult r = world.run({"-dk", "5", "2026"});
    const std::vector<std::string> lines = split_lines(r.out);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_LE(lines[1].size(), 80u) << utf8_from_sjis(lines[1]);
    EXPECT_NE(lines[1].find(sjis("八十八夜")), std::string::npos);
    EXPECT_GT(lines[2].size(), 80u);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 17), " third" + name.substr(5));
}

// The table is the one the grid of the same month would use: a holiday
// moved in from the month before stands on its day, a name without a name
// adds nothing, and the names come in table order, control bytes as "?".
TEST(DayList, DaysCarryTheEntriesTheGridShows)
{
    // 30 April 2023 is a Sunday: kind s moves it to 1 May.
    const RunResult r = World()
                            .on(2026, 5, 6)
                            .table_bytes("4 30 123 moved\n5 10 123\n5 10 123 b n\n5 10 123 a\x1b]x n\n")
                            .run({"-dk", "5", "2023"});
    const std::vector<std::string> lines = split_lines(r.out);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 6), " moved");
    EXPECT_EQ(lines[9].substr(lines[9].size() - 7), " b a?]x");
}

TEST(DayList, OtherOptionsChangeNothingAndPlainMeansNoEscapes)
{
    World world;
    world.on(2026, 5, 6).system_table();
    const RunResult reference = world.run({"-k", "10", "2026"});
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-k1", "10", "2026"}, {"-ksi", "10", "2026"},
                                                  {"10", "-s", "-k", "-1", "2026"}}) {
        const RunResult r = world.run(args);
        EXPECT_TRUE(same_bytes(reference.out, r.out)) << args[0];
    }
    const RunResult plain = World(world).no_color("1").run({"-k", "10", "2026"});
    EXPECT_TRUE(same_bytes(world.run({"-dk", "10", "2026"}).out, plain.out));
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
}

TEST(DayList, FollowsTheOutputCharset)
{
    World world;
    world.on(2026, 5, 6).system_table().locale("C");
    const RunResult shift_jis = world.run({"-k", "2026"});
    world.locale("ja_JP.UTF-8");
    const RunResult utf8 = world.run({"-k", "2026"});
    EXPECT_TRUE(same_bytes(utf8_from_sjis(shift_jis.out), utf8.out));
}

// The day list is written in UTF-8 as it is laid out, not converted on its
// way out: it must come out as the Shift-JIS list converted by rovi's own
// converter, names of every kind of byte included (half-width kana, which
// take one column and three bytes, bytes shown as "?", a lead byte cut off
// at 16 bytes, a character of its own JIS form), in years with a leap
// month, in colour and plain.
TEST(DayList, InUtf8ItIsTheShiftJisListConverted)
{
    const std::string kanji16 = sjis("八文字の長い名前");
    const std::string table = "@japan\n"
                              "1 5 * " + sjis("ｶﾅ") + "x n\n"
                              "2 20 * a\x80" "b\xff" "c\x1b" "d n\n"
                              "2 20 * " + kanji16 + " n\n"
                              "6 25 * " + std::string(15, 'x') + "\x93\xfa" + " n\n"
                              "12 24 * " + sjis("波〜線") + " n\n"
                              "* 13 * " + sjis("十三日") + " n\n";
    World world;
    world.on(2023, 3, 13).table_bytes(table);
    for (const char* year : {"2023", "2033", "2026"}) {
        for (const char* option : {"-k", "-dk"}) {
            SCOPED_TRACE(std::string(option) + " " + year);
            const RunResult shift_jis = World(world).locale("C").run({option, year});
            const RunResult utf8 = World(world).locale("ja_JP.UTF-8").run({option, year});
            ASSERT_EQ(shift_jis.status, 0);
            EXPECT_EQ(utf8.err, shift_jis.err);
            std::string converted(3 * shift_jis.out.size(), '\0');
            const char* from = shift_jis.out.data();
            size_t size = shift_jis.out.size();
            converted.resize(sjis_to_utf8(from, size, converted.data(), converted.size()));
            EXPECT_TRUE(same_bytes(converted, utf8.out));
        }
    }
}

// With -q, the line of the date asked about and -q's statuses.
TEST(DayList, WithQueryTheDaysLineAndItsStatus)
{
    World world;
    world.on(2026, 5, 6).system_table();
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;  // UTF-8
    } cases[] = {
        {{"-dkq2026-05-06"}, 0, "2026-05-06 水 仏滅 旧3月20日    庚辰 振替休日\n"},
        {{"-dkq2026-05-07"}, 1, "2026-05-07 木 大安 旧3月21日    辛巳\n"},
        {{"-kq2026-05-03"}, 0, "2026-05-03 \x1b[31m日\x1b[m 先勝 旧3月17日    丁丑 憲法記念日\n"},
        {{"-q2026-05-07", "-dk"}, 1, "2026-05-07 木 大安 旧3月21日    辛巳\n"},
        {{"-dk", "-q"}, 0, "2026-05-06 水 仏滅 旧3月20日    庚辰 振替休日\n"},  // today
        {{"-dkq1901-01-01"}, 1, "1901-01-01 火 先負 旧11月11日   己卯\n"},
        {{"-dkq2099-12-31"}, 1, "2099-12-31 木 赤口 旧11月20日   壬寅\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = world.run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_TRUE(same_bytes(sjis(c.out), r.out)) << c.args[0];
    }
    const RunResult bad = world.run({"-kq2026-02-30"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "rovi: no such date: 2026-02-30\n");
}
