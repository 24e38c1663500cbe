// -b's walk reads the run's tables once and works out each month it reaches
// from what they give: every day of it a day off exactly when -q, reading
// the tables for the three months around the day, finds one there.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "holidays/load.h"
#include "support.h"

namespace {

// The run's tables made of texts, as read_run_tables makes them of files.
struct Tables {
    std::vector<std::vector<char>> bytes;
    std::vector<std::vector<char>> converted;
    std::unique_ptr<RunTables> run = std::make_unique<RunTables>();
};

void make_tables(Tables& t, const std::vector<std::string>& texts)
{
    t.bytes.assign(texts.size(), {});
    t.converted.assign(texts.size(), {});
    t.run->lookup.count = static_cast<int>(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        t.bytes[i].assign(texts[i].begin(), texts[i].end());
        t.bytes[i].resize(texts[i].size() + text_padding);
        t.converted[i].resize(texts[i].size() + text_padding);
        t.run->files[i].text = table_text_of(t.bytes[i].data(), texts[i].size(), false, t.converted[i].data());
    }
}

// What a reading leaves, with its diagnostics.
struct Readings {
    std::string err;
    ErrorStream stream;
    std::unique_ptr<Holidays> holidays = std::make_unique<Holidays>();
    std::unique_ptr<WalkTable> walk = std::make_unique<WalkTable>();
};

// The days of `month` on which -q finds a day off, as bits, from the
// tables read for the three months around it; -1 when that reading left
// holidays out.
int64_t query_days_off(const RunTables& tables, YearMonth month, Holidays& holidays)
{
    std::string err;
    ErrorStream stream;
    stream.writer = string_writer(err);
    TableDiagnostics d{stream};
    load_holidays(tables, three_months_around(month), d, holidays);
    if (holidays.table.left_out > 0)
        return -1;
    uint32_t days = 0;
    for (int i = 0; i < holidays.table.count; ++i) {
        const HolidayEntry& e = holidays.table.entries[i];
        if (e.day_off && e.year == month.year && e.month == month.month && is_real_date(e.year, e.month, e.day))
            days |= uint32_t{1} << e.day;
    }
    return days;
}

// A small generator of its own, so that every run tries the same tables.
struct Draws {
    uint32_t state;
    int below(int n)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    }
    template <size_t N>
    const char* pick(const char* const (&from)[N])
    {
        return from[below(N)];
    }
};

// A table of lines of every kind, its dates crowded on few days and on the
// ends of months, where days move from one month into the next.
std::string drawn_table(Draws& d)
{
    static const char* const months[] = {"*", "*", "1", "2", "3", "4", "5", "11", "12", "12", "13"};
    static const char* const days[] = {"$", "$", "1", "1", "2", "3", "28", "29", "30", "31", "31", "32"};
    static const char* const years[] = {"*", "*", "*", "2026", "2027", "2028", "2028", "2029", "1901", "2099"};
    static const char* const kinds[] = {"s", "s", "s", "n", "a", "a"};
    static const char* const marked_kinds[] = {"n", "p", "f", "m"};
    static const char* const directives[] = {"@japan", "@bank", "@gov", "@mark", "@off"};
    std::string table;
    const int lines = 5 + d.below(60);
    bool marking = false;
    for (int i = 0; i < lines; ++i) {
        if (d.below(10) == 0) {
            const std::string directive = d.pick(directives);
            marking = directive == "@mark" || (marking && directive != "@off");
            table += directive + "\n";
            continue;
        }
        const std::string day = d.below(4) == 0 ? std::to_string(1 + d.below(31)) : d.pick(days);
        table += std::string(d.pick(months)) + " " + day + " " + d.pick(years) + " e" + std::to_string(i) + " " +
                 (marking ? d.pick(marked_kinds) : d.pick(kinds)) + "\n";
    }
    return table;
}

// The months compared: both ends of the range and four years where the
// turns of the year fall on every weekday.
std::vector<YearMonth> compared_months()
{
    std::vector<YearMonth> months = {{1, 1}, {1, 2}, {1, 3}, {199, 10}, {199, 11}, {199, 12}};
    for (int year = 126; year <= 129; ++year) {
        for (int month = 1; month <= 12; ++month)
            months.push_back(YearMonth{year, month});
    }
    return months;
}

