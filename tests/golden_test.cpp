// Whole outputs against golden files under tests/golden, and the widths and
// sequences of their rows.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

struct GoldenCase {
    const char* golden;
    std::vector<std::string> args;
    World world;
};

}  // namespace

TEST(Golden, WholeOutputsMatchByteForByte)
{
    const GoldenCase cases[] = {
        // Colour mode, today (a Saturday) inside the block.
        {"colour-12-89.out", {"12", "89"}, World().on(1989, 12, 30).no_table()},
        // Today on a Sunday: it blinks in the Sunday colour.
        {"colour-today-sunday.out", {}, World().on(1989, 12, 31).no_table()},
        // Today outside the block: nothing blinks.
        {"colour-5-90.out", {"5", "90"}, World().on(1989, 12, 30).no_table()},
        {"colour-1989.out", {"1989"}, World().on(1989, 12, 30).no_table()},
        {"plain-1989.out", {"-d", "1989"}, World().on(1989, 12, 30).no_table()},
        {"plain-h1-5.out", {"-d", "h1", "5"}, World().on(1989, 12, 30).no_table()},
        // Whole-year 1926 is headed by Taisho, the era in force in January.
        {"plain-1926.out", {"-d", "1926"}, World().on(1989, 12, 30).no_table()},
        // No list, Izumo October, and a block whose months need six rows of days.
        {"plain-dsi-2026.out", {"-dsi", "2026"}, World().on(2026, 12, 20).no_table()},
        // The four-holiday table, plain mode.
        {"plain-12-89-holidays.out", {"-d", "12", "89"}, World().on(1989, 12, 30).fixture("four-holidays")},
        // The same table in colour: holidays in their colour, and listed.
        {"colour-12-89-holidays.out", {"12", "89"}, World().on(1989, 12, 30).fixture("four-holidays")},
        {"colour-5-90-worked.out", {"5", "90"}, World().on(1989, 12, 30).fixture("worked")},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        const RunResult r = c.world.run(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(matches_golden(c.golden, r.out));
    }
}

// With the system table, in each output character set, every view is what
// it always was, byte for byte; today is 6 May 2026, a 振替休日.
TEST(Golden, EveryViewWithTheSystemTableInBothCharsets)
{
    struct View {
        const char* name;
        std::vector<std::string> args;
    };
    const View views[] = {
        {"three-months", {}},
        {"year", {"2026"}},
        {"day-list-year", {"-k", "2026"}},
        {"one-month", {"-1"}},
        {"query", {"-q2026-05-06"}},
        {"business", {"-b2026-01-05+366"}},
        {"export", {"-e", "2026"}},
    };
    for (const View& v : views) {
        for (const char* charset : {"sjis", "utf8"}) {
            const std::string golden = std::string("system-") + v.name + "." + charset + ".out";
            SCOPED_TRACE(golden);
            const char* locale = std::strcmp(charset, "utf8") == 0 ? "ja_JP.UTF-8" : "C";
            const RunResult r = World().on(2026, 5, 6).system_table().locale(locale).run(v.args);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(matches_golden(golden, r.out));
        }
    }
}

// The four lines of the colour-mode example, as a terminal receives them.
TEST(Golden, ColourRowsOfTheBlockCarryTheirSequences)
{
    const RunResult r = World().on(1989, 12, 30).no_table().run({"12", "89"});
    const std::vector<std::string> lines = split_lines(r.out);
    const size_t rows[] = {3, 4, 5, 9};  // after the header's three lines
    const size_t sizes[] = {106, 124, 126, 145};
    ASSERT_GT(lines.size(), 9u);
    std::string four;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[rows[i]].size(), sizes[i]) << visible(lines[rows[i]]);
        four += lines[rows[i]] + "\n";
    }
    EXPECT_TRUE(matches_golden("colour-12-89.lines", four));
}

// In plain mode every row has its full width, for every month that can be
// shown: title and weekday rows 76 bytes, grid and list rows 75.  The grid
// ends with exactly one blank row and the list with one.
TEST(Golden, PlainRowsHaveFullWidthInEveryMonth)
{
    const std::string blank(75, ' ');
    World world;
    world.on(1989, 12, 30).no_table();
    for (int year = 1901; year <= 2099; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const RunResult r = world.run({"-d", std::to_string(month), std::to_string(year)});
            ASSERT_EQ(r.status, 0);
            const std::vector<std::string> lines = split_lines(r.out);
            ASSERT_GE(lines.size(), 3u + 2 + 6 + 1);
            size_t i = 3;
            ASSERT_EQ(lines[i++].size(), 76u);
            ASSERT_EQ(lines[i++].size(), 76u);
            size_t grid_rows = 0;
            while (i < lines.size() && lines[i] != blank) {
                ASSERT_EQ(lines[i++].size(), 75u) << year << "/" << month;
                ++grid_rows;
            }
            ASSERT_TRUE(grid_rows == 5 || grid_rows == 6) << year << "/" << month;
            // The blank grid row, then the list's own blank row, then the end.
            ASSERT_EQ(lines.size(), i + 2) << year << "/" << month;
            ASSERT_EQ(lines[i + 1], blank);
        }
    }
}
