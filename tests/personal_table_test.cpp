// A table of the user's own, ~/.config/rovi/rovitab, adds to the system
// table: both are read, the system's first, into the same holidays.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

std::string system_table() { return read_test_file("../data/rovitab"); }

// A system directory holding `system` (none when empty) and a HOME whose
// own table is `own` (none when empty), both written as Shift-JIS.
struct Tables {
    TempDir root;
    std::string system_dir = root.path() + "/system";
    std::string home = root.path() + "/home";

    Tables(const std::string& system, const std::string& own)
    {
        std::filesystem::create_directories(system_dir);
        std::filesystem::create_directories(home + "/.config/rovi");
        if (!system.empty())
            root.write("system/rovitab", system);
        if (!own.empty())
            root.write("home/.config/rovi/rovitab", sjis(own));
    }
    World world() const { return World().on(2026, 12, 20).system_dir(system_dir).home(home); }
};

}  // namespace

// Japan's days, 令和 and the user's own days, all at once.
TEST(PersonalTable, AddsToTheSystemTable)
{
    const Tables t(system_table(), "12 20 * 誕生日 n\n");
    const World w = t.world();
    const RunResult golden_week = w.run({"-q2026-05-06"});
    EXPECT_EQ(golden_week.status, 0);
    EXPECT_EQ(golden_week.out, sjis("2026-05-06 振替休日\n"));
    const RunResult birthday = w.run({"-q2026-12-20"});
    EXPECT_EQ(birthday.status, 0);
    EXPECT_EQ(birthday.out, sjis("2026-12-20 誕生日\n"));
    const RunResult calendar = w.run({"-d", "5", "2026"});
    EXPECT_NE(calendar.out.find(sjis("(令和8)")), std::string::npos) << visible(calendar.out);
    EXPECT_NE(calendar.out.find(sjis(" 5/ 6        振替休日")), std::string::npos) << visible(calendar.out);
    EXPECT_EQ(calendar.err, "");
}

// The user's days come after Japan's, as later lines of one table would: a
// day of kind s on one of Japan's moves off it.
TEST(PersonalTable, ItsDaysMeetJapansAsLaterLines)
{
    const Tables t(system_table(), "11 3 * 記念日 s\n");
    const RunResult moved = t.world().run({"-q2026-11-04"});
    EXPECT_EQ(moved.status, 0);
    EXPECT_EQ(moved.out, sjis("2026-11-04 記念日\n"));
    EXPECT_EQ(t.world().run({"-q2026-11-03"}).out, sjis("2026-11-03 文化の日\n"));
}

// A table begun as the system's is (as tables copied from it once were) adds nothing
// twice: Japan's days are added once a run, and an era already held is
// taken without a word.
TEST(PersonalTable, BegunAsTheSystemTableAddsNothingTwice)
{
    const Tables t(system_table(), "@japan\n@era 119 5 令和\n12 20 * 誕生日 n\n");
    const RunResult r = t.world().run({"-q2026-05-06"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, sjis("2026-05-06 振替休日\n"));
    EXPECT_EQ(r.err, "");
}

// Each table starts from the default colours (so the system's Saturday
// colour 5 is the user's to give a day) and numbers its own lines.
TEST(PersonalTable, EachTableHasItsOwnLinesAndColours)
{
    const Tables t("@japan\n@sat 5\nx\n", "y\n5 10 * mine n 5\n");
    const RunResult r = t.world().run({"-q2026-05-10"});
    EXPECT_EQ(r.err, "rovitab, line 3 : bad month.\nrovitab, line 1 : bad month.\n");
    EXPECT_EQ(r.out, "2026-05-10 mine\n");
}

// ROVI and ./rovitab each name the one table read.
TEST(PersonalTable, ANamedTableIsReadAlone)
{
    const Tables t(system_table(), "12 20 * 誕生日 n\n");
    TempDir named;
    named.write("rovitab", "5 10 * named n\n");
    const RunResult by_rovi = t.world().rovi(named.path()).run({"-q2026-05-06"});
    EXPECT_EQ(by_rovi.status, 1);
    EXPECT_EQ(by_rovi.out, "");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(named.path());
    const RunResult here = t.world().run({"-q2026-05-06"});
    const RunResult named_day = t.world().run({"-q2026-05-10"});
    std::filesystem::current_path(before);
    EXPECT_EQ(here.status, 1);
    EXPECT_EQ(here.out, "");
    EXPECT_EQ(named_day.out, "2026-05-10 named\n");
}

// --version names every table a run reads, in the order it reads them.
TEST(PersonalTable, VersionNamesBothTables)
{
    const Tables t(system_table(), "12 20 * 誕生日 n\n");
    const std::vector<std::string> lines = split_lines(t.world().run({"--version"}).out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], repeated("table: ", t.system_dir + "/rovitab", ""));
    EXPECT_EQ(lines[3], repeated("table: ", t.home + "/.config/rovi/rovitab", "; charset: Shift-JIS"));
}

// Without the system table, the user's own is read alone.
TEST(PersonalTable, AloneWithoutASystemTable)
{
    const Tables t("", "12 20 * 誕生日 n\n");
    const World w = t.world();
    EXPECT_EQ(w.run({"-q2026-12-20"}).status, 0);
    EXPECT_EQ(w.run({"-q2026-05-06"}).status, 1);
}
