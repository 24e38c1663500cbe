// The output's character set, chosen by ROVI_CHARSET and the locale, and
// tables kept in Shift-JIS or in UTF-8.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/settle.h"
#include "text/charset.h"
#include "support.h"

namespace {

const Date today = on(2019, 5, 1);

}  // namespace

// ROVI_CHARSET decides when it is set and not empty; otherwise the locale
// does: UTF-8 when it names UTF-8, and Shift-JIS for everything else.
TEST(Charset, ChosenByRoviCharsetAndLocale)
{
    struct Case {
        const char* rovi_charset;
        const char* lc_all;
        const char* lc_ctype;
        const char* lang;
        const Charset* charset;
        bool warns = false;  // an unknown ROVI_CHARSET is named on standard error
    };
    const Charset* const sj = &sjis_charset;
    const Charset* const u8 = &utf8_charset;
    const Case cases[] = {
        // Unset or empty: the locale decides.
        {nullptr, nullptr, nullptr, nullptr, sj},
        {nullptr, nullptr, nullptr, "C", sj},
        {nullptr, nullptr, nullptr, "POSIX", sj},
        {nullptr, nullptr, nullptr, "C.UTF-8", u8},
        {"", nullptr, nullptr, "ja_JP.UTF-8", u8},
        {nullptr, nullptr, nullptr, "ja_JP.utf8", u8},
        {nullptr, nullptr, nullptr, "en_US.UTF-8@euro", u8},
        {nullptr, nullptr, nullptr, "en_US.Utf-8@euro", u8},
        {nullptr, nullptr, "UTF-8", nullptr, u8},  // the code set alone
        {nullptr, nullptr, nullptr, "ja_JP.SJIS", sj},
        {nullptr, nullptr, nullptr, "ja_JP.eucJP", sj},
        {nullptr, nullptr, nullptr, "utf8x", sj},
        {nullptr, nullptr, nullptr, "ja_JP@UTF-8", sj},  // a modifier is no code set
        // The first of LC_ALL, LC_CTYPE and LANG that is set and not empty.
        {nullptr, "C", nullptr, "C.UTF-8", sj},
        {nullptr, "C.UTF-8", "C", "C", u8},
        {nullptr, "", nullptr, "C.UTF-8", u8},
        {nullptr, "", "ja_JP.SJIS", "C.UTF-8", sj},
        {nullptr, nullptr, "C.UTF-8", "C", u8},
        {nullptr, "POSIX", "C.UTF-8", "C.UTF-8", sj},
        // Set and not empty: it decides, over every locale.
        {"sjis", nullptr, nullptr, "C.UTF-8", sj},
        {"SJIS", "ja_JP.UTF-8", nullptr, nullptr, sj},
        {"Shift_JIS", nullptr, "C.UTF-8", nullptr, sj},
        {"cp932", nullptr, nullptr, "ja_JP.utf8", sj},
        {"utf-8", nullptr, nullptr, "C", u8},
        {"UTF8", nullptr, nullptr, nullptr, u8},
        {"Utf8", "POSIX", nullptr, "ja_JP.SJIS", u8},
        {"utf-8 ", nullptr, nullptr, "C.UTF-8", sj, true},  // unknown: Shift-JIS, with a warning
        {"latin1", nullptr, nullptr, "C.UTF-8", sj, true},
        {"utf-16", nullptr, nullptr, nullptr, sj, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ROVI_CHARSET=") + (c.rovi_charset ? c.rovi_charset : "(unset)") + " LC_ALL=" +
                     (c.lc_all ? c.lc_all : "(unset)") + " LC_CTYPE=" + (c.lc_ctype ? c.lc_ctype : "(unset)") +
                     " LANG=" + (c.lang ? c.lang : "(unset)"));
        World world;
        if (c.rovi_charset != nullptr)
            world.charset(c.rovi_charset);
        if (c.lc_all != nullptr)
            world.lc_all(c.lc_all);
        if (c.lc_ctype != nullptr)
            world.lc_ctype(c.lc_ctype);
        if (c.lang != nullptr)
            world.locale(c.lang);
        const Environment env = world.environment();
        std::string warning;
        ErrorStream err;
        err.writer = string_writer(warning);
        EXPECT_EQ(output_charset(env.rovi_charset, locale_of(env), err).name, c.charset->name);
        err_flush(err);
        EXPECT_EQ(!warning.empty(), c.warns) << warning;
    }
}

