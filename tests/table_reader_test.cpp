#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "holidays/reader.h"
#include "holidays/table.h"
#include "support.h"

namespace {

// A stored entry, written as "year/month/day colour name", and "(marked)"
// after a marked day.
std::string describe(const HolidayEntry& e)
{
    return std::to_string(e.year) + "/" + std::to_string(e.month) + "/" + std::to_string(e.day) + " " +
           std::to_string(e.colour) + " " + e.name + (e.day_off ? "" : " (marked)");
}

std::vector<std::string> stored(const HolidayTable& table)
{
    std::vector<std::string> entries;
    for (int i = 0; i < table.count; ++i)
        entries.push_back(describe(table.entries[i]));
    return entries;
}

// What reading a table gives: the diagnostics, the stored entries and the
// colours in force afterwards.
struct Read {
    std::string err;
    std::vector<std::string> entries;
    ColourSettings colours;
    EraTable eras = builtin_eras();
};

Read read(const std::string& bytes, const MonthWindow& window)
{
    Read r;
    const Holidays h = read_table_text(bytes, window, r.err);
    r.colours = h.colours;
    r.eras = h.eras;
    r.entries = stored(h.table);
    return r;
}

constexpr MonthWindow year_1989{89, 1, 89, 12};
constexpr MonthWindow april_to_june_1990{90, 4, 90, 6};
constexpr MonthWindow december_1989_to_february_1990{89, 12, 90, 2};

HolidayEntry entry(int year, int month, int day, char kind = 's', const char* name = "")
{
    HolidayEntry e;
    e.year = static_cast<int16_t>(year);
    e.month = static_cast<int16_t>(month);
    e.day = static_cast<int16_t>(day);
    e.kind = kind;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    return e;
}

}  // namespace

TEST(TableReader, WorkedExampleGivesItsDiagnosticsAndEntries)
{
    const Read r = read(read_test_file("tables/worked/rovitab"), april_to_june_1990);
    EXPECT_EQ(r.err,
              "rovitab, line 11 : bad @colour.\n"
              "rovitab, line 13 : bad date.\n"
              "rovitab, line 14 : missing date.\n"
              "rovitab, line 15 : unknown SUSPEND.\n");
    const std::vector<std::string> expected = {
        "90/4/30 1 greenery",  // 29 April 1990 is a Sunday: moved
        "90/5/3 1 constitution",
        "90/5/4 1 bridge",  // no clash, so "a" keeps it
        "90/5/5 1 children",
        "90/4/1 2 first",  // a Sunday, kind "n": stays
        "90/5/1 2 first",
        "90/6/1 2 first",
        "90/6/30 1 lastjune",
        "90/5/3 1 dup",    // taken date, kind "n"
        "90/5/4 1 twice",  // taken date, moved without a second test
    };
    EXPECT_EQ(r.entries, expected);
    EXPECT_EQ(r.colours.saturday, 4);
    EXPECT_EQ(r.colours.holiday, 1);
}

struct AdmissionCase {
    const char* what;
    MonthWindow window;
    std::vector<HolidayEntry> entries;
    std::vector<std::string> stored;
};

