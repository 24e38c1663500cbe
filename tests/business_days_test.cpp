// -b: business days, the weekdays that are no day off, counted from a date.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/business.h"
#include "support.h"

namespace {

// Runs the program's -b mode through simulated worlds and compares exit status, standard output
// and standard error with fixed answers, then drives the walk behind it directly. The table-driven
// cases go through run_with_table, which builds a fresh world for each run, so no case sees
// another's settings. A second test holds -b against -q day by day, and a third checks that a long
// walk repeats no table warning. The last test calls find_business_day with a fake day-off
// callback that also records which dates it was asked about.
constexpr const char* bad_request = "rovi: -b takes a date YYYY-MM-DD and a count from -366 to +366\n";
// This goes with a well-formed request whose walk leaves the range, while bad_request also covers
// a starting date that is itself outside it. So 2099-12-31+1 gives this message and 2100-01-01-1
// gives the other.
constexpr const char* past_range = "rovi: -b goes past 1901-01-01 to 2099-12-31\n";

// Japan's days off, a company day off on Friday 8 May 2026, and a payday
// that is no day off.
const std::string company_table = "@japan\n5 8 * 創立記念日\n@mark\n6 25 * 給料日 n\n";

// One command line and all it must produce. A refused request has status 2, an empty out and its
// message in err; both texts are compared whole, down to the newline.
struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* table;  // UTF-8, written as Shift-JIS; nullptr for none
    int status;
    const char* out;
    const char* err;
};

// Today is always passed in, so a case that names no date gives the same answer whenever the tests
// run.
RunResult run_with_table(const std::vector<std::string>& args, const char* table, const Date& today)
{
    World world;
    world.today(today);
    // A null table and an empty one are different set-ups: "" still installs a table, one without
    // entries, which leaves weekends as the only days off.
    if (table != nullptr)
        world.table(table);
    else
        world.no_table();
    return world.run(args);
}

}  // namespace