// What the choice does to a whole run: the same calendar, converted, and
// -q's lines too.
TEST(Charset, Utf8LocaleGetsEveryOutputConverted)
{
    World world;
    world.today(today).no_table().locale("C");
    const RunResult sjis_run = world.run({"12", "2026"});
    world.locale("ja_JP.UTF-8");
    const RunResult utf8_run = world.run({"12", "2026"});
    EXPECT_TRUE(same_bytes(utf8_from_sjis(sjis_run.out), utf8_run.out));
    EXPECT_NE(sjis_run.out, utf8_run.out);
}

TEST(Charset, UnknownValueIsNamedOnceAndShiftJisWritten)
{
    World plain;
    plain.today(today).fixture("japanese");
    World unknown = plain;
    unknown.charset("latin1");
    const RunResult expected = plain.run({"5", "2019"});
    const RunResult r = unknown.run({"5", "2019"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(same_bytes(expected.out, r.out));
    const std::vector<std::string> lines = split_lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find("\"latin1\""), std::string::npos) << lines[0];
}

// The unknown value is repeated as printable ASCII alone, every other byte
// "?", and cut with "..." so that its line fits 80 columns.
TEST(Charset, UnknownValueIsShownAsPrintableAsciiWithinEightyColumns)
{
    const struct {
        const char* what;
        std::string value;
        std::string shown;
    } cases[] = {
        {"0x9B, which some terminals take for CSI", "\x9b" "2J", "?2J"},
        {"0x80 and 0xFF", "a\x80\xff" "b", "a??b"},
        {"a Shift-JIS character", sjis("漢"), "??"},
        {"a lead byte at the end", "x\x82", "x?"},
        {"29 bytes fit", std::string(29, 'a'), std::string(29, 'a')},
        {"30 bytes are cut", std::string(30, 'a'), std::string(26, 'a') + "..."},
        {"200 bytes are cut", std::string(200, '\x9b'), std::string(26, '?') + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = World().today(today).table("").charset(c.value).run({"5", "2019"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "rovi: ROVI_CHARSET \"" + c.shown + "\" is unknown; writing Shift-JIS\n");
        for (const std::string& line : split_lines(r.err))
            EXPECT_LE(line.size(), 80u) << line;
    }
}

// UTF-8 output is the Shift-JIS output converted, byte for byte, whichever
// form the table is kept in.
TEST(Charset, Utf8OutputIsTheShiftJisOutputConverted)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"1990"}, {"-d", "1990"}, {"12", "2019"}}) {
        SCOPED_TRACE(args.back());
        const RunResult sjis_run = World().today(today).fixture("japanese").run(args);
        ASSERT_EQ(sjis_run.err, "");
        const std::string converted = utf8_from_sjis(sjis_run.out);
        for (const char* table : {"japanese", "japanese-utf8"}) {
            SCOPED_TRACE(table);
            const RunResult r = World().today(today).fixture(table).charset("utf-8").run(args);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(same_bytes(converted, r.out));
        }
    }
}

