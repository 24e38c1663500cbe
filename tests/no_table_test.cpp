// A mode that answers from the table (-q, -kq, -b, -e) gives no answer
// without one; the calendar views show the months all the same.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

const std::vector<std::vector<std::string>> script_modes = {
    {"-q2026-05-06"}, {"-kq2026-05-06"}, {"-b2026-05-01+1"}, {"-e", "2026"}};
const std::vector<std::vector<std::string>> calendar_views = {{}, {"2026"}, {"-k"}, {"-j", "5"}, {"-1", "5"}};

}  // namespace

TEST(NoTable, ScriptModesSayWhyAndExitTwo)
{
    TempDir root;
    const std::string missing = root.path() + "/missing";
    std::filesystem::create_directories(root.path() + "/dir/rovitab");
    struct Case {
        const char* what;
        World world;
        std::string err;
        bool named;  // -p or ROVI named the place: the views say what is there too
    };
    const Case cases[] = {
        {"ROVI names a directory that is not there", World().rovi(missing),
         repeated("rovi: ", missing + "/rovitab", ": No such file or directory\n"), true},
        {"ROVI names a directory whose rovitab is a directory", World().rovi(root.path() + "/dir"),
         repeated("rovi: ", root.path() + "/dir/rovitab", ": not a regular file\n"), true},
        {"no table anywhere", World().home(root.path()).system_dir(missing), "rovi: no holiday table found\n", false},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& args : script_modes) {
            SCOPED_TRACE(std::string(c.what) + ", " + args[0]);
            const RunResult r = c.world.run(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, c.err);
        }
        for (const std::vector<std::string>& args : calendar_views) {
            SCOPED_TRACE(std::string(c.what) + ", the calendar " + (args.empty() ? "" : args[0]));
            const RunResult r = c.world.run(args);
            EXPECT_EQ(r.status, 0);
            EXPECT_NE(r.out, "");
            EXPECT_EQ(r.err, c.named ? c.err : "");
        }
    }
}

// -p names its directory as it was typed: only option letters are folded.
TEST(NoTable, ADashPDirectoryKeepsItsCase)
{
    const RunResult r = World().run({"-p/No/Such", "-q2026-05-06"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "rovi: /No/Such/rovitab: No such file or directory\n");
}

// A run without a table shows the default colours, whatever a table read
// by an earlier run in the same storage set: the runs share their buffers,
// as main's one run shares them with nothing.
TEST(NoTable, TheColoursOfAnEarlierRunDoNotStay)
{
    const std::vector<std::string> december = {"-1", "12", "89"};
    const RunResult before = World().no_table().run(december);
    const RunResult coloured = World().table("@sun 2\n@sat 5\n").run(december);
    ASSERT_NE(coloured.out, before.out) << "the table changed no colour";
    const RunResult after = World().no_table().run(december);
    EXPECT_EQ(after.out, before.out);
}
