// Admission: where an entry of the table lands in the months on display,
// expanded over every year or month, moved off a Sunday or a taken date.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "holidays/table.h"
#include "support.h"

namespace {

constexpr MonthWindow year_1989{89, 1, 89, 12};
constexpr MonthWindow april_to_june_1990{90, 4, 90, 6};
constexpr MonthWindow december_1989_to_february_1990{89, 12, 90, 2};

HolidayEntry entry(int year, int month, int day, char kind = 's', const char* name = "")
{
    HolidayEntry e;
    e.colour = 1;
    e.day_off = true;
    e.year = static_cast<int16_t>(year);
    e.month = static_cast<int16_t>(month);
    e.day = static_cast<int16_t>(day);
    e.kind = kind;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    return e;
}

}  // namespace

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
        // A date not in the year is on no weekday and never moves onto a real day.
        {"30 February 1992 stays, though 1 March is a Sunday", {92, 1, 92, 3}, {entry(every_year, 2, 30)},
         {"92/2/30 1 "}},
        {"29 February 1989 stays, and takes no date", year_1989,
         {entry(every_year, 2, 29), entry(every_year, 3, 1, 'a')}, {"89/2/29 1 ", "89/3/1 1 "}},
        // A date is taken only on its own year.
        {"2000: 31 December moves into 2001, and 1 January 2000 is not taken",
         {100, 1, 100, 12},
         {entry(every_year, 12, 31), entry(every_year, 1, 1)},
         {"101/1/1 1 ", "100/1/1 1 "}},
        {"a year and the December before: a December entry stands in both",
         {99, 12, 100, 12},
         {entry(every_year, 12, 31), entry(every_year, 1, 1)},
         {"99/12/31 1 ", "101/1/1 1 ", "100/1/1 1 "}},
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
        EXPECT_EQ(stored_entries(table), c.stored);
    }
}

// Far more entries than a real table holds are kept; past the capacity
// they are counted, for the message that some were left out.
TEST(Admission, TableHoldsAThousandEntriesAndCountsTheRest)
{
    HolidayTable table;
    for (int round = 0; round < 3; ++round) {
        for (int day = 1; day <= 28; ++day)  // 336 entries a round
            add_holiday(table, table_window(year_1989), entry(every_year, every_month, static_cast<int16_t>(day), 'n'));
    }
    EXPECT_EQ(table.count, 1000);
    EXPECT_EQ(table.left_out, 8);
    EXPECT_EQ(describe_entry(table.entries[999]), "89/4/28 1 ");
}

// Only December rolls into January.  A date the calendar does not hold (a
// month above 12, a day past its month's end) is never shown and never
// moves; days and months are compared without 16-bit overflow.
TEST(Admission, DatesNotInTheCalendarStayWhereTheyAre)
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
        {"month 13 stays", {89, 12, 90, 2}, entry(89, 13, 32767), "89/13/32767 1 "},
        {"month 20 stays", {61, 11, 62, 1}, entry(every_year, 20, 31), "61/20/31 1 "},
        {"the largest month stays", {61, 11, 62, 1}, entry(every_year, 32767, 37), "61/32767/37 1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HolidayTable table;
        add_holiday(table, table_window(c.window), c.entry);
        EXPECT_EQ(stored_entries(table), std::vector<std::string>{c.stored});
    }
}

// "20 $" (and "65554 $", which wraps to 20) is a last day of month 20, a
// Sunday under this window: moved, it stays above 12 and January 1962 shows
// no holiday.
TEST(Admission, MovedMonthTwentyLeavesJanuaryAlone)
{
    const RunResult plain = World().on(1989, 12, 30).no_table().run({"12", "61"});
    for (const char* line : {"20 $\n", "65554 $\n"}) {
        SCOPED_TRACE(line);
        const RunResult r = World().on(1989, 12, 30).table_bytes(line).run({"12", "61"});
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_bytes(plain.out, r.out));
    }
}
