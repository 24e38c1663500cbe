// How the holidays of the table show: in the grid, in the list under it and
// in -q's lines.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

// Both holidays on one date are listed, the earlier-admitted first; the grid
// takes the colour of the later one.
TEST(HolidayOutput, TwoHolidaysOnOneDate)
{
    const RunResult r = World().on(1989, 12, 30).table_bytes("5 3 * first n 2\n5 3 * second n 5\n").run({"5", "90"});
    EXPECT_NE(r.out.find(" \x1b[35m 3\x1b[m"), std::string::npos) << visible(r.out);
    const size_t first = r.out.find("\x1b[32;7m 5/ 3\x1b[m           first");
    const size_t second = r.out.find("\x1b[35;7m 5/ 3\x1b[m          second");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

struct MarkerCase {
    const char* what;
    std::string table;
    std::vector<std::string> args;
    std::string row;  // a grid or list row that must appear, whole
};

TEST(HolidayOutput, PlainModeMarkersAndLists)
{
    // A list row of three 21-byte columns.
    auto list_row = [](const std::string& a, const std::string& b, const std::string& c) {
        auto column = [](const std::string& text) { return text + std::string(21 - text.size(), ' ') + "  "; };
        return "      " + column(a) + column(b) + column(c);
    };
    const MarkerCase cases[] = {
        {"a Saturday holiday at a month's end closes at the column's marker", "9 30 * x n\n", {"-d", "9", "89"},
         "      (27)28 29 30 31        (24)25 26 27 28 29(30) (29)30 31              "},
        {"a plain Saturday opens nothing; a holiday on the last weekday closes in the next cell", "6 29 * x n\n",
         {"-d", "7", "90"}, "      (24)25 26 27 28(29)30  (29)30 31              (26)27 28 29 30 31     "},
        // A later @sat may take the colour of an earlier entry.
        {"a holiday in the Saturday colour opens nothing", "6 30 * x n 5\n@sat 5\n", {"-d", "7", "90"},
         "      (24)25 26 27 28 29 30  (29)30 31              (26)27 28 29 30 31     "},
        {"30 February is listed but never shown", "2 30 * feb n\n", {"-d", "2", "89"},
         list_row("", " 2/30             feb", "")},
        {"an empty name prints sixteen blanks", "2 3\n", {"-d", "2", "89"}, list_row("", " 2/ 3", "")},
        {"a 16-byte name fills its field", "2 3 * 1234567890123456\n", {"-d", "2", "89"},
         list_row("", " 2/ 31234567890123456", "")},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = World().on(1989, 12, 30).table_bytes(c.table).run(c.args);
        EXPECT_EQ(r.err, "");
        const std::vector<std::string> lines = split_lines(r.out);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.row), lines.end()) << visible(r.out);
    }
    // 30 February leaves the grid as it is without the table.
    const std::vector<std::string> with =
        split_lines(World().on(1989, 12, 30).table_bytes("2 30 * feb n\n").run({"-d", "2", "89"}).out);
    const std::vector<std::string> without = split_lines(World().on(1989, 12, 30).no_table().run({"-d", "2", "89"}).out);
    ASSERT_EQ(with.size(), without.size() + 1);  // one more list row
    EXPECT_TRUE(std::equal(without.begin(), without.end() - 1, with.begin()));
}

// A name is text to show, never a command to the terminal: each byte that
// is no part of a Shift-JIS character (a control byte, a lone 0x80 or
// 0xA0, 0xFD-0xFF, a lead byte without its trail) is written as "?", one for
// one, in the list and in the -q lines, in both modes and both character
// sets; Shift-JIS characters, even those whose second byte is "\\" or "~"
// or whose first is 0x9B, stay as they are.
TEST(HolidayOutput, BytesOfNoCharacterInNamesAreShownAsQuestionMarks)
{
    struct Case {
        const char* what;
        std::string name;   // as the table holds it
        std::string shown;  // as the list shows it
    };
    const Case cases[] = {
        {"ESC", "a\x1b[2J", "a?[2J"},
        {"BEL", "\x1b]0;pwned\x07", "?]0;pwned?"},
        {"0x01 and 0x7F", "\x01x\x7f", "?x?"},
        {"sixteen control bytes keep the width", std::string(16, '\x02'), std::string(16, '?')},
        {"Shift-JIS with 0x5C and 0x7E second bytes", sjis("表ソポミ"), sjis("表ソポミ")},
        {"lone 0x80, 0xA0 and 0xFD-0xFF", "a\x80\xa0\xfd\xfe\xff", "a?????"},
        {"0x9B with its trail is a character", "\x9b\x58\x9b\xfc", "\x9b\x58\x9b\xfc"},
        {"0x9B without a trail", "a\x9b\x30", "a?0"},
        {"a lead byte before a control byte", "\x82\x1b", "??"},
        {"a lead byte ends the name", "abc\x82", "abc?"},
        {"a lead byte ends sixteen bytes", sjis("あいうえおかき") + "x\x82", sjis("あいうえおかき") + "x?"},
        {"half-width kana", "\xb1\xb2\xdf", "\xb1\xb2\xdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.on(1989, 12, 30).table_bytes("2 3 * " + c.name + " n\n");
        const std::string field = std::string(16 - c.shown.size(), ' ') + c.shown;
        const std::string blank(21, ' ');
        const std::string plain_row = "      " + blank + "  " + " 2/ 3" + field + "  " + blank + "  ";
        const std::string colour_row = "      " + blank + "  \x1b[31;7m 2/ 3\x1b[m" + field + "  " + blank + "  ";
        for (const char* charset : {"sjis", "utf-8"}) {
            SCOPED_TRACE(charset);
            world.charset(charset);
            const bool utf8 = std::string(charset) == "utf-8";
            auto as_written = [utf8](const std::string& text) { return utf8 ? utf8_from_sjis(text) : text; };
            const RunResult plain = world.run({"-d", "2", "89"});
            const RunResult colour = world.run({"2", "89"});
            for (const auto& [out, row] : {std::pair{plain.out, plain_row}, std::pair{colour.out, colour_row}}) {
                const std::vector<std::string> lines = split_lines(out);
                EXPECT_NE(std::find(lines.begin(), lines.end(), as_written(row)), lines.end()) << visible(out);
            }
            const RunResult query = world.run({"-q1989-02-03"});
            EXPECT_EQ(query.out, as_written("1989-02-03 " + c.shown + "\n"));
        }
    }
}