// Compares the months of `months` that no reading left holidays out of,
// and returns how many those were.
size_t expect_walk_as_query(const std::vector<std::string>& texts, const std::vector<YearMonth>& months)
{
    Tables t;
    make_tables(t, texts);
    Readings r;
    r.stream.writer = string_writer(r.err);
    TableDiagnostics d{r.stream};
    load_walk(*t.run, d, *r.holidays, *r.walk);
    auto query = std::make_unique<Holidays>();
    size_t compared = 0;
    for (const YearMonth month : months) {
        bool left_out = false;
        const uint32_t walked = walk_days_off(*r.walk, month, left_out);
        const int64_t asked = query_days_off(*t.run, month, *query);
        if (left_out || asked < 0)
            continue;
        EXPECT_EQ(walked, static_cast<uint32_t>(asked)) << western_year(month.year) << "-" << month.month;
        ++compared;
    }
    return compared;
}

}  // namespace

// Tables of every kind of line, one or two of them (the system's and the
// user's, read as one after the other): each month's days off as the walk
// works them out are those -q finds.
TEST(Walk, EachMonthsDaysOffAreWhatTheQueryFinds)
{
    Draws draws{2026};
    const std::vector<YearMonth> months = compared_months();
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> texts = {drawn_table(draws)};
        if (draws.below(3) == 0)
            texts.push_back(drawn_table(draws));
        SCOPED_TRACE(texts[0] + (texts.size() > 1 ? "-- and --\n" + texts[1] : ""));
        // No table drawn holds more than a month takes in.
        EXPECT_EQ(expect_walk_as_query(texts, months), months.size());
    }
}

// Days moved from one month into the next, in the order of the lines: a
// date taken by a day moved in from the month before moves the next entry
// on, one moved in after it takes nothing from it, and a chain through a
// month ends where -q, reading from the month before, ends it.
TEST(Walk, DaysMovedAcrossTheTurnOfAMonthAreWhereTheQueryFindsThem)
{
    // 31 December 2028 is a Sunday; so are 30 April 2028 and 31 May 2026.
    const char* const tables[] = {
        "12 31 2028 a\n1 1 2029 b\n",
        "1 1 2029 b\n12 31 2028 a\n",
        "12 31 * a\n1 1 * b\n1 2 * c\n",
        "12 31 2028 a\n1 1 2029 b a\n1 2 2029 c\n",
        "@japan\n12 31 * a\n1 2 * b\n1 3 * c a\n",
        "@bank\n12 31 2028 a\n1 1 2029 b\n",
        "4 30 2028 a\n5 1 2028 b\n5 2 2028 c\n5 3 2028 d\n",
        "* $ * end\n* 1 * first\n* 2 * second\n",
        "* 1 * first\n* $ * end\n* 2 * second\n",
        "5 31 2026 a\n6 1 2026 b\n6 2 2026 c\n6 3 2026 d\n6 4 2026 e\n6 5 2026 f\n",
    };
    // A chain from one month through every day of the next.
    std::string chain = "4 30 2028 start\n";
    for (int day = 1; day <= 31; ++day)
        chain += "5 " + std::to_string(day) + " 2028 d" + std::to_string(day) + "\n";
    chain += "6 1 2028 june\n6 2 2028 june2\n";
    const std::vector<YearMonth> months = {{128, 4}, {128, 5}, {128, 6}, {128, 12}, {129, 1},
                                           {129, 2}, {126, 5}, {126, 6}, {126, 7}};
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(expect_walk_as_query({table}, months), months.size());
    }
    SCOPED_TRACE("a chain through May 2028");
    EXPECT_EQ(expect_walk_as_query({chain}, months), months.size());
}

// A month takes in its first 100 entries, and the walk says once that the
// rest are left out, only when it reaches such a month.
TEST(Walk, AMonthOfMoreEntriesThanItTakesIsSaidToLeaveThemOut)
{
    std::string crowded = "@japan\n";
    for (int i = 0; i < 150; ++i)
        crowded += "5 " + std::to_string(11 + i % 5) + " 2026 d" + std::to_string(i) + "\n";
    crowded += "5 18 2026 late\n";  // the 151st, left out
    const World w = World().on(2026, 1, 1).table(crowded);
    const std::string said = "rovitab: more than 100 holidays in the months shown; the rest are left out.\n";
    struct Case {
        const char* what;
        const char* args;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {"through May", "-b2026-05-08+3", "2026-05-20\n", said.c_str()},
        {"from June, May being the month before", "-b2026-06-01-0", "2026-06-01\n", said.c_str()},
        {"a span over it", "-b2026-05-01..2026-06-30", "35\n", said.c_str()},
        {"away from it", "-b2026-03-02+5", "2026-03-09\n", ""},
        {"in July", "-b2026-07-01+1", "2026-07-02\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = w.run({c.args});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}
