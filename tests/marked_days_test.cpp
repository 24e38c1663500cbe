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

// A table without a clash prints the same calendar with its own days marked
// as without: the grid colours and the lists are the same.
TEST(MarkedDays, ShownAndListedAsDaysOffAre)
{
    const std::string days = sjis("* 25 * 給料日 n 2\n12 20 * 誕生日 n 3\n5 8 * 休み\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"12", "2026"}, {"-d", "2026"}, {"-1", "5", "2026"}}) {
        SCOPED_TRACE(args[0]);
        const RunResult a = World().on(2026, 5, 6).table_bytes("@japan\n" + days).run(args);
        const RunResult b = World().on(2026, 5, 6).table_bytes("@japan\n@mark\n" + days + "@off\n").run(args);
        EXPECT_EQ(b.err, "");
        EXPECT_NE(a.out.find(sjis("給料日")), std::string::npos);
        EXPECT_TRUE(same_bytes(a.out, b.out));
    }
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
