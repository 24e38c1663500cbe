// --help and --version.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

// Every option, each at the start of a line of its own (after two blanks),
// in either language.
const char* const options[] = {"-1", "-3", "-y", "-d", "--color=WHEN", "-s", "-i", "-pDIR", "-k", "-j", "-q[DATE]",
                               "-b[DATE][+N|-N]", "-bFROM..TO", "-e", "-h, --help", "--version"};

// Every variable, the argument forms, the spellings and the places of the
// lookup.
const char* const named[] = {"ROVI ", "ROVI_CHARSET", "NO_COLOR", "TERM", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG",
                             "XDG_CONFIG_HOME", "HOME", "TZ", "./rovitab", "~/.config/rovi/rovitab",
                             "$XDG_CONFIG_HOME/rovi/rovitab", "mNN tNN sNN hNN rNN", "YEAR", "MONTH", "--colour",
                             "always", "never", "auto", "-q 2026-05-06", "-b 2026-05-07 -1", "-0", "YYYY-MM-end",
                             "rovi --version", "man rovi"};

// What every help text holds: its first line, each option and name, and
// lines of at most 80 columns in Shift-JIS, where a byte is a column.
void expect_complete_help(const std::string& sjis_text, const std::string& first_line)
{
    const std::vector<std::string> lines = split_lines(sjis_text);
    ASSERT_GT(lines.size(), 40u);
    EXPECT_TRUE(same_bytes(first_line, lines[0]));
    for (const char* option : options) {
        bool described = false;
        for (const std::string& line : lines) {
            const std::string start = std::string("  ") + option;
            described = described || line == start || line.rfind(start + " ", 0) == 0;
        }
        EXPECT_TRUE(described) << option << " is not described";
    }
    for (const char* word : named)
        EXPECT_NE(sjis_text.find(word), std::string::npos) << word << " is not named";
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 80u) << utf8_from_sjis(line);
}

}  // namespace

TEST(HelpAndVersion, HelpOnStandardOutputWithStatusZero)
{
    const RunResult help = World().on(2026, 12, 20).run({"--help"});
    for (const char* word : {"--help", "--HELP", "--Help", "-h"}) {
        for (const std::vector<std::string>& args : {std::vector<std::string>{word}, {"--color=auto", word},
                                                     {word, "--colour=never"}}) {
            const RunResult r = World().on(2026, 12, 20).run(args);
            EXPECT_EQ(r.status, 0) << word;
            EXPECT_EQ(r.out, help.out) << word;
            EXPECT_EQ(r.err, "") << word;
        }
    }
    expect_complete_help(help.out, std::string("rovi ") + ROVI_VERSION +
                                       " - a calendar of Japan's holidays, eras and almanac");
    // In English it is ASCII, the same in either character set.
    for (const char c : help.out)
        EXPECT_TRUE((c >= 0x20 && c < 0x7f) || c == '\n') << "not printable ASCII: " << static_cast<int>(c);
    EXPECT_EQ(World().charset("utf-8").run({"--help"}).out, help.out);
    // The usage that a bad argument prints stays as every version has it,
    // after a line that names what was refused.
    const RunResult usage = World().on(2026, 12, 20).run({"-x"});
    ASSERT_EQ(usage.status, 1);
    EXPECT_EQ(help.out.find("$Revision"), std::string::npos);
    EXPECT_EQ(split_lines(usage.err).size(), 6u);
    for (const std::string& line : split_lines(usage.err))
        EXPECT_LE(line.size(), 80u) << line;
    // Among other arguments, or with one dash, it is refused; "-help" holds
    // -e before its unknown l, and so is status 2.
    const char* const alone = "rovi: --help stands alone, or with --color";
    const struct {
        std::vector<std::string> args;
        int status;
        const char* refusal;
    } bad[] = {{{"--help", "2026"}, 1, alone},
               {{"2026", "--help"}, 1, alone},
               {{"-help"}, 2, "rovi: invalid option -- 'l'"},
               {{"--helpx"}, 1, "rovi: unrecognized option '--helpx'"},
               {{"--version", "-d"}, 1, "rovi: --version stands alone, or with --color"},
               {{"--help", "--help"}, 1, alone},
               {{"--help", "--color=yes"}, 1, "rovi: --color takes always, never or auto: yes"},
               {{"--version", "--color"}, 1, "rovi: --color takes always, never or auto: --color"},
               {{"--version=2"}, 1, "rovi: --version takes no value"}};
    for (const auto& [args, status, refusal] : bad) {
        const RunResult r = World().on(2026, 12, 20).run(args);
        EXPECT_EQ(r.status, status) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_EQ(r.err, refused(refusal)) << args[0];
    }
}

