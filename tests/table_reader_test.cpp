// The table reader: what each line of a table gives, an entry, a colour or
// a diagnostic, and how the text is cut into lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "holidays/reader.h"
#include "holidays/table.h"
#include "support.h"

namespace {

// What reading a table gives: the diagnostics, the stored entries and the
// colours in force afterwards.
struct Read {
    std::string err;
    std::vector<std::string> entries;
    ColourSettings colours;
    EraTable eras = builtin_eras();
};

Read read(const std::string& bytes, const MonthWindow& window)
{
    Read r;
    const Holidays h = read_table_text(bytes, window, r.err);
    r.colours = h.colours;
    r.eras = h.eras;
    r.entries = stored_entries(h.table);
    return r;
}

constexpr MonthWindow year_1989{89, 1, 89, 12};
constexpr MonthWindow april_to_june_1990{90, 4, 90, 6};
constexpr MonthWindow december_1989_to_february_1990{89, 12, 90, 2};

}  // namespace

TEST(TableReader, WorkedExampleGivesItsDiagnosticsAndEntries)
{
    const Read r = read(read_test_file("tables/worked/rovitab"), april_to_june_1990);
    EXPECT_EQ(r.err,
              "rovitab, line 11 : bad @colour.\n"
              "rovitab, line 13 : bad date.\n"
              "rovitab, line 14 : missing date.\n"
              "rovitab, line 15 : unknown SUSPEND.\n");
    const std::vector<std::string> expected = {
        "90/4/30 1 greenery",  // 29 April 1990 is a Sunday: moved
        "90/5/3 1 constitution",
        "90/5/4 1 bridge",  // no clash, so "a" keeps it
        "90/5/5 1 children",
        "90/4/1 2 first",  // a Sunday, kind "n": stays
        "90/5/1 2 first",
        "90/6/1 2 first",
        "90/6/30 1 lastjune",
        "90/5/3 1 dup",    // taken date, kind "n"
        "90/5/4 1 twice",  // taken date, moved without a second test
    };
    EXPECT_EQ(r.entries, expected);
    EXPECT_EQ(r.colours.saturday, 4);
    EXPECT_EQ(r.colours.holiday, 1);
}

struct LineCase {
    std::string text;
    std::string err;                   // the diagnostic for line 1, without its prefix
    std::vector<std::string> entries;  // in a 1989 whole-year window
};

