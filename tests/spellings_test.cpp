// The usual spellings of -q and -b: a date or a count in an argument of
// its own means what it means written together with the option.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

TEST(Spellings, APartDateOrCountIsTheOptions)
{
    struct Case {
        std::vector<std::string> apart, together;
    };
    const Case cases[] = {
        {{"-q", "2026-05-06"}, {"-q2026-05-06"}},
        {{"-dq", "2026-05-06"}, {"-q2026-05-06"}},
        {{"-kq", "2026-05-06"}, {"-kq2026-05-06"}},
        {{"-b", "2026-05-01"}, {"-b2026-05-01"}},
        {{"-b", "2026-05-01", "+1"}, {"-b2026-05-01+1"}},
        {{"-b2026-05-07", "-1"}, {"-b2026-05-07-1"}},
        {{"-b", "2026-05-07", "-1"}, {"-b2026-05-07-1"}},
        {{"-b", "-1"}, {"-b-1"}},
        {{"-b", "+3"}, {"-b+3"}},
        // A count already given: -1 is the one-month option again.
        {{"-b2026-05-01+1", "-1"}, {"-b2026-05-01+1"}},
        // The next argument is -q's, a date or refused as none.
        {{"-q", "5"}, {"-q5"}},
        {{"-q", "2026/5/6"}, {"-q2026/5/6"}},
        {{"-q", "2026-02-30"}, {"-q2026-02-30"}},
        // An argument that begins as a date is the option's, whole: a
        // malformed one is refused as it would be written together.
        {{"-q", "2026-05-06x"}, {"-q2026-05-06x"}},
        {{"-b", "2026-05-end-0"}, {"-b2026-05-end-0"}},
        {{"-b", "2026-05-07-1"}, {"-b2026-05-07-1"}},
        {{"-b", "2026-12-01...2026-12-31"}, {"-b2026-12-01...2026-12-31"}},
        {{"-b", "2026-12-01..2026-12-31", "+1"}, {"-b2026-12-01..2026-12-31+1"}},
        {{"-b", "2026-12-01..2026-12-31"}, {"-b2026-12-01..2026-12-31"}},
    };
    const World w = World().on(2026, 5, 2).table("@japan\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apart[0] + " " + c.apart[1]);
        const RunResult apart = w.run(c.apart);
        const RunResult together = w.run(c.together);
        EXPECT_EQ(apart.status, together.status);
        EXPECT_TRUE(same_bytes(together.out, apart.out));
        EXPECT_EQ(apart.err, together.err);
    }
}

// To a script 1 means "not a day off": a usage error on a command line
// that asks about days is 2, and 1 on any other; either way rovi names
// what it refused on the line before the usage.
TEST(Spellings, AUsageErrorBesideAScriptModeIsTwo)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* refusal;
    };
    const char* const x = "rovi: invalid option -- 'x'";
    const char* const z = "rovi: invalid option -- 'z'";
    const char* const year = "rovi: not a year from 1901 to 2099: 1900";
    const Case cases[] = {
        {{"-q2026-05-06", "-x"}, 2, x},
        {{"-x", "-q"}, 2, x},
        {{"-b", "-z"}, 2, z},
        {{"-e", "-z", "2026"}, 2, z},
        {{"-de", "1900"}, 2, year},
        {{"-kb2026-05-01"}, 2, "rovi: -k and -b do not go together"},
        {{"-b2026-05-01", "-k"}, 2, "rovi: -k and -b do not go together"},
        {{"-ke", "2026"}, 2, "rovi: -k and -e do not go together"},
        {{"-x"}, 1, x},
        {{"-d", "1900"}, 1, year},
        {{"--help", "5"}, 1, "rovi: --help stands alone, or with --color"},
        {{"-px", "-x"}, 1, x},
        {{"-pq", "-x"}, 1, x},
    };
    const World w = World().on(2026, 5, 2).table("@japan\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const RunResult r = w.run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, refused(c.refusal));
    }
}
