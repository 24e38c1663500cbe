#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/era.h"
#include "support.h"

namespace {

const std::string tables = std::string(ROVI_TEST_DIR) + "/tables/";

Environment no_table()
{
    Environment env;
    env.rovi = "/nonexistent/rovi";
    return env;
}

Environment table_in(const std::string& fixture)
{
    static std::vector<std::string> keep;  // the environment holds pointers
    keep.push_back(tables + fixture);
    Environment env;
    env.rovi = keep.back().c_str();
    return env;
}

struct GoldenCase {
    const char* golden;
    std::vector<std::string> args;
    Date today;
    Environment env;
};

}  // namespace

TEST(Golden, WholeOutputsMatchByteForByte)
{
    const GoldenCase cases[] = {
        // Colour mode, today (a Saturday) inside the block.
        {"colour-12-89.out", {"12", "89"}, on(1989, 12, 30), no_table()},
        // Today on a Sunday: it blinks in the Sunday colour.
        {"colour-today-sunday.out", {}, on(1989, 12, 31), no_table()},
        // Today outside the block: nothing blinks.
        {"colour-5-90.out", {"5", "90"}, on(1989, 12, 30), no_table()},
        {"colour-1989.out", {"1989"}, on(1989, 12, 30), no_table()},
        {"plain-1989.out", {"-d", "1989"}, on(1989, 12, 30), no_table()},
        {"plain-h1-5.out", {"-d", "h1", "5"}, on(1989, 12, 30), no_table()},
        // Whole-year 1926 is headed by Taisho, the era in force in January.
        {"plain-1926.out", {"-d", "1926"}, on(1989, 12, 30), no_table()},
        // No list, Izumo October, and a block whose months need six rows of days.
        {"plain-dsi-2026.out", {"-dsi", "2026"}, on(2026, 12, 20), no_table()},
        // The four-holiday table, plain mode.
        {"plain-12-89-holidays.out", {"-d", "12", "89"}, on(1989, 12, 30), table_in("four-holidays")},
        // The same table in colour: holidays in their colour, and listed.
        {"colour-12-89-holidays.out", {"12", "89"}, on(1989, 12, 30), table_in("four-holidays")},
        {"colour-5-90-worked.out", {"5", "90"}, on(1989, 12, 30), table_in("worked")},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        const RunResult r = run_rovi(c.args, c.today, c.env);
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
    static const std::string system_dir = std::string(ROVI_TEST_DIR) + "/../data";
    for (const View& v : views) {
        for (const char* charset : {"sjis", "utf8"}) {
            const std::string golden = std::string("system-") + v.name + "." + charset + ".out";
            SCOPED_TRACE(golden);
            Environment env;
            env.rovi = system_dir.c_str();
            env.lang = std::strcmp(charset, "utf8") == 0 ? "ja_JP.UTF-8" : "C";
            const RunResult r = run_rovi(v.args, on(2026, 5, 6), env);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(matches_golden(golden, r.out));
        }
    }
}

// The four lines of the colour-mode example, as a terminal receives them.
TEST(Golden, ColourRowsOfTheBlockCarryTheirSequences)
{
    const RunResult r = run_rovi({"12", "89"}, on(1989, 12, 30), no_table());
    const std::vector<std::string> lines = split_lines(r.out);
    const std::vector<std::string> expected = split_lines(read_test_file("golden/colour-12-89.lines"));
    ASSERT_EQ(expected.size(), 4u);
    const size_t rows[] = {3, 4, 5, 9};  // after the header's three lines
    const size_t sizes[] = {106, 124, 126, 145};
    ASSERT_GT(lines.size(), 9u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[rows[i]].size(), sizes[i]) << visible(lines[rows[i]]);
        EXPECT_TRUE(same_bytes(expected[i], lines[rows[i]]));
    }
}

// In plain mode every row has its full width, for every month that can be
// shown: title and weekday rows 76 bytes, grid and list rows 75.  The grid
// ends with exactly one blank row and the list with one.
TEST(Golden, PlainRowsHaveFullWidthInEveryMonth)
{
    const std::string blank(75, ' ');
    for (int year = 1901; year <= 2099; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const RunResult r = run_rovi({"-d", std::to_string(month), std::to_string(year)}, on(1989, 12, 30), no_table());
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

TEST(EraLabel, LabelsAreTwentyBytesAndNameTheEraInForce)
{
    struct Case {
        int year, month;
        const char* label;
    };
    const Case cases[] = {
        {89, 1, "1989 (平成元年) 己巳"},  {88, 12, "1988  (昭和63)  戊辰"}, {26, 11, "1926  (大正15)  丙寅"},
        {26, 12, "1926 (昭和元年) 丙寅"}, {12, 6, "1912  (明治45)  壬子"},  {12, 7, "1912 (大正元年) 壬子"},
        {0, 12, "1900  (明治33)  庚子"},  {1, 1, "1901  (明治34)  辛丑"},   {92, 1, "1992  (平成4)   壬申"},
        {188, 1, "2088 (平成100)  戊申"}, {199, 1, "2099 (平成111)  己未"}, {200, 1, "2100 (平成112)  庚申"},
        {84, 5, "1984  (昭和59)  甲子"},
    };
    const EraTable eras = builtin_eras();
    for (const Case& c : cases) {
        char label[label_size + 8];
        std::memset(label, '#', sizeof label);
        era_label(eras, c.year, c.month, reinterpret_cast<char(&)[label_size]>(label));
        EXPECT_TRUE(same_bytes(sjis(c.label), label)) << c.year << "/" << c.month;
        EXPECT_EQ(std::strlen(label), 20u);
        // Nothing past the caller's 29 bytes is touched.
        EXPECT_EQ(std::string(label + label_size, 8), std::string(8, '#'));
    }
}

TEST(YearHeader, LabelsStandOverTheirMonths)
{
    struct Case {
        std::vector<std::string> args;
        const char* line;
        size_t size;
    };
    const Case cases[] = {
        {{"-d", "12", "89"}, "                  1989 (平成元年) 己巳               1990  (平成2)   庚午", 73},
        {{"-d", "1", "90"}, "       1989 (平成元年) 己巳              1990  (平成2)   庚午", 61},
        {{"-d", "2", "89"}, "                              1989 (平成元年) 己巳", 50},
        {{"-d", "1", "27"}, "       1926 (昭和元年) 丙寅              1927  (昭和2)   丁卯", 61},
        {{"-d", "1926"}, "                              1926  (大正15)  丙寅", 50},
    };
    for (const Case& c : cases) {
        const RunResult r = run_rovi(c.args, on(1989, 12, 30), no_table());
        const std::vector<std::string> lines = split_lines(r.out);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "");
        EXPECT_TRUE(same_bytes(sjis(c.line), lines[1]));
        EXPECT_EQ(lines[1].size(), c.size);
        EXPECT_EQ(lines[2], "");
    }
}

TEST(YearHeader, ColourModeWrapsTheLineInYellow)
{
    const RunResult r = run_rovi({"2", "89"}, on(1989, 12, 30), no_table());
    const std::vector<std::string> lines = split_lines(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "");
    EXPECT_TRUE(same_bytes("       \x1b[33m" + std::string(23, ' ') + sjis("1989 (平成元年) 己巳"), lines[1]));
    EXPECT_EQ(lines[2], "\x1b[m");
}
