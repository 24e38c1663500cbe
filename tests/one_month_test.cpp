// -1: one month a block, each the middle column of the three months.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

// One month's part of a block, as printed: its title and weekday pieces
// (with their sequences), the bytes of its column in each grid row, and
// its list entries in order.
struct MonthView {
    std::string title, weekdays;
    std::vector<std::string> grid;
    std::vector<std::string> listed;
};

// The length of an ESC [ ... m sequence at `i`, or 0.
size_t sequence_at(const std::string& s, size_t i)
{
    if (i >= s.size() || s[i] != '\x1b')
        return 0;
    return s.find('m', i) + 1 - i;
}

// Splits a grid row into its columns of 7 cells and the closing marker and
// blank: a cell is a marker byte, perhaps a sequence, two bytes, perhaps a
// sequence.
std::vector<std::string> grid_columns(const std::string& row, int columns)
{
    std::vector<std::string> result;
    size_t i = 6;
    for (int c = 0; c < columns; ++c) {
        const size_t start = i;
        for (int k = 0; k < 7; ++k) {
            ++i;
            i += sequence_at(row, i);
            i += 2;
            i += sequence_at(row, i);
        }
        i += 2;
        result.push_back(row.substr(start, i - start));
    }
    EXPECT_EQ(i, row.size()) << visible(row);
    return result;
}

// Splits a list row into its columns: blank, or a sequence, the date, a
// sequence and the name; each then two blanks.
std::vector<std::string> list_columns(const std::string& row, int columns)
{
    std::vector<std::string> result;
    size_t i = 6;
    for (int c = 0; c < columns; ++c) {
        const size_t start = i;
        i += sequence_at(row, i);
        i += 5;
        i += sequence_at(row, i);
        i += 16 + 2;
        result.push_back(row.substr(start, i - start));
    }
    EXPECT_EQ(i, row.size()) << visible(row);
    return result;
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The months of a calendar of blocks `columns` wide, after its header.
std::vector<MonthView> months_of(const std::string& out, int columns, bool lists = true)
{
    const std::vector<std::string> lines = split_lines(out);
    std::vector<MonthView> months;
    size_t i = 3;
    while (i + 1 < lines.size()) {
        const size_t first = months.size();
        const size_t title_piece = (lines[i].size() - 7) / static_cast<size_t>(columns);
        const size_t weekday_piece = (lines[i + 1].size() - 7) / static_cast<size_t>(columns);
        for (int c = 0; c < columns; ++c) {
            MonthView m;
            m.title = lines[i].substr(7 + static_cast<size_t>(c) * title_piece, title_piece);
            m.weekdays = lines[i + 1].substr(7 + static_cast<size_t>(c) * weekday_piece, weekday_piece);
            months.push_back(m);
        }
        i += 2;
        for (; i < lines.size(); ++i) {
            const std::vector<std::string> cols = grid_columns(lines[i], columns);
            for (int c = 0; c < columns; ++c)
                months[first + static_cast<size_t>(c)].grid.push_back(cols[static_cast<size_t>(c)]);
            if (blank(lines[i]))
                break;
        }
        ++i;
        for (; lists && i < lines.size(); ++i) {
            if (blank(lines[i]))
                break;
            const std::vector<std::string> cols = list_columns(lines[i], columns);
            for (int c = 0; c < columns; ++c) {
                if (!blank(cols[static_cast<size_t>(c)]))
                    months[first + static_cast<size_t>(c)].listed.push_back(cols[static_cast<size_t>(c)]);
            }
        }
        if (lists)
            ++i;
    }
    EXPECT_EQ(i, lines.size()) << "the calendar does not end after its last block";
    return months;
}

// `one`, a month of the one-month view, is `three`, the same month in a
// wider view: the same pieces, and the grid rows it has (the rows past its
// own stand blank in the wider view).
::testing::AssertionResult same_month(const MonthView& three, const MonthView& one)
{
    if (three.title != one.title || three.weekdays != one.weekdays)
        return ::testing::AssertionFailure() << "titles differ: " << visible(three.title) << " / " << visible(one.title);
    if (one.grid.size() > three.grid.size())
        return ::testing::AssertionFailure() << "more grid rows than the wider view";
    for (size_t r = 0; r < three.grid.size(); ++r) {
        const std::string& expected = three.grid[r];
        if (r < one.grid.size() ? one.grid[r] != expected : !blank(expected))
            return ::testing::AssertionFailure() << "grid row " << r + 1 << ": " << visible(expected) << " / "
                                                 << (r < one.grid.size() ? visible(one.grid[r]) : "(none)");
    }
    if (three.listed != one.listed)
        return ::testing::AssertionFailure() << three.listed.size() << " entries listed against " << one.listed.size();
    return ::testing::AssertionSuccess();
}

}  // namespace

