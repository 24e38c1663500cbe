// Admission: where an entry of the table lands in the months on display,
// expanded over every year or month, moved off a Sunday or a taken date.
#include <cstdio>
#include <memory>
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

namespace {

// Admission as a table without an index would do it: whether a date is
// taken is asked of every entry held.  What the index and the counts of a
// full table must give.
struct PlainTable {
    std::vector<HolidayEntry> entries;
    long long left_out = 0;
};

void plain_store(PlainTable& t, const HolidayEntry& e)
{
    if (static_cast<int>(t.entries.size()) < HolidayTable::capacity)
        t.entries.push_back(e);
    else
        ++t.left_out;
}

void plain_admit_dated(PlainTable& t, HolidayEntry e)
{
    if (e.day == last_day)
        e.day = static_cast<int16_t>(days_in_month(e.year, e.month));
    if ((e.kind == 's' || e.kind == 'a') && is_real_date(e.year, e.month, e.day)) {
        bool taken = weekday(e.year, e.month, e.day) == 0;
        for (const HolidayEntry& held : t.entries) {
            taken = taken || (held.day_off && !held.takes_no_date && held.year == e.year && held.month == e.month &&
                              held.day == e.day);
        }
        if (taken) {
            if (e.kind == 'a')
                return;
            const Date next = add_days(Date{e.year, e.month, e.day}, 1);
            e.year = next.year;
            e.month = next.month;
            e.day = next.day;
        }
    }
    plain_store(t, e);
}

void plain_admit_month(PlainTable& t, const MonthWindow& w, HolidayEntry e)
{
    const KeyRange keys = key_range(w);
    if (e.year != every_year) {
        if (holds_key(keys, month_key(e.year, e.month)))
            plain_admit_dated(t, e);
        return;
    }
    if (e.month > 12) {
        const bool within = w.first_month < w.last_month;
        if (within ? e.month >= w.first_month && e.month <= w.last_month : true) {
            e.year = within || e.month >= w.first_month ? w.first_year : w.last_year;
            plain_admit_dated(t, e);
        }
        return;
    }
    for (int year = w.first_year; year <= w.last_year; ++year) {
        if (holds_key(keys, month_key(year, e.month))) {
            e.year = static_cast<int16_t>(year);
            plain_admit_dated(t, e);
        }
    }
}

void plain_add(PlainTable& t, const MonthWindow& w, const HolidayEntry& e)
{
    if (e.month != every_month) {
        plain_admit_month(t, w, e);
        return;
    }
    for (int16_t month = 1; month <= 12; ++month) {
        HolidayEntry copy = e;
        copy.month = month;
        plain_admit_month(t, w, copy);
    }
}

// A small generator of its own, so that every run tries the same entries.
struct Draws {
    uint32_t state;
    int below(int n)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    }
};

HolidayEntry drawn_entry(Draws& d, const MonthWindow& w)
{
    static constexpr char kinds[] = "ssssnnaapfm";
    static const int16_t days[] = {last_day, 1, 2, 3, 5, 6, 7, 28, 29, 30, 31, 32, 500};
    HolidayEntry e = entry(every_year, every_month, 1, kinds[d.below(sizeof kinds - 1)]);
    const int year = d.below(5);
    e.year = static_cast<int16_t>(year == 0 ? every_year : w.first_year - 1 + year);
    const int month = d.below(16);
    e.month = static_cast<int16_t>(month == 0 ? every_month : month);  // 13-15 are months above 12
    // Most days among a few, so that dates clash.
    e.day = d.below(3) == 0 ? days[d.below(sizeof days / sizeof days[0])] : static_cast<int16_t>(1 + d.below(4));
    e.day_off = !is_business_convention(e.kind) && d.below(8) != 0;
    e.takes_no_date = e.day_off && d.below(10) == 0;
    if (!e.day_off && !is_business_convention(e.kind))
        e.kind = 'n';
    return e;
}

}  // namespace

// The index of the days held and the counts kept once the table is full
// change nothing: every entry lands where the look at every held entry puts
// it, and as many are left out, whatever the window and however many there
// are.
TEST(Admission, TheIndexAndTheFullTableGiveWhatALookAtEveryEntryGives)
{
    const MonthWindow windows[] = {year_1989, {125, 12, 127, 1}, {126, 3, 126, 7}, december_1989_to_february_1990,
                                   {0, 12, 1, 2}, {199, 11, 200, 1}};
    Draws draws{12345};
    // One table for every round, emptied between them as each reading empties it.
    const auto table = std::make_unique<HolidayTable>();
    for (const MonthWindow& w : windows) {
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(std::to_string(w.first_year) + "/" + std::to_string(w.first_month) + ", round " +
                         std::to_string(round));
            clear_table(*table);
            // Up to three times what the table holds, so that most rounds fill it.
            const int count = 100 + draws.below(3000);
            PlainTable plain;
            for (int i = 0; i < count; ++i) {
                const HolidayEntry e = drawn_entry(draws, w);
                add_holiday(*table, table_window(w), e);
                plain_add(plain, w, e);
            }
            ASSERT_EQ(table->count, static_cast<int>(plain.entries.size()));
            for (int i = 0; i < table->count; ++i)
                ASSERT_EQ(describe_entry(table->entries[i]), describe_entry(plain.entries[i])) << "entry " << i;
            EXPECT_EQ(table->left_out, plain.left_out);
            // -q's answer is the index's too.
            for (int n = day_number(w.first_year, w.first_month, 1); n <= day_number(w.last_year, w.last_month + 1, 1);
                 ++n) {
                const Date day = date_of(n);
                bool off = false;
                for (const HolidayEntry& e : plain.entries)
                    off = off || (e.day_off && e.year == day.year && e.month == day.month && e.day == day.day);
                ASSERT_EQ(holds_day_off(*table, day.year, day.month, day.day), off) << n;
                ASSERT_EQ((month_days_off(*table, month_of(day)) >> day.day & 1) != 0, off) << n;
            }
        }
    }
}
