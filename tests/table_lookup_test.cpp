// Where the table is found: -p, else ROVI, else ./rovitab, the user's own
// table and the system's, the first that opens; what is no table; and the
// path made of a directory.
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "holidays/lookup.h"
#include "support.h"

namespace {

// Runs in `dir` for as long as it lives.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(previous_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// Each place holds a table whose one entry, on 10 January, names it.
struct Places {
    TempDir root;
    std::string cwd = root.path() + "/cwd";
    std::string home = root.path() + "/home";
    std::string xdg = root.path() + "/xdg";
    std::string system = root.path() + "/system";
    std::string rovi = root.path() + "/rovi";

    Places()
    {
        for (const std::string& d : {cwd, home + "/.config/rovi", xdg + "/rovi", system, rovi})
            std::filesystem::create_directories(d);
    }
    void table(const std::string& dir, const char* name) const
    {
        root.write(dir.substr(root.path().size() + 1) + "/rovitab", std::string("1 10 * ") + name + " n\n");
    }
};

enum Where : unsigned { cwd = 1, home = 2, xdg = 4, system_dir = 8, rovi_dir = 16 };

struct LookupCase {
    const char* what;
    unsigned tables;  // the places that hold a table
    std::vector<std::string> args;
    const char* rovi;  // the ROVI variable: nullptr unset, "@" the rovi place
    const char* xdg;   // XDG_CONFIG_HOME: nullptr unset, "@" the xdg place
    const char* home;  // HOME: nullptr unset, "@" the home place
    const char* found;  // the names of the tables read, in order, or "" for none
};

std::vector<std::string> split_words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A variable's value as a case gives it: "@" stands for the place.
std::string place_of(const char* value, const std::string& place) { return std::string(value) == "@" ? place : value; }

}  // namespace

// The first place that holds a table names the one table read, but for the
// user's own, which is read after the system's when both are there.
TEST(TableLookup, WhichPlacesAreRead)
{
    const unsigned all = cwd | home | xdg | system_dir | rovi_dir;
    const LookupCase cases[] = {
        {"the current directory comes first", all, {}, nullptr, "@", "@", "cwd"},
        {"then XDG_CONFIG_HOME/rovi, after the system's", all & ~cwd, {}, nullptr, "@", "@", "system xdg"},
        {"an XDG_CONFIG_HOME without a table leaves HOME's unread", home | system_dir, {}, nullptr, "@", "@",
         "system"},
        {"without XDG_CONFIG_HOME, HOME/.config/rovi", home | system_dir, {}, nullptr, nullptr, "@", "system home"},
        {"an empty XDG_CONFIG_HOME counts as unset", home | xdg | system_dir, {}, nullptr, "", "@", "system home"},
        {"a relative XDG_CONFIG_HOME counts as unset", home | xdg | system_dir, {}, nullptr, "xdg", "@",
         "system home"},
        {"the user's own alone without the system's", home, {}, nullptr, nullptr, "@", "home"},
        {"then the system's table", system_dir, {}, nullptr, "@", "@", "system"},
        {"without HOME or XDG_CONFIG_HOME, the system's table", home | system_dir, {}, nullptr, nullptr, nullptr,
         "system"},
        {"an empty HOME is none", home | system_dir, {}, nullptr, nullptr, "", "system"},
        {"no table anywhere", 0, {}, nullptr, "@", "@", ""},
        {"ROVI names the only place", all, {}, "@", "@", "@", "rovi"},
        {"ROVI without a table there: no table", all & ~rovi_dir, {}, "@", "@", "@", ""},
        {"an empty ROVI means ./rovitab and nothing else", all & ~cwd, {}, "", "@", "@", ""},
        {"ROVI=. opts out of the rest", all & ~cwd, {}, ".", "@", "@", ""},
        {"ROVI=. reads ./rovitab", all, {}, ".", "@", "@", "cwd"},
        {"-p names the only place", all, {"-p../rovi"}, nullptr, "@", "@", "rovi"},
        {"-p over ROVI", all & ~rovi_dir, {"-p../rovi"}, "@", "@", "@", ""},
        {"an empty -p without ROVI means ./rovitab alone", all & ~cwd, {"-p"}, nullptr, "@", "@", ""},
        {"an empty -p leaves ROVI in charge", all, {"-p"}, "@", "@", "@", "rovi"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.what);
        Places p;
        // Each place's table, in the directory where rovi looks there, and
        // the name it gives.
        const struct {
            Where place;
            std::string dir;
            const char* name;
        } tables[] = {
            {cwd, p.cwd, "cwd"},        {home, p.home + "/.config/rovi", "home"}, {xdg, p.xdg + "/rovi", "xdg"},
            {system_dir, p.system, "system"}, {rovi_dir, p.rovi, "rovi"},
        };
        for (const auto& t : tables) {
            if (c.tables & t.place)
                p.table(t.dir, t.name);
        }
        World world;
        world.on(2026, 1, 1).system_dir(p.system);
        if (c.rovi != nullptr)
            world.rovi(place_of(c.rovi, p.rovi));
        if (c.xdg != nullptr)
            world.xdg_config_home(place_of(c.xdg, p.xdg));
        if (c.home != nullptr)
            world.home(place_of(c.home, p.home));
        InDirectory in(p.cwd);
        std::vector<std::string> args = c.args;
        args.push_back("-q2026-01-10");
        const RunResult r = world.run(args);
        std::string expected;
        for (const std::string& name : split_words(c.found))
            expected += "2026-01-10 " + name + "\n";
        EXPECT_EQ(r.out, expected);
        // With no table -q gives no answer, and says why.
        EXPECT_EQ(r.status, expected.empty() ? 2 : 0);
        EXPECT_EQ(r.err.empty(), !expected.empty()) << r.err;
    }
}