// A table is read in its own encoding, whatever rovi writes: the same table
// kept in Shift-JIS, in UTF-8 and in UTF-8 after a byte-order mark gives the
// same calendar and the same -q lines in both output character sets.
TEST(Charset, ATableIsReadInItsOwnEncoding)
{
    const std::string text = "@japan\n@era 119 5 令和\n12 20 * 誕生日 n 3\n* 25 * 給料日 n 2\n7 7 126 七夕の会\n";
    const struct {
        const char* what;
        std::string bytes;
    } forms[] = {{"Shift-JIS", sjis(text)}, {"UTF-8", text}, {"UTF-8 with a byte-order mark", "\xef\xbb\xbf" + text}};
    for (const char* charset : {"sjis", "utf-8"}) {
        SCOPED_TRACE(charset);
        for (const std::vector<std::string>& args : {std::vector<std::string>{"2026"}, {"-d1", "2026"}, {"-q2026-07-07"}}) {
            SCOPED_TRACE(args.front());
            std::string first;
            for (const auto& form : forms) {
                SCOPED_TRACE(form.what);
                const RunResult r = World().today(today).table_bytes(form.bytes).charset(charset).run(args);
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.err, "");
                if (first.empty())
                    first = r.out;
                else
                    EXPECT_TRUE(same_bytes(first, r.out));
            }
            // The names of one's own are there, and the era's in the
            // header, in the output's encoding.
            const bool in_sjis = std::string(charset) == "sjis";
            EXPECT_NE(first.find(in_sjis ? sjis("七夕の会") : "七夕の会"), std::string::npos) << visible(first);
            if (args.front() != "-q2026-07-07") {
                EXPECT_NE(first.find(in_sjis ? sjis("令和8") : "令和8"), std::string::npos) << visible(first);
            }
        }
    }
}

// A table of ASCII alone is Shift-JIS text as it always was, in both output
// character sets.
TEST(Charset, AnAsciiTableReadsAsBefore)
{
    const std::string golden = read_test_file("golden/plain-12-89-holidays.out");
    for (const char* charset : {"sjis", "utf-8"}) {
        SCOPED_TRACE(charset);
        const RunResult r = World().on(1989, 12, 30).fixture("four-holidays").charset(charset).run({"-d", "12", "89"});
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_bytes(std::string(charset) == "sjis" ? golden : utf8_from_sjis(golden), r.out));
    }
}

struct Utf8TableCase {
    const char* what;
    std::string table;  // UTF-8 text
    std::string err;
    std::string listed;  // a list entry that must appear, in UTF-8 output
};

TEST(Charset, Utf8TablesKeepEveryRuleOfShiftJisTables)
{
    const std::string kanji126 = [] {
        std::string s;
        for (int i = 0; i < 126; ++i)
            s += "漢";
        return s;
    }();
    const Utf8TableCase cases[] = {
        {"a character Shift-JIS cannot hold", "1 1 * 🎍\n5 5 * こどもの日\n", "rovitab, line 1 : bad character.\n",
         "こどもの日"},
        {"only the line holding it is ignored", "5 5 * 子供😀\n5 6 * ok\n", "rovitab, line 1 : bad character.\n", "ok"},
        {"in a comment it does no harm", "5 5 * こどもの日 # 🎏\n", "", "こどもの日"},
        {"a byte-order mark is no character", "\xef\xbb\xbf" "5 5 * こどもの日\n", "", "こどもの日"},
        {"names are measured in Shift-JIS bytes: eight kanji fit", "5 5 * 八文字の名前です\n", "", "八文字の名前です"},
        {"nine kanji do not", "5 5 * 九文字の名前ですよ\n5 6 * ok\n", "rovitab, line 1 : name too long.\n", "ok"},
        {"pieces are counted in Shift-JIS bytes", "#" + kanji126 + "\nx\n", "rovitab, line 2 : bad month.\n", ""},
        {"a file that is not all UTF-8 is read as Shift-JIS", sjis("5 5 * こどもの日\n") + "5 6 * caf\xc3\xa9\n", "",
         "こどもの日"},
    };
    for (const Utf8TableCase& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.today(today).table_bytes(c.table);
        for (const char* charset : {"utf8", "sjis"}) {
            SCOPED_TRACE(charset);
            const RunResult r = world.charset(charset).run({"-d", "5", "2019"});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, c.err);
            const std::string listed = std::string(charset) == "sjis" ? sjis(c.listed) : c.listed;
            EXPECT_NE(r.out.find(listed), std::string::npos) << visible(r.out);
        }
    }
}

TEST(Charset, BytesThatAreNoShiftJisBecomeQuestionMarks)
{
    const RunResult r =
        World().today(today).table_bytes("5 5 * a\x80\xff" "b\n").charset("utf-8").run({"-d", "5", "2019"});
    EXPECT_NE(r.out.find("            a??b"), std::string::npos) << r.out;
}
