// Eras: the label of a year and its era over each month, the built-in eras
// and those @era adds, and the header lines they make.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/era.h"
#include "holidays/reader.h"
#include "support.h"

namespace {

// The first day of Reiwa.
const Date today = on(2019, 5, 1);

// The era label of (years since 1900, month) with the eras a table gives.
std::string label_with(const std::string& table, int year, int month)
{
    // Only the eras of the result are used, so one fixed window serves every year asked about. The
    // diagnostics are dropped here, so a refused @era line would show up only as a wrong label.
    const MonthWindow window{0, 12, 1, 1};
    std::string diagnostics;
    const Holidays holidays = read_table_text(table, window, diagnostics);
    char label[label_size];
    era_label(holidays.eras, year, month, label);
    return label;
}

}  // namespace

TEST(Era, LabelsAreTwentyBytesAndNameTheEraInForce)
{
    struct Case {
        int year, month;
        const char* label;
    };
    // An era's first year is written 元年 and later ones count from it: 126 is 2026, and 2026 - 2019
    // + 1 gives 令和8. The month decides within a year of change, so 119/4 is still 平成31 while 119/5
    // is 令和元年. Spaces around the brackets make up for shorter numbers, which keeps the label at 20
    // bytes.
    const Case cases[] = {
        {89, 1, "1989 (平成元年) 己巳"},  {88, 12, "1988  (昭和63)  戊辰"}, {26, 11, "1926  (大正15)  丙寅"},
        {26, 12, "1926 (昭和元年) 丙寅"}, {12, 6, "1912  (明治45)  壬子"},  {12, 7, "1912 (大正元年) 壬子"},
        {0, 12, "1900  (明治33)  庚子"},  {1, 1, "1901  (明治34)  辛丑"},   {92, 1, "1992  (平成4)   壬申"},
        {188, 1, "2088  (令和70)  戊申"}, {199, 1, "2099  (令和81)  己未"}, {200, 1, "2100  (令和82)  庚申"},
        {84, 5, "1984  (昭和59)  甲子"},  {119, 4, "2019  (平成31)  己亥"}, {119, 5, "2019 (令和元年) 己亥"},
        {126, 1, "2026  (令和8)   丙午"},
    };
    const EraTable eras = builtin_eras();
    for (const Case& c : cases) {
        // The eight extra bytes are filled with '#' to catch a write past the end. era_label takes
        // a reference to an array of exactly label_size, hence the cast, which hides the extra
        // bytes from it.
        char label[label_size + 8];
        std::memset(label, '#', sizeof label);
        era_label(eras, c.year, c.month, reinterpret_cast<char(&)[label_size]>(label));
        EXPECT_TRUE(same_bytes(sjis(c.label), label)) << c.year << "/" << c.month;
        EXPECT_EQ(std::strlen(label), 20u);
        // Nothing past the caller's 29 bytes is touched.
        EXPECT_EQ(std::string(label + label_size, 8), std::string(8, '#'));
    }
}

TEST(Era, DirectiveLinesAcceptedAndRefused)
{
    struct Case {
        std::string line;
        bool accepted;
    };
    // An accepted line either begins later than the newest era known so far or repeats that era
    // exactly, start and name. That is why 119/5 passes with 令和 and fails with 新元.
    const Case cases[] = {
        {"@era 119 5 令和", true},
        {"@ERA 119 5 令和", true},
        {"@era\t119\t5\t令和\t# comment", true},
        {"@era 130 1 新元", true},  // after 令和, which is built in
        {"@era 2030 1 新元", true},  // a Western year, as in an entry line
        {"@era 89 2 新元", false},  // not after the start of 令和
        {"@era 119 5 新元", false},  // 令和's start, but another name
        {"@era 89 1 新元", false},
        {"@era 88 5 新元", false},
        {"@era 119 0 令和", false},
        {"@era 119 13 令和", false},
        {"@era 119 5 令", false},      // 2 bytes
        {"@era 119 5 令和元", false},  // 6 bytes
        {"@era 119 5 abcd", false},   // 4 bytes, but no double-byte characters
        {"@era 119 5", false},
        {"@era 119", false},
        {"@era", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const RunResult r = World().today(today).table(c.line + "\n").run({"-d", "1", "2099"});
        EXPECT_EQ(r.err, c.accepted ? "" : "rovitab, line 1 : bad @era.\n");
    }
}

// 令和 is built in from May 2019: with no table, and with a table that
// names no era, as with one that does.
TEST(Era, ReiwaIsBuiltIn)
{
    struct Case {
        std::vector<std::string> args;
        const char* line;
    };
    const Case cases[] = {
        {{"-d", "-1", "4", "2019"}, "       2019  (平成31)  己亥"},
        {{"-d", "-1", "5", "2019"}, "       2019 (令和元年) 己亥"},
        {{"-d", "6", "2019"}, "                              2019 (令和元年) 己亥"},  // May, June, July 2019
        {{"-d", "2026"}, "                              2026  (令和8)   丙午"},
        {{"-d", "2099"}, "                              2099  (令和81)  己未"},
    };
    for (const World& world : {World().today(today).table(""), World().today(today).table("12 20 * 誕生日 n\n"),
                               World().today(today).table("@era 119 5 令和\n")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args[c.args.size() - 1]);
            const RunResult r = world.run(c.args);
            EXPECT_EQ(r.err, "");
            const std::vector<std::string> lines = split_lines(r.out);
            ASSERT_GT(lines.size(), 1u);
            EXPECT_TRUE(same_bytes(sjis(c.line), lines[1]));
        }
    }
}

