/*
 * Checks how command-line words become a year, a month, display options and a table path. The
 * first test calls parse_arguments and then settle_settings directly and compares the Settings
 * they fill. The others run the whole program through World and look at its exit status and
 * output: the refusal and usage text, Reiwa years against the Western years they name, and a
 * current date past the last accepted year.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/args.h"
#include "driver/settle.h"
#include "holidays/lookup.h"
#include "support.h"

namespace {

// Cannot be mistaken for a settled year: the accepted years, 1901 to 2099, are 1 to 199 here.
constexpr int usage = -1;

// One argument list and what it must settle to. When `year` is `usage`, the test stops at the
// refusal, so the other expectations of that row are not looked at.
struct ArgCase {
    std::vector<std::string> args;
    int year;     // years since 1900 after the run's defaults, or `usage`
    int month;    // 0 = whole year
    std::string options = "";  // the display options set, in the order "dsi"
    // Null leaves the variable unset, while "" sets it to an empty value; both are expected to
    // give ./rovitab.
    const char* rovi = nullptr;  // the ROVI variable
    std::string path = "./rovitab";
};

// The letters come out in a fixed order whatever order they were typed in, so an expectation must
// be written that way: "-dis" gives "dsi".
std::string options_of(const Settings& s)
{
    const Display& d = s.display;
    return std::string(d.plain ? "d" : "") + (d.no_list ? "s" : "") + (d.izumo ? "i" : "");
}

}  // namespace

// Today is 30 December 1989 throughout.
TEST(Arguments, EachListGivesItsYearMonthAndOptions)
{
    // An era letter with no digits after it counts as year 0 of that era: "hello" gives 88 where
    // "h1" gives 89, and "today" gives 11 where "t15" gives 26.
    const ArgCase cases[] = {
        {{}, 89, 12},
        {{"12"}, 89, 12},  // a month alone is shown in the current year
        {{"1", "90"}, 90, 1},
        {{"1989"}, 89, 0},
        {{"89"}, 89, 0},
        {{"h1"}, 89, 0},
        {{"s64"}, 89, 0},
        {{"H1"}, 89, 0},
        {{"h1", "5"}, 89, 5},
        {{"5", "89"}, 89, 5},
        {{"89", "May"}, 89, 5},
        {{"5", "6"}, 89, 6},  // the later month wins
        {{"13"}, 13, 0},
        {{"0"}, 89, 12},  // 0 means no year
        {{"1900"}, usage, 0},
        {{"2100"}, usage, 0},
        {{"12", "2099"}, 199, 12},
        {{"m34"}, 1, 0},
        {{"m33"}, usage, 0},
        {{"m10"}, usage, 0},  // year -23, refused after the loop
        {{"t15"}, 26, 0},
        {{"r1"}, 119, 0},  // Reiwa
        {{"r1", "5"}, 119, 5},
        {{"R8"}, 126, 0},
        {{"r0"}, 118, 0},
        {{"r81"}, 199, 0},
        {{"r82"}, usage, 0},
        {{"March"}, 89, 3},
        {{"MAY"}, 89, 5},
        {{"mar"}, 89, 3},  // a month, not a Meiji year
        {{"january"}, 89, 1},
        {{"janx"}, 89, 1},
        {{"ja"}, 89, 12},  // no month name, no number: no year
        {{"hello"}, 88, 0},
        {{"today"}, 11, 0},
        {{"sunday"}, 25, 0},
        {{"mon"}, usage, 0},  // Meiji 0 - 33
        {{"67437"}, 1, 0},    // 2^16 above 1901
        {{"65548"}, 89, 12},  // 2^16 above 12: a month
        {{"h65536"}, 88, 0},  // the era value wraps to 0
        {{"-d"}, 89, 12, "d"},
        {{"-D"}, 89, 12, "d"},
        {{"-dis"}, 89, 12, "dsi"},
        {{"-DIS"}, 89, 12, "dsi"},
        {{"-s", "-i"}, 89, 12, "si"},
        {{"-"}, 89, 12},
        {{"-x"}, usage, 0},
        {{"12", "89", "-x"}, usage, 0},
        {{"-dx", "12"}, usage, 0},
        {{"-dp"}, 89, 12, "d", "/etc/rovi", "/etc/rovi/rovitab"},  // empty -p leaves ROVI in charge
        {{"-pd"}, 89, 12, "", nullptr, "d/rovitab"},
        {{"-pC:\\TAB"}, 89, 12, "", nullptr, "C:\\TAB/rovitab"},  // -p keeps the case of its directory
        {{"-PA:"}, 89, 12, "", nullptr, "A:rovitab"},
        {{"-p/usr/share/rovi", "-pd"}, 89, 12, "", "/etc/rovi", "d/rovitab"},
        {{"-p/TAB"}, 89, 12, "", "/etc/rovi", "/TAB/rovitab"},
        {{}, 89, 12, "", "/Etc/Rovi", "/Etc/Rovi/rovitab"},  // ROVI is taken as it is
        {{}, 89, 12, "", "", "./rovitab"},
        {{"1990", "-p", "c:\\cal"}, 89, 12, "", "/etc/rovi", "/etc/rovi/rovitab"},  // the lone word clears the year
        {{"-p", "1990"}, 90, 0, "", nullptr, "./rovitab"},
    };
    // Rows that name no year or month expect 89 and 12 because of this date.
    const Date today = on(1989, 12, 30);
    for (const ArgCase& c : cases) {
        std::string list;
        for (const std::string& a : c.args)
            list += " " + a;
        SCOPED_TRACE("arguments:" + list);

        std::vector<const char*> argv{"rovi"};
        // The pointers borrow from the strings in `c.args`, which outlive the call. No null
        // pointer ends the list, so the count passed is its only bound.
        for (const std::string& a : c.args)
            argv.push_back(a.c_str());
        World world;
        if (c.rovi != nullptr)
            world.rovi(c.rovi);
        const Environment env = world.environment();
        Settings s;
        ErrorStream err;
        Refusal why;
        // A refusal may come from either step, and settling is skipped when parsing fails. "m10"
        // is a row that depends on the year check: 1867 + 10 is 1877, or -23.
        const bool ok = parse_arguments(static_cast<int>(argv.size()), argv.data(), s, why) &&
                        settle_settings(s, env, today, err, why) == Settled::ok;
        if (c.year == usage) {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(s.year, c.year);
        EXPECT_EQ(s.month, c.month);
        EXPECT_EQ(options_of(s), c.options);
        char path[256];
        const TablePlaces& t = s.places;
        // An assertion, since `path` is uninitialised until table_path fills it and the next line
        // reads it.
        ASSERT_TRUE(table_path(t.dir, path, sizeof path));
        EXPECT_EQ(std::string(path), c.path);
    }
}

// Each refusal must leave standard output empty and put its own message first, followed by the
// same usage text.
TEST(Arguments, UsageGoesToStandardErrorWithStatusOne)
{
    const struct {
        std::vector<std::string> args;
        const char* refusal;
    } cases[] = {
        {{"-x"}, "rovi: invalid option -- 'x'"},
        {{"1900"}, "rovi: not a year from 1901 to 2099: 1900"},
        {{"m33", "12"}, "rovi: not a year or month: m33"},
        {{"12", "-Z", "89"}, "rovi: invalid option -- 'Z'"},  // as it was typed
    };
    for (const auto& c : cases) {
        const RunResult r = World().on(1989, 12, 30).run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        const std::vector<std::string> lines = split_lines(r.err);
        // Must stop the test on failure, because the lines below index up to lines[5] and call
        // back() on the text.
        ASSERT_EQ(lines.size(), 6u) << r.err;
        EXPECT_EQ(lines[0], c.refusal);
        EXPECT_EQ(lines[1], "usage : rovi [ -dis ] [ -pPATHNAME ] YEAR MONTH");
        EXPECT_EQ(lines[2], "        YEAR  = NN | 19NN | hNN | sNN | tNN | mNN");
        EXPECT_EQ(lines[3], "        MONTH = [ 1..12 | jan, feb, ..dec ].");
        EXPECT_EQ(lines[4], "rovi $Revision: 2.7 $ $Date: 89/12/30 20:34:26 $");
        EXPECT_FALSE(lines[5].empty());
        EXPECT_EQ(r.err.back(), '\n');
    }
}

// A Reiwa year is the Western year it names.
TEST(Arguments, ReiwaYearsShowTheirWesternYears)
{
    // One World serves both runs of a pair, so the date and the missing table are the same and
    // only the arguments differ.
    World world;
    world.on(1989, 12, 30).no_table();
    const struct {
        std::vector<std::string> reiwa, western;
    } cases[] = {{{"r1", "5"}, {"5", "2019"}}, {{"-d", "r8"}, {"-d", "2026"}}, {{"12", "r0"}, {"12", "2018"}}};
    for (const auto& c : cases) {
        const RunResult a = world.run(c.reiwa);
        // The expected output is the program's own for the Western year, so no calendar text is
        // spelled out here: "r1" is 2018 + 1, hence 2019.
        const RunResult b = world.run(c.western);
        EXPECT_EQ(a.status, 0);
        EXPECT_TRUE(same_bytes(b.out, a.out)) << c.reiwa[0];
    }
}

// With no arguments the year comes from today, and 2100 is just past the range, so the run fails.
// Naming 1990 replaces it, and the same date then does no harm.
TEST(Arguments, TodayOutsideTheRangeOfYearsNeedsAYear)
{
    World world;
    world.on(2100, 1, 1);
    EXPECT_EQ(world.run({}).status, 1);
    EXPECT_EQ(world.run({"1990"}).status, 0);
}