TEST(BusinessDays, CountedFromADate)
{
    const char* company = company_table.c_str();
    const Case cases[] = {
        {"over Golden Week and its substitute holiday", {"-b2026-05-01+1"}, "@japan\n", 0, "2026-05-07\n", ""},
        {"a Saturday gives the next business day", {"-b2026-05-02+0"}, "@japan\n", 0, "2026-05-07\n", ""},
        {"as it does with no count", {"-b2026-05-02"}, "@japan\n", 0, "2026-05-07\n", ""},
        {"-0 gives the business day before instead", {"-b2026-05-06-0"}, "@japan\n", 0, "2026-05-01\n", ""},
        {"or the date itself", {"-b2026-05-07-0"}, "@japan\n", 0, "2026-05-07\n", ""},
        {"end is the month's last day", {"-b2026-05-end-0"}, "@japan\n", 0, "2026-05-29\n", ""},
        {"and counts on from it", {"-b2026-04-end+1"}, "@japan\n", 0, "2026-05-01\n", ""},
        {"in a leap year's February", {"-b2024-02-end"}, "@japan\n", 0, "2024-02-29\n", ""},
        {"in a common year's, a Saturday", {"-b2026-02-END-0"}, "@japan\n", 0, "2026-02-27\n", ""},
        {"a span counts its business days", {"-b2026-12-01..2026-12-31"}, "@japan\n", 0, "23\n", ""},
        {"a year of them", {"-b2026-01-01..2026-12-31"}, "@japan\n", 0, "244\n", ""},
        {"and the banks'", {"-b2026-01-01..2026-12-31"}, "@japan\n@bank\n", 0, "242\n", ""},
        {"a span of none", {"-b2026-05-02..2026-05-06"}, "@japan\n", 0, "0\n", ""},
        {"a span of one day", {"-b2026-05-07..2026-05-07"}, "@japan\n", 0, "1\n", ""},
        {"a span's ends may be ends", {"-b2026-04-end..2026-05-end"}, "@japan\n", 0, "19\n", ""},
        {"the whole range, weekdays alone", {"-b1901-01-01..2099-12-31"}, "", 0, "51918\n", ""},
        {"a span given apart", {"-b", "2026-12-01..2026-12-31"}, "@japan\n", 0, "23\n", ""},
        {"a span backwards", {"-b2026-12-31..2026-12-01"}, "@japan\n", 2, "", bad_request},
        {"a span past the range", {"-b2099-12-01..2100-01-01"}, "@japan\n", 2, "", bad_request},
        {"a span with a count", {"-b2026-12-01..2026-12-31+1"}, "@japan\n", 2, "", bad_request},
        {"a day that is no day", {"-b2026-05-ent"}, "@japan\n", 2, "", bad_request},
        {"a business day gives itself", {"-b2026-05-07+0"}, "@japan\n", 0, "2026-05-07\n", ""},
        {"the business day before", {"-b2026-05-07-1"}, "@japan\n", 0, "2026-05-01\n", ""},
        {"a company day off is skipped", {"-b2026-05-07+1"}, company, 0, "2026-05-11\n", ""},
        {"a marked day is not", {"-b2026-06-24+1"}, company, 0, "2026-06-25\n", ""},
        {"across the turn of the year", {"-b2026-12-30+2"}, "@japan\n", 0, "2027-01-04\n", ""},
        {"and back across it", {"-b2027-01-04-2"}, "@japan\n", 0, "2026-12-30\n", ""},
        // 31 December 2023 is a Sunday: the day moves into 2024.
        {"a day moved from 31 December into January", {"-b2023-12-29+1"}, "12 31 * 大晦日\n", 0, "2024-01-02\n", ""},
        {"from today", {"-b+3"}, company, 0, "2026-05-12\n", ""},
        {"today itself", {"-b"}, company, 0, "2026-05-07\n", ""},
        {"other options change nothing", {"-d", "-b2026-05-01+1", "-s"}, "@japan\n", 0, "2026-05-07\n", ""},
        {"-b after -q wins", {"-q2026-05-05", "-b2026-05-01+1"}, "@japan\n", 0, "2026-05-07\n", ""},
        {"-q after -b wins", {"-b2026-05-01+1", "-q2026-05-05"}, "@japan\n", 0, "2026-05-05 こどもの日\n", ""},
        {"the first day of the range", {"-b1901-01-01"}, "@japan\n", 0, "1901-01-01\n", ""},
        {"the last day of the range", {"-b2099-12-31+0"}, "@japan\n", 0, "2099-12-31\n", ""},
        {"to the last day", {"-b2099-12-30+1"}, "@japan\n", 0, "2099-12-31\n", ""},
        // 366 business days without days off are 73 weeks and a day.
        {"the most days forward", {"-b2026-01-05+366"}, "", 0, "2027-06-01\n", ""},
        {"the most days back", {"-b2027-06-01-366"}, "", 0, "2026-01-05\n", ""},
        {"past the first day", {"-b1901-01-01-1"}, "@japan\n", 2, "", past_range},
        {"past the last day", {"-b2099-12-31+1"}, "@japan\n", 2, "", past_range},
        {"past it with no count", {"-b2099-12-31"}, "12 31 199 last\n", 2, "", past_range},
        {"a count of 367", {"-b2026-05-01+367"}, "@japan\n", 2, "", bad_request},
        {"or of -367", {"-b2026-05-01-367"}, "@japan\n", 2, "", bad_request},
        {"a sign without digits", {"-b2026-05-01+"}, "@japan\n", 2, "", bad_request},
        {"digits without a sign", {"-b2026-05-015"}, "@japan\n", 2, "", bad_request},
        {"more after the count", {"-b2026-05-01+1x"}, "@japan\n", 2, "", bad_request},
        {"four digits", {"-b+0001"}, "@japan\n", 2, "", bad_request},
        {"a day that does not exist", {"-b2026-02-30"}, "@japan\n", 2, "", "rovi: no such date: 2026-02-30\n"},
        {"nor as a span's end", {"-b2026-02-01..2026-02-30"}, "@japan\n", 2, "", "rovi: no such date: 2026-02-30\n"},
        {"digits left out", {"-b2026-5-1+1"}, "@japan\n", 0, "2026-05-07\n", ""},
        {"not a date", {"-bx"}, "@japan\n", 2, "", bad_request},
        {"before the range", {"-b1900-12-31"}, "@japan\n", 2, "", bad_request},
        {"after the range", {"-b2100-01-01-1"}, "@japan\n", 2, "", bad_request},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = run_with_table(c.args, c.table, on(2026, 5, 2));
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(same_bytes(sjis(c.out), r.out));
        EXPECT_EQ(r.err, c.err);
    }
    // Without a date, today must lie in the range.
    const RunResult late = run_with_table({"-b+1"}, "@japan\n", on(2100, 1, 1));
    EXPECT_EQ(late.status, 2);
    EXPECT_EQ(late.err, bad_request);
}