TEST(Era, LaterLinesMustBeginAfterEarlierOnes)
{
    const std::string two = "@era 130 1 天山\n@era 125 1 令和\n@era 130 1 令和\n@era 130 2 令和\n";
    const RunResult r = World().today(today).table(two).run({"-d", "1", "2031"});
    EXPECT_EQ(r.err, "rovitab, line 2 : bad @era.\nrovitab, line 3 : bad @era.\n");
}

TEST(Era, LabelsOverEachBoundary)
{
    const std::string reiwa = sjis("@era 119 5 令和\n");
    // Those trail bytes are also ASCII capitals, so lower-casing the whole line to match @ERA
    // would damage the name.
    const std::string two = sjis("@era 119 5 令和\n@ERA 150 1 天山\n");  // 天山 has trail bytes "V" and "R"
    const std::string western = sjis("@era 2050 1 天山\n");
    struct Case {
        const std::string* table;
        int year, month;
        const char* label;
    };
    // Each boundary is tried from both sides: 149/12 gives 2049 - 2019 + 1 = 31 of 令和, and one
    // month later 天山 begins at 元年. By 199/1 it has reached 2099 - 2050 + 1 = 50.
    const Case cases[] = {
        {&reiwa, 119, 4, "2019  (平成31)  己亥"}, {&reiwa, 119, 5, "2019 (令和元年) 己亥"},
        {&reiwa, 119, 12, "2019 (令和元年) 己亥"}, {&reiwa, 120, 1, "2020  (令和2)   庚子"},
        {&reiwa, 126, 1, "2026  (令和8)   丙午"},  {&reiwa, 128, 1, "2028  (令和10)  戊申"},
        {&reiwa, 199, 1, "2099  (令和81)  己未"},  {&two, 149, 12, "2049  (令和31)  己巳"},
        {&two, 150, 1, "2050 (天山元年) 庚午"},     {&two, 199, 1, "2099  (天山50)  己未"},
        {&western, 149, 12, "2049  (令和31)  己巳"}, {&western, 150, 1, "2050 (天山元年) 庚午"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        EXPECT_TRUE(same_bytes(sjis(c.label), label_with(*c.table, c.year, c.month)));
    }
}

TEST(Era, HeadersOfTheReiwaExamples)
{
    World world;
    world.today(today).fixture("japanese");
    struct Case {
        std::vector<std::string> args;
        const char* line;
    };
    // A year's label takes the era of the first month shown of that year. Asking for June 2019
    // starts at May and gives 令和元年, while the whole of 2019 starts in January and gives 平成31.
    const Case cases[] = {
        {{"-d", "6", "2019"}, "                              2019 (令和元年) 己亥"},  // May, June, July 2019
        {{"-d", "2026"}, "                              2026  (令和8)   丙午"},
        {{"-d", "2019"}, "                              2019  (平成31)  己亥"},  // the era in force in January
        {{"-d", "1", "2020"}, "       2019 (令和元年) 己亥              2020  (令和2)   庚子"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = split_lines(world.run(c.args).out);
        ASSERT_GT(lines.size(), 1u);
        EXPECT_TRUE(same_bytes(sjis(c.line), lines[1]));
    }
}


TEST(Era, HeaderLabelsStandOverTheirMonths)
{
    struct Case {
        std::vector<std::string> args;
        const char* line;
        size_t size;
    };
    // Months are 23 columns wide after a margin of 7. A label over one month starts at that
    // month's column, over two months 11 further right, and over three 23 further right. For
    // December 1989 the row is November to January: 1989 covers two months and starts at 7 + 11 =
    // 18, 1990 covers the third and starts at 7 + 46 = 53, and 53 + 20 gives 73 bytes.
    const Case cases[] = {
        {{"-d", "12", "89"}, "                  1989 (平成元年) 己巳               1990  (平成2)   庚午", 73},
        {{"-d", "1", "90"}, "       1989 (平成元年) 己巳              1990  (平成2)   庚午", 61},
        {{"-d", "2", "89"}, "                              1989 (平成元年) 己巳", 50},
        {{"-d", "1", "27"}, "       1926 (昭和元年) 丙寅              1927  (昭和2)   丁卯", 61},
        {{"-d", "1926"}, "                              1926  (大正15)  丙寅", 50},
    };
    for (const Case& c : cases) {
        const RunResult r = World().on(1989, 12, 30).no_table().run(c.args);
        const std::vector<std::string> lines = split_lines(r.out);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "");
        EXPECT_TRUE(same_bytes(sjis(c.line), lines[1]));
        EXPECT_EQ(lines[1].size(), c.size);
        EXPECT_EQ(lines[2], "");
    }
}

TEST(Era, HeaderInColourModeIsWrappedInYellow)
{
    const RunResult r = World().on(1989, 12, 30).no_table().run({"2", "89"});
    const std::vector<std::string> lines = split_lines(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "");
    // The colour is switched on after the margin of 7, and 7 + 23 spaces put the label at column
    // 30 as in plain mode. The reset comes on the line below, which is empty in plain mode.
    EXPECT_TRUE(same_bytes("       \x1b[33m" + std::string(23, ' ') + sjis("1989 (平成元年) 己巳"), lines[1]));
    EXPECT_EQ(lines[2], "\x1b[m");
}
