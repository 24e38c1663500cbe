#include <chrono>

#include <gtest/gtest.h>

#include "calendar/days.h"

namespace chrono = std::chrono;

// Every day rovi can show, against the standard library's proleptic
// Gregorian calendar.
TEST(DayArithmetic, AgreesWithGregorianCalendarOverWholeRange)
{
    const chrono::sys_days first = chrono::year{1900} / chrono::December / 1;
    const chrono::sys_days last = chrono::year{2100} / chrono::January / 31;
    int checked = 0;
    int32_t previous = 0;
    for (chrono::sys_days day = first; day <= last; day += chrono::days{1}) {
        const chrono::year_month_day ymd{day};
        const int y = static_cast<int>(ymd.year()) - 1900;
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        const int expected_weekday = static_cast<int>(chrono::weekday{day}.c_encoding());
        ASSERT_EQ(weekday(y, m, d), expected_weekday) << static_cast<int>(ymd.year()) << "-" << m << "-" << d;
        if (d == 1) {
            const chrono::year_month_day_last end{ymd.year(), chrono::month_day_last{ymd.month()}};
            ASSERT_EQ(days_in_month(y, m), static_cast<int>(static_cast<unsigned>(end.day())))
                << static_cast<int>(ymd.year()) << "-" << m;
        }
        // Consecutive days have consecutive numbers, across every month end,
        // and each number is its date's.
        const int32_t serial = day_number(y, m, d);
        if (checked > 0) {
            ASSERT_EQ(serial, previous + 1) << static_cast<int>(ymd.year()) << "-" << m << "-" << d;
        }
        const Date back = date_of(serial);
        ASSERT_TRUE(back.year == y && back.month == m && back.day == d)
            << static_cast<int>(ymd.year()) << "-" << m << "-" << d << " came back as " << back.year << "/"
            << back.month << "/" << back.day;
        ASSERT_EQ(is_real_date(y, m, d), true);
        previous = serial;
        ++checked;
    }
    EXPECT_EQ(checked, (last - first).count() + 1);
}

struct WeekdayCase {
    int year, month, day, weekday;
};

TEST(DayArithmetic, WeekdaysOfLandmarkDates)
{
    const WeekdayCase cases[] = {
        {89, 1, 1, 0},   // 1 January 1989, a Sunday: 0 is Sunday with these constants
        {89, 12, 30, 6},  // the day the program's revision line is dated
        {0, 12, 1, 6},   // 1 December 1900, the first day that can be shown
        {200, 1, 1, 5},  // 1 January 2100, a Friday, still on the four-year rule
    };
    for (const WeekdayCase& c : cases)
        EXPECT_EQ(weekday(c.year, c.month, c.day), c.weekday) << c.year << "/" << c.month << "/" << c.day;
}

struct LengthCase {
    int year, month, length;
};

TEST(DayArithmetic, MonthLengths)
{
    const LengthCase cases[] = {
        {100, 2, 29},  // 2000 is a leap year
        {99, 2, 28},
        {89, 12, 31},   // measured across the turn of the year
        {199, 12, 31},  // up to January 2100
        {89, 13, 31},   // a month past December runs on into the next year's January
    };
    for (const LengthCase& c : cases)
        EXPECT_EQ(days_in_month(c.year, c.month), c.length) << c.year << "/" << c.month;
}

TEST(DayArithmetic, MonthThirteenIsJanuaryOfNextYear)
{
    for (int y = 0; y <= 200; ++y)
        ASSERT_EQ(day_number(y, 13, 1), day_number(y + 1, 1, 1)) << y;
}

TEST(DayArithmetic, DayOfYear)
{
    EXPECT_EQ(day_of_year(89, 1, 1), 0);
    EXPECT_EQ(day_of_year(89, 12, 31), 364);
    EXPECT_EQ(day_of_year(92, 12, 31), 365);
}

// The month after December and the one before January cross the year.
TEST(DayArithmetic, NextAndPreviousMonths)
{
    struct Case {
        YearMonth month, next;
    };
    const Case cases[] = {
        {{89, 1}, {89, 2}}, {{89, 11}, {89, 12}}, {{89, 12}, {90, 1}}, {{0, 12}, {1, 1}}, {{199, 12}, {200, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(next_month(c.month) == c.next) << c.month.year << "/" << c.month.month;
        EXPECT_TRUE(previous_month(c.next) == c.month) << c.next.year << "/" << c.next.month;
    }
}

// Adding days crosses months, leap days and years both ways.
TEST(DayArithmetic, AddingDays)
{
    struct Case {
        Date from;
        int days;
        Date to;
    };
    const Case cases[] = {
        {{126, 12, 31}, 1, {127, 1, 1}},
        {{127, 1, 1}, -1, {126, 12, 31}},
        {{124, 2, 28}, 1, {124, 2, 29}},   // 2024 is a leap year
        {{123, 2, 28}, 1, {123, 3, 1}},
        {{100, 3, 1}, -1, {100, 2, 29}},   // and so is 2000
        {{126, 1, 5}, 366, {127, 1, 6}},
        {{1, 1, 1}, -1, {0, 12, 31}},
        {{199, 12, 31}, 1, {200, 1, 1}},
    };
    for (const Case& c : cases) {
        const Date got = add_days(c.from, c.days);
        EXPECT_TRUE(got == c.to) << c.from.year << "/" << c.from.month << "/" << c.from.day << " + " << c.days
                                 << " gave " << got.year << "/" << got.month << "/" << got.day;
    }
}

// What the calendar does not hold: months outside 1-12 and days past a
// month's end, 29 February of a common year among them.
TEST(DayArithmetic, RealDates)
{
    struct Case {
        int year, month, day;
        bool real;
    };
    const Case cases[] = {
        {126, 2, 28, true}, {126, 2, 29, false}, {124, 2, 29, true}, {126, 2, 30, false}, {126, 4, 31, false},
        {126, 12, 31, true}, {126, 13, 1, false}, {126, 0, 1, false}, {126, 1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_real_date(c.year, c.month, c.day), c.real) << c.year << "/" << c.month << "/" << c.day;
}