TEST(Admission, EntriesAreExpandedPlacedAndMoved)
{
    const AdmissionCase cases[] = {
        {"every-year entries take the year they have in a window across the turn of the year",
         december_1989_to_february_1990,
         {entry(every_year, 12, 1), entry(every_year, 1, 2), entry(every_year, 2, 1), entry(every_year, 6, 1)},
         {"89/12/1 1 ", "90/1/2 1 ", "90/2/1 1 "}},
        {"every month, last day, kind n: twelve entries on the last days",
         year_1989,
         {entry(every_year, every_month, last_day, 'n')},
         {"89/1/31 1 ", "89/2/28 1 ", "89/3/31 1 ", "89/4/30 1 ", "89/5/31 1 ", "89/6/30 1 ", "89/7/31 1 ",
          "89/8/31 1 ", "89/9/30 1 ", "89/10/31 1 ", "89/11/30 1 ", "89/12/31 1 "}},
        {"every month, last day, kind s: the Sundays 30 April and 31 December move on, the latter into 1990",
         year_1989,
         {entry(every_year, every_month, last_day, 's')},
         {"89/1/31 1 ", "89/2/28 1 ", "89/3/31 1 ", "89/5/1 1 ", "89/5/31 1 ", "89/6/30 1 ", "89/7/31 1 ",
          "89/8/31 1 ", "89/9/30 1 ", "89/10/31 1 ", "89/11/30 1 ", "90/1/1 1 "}},
        {"a Sunday with kind s moves", {92, 4, 92, 6}, {entry(every_year, 5, 3, 's')}, {"92/5/4 1 "}},
        {"a Sunday with kind n stays", {92, 4, 92, 6}, {entry(every_year, 5, 3, 'n')}, {"92/5/3 1 "}},
        {"a Sunday with kind a is dropped", {92, 4, 92, 6}, {entry(every_year, 5, 3, 'a')}, {}},
        {"a taken date moves to the next day without a second test, even onto a Sunday",
         year_1989,
         {entry(89, 5, 6, 'n', "first"), entry(89, 5, 6, 's', "second")},
         {"89/5/6 1 first", "89/5/7 1 second"}},
        {"a moved 31 December becomes 1 January even outside the window",
         year_1989,
         {entry(89, 12, 31)},
         {"90/1/1 1 "}},
        {"a Sunday on 31 March moves to 1 April", {91, 2, 91, 4}, {entry(every_year, 3, 31)}, {"91/4/1 1 "}},
        {"30 February is stored as it stands", year_1989, {entry(every_year, 2, 30)}, {"89/2/30 1 "}},
        {"30 February 1992 falls on the Sunday 1 March and moves", {92, 1, 92, 3}, {entry(every_year, 2, 30)},
         {"92/3/1 1 "}},
        {"2000: 31 December moves into 2001, and then 1 January is taken",
         {100, 1, 100, 12},
         {entry(every_year, 12, 31), entry(every_year, 1, 1)},
         {"101/1/1 1 ", "100/1/2 1 "}},
        {"a specific-year month 13 inside the window's key range is stored", december_1989_to_february_1990,
         {entry(89, 13, 1, 'n')}, {"89/13/1 1 "}},
        {"an every-year month 13 in a window across the year takes the first year", december_1989_to_february_1990,
         {entry(every_year, 13, last_day, 'n')}, {"89/13/31 1 "}},
        {"a specific year outside the window is dropped", year_1989, {entry(90, 1, 1), entry(88, 12, 31)}, {}},
        {"every month of a three-month window", april_to_june_1990, {entry(90, every_month, 15, 'n')},
         {"90/4/15 1 ", "90/5/15 1 ", "90/6/15 1 "}},
    };
    for (const AdmissionCase& c : cases) {
        SCOPED_TRACE(c.what);
        HolidayTable table;
        for (const HolidayEntry& e : c.entries)
            add_holiday(table, table_window(c.window), e);
        EXPECT_EQ(stored(table), c.stored);
    }
}

TEST(Admission, TableHoldsAtMostOneHundredEntries)
{
    HolidayTable table;
    for (int day = 1; day <= 8; ++day)  // 96 entries
        add_holiday(table, table_window(year_1989), entry(every_year, every_month, static_cast<int16_t>(day), 'n'));
    ASSERT_EQ(table.count, 96);
    add_holiday(table, table_window(year_1989), entry(every_year, every_month, 20, 'n'));  // twelve more: four fit
    EXPECT_EQ(table.count, 100);
    EXPECT_EQ(describe(table.entries[99]), "89/4/20 1 ");
    add_holiday(table, table_window(year_1989), entry(89, 7, 7, 'n'));
    EXPECT_EQ(table.count, 100);
}

struct LineCase {
    std::string text;
    std::string err;                   // the diagnostic for line 1, without its prefix
    std::vector<std::string> entries;  // in a 1989 whole-year window
};

