// The views besides the calendar of three months: one month a block (-1),
// the day-off query (-q), --help and --version.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

const std::string tests_dir = ROVI_TEST_DIR;
const std::string system_table_dir = tests_dir + "/../data";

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
    TempDir moves;
    moves.write("rovitab", "@japan\n12 31 * eve\n* $ * last\n1 31 * jan31\n2 28 * feb28\n3 31 * mar\n");
    struct Shown {
        int year, month;
    };
    // 31 December 2023 is a Sunday: "eve" moves into January 2024.
    std::vector<Shown> shown = {{2099, 12}, {1901, 1}, {2023, 12}, {2024, 1}};
    for (const int year : {2019, 2026}) {
        for (int month = 1; month <= 12; ++month)
            shown.push_back({year, month});
    }
    for (const Environment& env : {table_at(system_table_dir), table_at(moves.path())}) {
        for (const Shown& s : shown) {
            for (const char* mode : {"-", "-d"}) {
                SCOPED_TRACE(std::string(env.rovi) + " " + mode + " " + std::to_string(s.month) + " " +
                             std::to_string(s.year));
                const std::vector<std::string> m{std::to_string(s.month), std::to_string(s.year)};
                const RunResult three = run_rovi({mode, m[0], m[1]}, on(2026, 12, 20), env);
                const RunResult one = run_rovi({mode, "-1", m[0], m[1]}, on(2026, 12, 20), env);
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
    const Environment env = table_at(system_table_dir);
    for (const char* mode : {"-", "-d"}) {
        SCOPED_TRACE(mode);
        const RunResult year = run_rovi({mode, "2026"}, on(2026, 12, 20), env);
        const RunResult one = run_rovi({mode, "-1", "2026"}, on(2026, 12, 20), env);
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
    const RunResult quiet = run_rovi({"-d1s", "2026"}, on(2026, 12, 20), env);
    EXPECT_EQ(months_of(quiet.out, 1, false).size(), 12u);
    EXPECT_EQ(quiet.out.find('/'), std::string::npos);
}

// The one month is headed by the era in force in it: May 2019 is 令和元年
// alone, where the three months from April say 平成31.
TEST(OneMonth, HeaderNamesTheMonthsOwnEra)
{
    const Environment env = table_at(system_table_dir);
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
        const std::vector<std::string> lines = split_lines(run_rovi(c.args, on(2026, 12, 20), env).out);
        ASSERT_GT(lines.size(), 1u);
        EXPECT_TRUE(same_bytes(sjis(c.header), lines[1])) << c.args[1];
    }
}

struct QueryCase {
    const char* what;
    std::vector<std::string> args;
    const char* table;  // UTF-8; written as Shift-JIS
    int status;
    const char* out;  // UTF-8
    const char* err;
};

TEST(Query, AnswersForTheTablesDaysOff)
{
    constexpr const char* message = "rovi: -q takes a date YYYY-MM-DD from 1901-01-01 to 2099-12-31\n";
    const char* japan = "@japan\n";
    const QueryCase cases[] = {
        {"a national holiday", {"-q2026-05-05"}, japan, 0, "2026-05-05 こどもの日\n", ""},
        {"a substitute holiday", {"-q2026-05-06"}, japan, 0, "2026-05-06 振替休日\n", ""},
        {"a moved entry of one's own joins the day it moves to", {"-q2026-05-04"}, "@japan\n5 3 * 母の日\n", 0,
         "2026-05-04 みどりの日\n2026-05-04 母の日\n", ""},
        {"a plain Sunday is no day off", {"-q2026-05-10"}, japan, 1, "", ""},
        {"a plain Saturday neither", {"-q2026-05-09"}, japan, 1, "", ""},
        {"an every-month entry", {"-q2026-07-25"}, "* 25 * 給料日 n\n", 0, "2026-07-25 給料日\n", ""},
        {"an empty name prints the date alone", {"-q2026-07-25"}, "* 25\n", 0, "2026-07-25\n", ""},
        {"today", {"-q"}, japan, 0, "2026-01-01 元日\n", ""},
        {"the first day of the range", {"-q1901-01-01"}, "1 1 1 first\n", 0, "1901-01-01 first\n", ""},
        {"the last day of the range", {"-q2099-12-31"}, "12 31 199 last n\n", 0, "2099-12-31 last\n", ""},
        {"the days off of 1901", {"-q1901-01-03"}, japan, 0, "1901-01-03 元始祭\n", ""},
        {"other options and arguments change nothing", {"-dq2026-05-05", "-1", "7", "1999"}, japan, 0,
         "2026-05-05 こどもの日\n", ""},
        {"table diagnostics still go to standard error", {"-q2026-05-05"}, "@japan\nx\n", 0, "2026-05-05 こどもの日\n",
         "rovitab, line 2 : bad month.\n"},
        {"no table: no day off", {"-q2026-05-05"}, nullptr, 1, "", ""},
        {"a month that does not exist", {"-q2026-13-01"}, japan, 2, "", message},
        {"a day that does not exist", {"-q2026-02-30"}, japan, 2, "", message},
        {"29 February of a leap year exists", {"-q2024-02-29"}, "2 29 124 leap\n", 0, "2024-02-29 leap\n", ""},
        {"digits left out", {"-q2026-5-6"}, japan, 2, "", message},
        {"no dashes", {"-q20260506"}, japan, 2, "", message},
        {"nothing between the dashes", {"-q--"}, japan, 2, "", message},
        {"before the range", {"-q1900-12-31"}, japan, 2, "", message},
        {"after the range", {"-q2100-01-01"}, japan, 2, "", message},
        {"more after the date", {"-q2026-05-05x"}, japan, 2, "", message},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.table != nullptr)
            dir.write("rovitab", sjis(c.table));
        const RunResult r = run_rovi(c.args, on(2026, 1, 1), table_at(dir.path()));
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(same_bytes(sjis(c.out), r.out));
        EXPECT_EQ(r.err, c.err);
    }
    // -q alone on a day outside the range has no day to ask about.
    const RunResult late = run_rovi({"-q"}, on(2100, 1, 1), table_at("/nonexistent"));
    EXPECT_EQ(late.status, 2);
    EXPECT_EQ(late.err, message);
}

TEST(Query, NamesInTheOutputCharsetWithoutControlBytes)
{
    TempDir dir;
    dir.write("rovitab", sjis("5 5 * こどもの日\n5 5 * a\x1b]0;x\x07 n\n"));
    Environment env = table_at(dir.path());
    env.rovi_charset = "utf-8";
    const RunResult r = run_rovi({"-q2026-05-05"}, on(2026, 1, 1), env);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2026-05-05 こどもの日\n2026-05-05 a?]0;x?\n");
}

