// Every day stands on the same date in every view: the calendar of its
// months and of its year, the day list, -q, -b and -e.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

// Whether a view of `args` shows `name` on the date: the calendar's list
// ("MM/DD" and the name right-aligned in 16 bytes), the day list's line,
// -q's line, or an -e event.
bool shows(const World& w, const std::vector<std::string>& args, const std::string& date, const std::string& name)
{
    const std::string out = w.run(args).out;
    const std::string month = date.substr(5, 2);
    const std::string day = date.substr(8, 2);
    const auto pad = [](const std::string& two) { return two[0] == '0' ? std::string{' ', two[1]} : two; };
    const std::string list = pad(month) + "/" + pad(day) + std::string(16 - name.size(), ' ') + name;
    const std::string line = date + " ";
    const std::string event = "DTSTART;VALUE=DATE:" + date.substr(0, 4) + month + day + "\r\n";
    if (args[0] == "-e") {
        const size_t at = out.find(event);
        return at != std::string::npos && out.find("SUMMARY:" + name, at) < out.find("END:VEVENT", at);
    }
    if (args[0] == "-dk") {
        const size_t at = out.find(line);
        return at != std::string::npos && out.find(name, at) < out.find('\n', at);
    }
    if (args[0].rfind("-q", 0) == 0)
        return out.find(line + name) != std::string::npos;
    return out.find(list) != std::string::npos;
}

}  // namespace

// 29 February of a common year, and 30 February, are listed under their
// month but are no day off and never move onto 1 March.
TEST(MovedDates, ADateNotInTheYearStaysWhereItIs)
{
    const World w = World().on(2026, 1, 1).table("2 29 * LeapDay\n2 30 * Thirty\n");
    for (const char* year : {"2025", "2026"}) {
        SCOPED_TRACE(year);
        const std::string y = year;
        EXPECT_TRUE(shows(w, {"-d", "2", y}, y + "-02-29", "LeapDay"));
        EXPECT_TRUE(shows(w, {"-d", "2", y}, y + "-02-30", "Thirty"));
        for (const char* day : {"-03-01", "-03-02"}) {
            const RunResult q = w.run({"-q" + y + day});
            EXPECT_EQ(q.status, 1) << day;
            EXPECT_EQ(q.out, "") << day;
        }
        EXPECT_EQ(w.run({"-e", y}).out.find("SUMMARY"), std::string::npos);
    }
    // In a leap year 29 February is a day like any other.
    EXPECT_EQ(w.run({"-q2028-02-29"}).status, 0);
}

// 31 December 2028 is a Sunday: the day moves to 1 January 2029, and every
// view of 2029 shows it there, the year's as well as January's.
TEST(MovedDates, ADayMovedInFromDecemberIsInTheNextYear)
{
    const World w = World().on(2026, 1, 1).table("12 31 * 大晦日\n");
    const std::string name = sjis("大晦日");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-d", "2029"}, {"-d", "1", "2029"}, {"-d", "2", "2029"},
                                               {"-dk", "2029"}, {"-dk", "1", "2029"}, {"-q2029-01-01"}}) {
        EXPECT_TRUE(shows(w, args, "2029-01-01", name)) << args[1];
    }
    const World utf8 = World().on(2026, 1, 1).table("12 31 * 大晦日\n");
    EXPECT_TRUE(shows(utf8, {"-e", "2029"}, "2029-01-01", "大晦日"));
    EXPECT_TRUE(shows(utf8, {"-e", "-1", "1", "2029"}, "2029-01-01", "大晦日"));
    EXPECT_EQ(w.run({"-b2028-12-29+1"}).out, "2029-01-02\n");
}

// A date is taken only by an entry on the same year, month and day: A moves
// into 2029, and B stays on 1 January 2028 in every view of 2028.
TEST(MovedDates, ADateIsTakenOnlyOnItsOwnYear)
{
    const World w = World().on(2026, 1, 1).table("12 31 * A\n1 1 * B\n");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-d", "2028"}, {"-d", "1", "2028"}, {"-dk", "2028"},
                                               {"-q2028-01-01"}, {"-e", "2028"}}) {
        EXPECT_TRUE(shows(w, args, "2028-01-01", "B")) << args[1];
    }
    EXPECT_EQ(w.run({"-q2028-01-02"}).out, "");
}

// A year of 1901 to 2099 in a table line is that Western year.
TEST(MovedDates, AFourDigitYearIsTheWesternYear)
{
    const World w = World().on(2026, 1, 1).table("12 29 2026 仕事納め\n12 30 126 counted n\n");
    const RunResult q = w.run({"-q2026-12-29"});
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.out, sjis("2026-12-29 仕事納め\n"));
    EXPECT_EQ(w.run({"-q2026-12-30"}).out, "2026-12-30 counted\n");
    EXPECT_TRUE(shows(w, {"-d", "12", "2026"}, "2026-12-29", sjis("仕事納め")));
}

// More entries than the calendar shows: -k and -e show them all, the
// calendar its first 100 and says so once, after the diagnostics.
TEST(MovedDates, EveryEntryOfTheMonthsIsRead)
{
    std::string table = "@japan\nx\n";
    for (int i = 1; i <= 7; ++i)
        table += "* " + std::to_string(i) + " * m" + std::to_string(i) + " n\n";
    const World w = World().on(2026, 1, 1).table(table);
    EXPECT_TRUE(shows(w, {"-e", "2026"}, "2026-12-07", "m7"));
    EXPECT_TRUE(shows(w, {"-dk", "2026"}, "2026-12-07", "m7"));
    EXPECT_EQ(w.run({"-q2026-12-07"}).out, "2026-12-07 m7\n");
    const RunResult year = w.run({"-d", "2026"});
    EXPECT_EQ(year.status, 0);
    EXPECT_EQ(year.err, "rovitab, line 2 : bad month.\n"
                        "rovitab: more than 100 holidays in the months shown; the rest are left out.\n");
    EXPECT_EQ(w.run({"-e", "2026"}).err, "rovitab, line 2 : bad month.\n");
}

// A bad line after the 100th entry is read and reported.
TEST(MovedDates, LinesAfterTheHundredthEntryAreChecked)
{
    std::string table;
    for (int i = 1; i <= 12; ++i)
        table += "* " + std::to_string(i) + " * d" + std::to_string(i) + " n\n";
    table += "0 5\n";
    const RunResult r = World().on(2026, 1, 1).table(table).run({"-d", "2026"});
    EXPECT_EQ(r.err, "rovitab, line 13 : bad month.\n"
                     "rovitab: more than 100 holidays in the months shown; the rest are left out.\n");
}

// A year of many entries: -e writes every one of them, and -q says when a
// date's months hold more than the table keeps.
TEST(MovedDates, ManyEntriesAreWrittenOrSaidToBeLeftOut)
{
    std::string days;
    for (int day = 1; day <= 28; ++day)
        days += "* " + std::to_string(day) + " * 祝日" + std::to_string(day) + " n\n";
    const RunResult e = World().on(2026, 1, 1).table(days).run({"-e", "2026"});
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.err, "");
    size_t events = 0;
    for (size_t at = 0; (at = e.out.find("BEGIN:VEVENT", at)) != std::string::npos; ++at)
        ++events;
    EXPECT_EQ(events, 28u * 12);

    std::string crowded;
    for (int i = 0; i < 400; ++i)
        crowded += "* 5 * d" + std::to_string(i) + " n\n";
    const RunResult q = World().on(2026, 1, 1).table(crowded).run({"-q2026-05-05"});
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.err, "rovitab: more than 1000 holidays in the months shown; the rest are left out.\n");
}
