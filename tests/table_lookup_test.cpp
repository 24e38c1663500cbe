// Where the table is found: -p, else ROVI, else ./rovitab, the user's own
// table and the system's, the first that opens; and what is no table.
#include <filesystem>
#include <memory>
#include <string>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "holidays/load.h"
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

enum Place : unsigned { cwd = 1, home = 2, xdg = 4, system_dir = 8, rovi_dir = 16 };

struct LookupCase {
    const char* what;
    unsigned tables;  // the places that hold a table
    std::vector<std::string> args;
    const char* rovi;  // the ROVI variable: nullptr unset, "@" the rovi place
    const char* xdg;   // XDG_CONFIG_HOME: nullptr unset, "@" the xdg place
    const char* home;  // HOME: nullptr unset, "@" the home place
    const char* found;  // the name of the table read, or "" for none
};

const char* place_of(const char* value, const std::string& place)
{
    return value != nullptr && std::string(value) == "@" ? place.c_str() : value;
}

}  // namespace

TEST(TableLookup, FirstPlaceThatOpensWins)
{
    const unsigned all = cwd | home | xdg | system_dir | rovi_dir;
    const LookupCase cases[] = {
        {"the current directory comes first", all, {}, nullptr, "@", "@", "cwd"},
        {"then XDG_CONFIG_HOME/rovi", all & ~cwd, {}, nullptr, "@", "@", "xdg"},
        {"an XDG_CONFIG_HOME without a table leaves HOME's unread", home | system_dir, {}, nullptr, "@", "@",
         "system"},
        {"without XDG_CONFIG_HOME, HOME/.config/rovi", home | system_dir, {}, nullptr, nullptr, "@", "home"},
        {"an empty XDG_CONFIG_HOME counts as unset", home | xdg | system_dir, {}, nullptr, "", "@", "home"},
        {"a relative XDG_CONFIG_HOME counts as unset", home | xdg | system_dir, {}, nullptr, "xdg", "@", "home"},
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
            Place place;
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
        Environment env;
        env.rovi = place_of(c.rovi, p.rovi);
        env.xdg_config_home = place_of(c.xdg, p.xdg);
        env.home = place_of(c.home, p.home);
        env.system_dir = p.system.c_str();
        InDirectory in(p.cwd);
        std::vector<std::string> args = c.args;
        args.push_back("-q2026-01-10");
        const RunResult r = run_rovi(args, on(2026, 1, 1), env);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, std::string(c.found).empty() ? "" : std::string("2026-01-10 ") + c.found + "\n");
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
        Environment env;
        env.xdg_config_home = p.xdg.c_str();
        env.system_dir = p.system.c_str();
        InDirectory in(p.cwd);
        const RunResult r = run_rovi({"-q2026-01-10"}, on(2026, 1, 1), env);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "2026-01-10 system\n");

        // Named by ROVI, it is no table at all.
        env.rovi = p.cwd.c_str();
        const RunResult named = run_rovi({"-q2026-01-10"}, on(2026, 1, 1), env);
        EXPECT_EQ(named.status, 1);
        EXPECT_EQ(named.out, "");
        EXPECT_EQ(named.err, "");

        // As the system's table, the last place, it leaves none.
        std::filesystem::remove(p.system + "/rovitab");
        c.make(p.system + "/rovitab");
        env.rovi = nullptr;
        env.xdg_config_home = nullptr;
        const RunResult last = run_rovi({"-q2026-01-10"}, on(2026, 1, 1), env);
        EXPECT_EQ(last.status, 1);
        EXPECT_EQ(last.out, "");
        EXPECT_EQ(last.err, "");
    }
}

// A table is read up to 16 MiB; anything after draws one diagnostic,
// numbered as the line after the last one read.
TEST(TableFile, ReadingStopsAfterSixteenMebibytes)
{
    const size_t limit = 16 * 1024 * 1024;
    const std::string line = "# " + std::string(60, 'x') + "\n";  // 63 bytes
    const std::string tail = "12 24 * eve n\n";
    // A first comment line of 63 to 125 bytes makes the whole exactly 16 MiB.
    const size_t lines = (limit - tail.size()) / line.size();
    const size_t first = limit - tail.size() - (lines - 1) * line.size();
    std::string text(first - 1, 'y');
    text.front() = '#';
    text += '\n';
    text.reserve(limit + 16);
    for (size_t i = 1; i < lines; ++i)
        text += line;
    text += tail;
    ASSERT_EQ(text.size(), limit);

    TempDir dir;
    Environment env;
    env.rovi = dir.path().c_str();
    struct Case {
        const char* what;
        std::string extra;
        std::string err;
    };
    const std::string too_long = " : table too long; the rest is not read.\n";
    const Case cases[] = {
        {"exactly 16 MiB is read whole", "", ""},
        {"one byte more is not read", "x", "rovitab, line " + std::to_string(lines + 2) + too_long},
        {"nor is a whole line more", "x\n", "rovitab, line " + std::to_string(lines + 2) + too_long},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("rovitab", text + c.extra);
        const RunResult r = run_rovi({"-q2026-12-24"}, on(2026, 1, 1), env);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "2026-12-24 eve\n");
        EXPECT_EQ(r.err, c.err);
    }
}