// The language is the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty; the character set is the output's, from LC_ALL, LC_CTYPE
// and LANG (or ROVI_CHARSET), as for the calendar.
TEST(HelpAndVersion, HelpInJapaneseUnderAJapaneseLocale)
{
    const std::string english = World().run({"--help"}).out;
    const std::string japanese = World().lc_messages("ja_JP.SJIS").run({"--help"}).out;
    ASSERT_NE(english, japanese);
    expect_complete_help(japanese, std::string("rovi ") + ROVI_VERSION + " - " + sjis("日本の祝日・元号・暦注のカレンダー"));
    // Shift-JIS whole: it converts, and holds no byte that stands for a
    // character Shift-JIS lacks.
    std::string utf8;
    ASSERT_TRUE(convert_text(japanese, "UTF-8", "CP932", utf8));
    EXPECT_EQ(japanese.find('\xff'), std::string::npos);
    EXPECT_NE(utf8.find("オプション"), std::string::npos);
    EXPECT_NE(utf8.find("環境変数"), std::string::npos);

    enum Language { en, ja_sjis, ja_utf8 };
    struct Case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        const char* lc_ctype;
        const char* rovi_charset;
        Language want;
    };
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", nullptr, nullptr, ja_utf8},
        {nullptr, nullptr, "ja_JP.SJIS", nullptr, nullptr, ja_sjis},
        {nullptr, nullptr, "ja", nullptr, nullptr, ja_sjis},
        {"ja_JP.UTF-8", nullptr, "C", nullptr, nullptr, ja_utf8},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", nullptr, nullptr, en},  // LC_ALL over both
        {"", "ja_JP.UTF-8", "C", nullptr, nullptr, ja_sjis},        // the language, in a C locale's charset
        {nullptr, "C", "ja_JP.UTF-8", nullptr, nullptr, en},
        {nullptr, "", "ja_JP.UTF-8", nullptr, nullptr, ja_utf8},
        {nullptr, nullptr, "C.UTF-8", "ja_JP.UTF-8", nullptr, en},  // LC_CTYPE is no language
        {nullptr, "ja_JP.UTF-8", nullptr, "C.UTF-8", nullptr, ja_utf8},
        {nullptr, nullptr, "ja_JP.UTF-8", nullptr, "sjis", ja_sjis},
        {nullptr, nullptr, "ja_JP.SJIS", nullptr, "utf-8", ja_utf8},
        {nullptr, nullptr, "en_US.UTF-8", nullptr, nullptr, en},
        {nullptr, nullptr, "JA_JP.UTF-8", nullptr, nullptr, en},  // a locale's name is not folded
        {nullptr, nullptr, nullptr, nullptr, nullptr, en},
    };
    for (const Case& c : cases) {
        World w;
        if (c.lc_all != nullptr)
            w.lc_all(c.lc_all);
        if (c.lc_messages != nullptr)
            w.lc_messages(c.lc_messages);
        if (c.lang != nullptr)
            w.locale(c.lang);
        if (c.lc_ctype != nullptr)
            w.lc_ctype(c.lc_ctype);
        if (c.rovi_charset != nullptr)
            w.charset(c.rovi_charset);
        const RunResult r = w.run({"-h"});
        SCOPED_TRACE(std::string("LC_ALL=") + (c.lc_all ? c.lc_all : "(unset)") +
                     " LC_MESSAGES=" + (c.lc_messages ? c.lc_messages : "(unset)") +
                     " LANG=" + (c.lang ? c.lang : "(unset)") + " LC_CTYPE=" + (c.lc_ctype ? c.lc_ctype : "(unset)"));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_bytes(c.want == en ? english : c.want == ja_sjis ? japanese : utf8, r.out));
    }
}

TEST(HelpAndVersion, VersionNamesTheTablePlaceAndCharsetARunWouldUse)
{
    World with_table;
    with_table.on(2026, 12, 20).table("@japan\n");
    World utf8_locale = with_table;
    utf8_locale.locale("ja_JP.UTF-8");
    World placed;
    placed.on(2026, 12, 20).table("@japan\n@place 43.0621 141.3544\n");
    World forced;
    forced.on(2026, 12, 20).no_table().charset("utf8");
    struct Case {
        const World& world;
        std::string place;
        std::string table;
        std::string err;
    };
    const std::string tokyo = "place: Tokyo (35.657694 N, 139.741464 E)";
    const std::string path = with_table.table_dir() + "/rovitab";
    const Case cases[] = {
        {with_table, tokyo, repeated("table: ", path, "; charset: Shift-JIS"), ""},
        {utf8_locale, tokyo, repeated("table: ", path, "; charset: UTF-8"), ""},
        {placed, "place: 43.062100 N, 141.354400 E",
         repeated("table: ", placed.table_dir() + "/rovitab", "; charset: Shift-JIS"), ""},
        {forced, tokyo, "table: none; charset: UTF-8",
         repeated("rovi: ", forced.table_dir() + "/rovitab", ": No such file or directory\n")},
    };
    for (const Case& c : cases) {
        const RunResult r = c.world.run({"--VERSION"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, std::string("rovi ") + ROVI_VERSION + "\n" + c.place + "\n" + c.table + "\n");
    }
}
