// @bank and @gov: the days banks and government offices close at the turn
// of the year, never moved and moving nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

// Runs the program on small tables holding @bank, @gov and @japan and checks its exit status and
// what it prints. Each case builds a new World dated 1 January 2026, gives it a table and runs it
// with one option, so no case depends on another. Queries with -q check which dates get a name, -b
// counts the working days of a span, and a directive followed by a value must be refused.
TEST(YearEndDays, NamesAndStatusesOfEachDirective)
{
    struct Case {
        const char* what;
        const char* table;
        const char* date;
        int status;
        const char* out;  // UTF-8
    };
    // Status 1 goes with an empty output: the date has no name in that table. 31 December 2028 is
    // a Sunday, so the two rows from it on show that the name stays there and Monday 1 January
    // 2029 gets none.
    const Case cases[] = {
        {"@bank: 31 December", "@bank\n", "-q2026-12-31", 0, "2026-12-31 銀行休業日\n"},
        {"@bank: 2 January, a Saturday", "@bank\n", "-q2027-01-02", 0, "2027-01-02 銀行休業日\n"},
        {"@bank: 3 January", "@bank\n", "-q2027-01-03", 0, "2027-01-03 銀行休業日\n"},
        {"@bank: not 1 January, which is @japan's", "@bank\n", "-q2027-01-01", 1, ""},
        {"@bank: not 30 December", "@bank\n", "-q2026-12-30", 1, ""},
        {"@gov: 29 December", "@gov\n", "-q2026-12-29", 0, "2026-12-29 年末年始\n"},
        {"@gov: 30 December", "@gov\n", "-q2026-12-30", 0, "2026-12-30 年末年始\n"},
        {"@gov: not 1 January", "@gov\n", "-q2027-01-01", 1, ""},
        {"@gov: 3 January", "@gov\n", "-q2027-01-03", 0, "2027-01-03 年末年始\n"},
        {"@gov: not 4 January", "@gov\n", "-q2027-01-04", 1, ""},
        {"both, in the order of their lines", "@gov\n@bank\n", "-q2026-12-31", 0,
         "2026-12-31 年末年始\n2026-12-31 銀行休業日\n"},
        {"with @japan, 元日 alone on 1 January", "@japan\n@bank\n@gov\n", "-q2027-01-01", 0, "2027-01-01 元日\n"},
        {"a 振替休日 on 2 January gets the bank's name besides", "@japan\n@bank\n", "-q2023-01-02", 0,
         "2023-01-02 振替休日\n2023-01-02 銀行休業日\n"},
        {"元日 on a Sunday in 2034, and its 振替休日 on the bank day", "@japan\n@bank\n", "-q2034-01-02", 0,
         "2034-01-02 振替休日\n2034-01-02 銀行休業日\n"},
        {"never moved off a Sunday", "@bank\n", "-q2028-12-31", 0, "2028-12-31 銀行休業日\n"},
        {"nor onto the next day", "@bank\n", "-q2029-01-01", 1, ""},
        {"added once whatever asks again", "@bank\n@bank\n", "-q2026-12-31", 0, "2026-12-31 銀行休業日\n"},
        {"a day of one's own is not moved off it", "@bank\n12 31 * 大晦日 s\n", "-q2026-12-31", 0,
         "2026-12-31 銀行休業日\n2026-12-31 大晦日\n"},
        {"nor dropped", "@gov\n12 29 * 仕事納め a\n", "-q2026-12-29", 0, "2026-12-29 年末年始\n2026-12-29 仕事納め\n"},
        {"in the holiday colour in force, after @mark a day off still", "@mark\n@bank\n", "-q2026-12-31", 0,
         "2026-12-31 銀行休業日\n"},
    };
    for (const Case& c : cases) {
        // EXPECT failures don't end the loop, so the trace tells which row failed.
        SCOPED_TRACE(c.what);
        const RunResult r = World().on(2026, 1, 1).table(c.table).run({c.date});
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(same_bytes(sjis(c.out), r.out));
        // Holds for the rows with status 1 too: a date without a name is no error message.
        EXPECT_EQ(r.err, "");
    }
}

TEST(YearEndDays, ADirectiveTakesNoValue)
{
    for (const char* line : {"@bank 1\n", "@gov x\n"}) {
        // Both directives name 31 December, so status 1 here comes from the refused line and not
        // from an unnamed date.
        const RunResult r = World().on(2026, 1, 1).table(line).run({"-q2026-12-31"});
        EXPECT_EQ(r.err, std::string("rovitab, line 1 : bad @") + (line[1] == 'b' ? "bank" : "gov") + ".\n");
        EXPECT_EQ(r.status, 1);
    }
}

// The days of December 2026 a bank, a government office and the rest of
// the country work.
TEST(YearEndDays, BusinessDaysOfDecember)
{
    struct Case {
        const char* table;
        const char* count;
    };
    // December 2026 has 23 weekdays. @bank takes Thursday the 31st, leaving 22; @gov takes the
    // 29th, 30th and 31st, all weekdays, leaving 20.
    for (const Case& c : {Case{"@japan\n", "23\n"}, Case{"@japan\n@bank\n", "22\n"}, Case{"@japan\n@gov\n", "20\n"}}) {
        const RunResult r = World().on(2026, 1, 1).table(c.table).run({"-b2026-12-01..2026-12-31"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.count) << c.table;
    }
}