TEST(TableReader, EachLineGivesItsEntryOrDiagnostic)
{
    const LineCase cases[] = {
        {sjis("1 1 * 元日"), "", {"89/1/2 1 " + sjis("元日")}},  // 1 January 1989 is a Sunday
        {"* $", "", {"89/1/31 1 ", "89/2/28 1 ", "89/3/31 1 ", "89/5/1 1 ", "89/5/31 1 ", "89/6/30 1 ", "89/7/31 1 ",
                     "89/8/31 1 ", "89/9/30 1 ", "89/10/31 1 ", "89/11/30 1 ", "90/1/1 1 "}},
        {sjis("5 3 * 憲法記念日 a 2"), "", {"89/5/3 2 " + sjis("憲法記念日")}},
        {sjis("5 3 * 憲法記念日 x"), "unknown SUSPEND", {}},
        {"5 3 * x N", "", {"89/5/3 1 x"}},  // SUSPEND in either case
        {"5 3 * x normal", "", {"89/5/3 1 x"}},
        {"11 23", "", {"89/11/23 1 "}},
        {"11", "missing date", {}},
        {"0 5", "bad month", {}},
        {"jan 5", "bad month", {}},
        {"-3 5", "bad month", {}},
        {"5 0", "bad date", {}},
        // Dates are 16-bit: 40000 wraps below 1, 65537 round to 1.
        {"5 40000 89", "bad date", {}},
        {"5 65537 89", "", {"89/5/1 1 "}},
        {"5 9999 89", "", {"89/5/9999 1 "}},
        {"5 9x 89", "", {"89/5/9 1 "}},
        {"5 00009 89", "", {"89/5/9 1 "}},
        {"5 +9 89", "", {"89/5/9 1 "}},
        {"5 $x 89", "", {"89/5/31 1 "}},  // "$" and "*" count by their first byte
        {"5 5 1989 name", "", {}},  // year 1989 counts from 1900: never on display
        {"5 5 0 name", "bad year", {}},
        {"5 5 89 name", "", {"89/5/5 1 name"}},
        {sjis("1 1 * 元日 # comment"), "", {"89/1/2 1 " + sjis("元日")}},
        {"1 1 *#comment", "", {"89/1/2 1 "}},
        {"  \t 6 6 * tabs\ts\t3  ", "", {"89/6/6 3 tabs"}},
        {"6 6 * 12345678901234567", "name too long", {}},
        {sjis("6 6 * 八文字の名前です"), "", {"89/6/6 1 " + sjis("八文字の名前です")}},  // 16 bytes
        {"6 6 * x s 0", "bad colour", {}},
        {"6 6 * x s 8", "bad colour", {}},
        {"6 6 * x s 4", "bad colour", {}},  // the Saturday colour
        {"6 6 * x s 7 anything after", "", {"89/6/6 7 x"}},
        {"   # only a comment", "", {}},
        {"", "", {}},
        {"@hol 3\n6 6 * x\n", "", {"89/6/6 3 x"}},  // the default colour of later entries
        // The largest values a field can hold overflow nothing.
        {"32767 32767 32767 big", "", {}},
        {"12 32767 * far", "", {"89/12/32767 1 far"}},  // stored, never shown
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(visible(c.text));
        const Read r = read(c.text, year_1989);
        EXPECT_EQ(r.err, c.err.empty() ? "" : "rovitab, line 1 : " + c.err + ".\n");
        EXPECT_EQ(r.entries, c.entries);
    }
}

// Only December rolls into January.  A month above 12 is never shown, and
// moved past its end it steps to the next number above 12 and stays unshown
// (the largest stays put rather than wrap); days and months are computed
// without 16-bit overflow.
TEST(Admission, MovedMonthsAboveTwelveStayUnshown)
{
    struct Case {
        const char* what;
        MonthWindow window;
        HolidayEntry entry;
        const char* stored;
    };
    const Case cases[] = {
        {"31 December 1961, a Sunday, moves to 1 January 1962", {61, 11, 62, 1}, entry(61, 12, 31), "62/1/1 1 "},
        {"an every-year December moves into the next year", {61, 11, 62, 1}, entry(every_year, 12, 31), "62/1/1 1 "},
        {"month 13 moves to month 14 of the same year", {89, 12, 90, 2}, entry(89, 13, 32767), "89/14/1 1 "},
        {"month 20 moves to month 21", {61, 11, 62, 1}, entry(every_year, 20, 31), "61/21/1 1 "},
        {"the largest month stays (day 37 is a Sunday)", {61, 11, 62, 1}, entry(every_year, 32767, 37), "61/32767/1 1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HolidayTable table;
        add_holiday(table, table_window(c.window), c.entry);
        EXPECT_EQ(stored(table), std::vector<std::string>{c.stored});
    }
}

// "20 $" (and "65554 $", which wraps to 20) is a last day of month 20, a
// Sunday under this window: moved, it stays above 12 and January 1962 shows
// no holiday.
TEST(Admission, MovedMonthTwentyLeavesJanuaryAlone)
{
    Environment none;
    none.rovi = "/nonexistent";
    const RunResult plain = run_rovi({"12", "61"}, on(1989, 12, 30), none);
    for (const char* line : {"20 $\n", "65554 $\n"}) {
        SCOPED_TRACE(line);
        TempDir dir;
        dir.write("rovitab", line);
        Environment env;
        env.rovi = dir.path().c_str();
        const RunResult r = run_rovi({"12", "61"}, on(1989, 12, 30), env);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_bytes(plain.out, r.out));
    }
}

