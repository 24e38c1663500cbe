// The kinds p, f and m of a marked day: on a day that is no business day,
// the business day before, the one after, or the one after unless that is
// in the next month.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

TEST(BusinessConventions, EachKindOnEachKindOfDay)
{
    struct Case {
        const char* what;
        const char* table;  // after "@japan\n@mark\n"
        const char* date;   // where the day is looked for with -q
        const char* name;
    };
    const Case cases[] = {
        {"p on a business day stays", "11 25 2026 pay p\n", "2026-11-25", "pay"},
        {"p on a Sunday: the Friday before", "10 25 2026 pay p\n", "2026-10-23", "pay"},
        {"p on a Saturday: the Friday before", "4 25 2026 pay p\n", "2026-04-24", "pay"},
        {"p on a day off: the business day before", "11 23 2026 pay p\n", "2026-11-20", "pay"},
        {"p over Golden Week", "5 5 2026 pay p\n", "2026-05-01", "pay"},
        {"f over Golden Week", "5 3 2026 due f\n", "2026-05-07", "due"},
        {"f on a Saturday: the Monday after", "4 25 2026 due f\n", "2026-04-27", "due"},
        {"f on a business day stays", "4 24 2026 due f\n", "2026-04-24", "due"},
        {"m as f within the month", "4 25 2026 due m\n", "2026-04-27", "due"},
        {"m at a month's end: back, not into the next month", "1 31 2026 due m\n", "2026-01-30", "due"},
        {"f at a month's end goes into the next", "1 31 2026 due f\n", "2026-02-02", "due"},
        {"every month's 25th, October's on the 23rd", "* 25 * 給料日 p\n", "2026-10-23", "給料日"},
        {"in either case", "10 25 2026 pay P\n", "2026-10-23", "pay"},
        // Every day off of the run counts, whatever line gives it.
        {"a later line that makes the day a day off", "5 8 2026 pay f\n@off\n5 8 2026 company\n", "2026-05-11", "pay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = World().on(2026, 1, 1).table(std::string("@japan\n@mark\n") + c.table).run({"-q" + std::string(c.date)});
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(sjis(std::string(c.date) + " " + c.name + "\n")), std::string::npos) << visible(r.out);
        // A marked day it stays, on a business day: -q answers 1.
        EXPECT_EQ(r.status, 1);
    }
}

// At the end of the range there is no business day after a day: the
// modified following convention goes back, as it does at a month's end.
TEST(BusinessConventions, ModifiedFollowingAtTheEndOfTheRange)
{
    struct Case {
        const char* what;
        const char* table;  // after "@japan\n"
        const char* date;
    };
    const Case cases[] = {
        {"31 December 2099, a bank holiday", "@bank\n@mark\n12 31 2099 due m\n", "2099-12-30"},
        {"and the government's days off from the 29th", "@gov\n@mark\n12 31 2099 due m\n", "2099-12-28"},
        {"a Thursday that is a business day stays", "@mark\n12 31 2099 due m\n", "2099-12-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = World().on(2026, 1, 1).table(std::string("@japan\n") + c.table).run({"-q" + std::string(c.date)});
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(std::string(c.date) + " due\n"), std::string::npos) << visible(r.out);
        EXPECT_EQ(r.status, 1);
    }
}

// A day of the user's own table counts as the system table's do, read after it.
TEST(BusinessConventions, TheUsersTableMeetsTheSystems)
{
    TempDir root;
    std::filesystem::create_directories(root.path() + "/system");
    std::filesystem::create_directories(root.path() + "/home/.config/rovi");
    root.write("system/rovitab", "@japan\n");
    root.write("home/.config/rovi/rovitab", "@mark\n5 5 2026 pay p\n");
    const RunResult r =
        World().on(2026, 1, 1).system_dir(root.path() + "/system").home(root.path() + "/home").run({"-q2026-05-01"});
    EXPECT_EQ(r.out, "2026-05-01 pay\n");
    EXPECT_EQ(r.status, 1);
}

// Outside @mark, p, f and m are no kinds at all.
TEST(BusinessConventions, OnlyForMarkedDays)
{
    for (const char* kind : {"p", "f", "m"}) {
        const RunResult r = World().on(2026, 1, 1).table(std::string("5 8 2026 x ") + kind + "\n").run({"-q2026-05-08"});
        EXPECT_EQ(r.err, "rovitab, line 1 : unknown SUSPEND.\n") << kind;
        EXPECT_EQ(r.out, "");
    }
}

// A day moved in from a month a view does not show stands in it all the
// same: each view reads the months beside those it shows.
TEST(BusinessConventions, ADayMovedInFromAMonthNotShownIsInTheView)
{
    const World w = World().on(2026, 1, 1).table("@japan\n@mark\n* 1 * 月初 p\n12 31 2026 大晦日 s\n");
    const std::string first = sjis("月初");
    // 1 August 2026 is a Saturday: back to Friday 31 July.
    EXPECT_NE(w.run({"-d", "6", "2026"}).out.find(" 7/31            " + first), std::string::npos);
    EXPECT_NE(w.run({"-e", "6", "2026"}).out.find("DTSTART;VALUE=DATE:20260731"), std::string::npos);
    // 1 January 2027 is 元日: back to Thursday 31 December 2026.
    const std::string year = w.run({"-dk", "2026"}).out;
    const size_t line = year.find("2026-12-31 ");
    ASSERT_NE(line, std::string::npos);
    EXPECT_LT(year.find(first, line), year.find('\n', line));
    EXPECT_NE(w.run({"-e", "2026"}).out.find("DTSTART;VALUE=DATE:20261231"), std::string::npos);
    // And 31 December 2026, kind s, stays: it is no Sunday.
    EXPECT_NE(w.run({"-d", "2", "2027"}).out.find(sjis(" 1/ 1            元日")), std::string::npos);
}