// Every month of 2019 and 2026, December 2099 and January 1901, in colour and
// plain, with the system table and with a table whose moved entries cross
// month ends: the one month is the middle column of the three.
TEST(OneMonth, IsTheMiddleColumnOfTheThreeMonths)
{
    const struct {
        const char* what;
        World world;
    } tables[] = {
        {"the system table", World().on(2026, 12, 20).system_table()},
        {"moves across month ends",
         World().on(2026, 12, 20).table("@japan\n12 31 * eve\n* $ * last\n1 31 * jan31\n2 28 * feb28\n3 31 * mar\n")},
    };
    struct Shown {
        int year, month;
    };
    // 31 December 2023 is a Sunday: "eve" moves into January 2024.
    std::vector<Shown> shown = {{2099, 12}, {1901, 1}, {2023, 12}, {2024, 1}};
    for (const int year : {2019, 2026}) {
        for (int month = 1; month <= 12; ++month)
            shown.push_back({year, month});
    }
    for (const auto& [what, world] : tables) {
        for (const Shown& s : shown) {
            for (const char* mode : {"-", "-d"}) {
                SCOPED_TRACE(std::string(what) + " " + mode + " " + std::to_string(s.month) + " " +
                             std::to_string(s.year));
                const std::vector<std::string> m{std::to_string(s.month), std::to_string(s.year)};
                const RunResult three = world.run({mode, m[0], m[1]});
                const RunResult one = world.run({mode, "-1", m[0], m[1]});
                ASSERT_EQ(one.status, 0);
                EXPECT_EQ(one.err, three.err);
                const std::vector<MonthView> wide = months_of(three.out, 3);
                const std::vector<MonthView> narrow = months_of(one.out, 1);
                ASSERT_EQ(wide.size(), 3u);
                ASSERT_EQ(narrow.size(), 1u);
                EXPECT_TRUE(same_month(wide[1], narrow[0]));
                if (mode[1] == 'd') {
                    EXPECT_LE(widest(one.out), 30u);
                }
            }
        }
    }
}

// The whole year one month under another, headed once by the year: each
// month is its column of the year's blocks.
TEST(OneMonth, WholeYearIsTheYearsMonthsOneUnderAnother)
{
    World world;
    world.on(2026, 12, 20).system_table();
    for (const char* mode : {"-", "-d"}) {
        SCOPED_TRACE(mode);
        const RunResult year = world.run({mode, "2026"});
        const RunResult one = world.run({mode, "-1", "2026"});
        ASSERT_EQ(one.status, 0);
        const std::vector<MonthView> wide = months_of(year.out, 3);
        const std::vector<MonthView> narrow = months_of(one.out, 1);
        ASSERT_EQ(narrow.size(), 12u);
        ASSERT_EQ(wide.size(), 12u);
        for (size_t i = 0; i < 12; ++i)
            EXPECT_TRUE(same_month(wide[i], narrow[i])) << "month " << i + 1;
        const std::vector<std::string> lines = split_lines(one.out);
        const std::string reset = mode[1] == 'd' ? "" : "\x1b[m";
        const std::string yellow = mode[1] == 'd' ? "" : "\x1b[33m";
        EXPECT_TRUE(same_bytes("\n       " + yellow + sjis("2026  (令和8)   丙午") + "\n" + reset + "\n",
                               one.out.substr(0, one.out.find('\n', one.out.find('\n', 1) + 1) + 1)));
        if (mode[1] == 'd') {
            EXPECT_LE(widest(one.out), 30u);
        }
    }
    // The list suppressed, as everywhere.
    const RunResult quiet = world.run({"-d1s", "2026"});
    EXPECT_EQ(months_of(quiet.out, 1, false).size(), 12u);
    EXPECT_EQ(quiet.out.find('/'), std::string::npos);
}

// The one month is headed by the era in force in it: May 2019 is 令和元年
// alone, where the three months from April say 平成31.
TEST(OneMonth, HeaderNamesTheMonthsOwnEra)
{
    World world;
    world.on(2026, 12, 20).system_table();
    struct Case {
        std::vector<std::string> args;
        const char* header;
    };
    const Case cases[] = {
        {{"-d1", "5", "2019"}, "       2019 (令和元年) 己亥"},
        {{"-d", "5", "2019"}, "                              2019  (平成31)  己亥"},
        {{"-d1", "1", "1990"}, "       1990  (平成2)   庚午"},  // not the December before
        {{"-d1", "12", "1926"}, "       1926 (昭和元年) 丙寅"},
        {{"-1", "-d", "11", "1926"}, "       1926  (大正15)  丙寅"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = split_lines(world.run(c.args).out);
        ASSERT_GT(lines.size(), 1u);
        EXPECT_TRUE(same_bytes(sjis(c.header), lines[1])) << c.args[1];
    }
}