TEST(HelpAndVersion, OnStandardOutputWithStatusZero)
{
    const RunResult usage = run_rovi({"-x"}, on(2026, 12, 20));
    ASSERT_EQ(usage.status, 1);
    const RunResult help = run_rovi({"--help"}, on(2026, 12, 20));
    for (const char* word : {"--help", "--HELP", "--Help"}) {
        const RunResult r = run_rovi({word}, on(2026, 12, 20));
        EXPECT_EQ(r.status, 0) << word;
        EXPECT_EQ(r.out, help.out) << word;
        EXPECT_EQ(r.err, "") << word;
    }
    // It opens with the usage's first four lines, byte for byte, and names
    // every option the usage names, each at the start of a line of its own.
    const std::vector<std::string> usage_lines = split_lines(usage.err);
    const std::vector<std::string> help_lines = split_lines(help.out);
    ASSERT_GT(help_lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(help_lines[i], usage_lines[i]);
    for (const char* option : {"-d", "-s", "-i", "-1", "-pDIR", "-k", "-q[DATE]", "-b[DATE][+N]", "-e", "--help",
                               "--version"}) {
        bool named = false;
        for (const std::string& line : help_lines)
            named = named || line.rfind(std::string("  ") + option + " ", 0) == 0;
        EXPECT_TRUE(named) << option << " is not described";
    }
    for (const char* word : {"ROVI ", "ROVI_CHARSET", "NO_COLOR", "LC_ALL", "LC_CTYPE", "LANG", "XDG_CONFIG_HOME",
                             "HOME", "./rovitab", "~/.config/rovi/rovitab", "mNN tNN sNN hNN rNN"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word << " is not named";
    for (const std::string& line : help_lines) {
        EXPECT_LE(line.size(), 80u) << line;
        for (const char c : line)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "not printable ASCII: " << line;
    }
    // Among other arguments, or with one dash, it is an unknown option.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help", "2026"}, {"2026", "--help"}, {"-help"}, {"--helpx"}, {"--version", "-d"}}) {
        const RunResult r = run_rovi(args, on(2026, 12, 20));
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_EQ(r.err, usage.err) << args[0];
    }
    // Every line of the usage fits an 80-column terminal.
    for (const std::string& line : split_lines(usage.err))
        EXPECT_LE(line.size(), 80u) << line;
}

TEST(HelpAndVersion, VersionNamesTheTableAndCharsetARunWouldUse)
{
    TempDir dir;
    dir.write("rovitab", "@japan\n");
    struct Case {
        Environment env;
        std::string second;
    };
    Environment with_table = table_at(dir.path());
    Environment utf8_locale = with_table;
    utf8_locale.lang = "ja_JP.UTF-8";
    Environment forced = table_at("/nonexistent");
    forced.rovi_charset = "utf8";
    // The path as rovi repeats it: printable ASCII, cut to fit 80 columns
    // (TMPDIR may be long, or hold bytes above 0x7F).
    std::string path = dir.path() + "/rovitab";
    for (char& c : path)
        c = c >= 0x20 && c <= 0x7e ? c : '?';
    const size_t width = 80 - std::string("table: ; charset: Shift-JIS").size();
    if (path.size() > width)
        path = path.substr(0, width - 3) + "...";
    const Case cases[] = {
        {with_table, "table: " + path + "; charset: Shift-JIS"},
        {utf8_locale, "table: " + path + "; charset: UTF-8"},
        {forced, "table: none; charset: UTF-8"},
    };
    for (const Case& c : cases) {
        const RunResult r = run_rovi({"--VERSION"}, on(2026, 12, 20), c.env);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, std::string("rovi ") + ROVI_VERSION + "\n" + c.second + "\n");
    }
}
