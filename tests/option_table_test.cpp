// The table of options against what the user reads and what the shells
// offer: both completions, both manual pages and the README name every
// option of the table and none that is not in it.
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "driver/options.h"

#ifndef ROVI_TEST_DIR
#error "ROVI_TEST_DIR must name the tests directory"
#endif

namespace {

using Names = std::set<std::string>;

std::string source_file(const std::string& relative)
{
    std::ifstream in(std::string(ROVI_TEST_DIR) + "/../" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << relative << " cannot be read";
    return text.str();
}

// Every spelling of the table's options: "-x" for a letter, the word, and
// with `aliases` its other spelling.
Names table_names(bool aliases)
{
    Names names;
    for (int i = 0; i < option_count; ++i) {
        const Option& o = options[i];
        if (o.letter != 0)
            names.insert(std::string("-") + o.letter);
        if (o.word[0] != '\0')
            names.insert(o.word);
        if (aliases && o.alias[0] != '\0')
            names.insert(o.alias);
    }
    return names;
}

Names all_matches(const std::string& text, const std::regex& pattern, int group = 1)
{
    Names found;
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
        found.insert((*m)[group].str());
    return found;
}

// The tags of the `.TP` entries of a manual page's section of options,
// which starts at the heading `heading`: each option they spell, "\-"
// read as "-".
Names manual_options(const std::string& page, const std::string& heading)
{
    const size_t start = page.find("\n.SH " + heading + "\n");
    EXPECT_NE(start, std::string::npos) << "no section " << heading;
    const size_t end = page.find("\n.SH ", start + 1);
    const std::string section = page.substr(start, end - start);
    static const std::regex tag("\n\\.TP\n(\\.[A-Z]+ [^\n]*)");
    static const std::regex option("(?:^| )((?:\\\\-){1,2}[a-z0-9]+)");
    Names found;
    for (const std::string& line : all_matches(section, tag)) {
        for (const std::string& escaped : all_matches(line, option)) {
            std::string name;
            for (const char c : escaped)
                if (c != '\\')
                    name += c;
            found.insert(name);
        }
    }
    return found;
}

// The options the README's table of options names in its first column.
Names readme_options(const std::string& readme)
{
    static const std::regex row("\n\\| (`-[^|]*)\\|");
    static const std::regex option("`(--[a-z]+|-[a-z0-9])");
    Names found;
    for (const std::string& cell : all_matches(readme, row))
        found.merge(all_matches(cell, option));
    return found;
}

// What the zsh completion's _arguments lines offer: "-x", "--word".
Names zsh_options(const std::string& script)
{
    static const std::regex described("'(?:\\([^)]*\\))?(--?[a-z0-9]+)=?-?\\[");
    return all_matches(script, described);
}

// The options the bash completion offers after a "-".
Names bash_options(const std::string& script)
{
    static const std::regex list("compgen -W '(-[^']*)'");
    Names found;
    for (const std::string& words : all_matches(script, list)) {
        std::istringstream in(words);
        for (std::string w; in >> w;)
            found.insert(w.back() == '=' ? w.substr(0, w.size() - 1) : w);
    }
    return found;
}

std::string listed(const Names& names)
{
    std::string s;
    for (const std::string& n : names)
        s += " " + n;
    return s;
}

}  // namespace

TEST(OptionTable, EveryPlaceNamesExactlyItsOptions)
{
    const struct {
        const char* file;
        Names found;
        bool aliases;
    } places[] = {
        {"completion/_rovi", zsh_options(source_file("completion/_rovi")), true},
        {"completion/rovi.bash", bash_options(source_file("completion/rovi.bash")), true},
        {"man/rovi.1", manual_options(source_file("man/rovi.1"), "OPTIONS"), false},
        {"man/ja/man1/rovi.1", manual_options(source_file("man/ja/man1/rovi.1"), "オプション"), false},
        {"README.md", readme_options(source_file("README.md")), false},
    };
    for (const auto& p : places) {
        const Names want = table_names(p.aliases);
        Names missing, unknown;
        for (const std::string& n : want)
            if (!p.found.count(n))
                missing.insert(n);
        for (const std::string& n : p.found)
            if (!want.count(n))
                unknown.insert(n);
        EXPECT_TRUE(missing.empty()) << p.file << " does not name" << listed(missing);
        EXPECT_TRUE(unknown.empty()) << p.file << " names options rovi does not take:" << listed(unknown);
    }
}

// Each row of the table is one option: no letter or spelling twice, and
// every spelling found again by the lookups parsing uses.
TEST(OptionTable, EachOptionOnceAndFoundByItsSpellings)
{
    Names seen;
    for (int i = 0; i < option_count; ++i) {
        const Option& o = options[i];
        EXPECT_TRUE(o.letter != 0 || o.word[0] != '\0') << "row " << i << " has no spelling";
        EXPECT_FALSE(o.help[0].shown[0] == '\0') << "row " << i << " is not in --help";
        if (o.letter != 0) {
            EXPECT_TRUE(seen.insert(std::string("-") + o.letter).second) << o.letter;
            EXPECT_EQ(option_of_letter(o.letter), &o) << o.letter;
            EXPECT_EQ(option_of_letter(static_cast<char>(o.letter - ('a' <= o.letter && o.letter <= 'z' ? 32 : 0))), &o)
                << "the upper-case " << o.letter;
        }
        for (const char* word : {o.word, o.alias}) {
            if (word[0] == '\0')
                continue;
            EXPECT_TRUE(seen.insert(word).second) << word;
            EXPECT_EQ(option_of_word(word, std::strlen(word)), &o) << word;
        }
    }
    EXPECT_EQ(option_of_letter('x'), nullptr);
    EXPECT_EQ(option_of_word("--col", 5), nullptr);
}
