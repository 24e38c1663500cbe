// -e: the holidays of the months on display as an iCalendar object.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output/ics.h"
#include "support.h"

namespace {

// The physical lines of CRLF-ended text; fails on a bare LF or a missing
// last CRLF.
std::vector<std::string> crlf_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty text gives no lines and no failure, so callers that need at least one line assert that
    // themselves.
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        // The unterminated rest is reported but not returned, and the loop stops here because
        // there is no end from which to go on.
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end with CRLF: " << visible(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos) << visible(lines.back());
        start = end + 2;
    }
    return lines;
}

// Content lines, continuations joined back on.
std::vector<std::string> unfolded(const std::string& text)
{
    std::vector<std::string> lines;
    for (const std::string& line : crlf_lines(text)) {
        // Exactly one leading space is the fold mark, so any further space belongs to the content.
        // A space-led first line has nothing to join and is kept as it stands.
        if (!line.empty() && line[0] == ' ' && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
    }
    return lines;
}

// Keeps the order of the lines and returns only what follows the prefix, so a result can be
// compared directly with a list of expected values.
std::vector<std::string> with_prefix(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line.substr(prefix.size()));
    }
    return found;
}

bool is_utf8(const std::string& text)
{
    // The conversion is made only for its verdict on the bytes; the converted text is dropped.
    std::string unused;
    return convert_text(text, "UTF-32LE", "UTF-8", unused);
}

}  // namespace

// Lines are folded at 75 bytes, never inside a character, and unfold to
// what was put.
TEST(Ics, LongLinesAreFoldedBetweenCharacters)
{
    std::string kanji;
    // The character takes 3 bytes in UTF-8, so the loop stops at 64 of them, exactly 192 bytes;
    // with the 8 of "SUMMARY:" that makes 200.
    while (kanji.size() < 192)
        kanji += "漢";
    // 75 bytes still fit one line and 76 need a second. After 74 bytes a 3-byte character would
    // reach 77, so it has to move whole to the next line. The empty line must still give its CRLF.
    const std::string lines[] = {
        "SUMMARY:" + kanji,  // 200 bytes
        std::string(75, 'x'),
        std::string(76, 'x'),
        std::string(74, 'x') + "漢字",
        "",
    };
    const auto out = std::make_unique<OutBuf>();
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.size());
        // One buffer serves all cases; without the reset, text would still begin with the earlier
        // lines.
        out->length = 0;
        put_folded_line(*out, line.data(), line.size());
        const std::string text(out->data, out->length);
        const std::vector<std::string> physical = crlf_lines(text);
        ASSERT_FALSE(physical.empty());
        for (size_t i = 0; i < physical.size(); ++i) {
            EXPECT_LE(physical[i].size(), 75u);
            // A fold inside a character would leave a broken sequence on both sides, so each
            // physical line is tested by itself, before unfolding hides the cut.
            EXPECT_TRUE(is_utf8(physical[i])) << visible(physical[i]);
            if (i > 0) {
                ASSERT_EQ(physical[i][0], ' ');
                EXPECT_GT(physical[i].size(), 1u);
            }
        }
        // No more lines than needed: each but the last is full, but for
        // the bytes of a character that would not fit.
        for (size_t i = 0; i + 1 < physical.size(); ++i)
            EXPECT_GE(physical[i].size(), 73u);
        EXPECT_EQ(unfolded(text), std::vector<std::string>{line});
    }
}

