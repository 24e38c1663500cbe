// --help and --version.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

TEST(HelpAndVersion, OnStandardOutputWithStatusZero)
{
    const RunResult usage = World().on(2026, 12, 20).run({"-x"});
    ASSERT_EQ(usage.status, 1);
    const RunResult help = World().on(2026, 12, 20).run({"--help"});
    for (const char* word : {"--help", "--HELP", "--Help"}) {
        const RunResult r = World().on(2026, 12, 20).run({word});
        EXPECT_EQ(r.status, 0) << word;
        EXPECT_EQ(r.out, help.out) << word;
        EXPECT_EQ(r.err, "") << word;
    }
    // It opens with the usage's first four lines, byte for byte, and names
    // every option the usage names, each at the start of a line of its own.
    const std::vector<std::string> usage_lines = split_lines(usage.err);
    const std::vector<std::string> help_lines = split_lines(help.out);
    ASSERT_GT(help_lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(help_lines[i], usage_lines[i]);
    for (const char* option : {"-d", "-s", "-i", "-1", "-pDIR", "-k", "-q[DATE]", "-b[DATE][+N|-N]", "-bFROM..TO",
                               "-e", "--help", "--version"}) {
        bool named = false;
        for (const std::string& line : help_lines) {
            const std::string start = std::string("  ") + option;
            named = named || line == start || line.rfind(start + " ", 0) == 0;
        }
        EXPECT_TRUE(named) << option << " is not described";
    }
    for (const char* word : {"ROVI ", "ROVI_CHARSET", "NO_COLOR", "LC_ALL", "LC_CTYPE", "LANG", "XDG_CONFIG_HOME",
                             "HOME", "./rovitab", "~/.config/rovi/rovitab", "mNN tNN sNN hNN rNN"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word << " is not named";
    for (const std::string& line : help_lines) {
        EXPECT_LE(line.size(), 80u) << line;
        for (const char c : line)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "not printable ASCII: " << line;
    }
    // Among other arguments, or with one dash, it is an unknown option.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help", "2026"}, {"2026", "--help"}, {"-help"}, {"--helpx"}, {"--version", "-d"}}) {
        const RunResult r = World().on(2026, 12, 20).run(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_EQ(r.err, usage.err) << args[0];
    }
    // Every line of the usage fits an 80-column terminal.
    for (const std::string& line : split_lines(usage.err))
        EXPECT_LE(line.size(), 80u) << line;
}

TEST(HelpAndVersion, VersionNamesTheTableAndCharsetARunWouldUse)
{
    World with_table;
    with_table.on(2026, 12, 20).table("@japan\n");
    World utf8_locale = with_table;
    utf8_locale.locale("ja_JP.UTF-8");
    World forced;
    forced.on(2026, 12, 20).no_table().charset("utf8");
    struct Case {
        const World& world;
        std::string second;
    };
    // The path as rovi repeats it: printable ASCII, cut to fit 80 columns
    // (TMPDIR may be long, or hold bytes above 0x7F).
    std::string path = with_table.table_dir() + "/rovitab";
    for (char& c : path)
        c = c >= 0x20 && c <= 0x7e ? c : '?';
    const size_t width = 80 - std::string("table: ; charset: Shift-JIS").size();
    if (path.size() > width)
        path = path.substr(0, width - 3) + "...";
    const Case cases[] = {
        {with_table, "table: " + path + "; charset: Shift-JIS"},
        {utf8_locale, "table: " + path + "; charset: UTF-8"},
        {forced, "table: none; charset: UTF-8"},
    };
    for (const Case& c : cases) {
        const RunResult r = c.world.run({"--VERSION"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, std::string("rovi ") + ROVI_VERSION + "\n" + c.second + "\n");
    }
}