TEST(TableReader, EachLineGivesItsEntryOrDiagnostic)
{
    const LineCase cases[] = {
        {sjis("1 1 * 元日"), "", {"89/1/2 1 " + sjis("元日")}},  // 1 January 1989 is a Sunday
        {"* $", "", {"89/1/31 1 ", "89/2/28 1 ", "89/3/31 1 ", "89/5/1 1 ", "89/5/31 1 ", "89/6/30 1 ", "89/7/31 1 ",
                     "89/8/31 1 ", "89/9/30 1 ", "89/10/31 1 ", "89/11/30 1 ", "90/1/1 1 "}},
        {sjis("5 3 * 憲法記念日 a 2"), "", {"89/5/3 2 " + sjis("憲法記念日")}},
        {sjis("5 3 * 憲法記念日 x"), "unknown SUSPEND", {}},
        {"5 3 * x N", "", {"89/5/3 1 x"}},  // SUSPEND in either case
        {"5 3 * x normal", "", {"89/5/3 1 x"}},
        {"11 23", "", {"89/11/23 1 "}},
        {"11", "missing date", {}},
        {"0 5", "bad month", {}},
        {"jan 5", "bad month", {}},
        {"-3 5", "bad month", {}},
        {"5 0", "bad date", {}},
        // Dates are 16-bit: 40000 wraps below 1, 65537 round to 1.
        {"5 40000 89", "bad date", {}},
        {"5 65537 89", "", {"89/5/1 1 "}},
        {"5 9999 89", "", {"89/5/9999 1 "}},
        {"5 9x 89", "", {"89/5/9 1 "}},
        {"5 00009 89", "", {"89/5/9 1 "}},
        {"5 +9 89", "", {"89/5/9 1 "}},
        {"5 $x 89", "", {"89/5/31 1 "}},  // "$" and "*" count by their first byte
        {"5 5 1989 name", "", {"89/5/5 1 name"}},  // 1901-2099 is the Western year
        {"5 5 2089 name", "", {}},
        {"5 5 1900 name", "", {}},  // counted from 1900, the year 3800
        {"5 5 0 name", "bad year", {}},
        {"5 5 89 name", "", {"89/5/5 1 name"}},
        {sjis("1 1 * 元日 # comment"), "", {"89/1/2 1 " + sjis("元日")}},
        {"1 1 *#comment", "", {"89/1/2 1 "}},
        {"  \t 6 6 * tabs\ts\t3  ", "", {"89/6/6 3 tabs"}},
        {"6 6 * 12345678901234567", "name too long", {}},
        {sjis("6 6 * 八文字の名前です"), "", {"89/6/6 1 " + sjis("八文字の名前です")}},  // 16 bytes
        {"6 6 * x s 0", "bad colour", {}},
        {"6 6 * x s 8", "bad colour", {}},
        {"6 6 * x s 4", "bad colour", {}},  // the Saturday colour
        {"6 6 * x s 7 anything after", "", {"89/6/6 7 x"}},
        {"   # only a comment", "", {}},
        {"", "", {}},
        {"@hol 3\n6 6 * x\n", "", {"89/6/6 3 x"}},  // the default colour of later entries
        // The largest values a field can hold overflow nothing.
        {"32767 32767 32767 big", "", {}},
        {"12 32767 * far", "", {"89/12/32767 1 far"}},  // stored, never shown
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(visible(c.text));
        const Read r = read(c.text, year_1989);
        EXPECT_EQ(r.err, c.err.empty() ? "" : "rovitab, line 1 : " + c.err + ".\n");
        EXPECT_EQ(r.entries, c.entries);
    }
}

struct DirectiveCase {
    std::string text;
    std::string err;  // diagnostics, line numbers included
    int sunday, holiday, saturday;
};

TEST(TableReader, DirectivesSetTheColoursOfTheLinesAfterThem)
{
    const DirectiveCase cases[] = {
        {"@SUN 2", "", 2, 1, 4},
        {"@sun\t2", "", 2, 1, 4},
        {"@sunday   2", "", 2, 1, 4},
        {"@Hol 5", "", 1, 5, 4},
        {"@saturday 6", "", 1, 1, 6},
        {"@sun", "rovitab, line 1 : bad @colour.\n", 1, 1, 4},
        {"@sun 9", "rovitab, line 1 : bad @colour.\n", 1, 1, 4},
        {"@sun 0", "rovitab, line 1 : bad @colour.\n", 1, 1, 4},
        {"@su 3", "", 1, 1, 4},  // fewer than three letters name nothing
        {"@foo 3", "", 1, 1, 4},
        {"@foo", "rovitab, line 1 : bad @colour.\n", 1, 1, 4},
        {"@", "rovitab, line 1 : bad @colour.\n", 1, 1, 4},
        {"@sat 1", "rovitab, line 1 : @sat must not be same as @sun or @hol.\n", 1, 1, 4},
        {"@sun 2\n@sat 1", "rovitab, line 2 : @sat must not be same as @sun or @hol.\n", 2, 1, 4},
        // Saturdays are told apart by colour alone: no two may share it.
        {"@sun 4\n@hol 4", "rovitab, line 1 : @sun must not be same as @sat.\nrovitab, line 2 : @hol must not be same as @sat.\n",
         1, 1, 4},
        {"@sat 5\n@sun 5", "rovitab, line 2 : @sun must not be same as @sat.\n", 1, 1, 5},
        {"@sat 3\n@sun 4\n@hol 4", "", 4, 4, 3},
        {"@mark\n@sun 2\n@off", "", 2, 1, 4},  // marking leaves the colours alone
        {"@sat 5\n6 6 * x s 5\n6 7 * y s 4", "rovitab, line 2 : bad colour.\n", 1, 1, 5},
    };
    for (const DirectiveCase& c : cases) {
        SCOPED_TRACE(visible(c.text));
        const Read r = read(c.text, year_1989);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.colours.sunday, c.sunday);
        EXPECT_EQ(r.colours.holiday, c.holiday);
        EXPECT_EQ(r.colours.saturday, c.saturday);
    }
}