// A count given apart is read only as far as it goes: an empty one, the
// last byte of its allocation, is refused without a look past its end
// (which the sanitizer build would report).
TEST(BusinessDays, AnEmptyCountApartIsRefused)
{
    const std::unique_ptr<char[]> empty(new char[1]{});
    BusinessRequest request;
    for (const char* date : {"2026-05-01", ""}) {
        SCOPED_TRACE(date);
        EXPECT_EQ(read_business_request(date, empty.get(), on(2026, 5, 2), request).taken, Taken::refused);
    }
    const RunResult r = run_with_table({"-b2026-05-01", ""}, "@japan\n", on(2026, 5, 2));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, bad_request);
}

// A business day is exactly a weekday on which -q answers 1, around the
// turns of the year where days move from one window into the next.
TEST(BusinessDays, AreTheWeekdaysThatAreNoDaysOff)
{
    World world;
    // company_table ends in its @mark section, so @off has to come before the added entry for it
    // to count as a day off.
    world.on(2026, 1, 1).table(company_table + "@off\n12 31 * 大晦日\n");
    // Each stretch is 24 days long: 20 December 2023 to 12 January 2024, 25 April to 18 May 2026,
    // and 20 December 2026 to 12 January 2027.
    for (const Date& first : {on(2023, 12, 20), on(2026, 4, 25), on(2026, 12, 20)}) {
        int weekdays_off = 0;
        int business_days = 0;
        Date d = first;
        for (int i = 0; i < 24; ++i) {
            char text[32];
            // Date counts its years from 1900, so a year of 126 is printed as 2026.
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1900 + d.year, d.month, d.day);
            const int day_of_week = weekday(d.year, d.month, d.day);
            const RunResult q = world.run({std::string("-q") + text});
            const RunResult b = world.run({std::string("-b") + text});
            SCOPED_TRACE(text);
            EXPECT_EQ(b.status, 0);
            // Weekends are left out because -b moves off them whatever -q says about the date.
            if (day_of_week != 0 && day_of_week != 6) {
                // Without a count, -b prints the date it was given only when that is a business
                // day. On Friday 8 May 2026 -q exits with 0 and -b prints 2026-05-11, so both
                // sides are false and agree.
                EXPECT_EQ(b.out == std::string(text) + "\n", q.status == 1);
                weekdays_off += q.status == 0;
                business_days += q.status == 1;
            }
            d = add_days(d, 1);
        }
        // Each stretch holds days of both kinds, so both answers are tried.
        EXPECT_GT(weekdays_off, 0);
        EXPECT_GT(business_days, 0);
    }
}

// A long walk reads the table again for each month it reaches; what is
// wrong with the table is said once.
TEST(BusinessDays, ALongWalkReportsTheTableOnce)
{
    // The x on the first line is the deliberate mistake; @japan after it is still read.
    const RunResult r = run_with_table({"-b2026-01-05+366"}, "x\n@japan\n", on(2026, 5, 2));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "rovitab, line 1 : bad month.\n");
    // Ten characters of date and a newline; which day it is does not matter here.
    EXPECT_EQ(r.out.size(), 11u);
}

namespace {

// Days off of a test's own, and every month the walk asked about.
struct FakeDaysOff {
    std::vector<Date> off;
    std::vector<YearMonth> asked;
};

uint32_t fake_days_off(void* context, YearMonth month)
{
    auto& f = *static_cast<FakeDaysOff*>(context);
    f.asked.push_back(month);
    uint32_t days = 0;
    for (const Date& d : f.off) {
        if (d.year == month.year && d.month == month.month)
            days |= uint32_t{1} << d.day;
    }
    return days;
}

}  // namespace