// At most 100 bad lines are named in a run; the rest are counted on one line
// at the end.  What is said of the whole table is no bad line and is said
// as well.
TEST(TableFile, AtMostAHundredBadLinesAreNamed)
{
    auto named = [](int first, int last) {
        std::string lines;
        for (int i = first; i <= last; ++i)
            lines += "rovitab, line " + std::to_string(i) + " : bad month.\n";
        return lines;
    };
    const std::string too_long = " : table too long; the rest is not read.\n";
    struct Case {
        const char* what;
        int bad_lines;
        bool oversize;  // the file goes on past 16 MiB
        std::string err;
    };
    const Case cases[] = {
        {"99 bad lines", 99, false, named(1, 99)},
        {"100 bad lines, all named", 100, false, named(1, 100)},
        {"101 bad lines", 101, false, named(1, 100) + "rovitab: 1 more bad line not shown.\n"},
        {"200 bad lines", 200, false, named(1, 100) + "rovitab: 100 more bad lines not shown.\n"},
        // 101 bad lines and a holiday, 418 bytes, then NUL bytes up to
        // 16 MiB, which end no line: 65,792 pieces of up to 255 bytes.
        {"101 bad lines in a table too long", 101, true,
         named(1, 100) + "rovitab, line " + std::to_string(101 + 1 + 65792 + 1) + too_long +
             "rovitab: 1 more bad line not shown.\n"},
    };
    TempDir dir;
    Environment env;
    env.rovi = dir.path().c_str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (int i = 0; i < c.bad_lines; ++i)
            text += "0 5\n";
        text += "12 24 * eve n\n";
        if (c.oversize)
            text.resize(16 * 1024 * 1024 + 1, '\0');
        dir.write("rovitab", text);
        for (const char* mode : {"-q2026-12-24", "2026"}) {
            SCOPED_TRACE(mode);
            const RunResult r = run_rovi({mode}, on(2026, 1, 1), env);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, c.err);
        }
    }
}

// A load whose diagnostics were already reported says nothing, and does not
// count them again.
TEST(TableFile, AMutedLoadSaysNothing)
{
    TempDir dir;
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "0 5\n";
    dir.write("rovitab", text);
    TablePlaces places;
    places.dir_given = true;
    places.dir = TableDir{dir.path().c_str(), dir.path().size(), false};
    const auto memory = std::make_unique<TableMemory>();
    const auto table = std::make_unique<RunTable>();
    const auto holidays = std::make_unique<Holidays>();
    std::string err;
    ErrorStream stream;
    stream.writer = string_writer(err);
    TableDiagnostics diagnostics{stream};
    const MonthWindow window{126, 1, 126, 12};
    read_run_table(places, *memory, diagnostics, *table);
    load_holidays(*table, window, diagnostics, *holidays);
    diagnostics.muted = true;
    load_holidays(*table, window, diagnostics, *holidays);
    report_unshown_lines(diagnostics);
    err_flush(stream);
    const std::vector<std::string> lines = split_lines(err);
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[99], "rovitab, line 100 : bad month.");
    EXPECT_EQ(lines[100], "rovitab: 50 more bad lines not shown.");
}

// A UTF-8 table cut by the 16 MiB limit in the middle of a character is
// still UTF-8; the part of the character before the limit is dropped.
TEST(TableFile, ACharacterCutByTheLimitIsDropped)
{
    const size_t limit = 16 * 1024 * 1024;
    const std::string first = "12 24 * 聖夜 n\n";
    const std::string last = "12 25 * ";  // then 漢, whose first byte is the last one read
    const std::string filler = "# " + std::string(60, 'x') + "\n";  // 63 bytes
    const size_t rest = limit - 1 - first.size() - last.size();
    const size_t fillers = rest / filler.size();
    std::string text = first;
    text.reserve(limit + 16);
    // One comment line longer than the rest takes up what the others leave.
    std::string longer(filler.size() + rest % filler.size(), 'y');
    longer.front() = '#';
    longer.back() = '\n';
    text += longer;
    for (size_t i = 1; i < fillers; ++i)
        text += filler;
    text += last + "漢\n";
    ASSERT_EQ(text.size(), limit + 3);
    ASSERT_EQ(text.substr(limit - 1, 3), "漢");

    TempDir dir;
    dir.write("rovitab", text);
    Environment env;
    env.rovi = dir.path().c_str();
    env.rovi_charset = "utf-8";
    const std::string too_long =
        "rovitab, line " + std::to_string(1 + fillers + 1 + 1) + " : table too long; the rest is not read.\n";
    const RunResult eve = run_rovi({"-q2026-12-24"}, on(2026, 1, 1), env);
    EXPECT_EQ(eve.out, "2026-12-24 聖夜\n");
    EXPECT_EQ(eve.err, too_long);
    const RunResult cut = run_rovi({"-q2026-12-25"}, on(2026, 1, 1), env);
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.out, "2026-12-25\n");
    EXPECT_EQ(cut.err, too_long);
}