struct DirectiveCase {
    std::string text;
    std::string err;  // diagnostics, line numbers included
    int sunday, holiday, saturday;
};

TEST(TableReader, DirectivesSetTheColoursOfTheLinesAfterThem)
{
    const DirectiveCase cases[] = {
        {"@SUN 2", "", 2, 1, 4},
        {"@sun\t2", "", 2, 1, 4},
        {"@sunday   2", "", 2, 1, 4},
        {"@Hol 5", "", 1, 5, 4},
        {"@saturday 6", "", 1, 1, 6},
        {"@sun", "rovitab, line 1 : bad @colour.\n", 1, 1, 4},
        {"@sun 9", "rovitab, line 1 : bad @colour.\n", 1, 1, 4},
        {"@sun 0", "rovitab, line 1 : bad @colour.\n", 1, 1, 4},
        {"@su 3", "", 1, 1, 4},  // fewer than three letters name nothing
        {"@foo 3", "", 1, 1, 4},
        {"@foo", "rovitab, line 1 : bad @colour.\n", 1, 1, 4},
        {"@", "rovitab, line 1 : bad @colour.\n", 1, 1, 4},
        {"@sat 1", "rovitab, line 1 : @sat must not be same as @sun or @hol.\n", 1, 1, 4},
        {"@sun 2\n@sat 1", "rovitab, line 2 : @sat must not be same as @sun or @hol.\n", 2, 1, 4},
        {"@sun 4\n@hol 4", "", 4, 4, 4},
        {"@mark\n@sun 2\n@off", "", 2, 1, 4},  // marking leaves the colours alone  // @sun and @hol may equal the Saturday colour
        {"@sat 5\n6 6 * x s 5\n6 7 * y s 4", "rovitab, line 2 : bad colour.\n", 1, 1, 5},
    };
    for (const DirectiveCase& c : cases) {
        SCOPED_TRACE(visible(c.text));
        const Read r = read(c.text, year_1989);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.colours.sunday, c.sunday);
        EXPECT_EQ(r.colours.holiday, c.holiday);
        EXPECT_EQ(r.colours.saturday, c.saturday);
    }
}

