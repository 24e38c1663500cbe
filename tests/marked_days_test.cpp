// Marked days: entries after @mark are shown and listed like any, but they
// are no days off, neither for -q nor for a date another entry wants.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

constexpr MonthWindow december_2026{126, 11, 127, 1};

// "month/day name", with "*" after a marked day.
std::vector<std::string> entries_of(const HolidayTable& table)
{
    std::vector<std::string> listed;
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        listed.push_back(std::to_string(e.month) + "/" + std::to_string(e.day) + " " + e.name + (e.day_off ? "" : "*"));
    }
    return listed;
}

}  // namespace

TEST(MarkedDays, DirectivesSetWhatTheEntriesAfterThemAre)
{
    struct Case {
        const char* what;
        std::string text;
        std::string err;
        std::vector<std::string> entries;
    };
    // 25 December 2026 is a Friday, 27 December a Sunday.
    const std::string long_line = "   # a comment makes this line long enough for the general road";
    const Case cases[] = {
        {"entries after @mark are marked", "12 24 * a\n@mark\n12 25 * b\n", "", {"12/24 a", "12/25 b*"}},
        {"the general road marks as the quick one", "@mark\n12 25 * b" + long_line + "\n", "", {"12/25 b*"}},
        {"@off goes back to days off", "@mark\n12 24 * a\n@off\n12 25 * b\n", "", {"12/24 a*", "12/25 b"}},
        {"in any case", "@MARK\n12 25 * b\n@Off\n12 26 * c\n", "", {"12/25 b*", "12/26 c"}},
        {"a comment may follow", "@mark # paydays\n12 25 * b\n", "", {"12/25 b*"}},
        {"@japan's days stay days off", "@mark\n@japan\n", "", {"11/3 " + sjis("文化の日"), "11/23 " + sjis("勤労感謝の日"), "1/1 " + sjis("元日"), "1/11 " + sjis("成人の日")}},
        {"a value after @mark", "@mark x\n12 25 * b\n", "rovitab, line 1 : bad @mark.\n", {"12/25 b"}},
        {"a value after @off", "@mark\n@off 1\n12 25 * b\n", "rovitab, line 2 : bad @off.\n", {"12/25 b*"}},
        {"a longer keyword is a colour keyword", "@markx 3\n12 25 * b\n", "", {"12/25 b"}},
        {"which wants its value", "@offx\n", "rovitab, line 1 : bad @colour.\n", {}},
        {"a marked day holds no date", "@mark\n* 25 * pay n\n@off\n12 25 * company\n", "",
         {"1/25 pay*", "11/25 pay*", "12/25 pay*", "12/25 company"}},
        {"a marked day moves off a day off", "12 25 * company\n@mark\n12 25 * pay\n", "", {"12/25 company", "12/26 pay*"}},
        {"and off a Sunday, by its own kind", "@mark\n12 27 * s\n12 27 * n n\n12 27 * a a\n", "",
         {"12/28 s*", "12/27 n*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        const Holidays h = read_table_text(c.text, december_2026, err);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(entries_of(h.table), c.entries);
    }
}

// Marked days never look like days off: in plain mode they stand in "[ ]"
// ("|" between one and a day off beside it), a Sunday in "( )" as ever;
// in colour they are green unless their line names a colour, and in the
// holiday colour when green is the Saturday colour.  Listed as any entry.
TEST(MarkedDays, NeverDrawnAsDaysOff)
{
    const World w = World().on(2026, 12, 20).table("@japan\n12 24 * eve\n@mark\n12 25 * xmas n\n* 20 * pay n\n");
    const std::vector<std::string> plain = split_lines(w.run({"-d", "12", "2026"}).out);
    ASSERT_GT(plain.size(), 9u);
    EXPECT_EQ(plain[7], "      (15)16 17 18 19[20]21  (13)14 15 16 17 18 19  (10=11)12 13 14 15 16  ");
    EXPECT_EQ(plain[8], "      (22=23)24 25 26 27 28  (20)21 22 23(24|25]26  (17)18 19[20]21 22 23  ");

    const std::string colour = w.run({"12", "2026"}).out;
    EXPECT_NE(colour.find("\x1b[m19 \x1b[32m20\x1b[m \x1b[34m21"), std::string::npos) << visible(colour);
    EXPECT_NE(colour.find("\x1b[32;7m12/25\x1b[m            xmas"), std::string::npos) << visible(colour);

    const std::string named = World().table("@mark\n12 25 * xmas n 5\n").run({"12", "2026"}).out;
    EXPECT_NE(named.find("\x1b[35;7m12/25\x1b[m"), std::string::npos);
    const std::string green_saturdays = World().table("@sat 2\n@mark\n12 25 * xmas n\n").run({"12", "2026"}).out;
    EXPECT_NE(green_saturdays.find("\x1b[31;7m12/25\x1b[m"), std::string::npos);
}

// A table whose marked days are days off instead prints as it always did.
TEST(MarkedDays, WithoutMarkThePrintIsAsBefore)
{
    const RunResult r = World().on(2026, 12, 20).table("@japan\n12 24 * eve\n12 25 * xmas n\n").run({"-d", "12", "2026"});
    const std::vector<std::string> plain = split_lines(r.out);
    ASSERT_GT(plain.size(), 8u);
    EXPECT_EQ(plain[8], "      (22=23)24 25 26 27 28  (20)21 22 23(24=25)26  (17)18 19 20 21 22 23  ");
}

// -q lists marked days too, but answers 0 only for a day off.
TEST(MarkedDays, QueryAnswersForDaysOffOnly)
{
    struct Case {
        const char* date;
        int status;
        const char* out;  // UTF-8
    };
    const Case cases[] = {
        {"-q2026-05-06", 0, "2026-05-06 振替休日\n"},                  // a day off
        {"-q2026-06-25", 1, "2026-06-25 給料日\n"},                    // a marked day only
        {"-q2026-05-05", 0, "2026-05-05 こどもの日\n2026-05-05 記念日\n"},  // both
        {"-q2026-06-24", 1, ""},                                          // neither
    };
    World world;
    world.on(2026, 1, 1).table("@japan\n@mark\n* 25 * 給料日 n\n5 5 * 記念日 n\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const RunResult r = world.run({c.date});
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(same_bytes(sjis(c.out), r.out));
        EXPECT_EQ(r.err, "");
    }
}
