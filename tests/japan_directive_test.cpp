// The @japan directive: Japan's days off added from the program's own
// rules, as if the expanded table's lines stood in its place.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

// The entry lines of the expanded table: every day off 1901-2099, one line
// each, without its comments and its @era line.
const std::string& expanded_lines()
{
    static const std::string lines = [] {
        std::string kept;
        for (const std::string& line : split_lines(read_test_file("../data/japan/rovitab"))) {
            if (!line.empty() && line[0] != '#' && line[0] != '@')
                kept += line + "\n";
        }
        return kept;
    }();
    return lines;
}

const Date today = on(2026, 12, 20);

// The same table twice: once with `@japan` between `before` and `after`,
// once with the expanded lines there.
struct Tables {
    World with_directive, with_lines;
    Tables(const std::string& before, const std::string& after)
    {
        with_directive.today(today).table_bytes(before + "@japan\n" + after);
        with_lines.today(today).table_bytes(before + expanded_lines() + after);
    }
};

::testing::AssertionResult same_runs(const Tables& t, const std::vector<std::string>& args)
{
    const RunResult a = t.with_directive.run(args);
    const RunResult b = t.with_lines.run(args);
    if (a.status != 0 || b.status != 0 || !a.err.empty() || !b.err.empty())
        return ::testing::AssertionFailure() << "status " << a.status << "/" << b.status << ", standard error: " << a.err
                                             << b.err;
    return same_bytes(b.out, a.out);
}

}  // namespace

// In whole-year mode for every year, and in three-month mode for every month
// of the years where the rules change, in colour and plain: the directive
// gives what its expanded lines give, byte for byte, alone and among lines
// of the user's own (a holiday colour set before it; a Mother's Day of
// kind "s" after it, which moves off 3 May onto 4 May as it would after the
// lines).
TEST(JapanDirective, GivesExactlyWhatTheExpandedLinesGive)
{
    const std::vector<std::pair<std::string, std::string>> surroundings = {
        {"", ""},
        {"@hol 2\n", sjis("5 3 * 母の日\n")},
    };
    const int month_years[] = {1901, 1912, 1915, 1926, 1927, 1928, 1929, 1947, 1948, 1949, 1950, 1972,
                               1973, 1974, 2006, 2007, 2008, 2018, 2019, 2020, 2021, 2022, 2098, 2099};
    for (const auto& [before, after] : surroundings) {
        SCOPED_TRACE("table: " + visible(before) + "@japan\\n" + visible(after));
        const Tables t(before, after);
        for (const char* plain : {"-d", "-"}) {
            for (int year = 1901; year <= 2099; ++year)
                ASSERT_TRUE(same_runs(t, {plain, std::to_string(year)})) << "year " << year << " " << plain;
            for (const int year : month_years) {
                for (int month = 1; month <= 12; ++month)
                    ASSERT_TRUE(same_runs(t, {plain, std::to_string(month), std::to_string(year)}))
                        << year << "/" << month << " " << plain;
            }
        }
    }
}

// The user's 母の日 on 3 May moves to 4 May, which then holds both.
TEST(JapanDirective, UserLinesAfterItSeeItsDays)
{
    const RunResult r = World().today(today).table("@japan\n5 3 * 母の日\n").run({"-d", "5", "2026"});
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(sjis(" 5/ 4      みどりの日")), std::string::npos) << utf8_from_sjis(r.out);
    EXPECT_NE(r.out.find(sjis(" 5/ 4          母の日")), std::string::npos) << utf8_from_sjis(r.out);
}

TEST(JapanDirective, KeywordValueAndRepeats)
{
    struct Case {
        std::string table;
        std::string err;
        bool adds;  // Japan's days off are listed
    };
    const Case cases[] = {
        {"@japan\n", "", true},
        {"@JAPAN\n", "", true},
        {"  @Japan   # comment\n", "", true},
        {"@japan\t\n", "", true},
        {"@japan 3\n", "rovitab, line 1 : bad @japan.\n", false},
        {"@japan x y\n", "rovitab, line 1 : bad @japan.\n", false},
        // Japan's days are added once a run: a second @japan adds nothing.
        {"@japan\n@japan\n", "", true},
        {"@japan 3\n@japan\n", "rovitab, line 1 : bad @japan.\n", true},
        // Other keywords are what they always were: colour directives of
        // no known colour.
        {"@japanese\n", "rovitab, line 1 : bad @colour.\n", false},
        {"@japanese 3\n", "", false},
        {"@jp\n", "rovitab, line 1 : bad @colour.\n", false},
        {"@jp 3\n", "", false},
        {"@japa\n", "rovitab, line 1 : bad @colour.\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(visible(c.table));
        const RunResult r = World().today(today).table_bytes(c.table).run({"-d", "5", "2026"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out.find(sjis("振替休日")) != std::string::npos, c.adds) << utf8_from_sjis(r.out);
    }
}

// The entries take the holiday colour in force at the line, and count
// toward the 100 entries the calendar shows like any others.
TEST(JapanDirective, ColourInForceAndTheHundredEntries)
{
    World world;
    world.today(today).table_bytes("@hol 5\n@japan\n@hol 2\n5 20 * mine n\n");
    const RunResult colour = world.run({"5", "2026"});
    EXPECT_NE(colour.out.find("\x1b[35;7m 5/ 6\x1b[m" + sjis("        振替休日")), std::string::npos);
    EXPECT_NE(colour.out.find("\x1b[32;7m 5/20\x1b[m            mine"), std::string::npos);

    // 99 entries of one's own (33 every-month lines over three months) leave
    // room for one day off of Japan's in the calendar; every line is read
    // all the same, and the day list shows the rest.
    std::string full;
    for (int i = 1; i <= 33; ++i)
        full += "* " + std::to_string(i < 29 ? i : 28) + " * d" + std::to_string(i) + " n\n";
    world.table_bytes(full + "@japan\nx\n");
    const RunResult r = world.run({"-d", "5", "2026"});
    EXPECT_EQ(r.err, "rovitab, line 35 : bad month.\n"
                     "rovitab: more than 100 holidays in the months shown; the rest are left out.\n");
    EXPECT_NE(r.out.find(sjis("昭和の日")), std::string::npos);  // 29 April, the first in date order
    EXPECT_EQ(r.out.find(sjis("憲法記念日")), std::string::npos);
    EXPECT_NE(world.run({"-dk", "5", "2026"}).out.find(sjis("憲法記念日")), std::string::npos);
}
