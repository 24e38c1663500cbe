// -q: the table's entries on a date, and whether it is a day off.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

// Runs rovi with -q against small tables and checks exit status, standard output and standard
// error together. Each row pairs arguments with a table, and one loop runs them all with the same
// date as today. Status 0 means the date is a day off, 1 that it is not, and 2 that no answer
// could be given. Separate runs cover a missing table, a today outside the range, and names
// printed as UTF-8.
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
    // Shared by malformed and out-of-range dates; a well-formed date with an impossible day, such
    // as 2026-02-30, gets its own text instead.
    constexpr const char* message = "rovi: -q takes a date YYYY-MM-DD from 1901-01-01 to 2099-12-31\n";
    const char* japan = "@japan\n";
    // Years in a table line count from 1900, so 124 is 2024 and 199 is 2099. 3 May 2026 is a
    // Sunday and a holiday, which is why 6 May is the substitute, and why the entry for 5 3 lands
    // on 4 May, listed after that day's own holiday.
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
        {"other options change nothing", {"-dq2026-05-05", "-1", "-s"}, japan, 0, "2026-05-05 こどもの日\n", ""},
        {"table diagnostics still go to standard error", {"-q2026-05-05"}, "@japan\nx\n", 0, "2026-05-05 こどもの日\n",
         "rovitab, line 2 : bad month.\n"},
        {"a month that does not exist", {"-q2026-13-01"}, japan, 2, "", message},
        {"a day that does not exist", {"-q2026-02-30"}, japan, 2, "", "rovi: no such date: 2026-02-30\n"},
        {"29 February of a leap year exists", {"-q2024-02-29"}, "2 29 124 leap\n", 0, "2024-02-29 leap\n", ""},
        {"digits left out", {"-q2026-5-6"}, japan, 0, "2026-05-06 振替休日\n", ""},
        {"no dashes", {"-q20260506"}, japan, 0, "2026-05-06 振替休日\n", ""},
        {"nothing between the dashes", {"-q--"}, japan, 2, "", message},
        {"before the range", {"-q1900-12-31"}, japan, 2, "", message},
        {"after the range", {"-q2100-01-01"}, japan, 2, "", message},
        {"more after the date", {"-q2026-05-05x"}, japan, 2, "", message},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new World for each row keeps one row's table out of the next. The bare -q row depends
        // on today being 1 January.
        World world;
        world.on(2026, 1, 1);
        if (c.table != nullptr)
            world.table(c.table);
        else
            world.no_table();
        const RunResult r = world.run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(same_bytes(sjis(c.out), r.out));
        // Compared unconverted, unlike the output, so expected errors must stay plain ASCII.
        EXPECT_EQ(r.err, c.err);
    }
    // No table: no answer, and why.
    World none;
    // The World keeps a name because its table directory is needed again for the expected message.
    const RunResult without = none.on(2026, 1, 1).no_table().run({"-q2026-05-05"});
    EXPECT_EQ(without.status, 2);
    EXPECT_EQ(without.out, "");
    EXPECT_EQ(without.err, repeated("rovi: ", none.table_dir() + "/rovitab", ": No such file or directory\n"));
    // -q alone on a day outside the range has no day to ask about.
    const RunResult late = World().on(2100, 1, 1).no_table().run({"-q"});
    EXPECT_EQ(late.status, 2);
    // The table is missing here too, yet only the date is complained of: the date is checked
    // first.
    EXPECT_EQ(late.err, message);
}

TEST(Query, NamesInTheOutputCharsetWithoutControlBytes)
{
    const RunResult r = World()
                            .on(2026, 1, 1)
                            .table("5 5 * こどもの日\n5 5 * a\x1b]0;x\x07 n\n")
                            .charset("utf-8")
                            .run({"-q2026-05-05"});
    EXPECT_EQ(r.status, 0);
    // ESC and BEL each become one question mark, while the printable bytes between them stay.
    EXPECT_EQ(r.out, "2026-05-05 こどもの日\n2026-05-05 a?]0;x?\n");
}