// The reader does text mode itself: CR bytes dropped, 0x1A ends the file,
// lines taken in pieces of at most 255 bytes, each numbered as a line.
TEST(TableReader, TextModeAndLongLines)
{
    const std::string bad_month_line = "x\n";  // gives "bad month" on its line
    struct Case {
        const char* what;
        std::string bytes;
        std::string err;
        size_t entries;
    };
    const Case cases[] = {
        {"CR LF reads like LF", "1 2 89 a\r\n\r\nx\r\n1 3 89 b\r\n", "rovitab, line 3 : bad month.\n", 2},
        {"a CR alone ends a line as LF does", "1 2 89 a\r\rx\r1 3 89 b\r", "rovitab, line 3 : bad month.\n", 2},
        {"CR LF, CR and LF in one table", "1 2 89 a\r\n1 3 89 b\rx\n1 4 89 c", "rovitab, line 3 : bad month.\n", 3},
        {"0x1A ends the file", "1 2 89 a\n1 3 89 b\x1a\nx\n", "", 2},
        {"text before 0x1A on its line is read", "1 2 89 a\x1a\n", "", 1},
        {"a 300-byte line counts as two", std::string(299, ' ') + "\n" + bad_month_line,
         "rovitab, line 3 : bad month.\n", 0},
        {"the second piece of a long line is parsed on its own", std::string(255, ' ') + "x\n",
         "rovitab, line 2 : bad month.\n", 0},
        {"an exactly 255-byte line is followed by a counted empty line", std::string(255, ' ') + "\n" + bad_month_line,
         "rovitab, line 3 : bad month.\n", 0},
        {"254 bytes and the newline make one line", std::string(254, ' ') + "\n" + bad_month_line,
         "rovitab, line 2 : bad month.\n", 0},
        {"a long comment's tail is parsed", std::string("#").append(299, 'c') + "\n", "rovitab, line 2 : bad month.\n", 0},
        {"a long comment whose tail is a number", std::string("#").append(254, 'c') + "1 2 89 tail\n", "", 1},
        {"a last line without a newline", "1 2 89 a\n1 3 89 b", "", 2},
        {"a CR LF counts as one byte toward 255", std::string(254, ' ') + "\r\n" + bad_month_line,
         "rovitab, line 2 : bad month.\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = read(c.bytes, year_1989);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.entries.size(), c.entries);
    }
}

// A NUL byte would end a line's text where it stands and drop the rest:
// a line that holds one in its text is a bad character and changes
// nothing, whatever road it would take and wherever the NUL stands.
TEST(TableReader, ANulByteMakesItsLineABadCharacter)
{
    using namespace std::string_literals;
    const std::string bad = " : bad character.\n";
    const struct {
        const char* what;
        std::string bytes;
        std::string err;
        std::vector<std::string> entries;
    } cases[] = {
        {"within a name", "5 7 89 te\0st\n5 8 89 b\n"s, "rovitab, line 1" + bad, {"89/5/8 1 b"}},
        {"before the kind", "1 2 89 a\0 s 9\nx\n"s, "rovitab, line 1" + bad + "rovitab, line 2 : bad month.\n", {}},
        {"first on its line", "\0 1 2 89 a\n1 3 89 b\n"s, "rovitab, line 1" + bad, {"89/1/3 1 b"}},
        {"among blanks", "1 2 89 a\n \0 \n1 3 89 b\n"s, "rovitab, line 2" + bad, {"89/1/2 1 a", "89/1/3 1 b"}},
        {"alone, without a newline", "1 2 89 a\n\0"s, "rovitab, line 2" + bad, {"89/1/2 1 a"}},
        {"in a directive", "@sat 2\0\n1 7 89 a\n"s, "rovitab, line 1" + bad, {"89/1/7 1 a"}},
        {"in the second piece of a long line", std::string(255, ' ') + "1 2 89\0a\n"s, "rovitab, line 2" + bad, {}},
        {"in a comment, which is no text", "1 2 89 a # \0\n"s, "", {"89/1/2 1 a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = read(c.bytes, year_1989);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.entries, c.entries);
        EXPECT_EQ(r.colours.saturday, 4);
    }
}

// Every line is read and checked, however many entries the table holds.
TEST(TableReader, ReadsEveryLinePastAHundredEntries)
{
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "1 " + std::to_string(i % 28 + 1) + " 89 e" + std::to_string(i) + " n\n";
    text += "x\n1 1 89 late n\n";
    const Read r = read(text, year_1989);
    EXPECT_EQ(r.entries.size(), 101u);
    EXPECT_EQ(r.entries.back(), "89/1/1 1 late");
    EXPECT_EQ(r.err, "rovitab, line 101 : bad month.\n");
}

TEST(TableReader, LinesPastLongRunsOfBytesKeepTheirNumbers)
{
    // Lines far beyond the read buffer, and a piece that straddles it.
    std::string text;
    for (int i = 0; i < 30000; ++i)
        text += "# padding line\n";
    text += std::string(70000, ' ') + "\n";  // 275 pieces of 255 bytes and one of 130
    text += "x\n";
    const Read r = read(text, year_1989);
    EXPECT_EQ(r.err, "rovitab, line 30276 : bad month.\n");
}

// Short lines take a quicker road through the reader than long ones and
// lines with comments.  Random lines read alike both ways: as they are, and
// with a comment after them, which sends every line down the general road.
TEST(TableReader, ShortLinesReadAsLongOnesDo)
{
    const std::vector<std::string> words = {
        "0", "1", "5", "12", "13", "29", "31", "49", "89", "90", "199", "007", "32767", "65537", "-3", "+5", "1x",
        "*", "$", "*x", "$5", "a", "s", "N", "x", "normal", "3", "4", "8", "12345678901234567", "1234567890123456",
        sjis("元日"), "@sun", "@sat", "@hol", "@era", "@mark", "@off", "\x81", "\xff", "!", "\"x\"", "\x01", "a@",
        std::string(1, '\0'), std::string("a\0b", 3),
    };
    const std::vector<std::string> gaps = {" ", "\t", "  ", " \t "};
    uint32_t seed = 12345;
    auto random = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 8) % n);
    };
    std::string plain, commented;
    for (int i = 0; i < 4000; ++i) {
        std::string line = random(4) == 0 ? gaps[random(gaps.size())] : "";
        const size_t count = random(8);
        for (size_t k = 0; k < count; ++k)
            line += (k ? gaps[random(gaps.size())] : "") + words[random(words.size())];
        plain += line + "\n";
        commented += line + " #c\n";
    }
    for (const MonthWindow& window : {year_1989, december_1989_to_february_1990}) {
        // Forty lines at a time, fewer than 100 entries, so that all are read.
        const std::vector<std::string> lines = split_lines(plain), lines_commented = split_lines(commented);
        for (size_t chunk = 0; chunk < lines.size(); chunk += 40) {
            std::string a, b;
            for (size_t i = chunk; i < chunk + 40 && i < lines.size(); ++i) {
                a += lines[i] + "\n";
                b += lines_commented[i] + "\n";
            }
            const Read fast = read(a, window);
            const Read general = read(b, window);
            ASSERT_EQ(fast.err, general.err) << visible(a);
            ASSERT_EQ(fast.entries, general.entries) << visible(a);
            ASSERT_EQ(fast.colours.saturday, general.colours.saturday);
        }
    }
}