// The walk on its own: weekends are never business days and are not asked
// about, so a month it passes only on a weekend is not asked for; each
// month it reaches on a weekday is asked for once; what it is told is a day
// off is passed over; it stops at the range's ends.
TEST(BusinessDays, TheWalkGoesOverWeekendsAndTheDaysOffItIsTold)
{
    struct Case {
        const char* what;
        Date from;
        int count;
        std::vector<Date> off;
        bool found;
        Date day;
        std::vector<YearMonth> asked;
    };
    const Case cases[] = {
        {"a Friday and one on", {126, 5, 8}, 1, {}, true, {126, 5, 11}, {{126, 5}}},
        {"a day off on the Monday", {126, 5, 8}, 1, {{126, 5, 11}}, true, {126, 5, 12}, {{126, 5}}},
        {"back over a weekend", {126, 5, 11}, -1, {}, true, {126, 5, 8}, {{126, 5}}},
        {"a Saturday with no count", {126, 5, 9}, 0, {}, true, {126, 5, 11}, {{126, 5}}},
        {"a day off with no count", {126, 5, 11}, 0, {{126, 5, 11}}, true, {126, 5, 12}, {{126, 5}}},
        {"a weekend at the month's end is not asked about", {126, 1, 30}, 1, {}, true, {126, 2, 2}, {{126, 2}}},
        {"nor back over one", {126, 2, 2}, -1, {}, true, {126, 1, 30}, {{126, 1}}},
        {"days off on a weekend change nothing", {126, 5, 8}, 1, {{126, 5, 9}, {126, 5, 10}}, true, {126, 5, 11},
         {{126, 5}}},
        {"a month of days off is walked through, asked once", {126, 4, 30}, 1,
         {{126, 5, 1}, {126, 5, 4}, {126, 5, 5}, {126, 5, 6}, {126, 5, 7}, {126, 5, 8}, {126, 5, 11},
          {126, 5, 12}, {126, 5, 13}, {126, 5, 14}, {126, 5, 15}, {126, 5, 18}, {126, 5, 19}, {126, 5, 20},
          {126, 5, 21}, {126, 5, 22}, {126, 5, 25}, {126, 5, 26}, {126, 5, 27}, {126, 5, 28}, {126, 5, 29}},
         true, {126, 6, 1}, {{126, 5}, {126, 6}}},
        {"the last day of the range, one on", {199, 12, 31}, 1, {}, false, {}, {}},
        {"the first day of the range, one back", {1, 1, 1}, -1, {}, false, {}, {}},
        {"the last business day of the range", {199, 12, 30}, 1, {}, true, {199, 12, 31}, {{199, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDaysOff fake{c.off, {}};
        Date day;
        BusinessRequest request;
        request.from = c.from;
        request.count = c.count;
        const bool found = find_business_day(request, DaysOff{fake_days_off, &fake}, day);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_TRUE(day == c.day) << day.year << "/" << day.month << "/" << day.day;
        }
        ASSERT_EQ(fake.asked.size(), c.asked.size());
        for (size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_TRUE(fake.asked[i] == c.asked[i]) << fake.asked[i].year << "/" << fake.asked[i].month;
    }
}

// Counting a span asks for each of its months once, and counts its
// weekdays that are no day off, both ends included.
TEST(BusinessDays, ASpanIsCountedAMonthAtATime)
{
    struct Case {
        const char* what;
        Date from;
        Date to;
        std::vector<Date> off;
        int count;
        size_t months_asked;
    };
    const Case cases[] = {
        {"a week, Monday to Sunday", {126, 5, 11}, {126, 5, 17}, {}, 5, 1},
        {"a weekend alone", {126, 5, 9}, {126, 5, 10}, {}, 0, 1},
        {"a day off within it", {126, 5, 11}, {126, 5, 17}, {{126, 5, 13}}, 4, 1},
        {"and one just outside it", {126, 5, 11}, {126, 5, 17}, {{126, 5, 18}, {126, 5, 8}}, 5, 1},
        {"31 days ending on the 31st", {126, 3, 1}, {126, 3, 31}, {{126, 3, 31}}, 21, 1},
        {"across the turn of the year", {126, 12, 28}, {127, 1, 5}, {{127, 1, 1}}, 6, 2},
        {"a leap February", {124, 2, 1}, {124, 2, 29}, {}, 21, 1},
        {"the whole range", {1, 1, 1}, {199, 12, 31}, {}, 51918, 2388},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDaysOff fake{c.off, {}};
        EXPECT_EQ(count_business_days(c.from, c.to, DaysOff{fake_days_off, &fake}), c.count);
        EXPECT_EQ(fake.asked.size(), c.months_asked);
    }
}