// Only a regular file is a table: a directory, a FIFO or a device at one
// place is as if nothing were there, and the next place is tried.
TEST(TableLookup, WhatIsNoTableLetsTheNextPlaceBeTried)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a FIFO with no writer", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"a link to /dev/null", [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); }},
        {"a dangling link", [](const std::string& path) { std::filesystem::create_symlink("/nonexistent", path); }},
        {"a socket", [](const std::string& path) {
             // Bound by its name in its own directory, since a socket's
             // address holds little more than 100 bytes and TMPDIR may be long.
             const std::filesystem::path where(path);
             const std::filesystem::path before = std::filesystem::current_path();
             std::filesystem::current_path(where.parent_path());
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string name = where.filename().string();
             std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
             const int bound = fd < 0 ? -1 : ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
             std::filesystem::current_path(before);
             EXPECT_EQ(bound, 0);
             if (fd >= 0)
                 ::close(fd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places p;
        c.make(p.cwd + "/rovitab");
        c.make(p.xdg + "/rovi/rovitab");
        p.table(p.system, "system");
        World world;
        world.on(2026, 1, 1).xdg_config_home(p.xdg).system_dir(p.system);
        InDirectory in(p.cwd);
        const RunResult r = world.run({"-q2026-01-10"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "2026-01-10 system\n");

        // Named by ROVI, it is no table at all, and -q says so.
        const RunResult named = World(world).rovi(p.cwd).run({"-q2026-01-10"});
        EXPECT_EQ(named.status, 2);
        EXPECT_EQ(named.out, "");
        const std::string reason = std::string(c.what) == "a dangling link" ? "No such file or directory"
                                                                            : "not a regular file";
        EXPECT_EQ(named.err, repeated("rovi: ", p.cwd + "/rovitab", ": " + reason + "\n"));
        EXPECT_EQ(World(world).rovi(p.cwd).run({"1", "2026"}).status, 0);

        // As the system's table, the last place, it leaves none.
        std::filesystem::remove(p.system + "/rovitab");
        c.make(p.system + "/rovitab");
        const RunResult last = World().on(2026, 1, 1).system_dir(p.system).run({"-q2026-01-10"});
        EXPECT_EQ(last.status, 2);
        EXPECT_EQ(last.out, "");
        EXPECT_EQ(last.err, "rovi: no holiday table found\n");
    }
}

TEST(TableLookup, PathJoinsTheDirectoryAndRovitab)
{
    struct Case {
        std::string dir;
        std::string path;
    };
    const Case cases[] = {
        {"", "./rovitab"},
        {"/etc/rovi", "/etc/rovi/rovitab"},
        {"/etc/rovi/", "/etc/rovi//rovitab"},
        {"a:", "a:rovitab"},
        {"/Tab", "/Tab/rovitab"},  // as it was typed
    };
    for (const Case& c : cases) {
        char path[64];
        ASSERT_TRUE(table_path(TableDir{c.dir.data(), c.dir.size()}, path, sizeof path));
        EXPECT_EQ(std::string(path), c.path);
    }
    // A directory too long for the buffer is refused, not overrun.
    const std::string longest(64 - 9, 'd');  // with "/rovitab" and its zero: exactly 64
    char path[64];
    EXPECT_TRUE(table_path(TableDir{longest.data(), longest.size()}, path, sizeof path));
    const std::string too_long = longest + "d";
    EXPECT_FALSE(table_path(TableDir{too_long.data(), too_long.size()}, path, sizeof path));
}

// -p names its directory as it was typed, capitals and blanks and all;
// only the option letter before it is folded.
TEST(TableLookup, DashPKeepsCapitalsAndBlanks)
{
    TempDir root;
    const std::string dir = root.path() + "/New User/Rovi Data";
    std::filesystem::create_directories(dir);
    root.write("New User/Rovi Data/rovitab", "5 7 2026 mine\n");
    std::filesystem::create_directories(root.path() + "/new user/rovi data");
    root.write("new user/rovi data/rovitab", "5 7 2026 other\n");
    for (const char* option : {"-p", "-P"}) {
        const RunResult r = World().on(2026, 5, 7).run({option + dir, "-q"});
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.out, "2026-05-07 mine\n") << option;
        EXPECT_EQ(r.err, "") << option;
    }
}