// The reader does text mode itself: CR bytes dropped, 0x1A ends the file,
// lines taken in pieces of at most 255 bytes, each numbered as a line.
TEST(TableReader, TextModeAndLongLines)
{
    const std::string bad_month_line = "x\n";  // gives "bad month" on its line
    struct Case {
        const char* what;
        std::string bytes;
        std::string err;
        size_t entries;
    };
    const Case cases[] = {
        {"CR LF reads like LF", "1 2 89 a\r\n\r\nx\r\n1 3 89 b\r\n", "rovitab, line 3 : bad month.\n", 2},
        {"CR bytes vanish wherever they stand", "1 2\r 8\r9 a\n", "", 1},
        {"0x1A ends the file", "1 2 89 a\n1 3 89 b\x1a\nx\n", "", 2},
        {"text before 0x1A on its line is read", "1 2 89 a\x1a\n", "", 1},
        {"a 300-byte line counts as two", std::string(299, ' ') + "\n" + bad_month_line,
         "rovitab, line 3 : bad month.\n", 0},
        {"the second piece of a long line is parsed on its own", std::string(255, ' ') + "x\n",
         "rovitab, line 2 : bad month.\n", 0},
        {"an exactly 255-byte line is followed by a counted empty line", std::string(255, ' ') + "\n" + bad_month_line,
         "rovitab, line 3 : bad month.\n", 0},
        {"254 bytes and the newline make one line", std::string(254, ' ') + "\n" + bad_month_line,
         "rovitab, line 2 : bad month.\n", 0},
        {"a long comment's tail is parsed", "#" + std::string(299, 'c') + "\n", "rovitab, line 2 : bad month.\n", 0},
        {"a long comment whose tail is a number", "#" + std::string(254, 'c') + "1 2 89 tail\n", "", 1},
        {"a last line without a newline", "1 2 89 a\n1 3 89 b", "", 2},
        {"a NUL byte ends the text of its line", std::string("1 2 89 a\0 s 9\nx\n", 16), "rovitab, line 2 : bad month.\n", 1},
        {"CR bytes do not count toward 255", std::string(254, ' ') + std::string(10, '\r') + "\n" + bad_month_line,
         "rovitab, line 2 : bad month.\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = read(c.bytes, year_1989);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.entries.size(), c.entries);
    }
}

TEST(TableReader, StopsReadingAtOneHundredEntries)
{
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "1 " + std::to_string(i % 28 + 1) + " 89 e" + std::to_string(i) + " n\n";
    text += "x\n1 1 89 late n\n";
    const Read r = read(text, year_1989);
    EXPECT_EQ(r.entries.size(), 100u);
    EXPECT_EQ(r.err, "");  // the lines after the 100th entry are not read at all
}

TEST(TableReader, LinesPastLongRunsOfBytesKeepTheirNumbers)
{
    // Lines far beyond the read buffer, and a piece that straddles it.
    std::string text;
    for (int i = 0; i < 30000; ++i)
        text += "# padding line\n";
    text += std::string(70000, ' ') + "\n";  // 275 pieces of 255 bytes and one of 130
    text += "x\n";
    const Read r = read(text, year_1989);
    EXPECT_EQ(r.err, "rovitab, line 30276 : bad month.\n");
}

TEST(TablePath, DirectoryAndSeparator)
{
    struct Case {
        std::string dir;
        bool fold;
        std::string path;
    };
    const Case cases[] = {
        {"", false, "./rovitab"},
        {"/etc/rovi", false, "/etc/rovi/rovitab"},
        {"/etc/rovi/", false, "/etc/rovi//rovitab"},
        {"a:", false, "a:rovitab"},
        {"/Tab", true, "/tab/rovitab"},
        {"/Tab", false, "/Tab/rovitab"},
    };
    for (const Case& c : cases) {
        char path[64];
        ASSERT_TRUE(table_path(TableDir{c.dir.data(), c.dir.size(), c.fold}, path, sizeof path));
        EXPECT_EQ(std::string(path), c.path);
    }
    // A directory too long for the buffer is refused, not overrun.
    const std::string longest(64 - 9, 'd');  // with "/rovitab" and its zero: exactly 64
    char path[64];
    EXPECT_TRUE(table_path(TableDir{longest.data(), longest.size(), false}, path, sizeof path));
    const std::string too_long = longest + "d";
    EXPECT_FALSE(table_path(TableDir{too_long.data(), too_long.size(), false}, path, sizeof path));
}

TEST(TableFile, LongDirectoriesAndUnreadableTablesGiveAnEmptyTable)
{
    // Deeper than the system's path limit: no table, no message, a calendar.
    Environment env;
    const std::string deep = "/tmp/" + std::string(5000, 'x');
    env.rovi = deep.c_str();
    RunResult r = run_rovi({"-d", "1", "90"}, on(1989, 12, 30), env);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    TempDir dir;
    std::filesystem::create_directory(dir.path() + "/rovitab");
    env.rovi = dir.path().c_str();
    r = run_rovi({"-d", "1", "90"}, on(1989, 12, 30), env);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// Both holidays on one date are listed, the earlier-admitted first; the grid
// takes the colour of the later one.
TEST(HolidayOutput, TwoHolidaysOnOneDate)
{
    TempDir dir;
    dir.write("rovitab", "5 3 * first n 2\n5 3 * second n 5\n");
    Environment env;
    env.rovi = dir.path().c_str();
    const RunResult r = run_rovi({"5", "90"}, on(1989, 12, 30), env);
    EXPECT_NE(r.out.find(" \x1b[35m 3\x1b[m"), std::string::npos) << visible(r.out);
    const size_t first = r.out.find("\x1b[32;7m 5/ 3\x1b[m           first");
    const size_t second = r.out.find("\x1b[35;7m 5/ 3\x1b[m          second");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

struct MarkerCase {
    const char* what;
    std::string table;
    std::vector<std::string> args;
    std::string row;  // a grid or list row that must appear, whole
};

TEST(HolidayOutput, PlainModeMarkersAndLists)
{
    // A list row of three 21-byte columns.
    auto list_row = [](const std::string& a, const std::string& b, const std::string& c) {
        auto column = [](const std::string& text) { return text + std::string(21 - text.size(), ' ') + "  "; };
        return "      " + column(a) + column(b) + column(c);
    };
    const MarkerCase cases[] = {
        {"a Saturday holiday at a month's end closes at the column's marker", "9 30 * x n\n", {"-d", "9", "89"},
         "      (27)28 29 30 31        (24)25 26 27 28 29(30) (29)30 31              "},
        {"a plain Saturday opens nothing; a holiday on the last weekday closes in the next cell", "6 29 * x n\n",
         {"-d", "7", "90"}, "      (24)25 26 27 28(29)30  (29)30 31              (26)27 28 29 30 31     "},
        {"a holiday in the Saturday colour opens nothing", "@hol 4\n6 30 * x n\n@hol 1\n", {"-d", "7", "90"},
         "      (24)25 26 27 28 29 30  (29)30 31              (26)27 28 29 30 31     "},
        {"30 February is listed but never shown", "2 30 * feb n\n", {"-d", "2", "89"},
         list_row("", " 2/30             feb", "")},
        {"an empty name prints sixteen blanks", "2 3\n", {"-d", "2", "89"}, list_row("", " 2/ 3", "")},
        {"a 16-byte name fills its field", "2 3 * 1234567890123456\n", {"-d", "2", "89"},
         list_row("", " 2/ 31234567890123456", "")},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("rovitab", c.table);
        Environment env;
        env.rovi = dir.path().c_str();
        const RunResult r = run_rovi(c.args, on(1989, 12, 30), env);
        EXPECT_EQ(r.err, "");
        const std::vector<std::string> lines = split_lines(r.out);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.row), lines.end()) << visible(r.out);
    }
    // 30 February leaves the grid as it is without the table.
    TempDir dir;
    dir.write("rovitab", "2 30 * feb n\n");
    Environment env;
    env.rovi = dir.path().c_str();
    Environment none;
    none.rovi = "/nonexistent/rovi";
    const std::vector<std::string> with = split_lines(run_rovi({"-d", "2", "89"}, on(1989, 12, 30), env).out);
    const std::vector<std::string> without = split_lines(run_rovi({"-d", "2", "89"}, on(1989, 12, 30), none).out);
    ASSERT_EQ(with.size(), without.size() + 1);  // one more list row
    EXPECT_TRUE(std::equal(without.begin(), without.end() - 1, with.begin()));
}

// A name is text to show, never a command to the terminal: each byte that
// is no part of a Shift-JIS character (a control byte, a lone 0x80 or
// 0xA0, 0xFD-0xFF, a lead byte without its trail) is written as "?", one for
// one, in the list and in the -q lines, in both modes and both character
// sets; Shift-JIS characters, even those whose second byte is "\\" or "~"
// or whose first is 0x9B, stay as they are.
TEST(HolidayOutput, BytesOfNoCharacterInNamesAreShownAsQuestionMarks)
{
    struct Case {
        const char* what;
        std::string name;   // as the table holds it
        std::string shown;  // as the list shows it
    };
    const Case cases[] = {
        {"ESC", "a\x1b[2J", "a?[2J"},
        {"BEL", "\x1b]0;pwned\x07", "?]0;pwned?"},
        {"0x01 and 0x7F", "\x01x\x7f", "?x?"},
        {"sixteen control bytes keep the width", std::string(16, '\x02'), std::string(16, '?')},
        {"Shift-JIS with 0x5C and 0x7E second bytes", sjis("表ソポミ"), sjis("表ソポミ")},
        {"lone 0x80, 0xA0 and 0xFD-0xFF", "a\x80\xa0\xfd\xfe\xff", "a?????"},
        {"0x9B with its trail is a character", "\x9b\x58\x9b\xfc", "\x9b\x58\x9b\xfc"},
        {"0x9B without a trail", "a\x9b\x30", "a?0"},
        {"a lead byte before a control byte", "\x82\x1b", "??"},
        {"a lead byte ends the name", "abc\x82", "abc?"},
        {"a lead byte ends sixteen bytes", sjis("あいうえおかき") + "x\x82", sjis("あいうえおかき") + "x?"},
        {"half-width kana", "\xb1\xb2\xdf", "\xb1\xb2\xdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("rovitab", "2 3 * " + c.name + " n\n");
        Environment env;
        env.rovi = dir.path().c_str();
        const std::string field = std::string(16 - c.shown.size(), ' ') + c.shown;
        const std::string blank(21, ' ');
        const std::string plain_row = "      " + blank + "  " + " 2/ 3" + field + "  " + blank + "  ";
        const std::string colour_row = "      " + blank + "  \x1b[31;7m 2/ 3\x1b[m" + field + "  " + blank + "  ";
        for (const char* charset : {"sjis", "utf-8"}) {
            SCOPED_TRACE(charset);
            env.rovi_charset = charset;
            const bool utf8 = std::string(charset) == "utf-8";
            auto as_written = [utf8](const std::string& text) { return utf8 ? utf8_from_sjis(text) : text; };
            const RunResult plain = run_rovi({"-d", "2", "89"}, on(1989, 12, 30), env);
            const RunResult colour = run_rovi({"2", "89"}, on(1989, 12, 30), env);
            for (const auto& [out, row] : {std::pair{plain.out, plain_row}, std::pair{colour.out, colour_row}}) {
                const std::vector<std::string> lines = split_lines(out);
                EXPECT_NE(std::find(lines.begin(), lines.end(), as_written(row)), lines.end()) << visible(out);
            }
            const RunResult query = run_rovi({"-q1989-02-03"}, on(1989, 12, 30), env);
            EXPECT_EQ(query.out, as_written("1989-02-03 " + c.shown + "\n"));
        }
    }
}

// Short lines take a quicker road through the reader than long ones and
// lines with comments.  Random lines read alike both ways: as they are, and
// with a comment after them, which sends every line down the general road.
TEST(TableReader, ShortLinesReadAsLongOnesDo)
{
    const std::vector<std::string> words = {
        "0", "1", "5", "12", "13", "29", "31", "49", "89", "90", "199", "007", "32767", "65537", "-3", "+5", "1x",
        "*", "$", "*x", "$5", "a", "s", "N", "x", "normal", "3", "4", "8", "12345678901234567", "1234567890123456",
        sjis("元日"), "@sun", "@sat", "@hol", "@era", "@mark", "@off", "\x81", "\xff", "!", "\"x\"", "\x01", "a@",
    };
    const std::vector<std::string> gaps = {" ", "\t", "  ", " \t "};
    uint32_t seed = 12345;
    auto random = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 8) % n);
    };
    std::string plain, commented;
    for (int i = 0; i < 4000; ++i) {
        std::string line = random(4) == 0 ? gaps[random(gaps.size())] : "";
        const size_t count = random(8);
        for (size_t k = 0; k < count; ++k)
            line += (k ? gaps[random(gaps.size())] : "") + words[random(words.size())];
        plain += line + "\n";
        commented += line + " #c\n";
    }
    for (const MonthWindow& window : {year_1989, december_1989_to_february_1990}) {
        // Forty lines at a time, fewer than 100 entries, so that all are read.
        const std::vector<std::string> lines = split_lines(plain), lines_commented = split_lines(commented);
        for (size_t chunk = 0; chunk < lines.size(); chunk += 40) {
            std::string a, b;
            for (size_t i = chunk; i < chunk + 40 && i < lines.size(); ++i) {
                a += lines[i] + "\n";
                b += lines_commented[i] + "\n";
            }
            const Read fast = read(a, window);
            const Read general = read(b, window);
            ASSERT_EQ(fast.err, general.err) << visible(a);
            ASSERT_EQ(fast.entries, general.entries) << visible(a);
            ASSERT_EQ(fast.colours.saturday, general.colours.saturday);
        }
    }
}