TEST(Ics, OneEventAHolidayOfTheMonthsShown)
{
    struct Case {
        const char* what;
        std::string table;
        std::vector<std::string> args;
        std::vector<std::string> starts;  // DTSTART;VALUE=DATE of each event, in order
    };
    // Table years count from 1900, so 126 is 2026. "5 2026" shows April to June, which leaves out
    // 31 March and 1 July, while "-1" narrows it to May. Entries without "n" move off a Sunday,
    // and the window is applied to the date moved to: 31 May is exported as 1 June.
    const Case cases[] = {
        {"three months", "4 29 126 a\n5 6 126 b\n6 30 126 c\n7 1 126 d\n3 31 126 e\n", {"-e", "5", "2026"},
         {"20260429", "20260506", "20260630"}},
        {"one month, not the wider window", "4 29 126 a\n5 6 126 b\n6 1 126 c\n", {"-e", "-1", "5", "2026"},
         {"20260506"}},
        {"a whole year", "1 1 126 a\n12 31 126 b\n1 1 127 c\n", {"-e", "2026"}, {"20260101", "20261231"}},
        {"a year of one-month blocks", "1 1 126 a\n12 31 126 b\n", {"-1e", "2026"}, {"20260101", "20261231"}},
        {"no date that does not exist", "2 30 126 a\n13 1 * b\n2 28 126 c\n", {"-e", "2026"}, {"20260228"}},
        // 31 May 2026 is a Sunday.
        {"a holiday moved out of the month", "5 31 126 a\n", {"-e", "-1", "5", "2026"}, {}},
        {"is there in the month it moved to", "5 31 126 a\n", {"-e", "6", "2026"}, {"20260601"}},
        {"an empty window", "1 1 126 a\n", {"-e", "7", "2026"}, {}},
        {"-e after -q wins", "5 6 126 b\n", {"-q2026-05-06", "-e", "5", "2026"}, {"20260506"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = World().on(2026, 5, 6).table(c.table).run(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const std::vector<std::string> lines = unfolded(r.out);
        // Holds for the empty window too, which is still a complete calendar object, only without
        // events.
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
        EXPECT_EQ(lines.back(), "END:VCALENDAR");
        EXPECT_EQ(with_prefix(lines, "DTSTART;VALUE=DATE:"), c.starts);
        // Catches an event whose start is missing or written in another form, which the list of
        // dates alone would not show.
        EXPECT_EQ(with_prefix(lines, "BEGIN:VEVENT").size(), c.starts.size());
    }
    // The usage, with status 2 on a command line that asks about days.
    const RunResult bad_year = World().on(2026, 5, 6).table("").run({"-e", "2100"});
    EXPECT_EQ(bad_year.status, 2);
    // Unlike an empty window, a refused year writes no calendar at all to standard output.
    EXPECT_EQ(bad_year.out, "");
}

TEST(Ics, NamesAreEscapedAndNumberedByDateAndName)
{
    const std::string table =
        "@japan\n5 6 * a,b;c\\d n\n5 6 * 振替休日 n\n5 12\n@mark\n5 6 * 振替休日 n\n5 7 * 振替休日 n\n5 8 * \x01x n\n";
    const RunResult r = World().on(2026, 5, 6).table(table).run({"-e", "-1", "5", "2026"});
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> lines = unfolded(r.out);
    // The final number counts events with the same date and name: 振替休日 on 6 May comes from @japan,
    // from the plain line and from the line after @mark, giving 1, 2 and 3. The other name on that
    // date starts again at 1, and the nameless 12 May leaves the middle part empty.
    const std::vector<std::string> from_6_may = {
        "20260506-905591d68b7893fa-1@rovi", "20260506-612c623b635c64-1@rovi", "20260506-905591d68b7893fa-2@rovi",
        "20260512--1@rovi", "20260506-905591d68b7893fa-3@rovi"};
    std::vector<std::string> uids = with_prefix(lines, "UID:");
    ASSERT_GE(uids.size(), 7u);
    // Japan's days off come first: 3, 4, 5 and 6 May.
    EXPECT_EQ(std::vector<std::string>(uids.begin() + 3, uids.begin() + 8), from_6_may);
    const std::vector<std::string> summaries = with_prefix(lines, "SUMMARY:");
    // Comma, semicolon and backslash each gain a backslash, the control byte becomes "?", and a
    // nameless entry keeps an empty summary.
    EXPECT_EQ(std::vector<std::string>(summaries.begin() + 3, summaries.end()),
              (std::vector<std::string>{"振替休日", "a\\,b\\;c\\\\d", "振替休日", "", "振替休日", "振替休日", "?x"}));
    const std::vector<std::string> categories = with_prefix(lines, "CATEGORIES:");
    // Index 6 is 12 May, the last entry before @mark; the three lines after the directive change
    // category.
    EXPECT_EQ(std::vector<std::string>(categories.begin() + 6, categories.end()),
              (std::vector<std::string>{"HOLIDAY", "MARKED", "MARKED", "MARKED"}));
}

// The output is UTF-8 whatever the output character set, converted once.
TEST(Ics, SmallExportMatchesItsGoldenFile)
{
    const std::string table = "@japan\n@mark\n* 25 * 給料日 n\n";
    World world;
    world.on(2026, 5, 6).table(table);
    const RunResult shift_jis = world.run({"-e", "-1", "5", "2026"});
    EXPECT_EQ(shift_jis.status, 0);
    EXPECT_TRUE(matches_golden("export-5-2026.ics", shift_jis.out));
    const RunResult converted = world.charset("utf-8").run({"-e", "-1", "5", "2026"});
    // A second conversion would garble the Japanese names here, so equal bytes show that the
    // character set setting does not touch the export.
    EXPECT_TRUE(same_bytes(shift_jis.out, converted.out));
}

// A year of nearly as many events as the table holds (71 lines, in the
// fourteen months a year's view reads), many of one date and name:
// each UID is the date, the name and the event's number among those of its
// date and name, counted in the order of the events, so that none repeats.
TEST(Ics, AThousandEventsAreNumberedByDateAndName)
{
    std::string table;
    for (int i = 0; i < 71; ++i)
        table += "* " + std::to_string(1 + i % 3) + " * " + (i % 4 == 3 ? "other" + std::to_string(i % 8) : "same") +
                 " n\n";
    const RunResult r = World().on(2026, 5, 6).table(table).run({"-e", "2026"});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> uids = with_prefix(unfolded(r.out), "UID:");
    ASSERT_EQ(uids.size(), 71u * 12);
    std::map<std::string, int> seen;
    std::set<std::string> distinct;
    for (const std::string& uid : uids) {
        const size_t dash = uid.rfind('-');
        ASSERT_NE(dash, std::string::npos) << uid;
        const std::string key = uid.substr(0, dash);
        EXPECT_EQ(uid.substr(dash + 1), std::to_string(++seen[key]) + "@rovi") << uid;
        distinct.insert(uid);
    }
    EXPECT_EQ(distinct.size(), uids.size());
    // "same" is the name of 18 of the lines of the 1st, and of the 3rd.
    EXPECT_EQ(seen["20260101-73616d65"], 18);
    EXPECT_EQ(seen["20261203-73616d65"], 18);
}
