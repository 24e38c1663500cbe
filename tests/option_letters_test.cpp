// The option letters that stand for longer spellings: -h for --help, -y for
// this year, -3 for the three months that -1 narrows to one.  Each gives
// exactly the output of what it stands for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

using Args = std::vector<std::string>;

struct Same {
    Args letters;
    Args spelt_out;
};

std::string joined(const Args& args)
{
    std::string s;
    for (const std::string& a : args)
        s += (s.empty() ? "" : " ") + a;
    return s;
}

void expect_same(const World& w, const Same& c)
{
    SCOPED_TRACE("rovi " + joined(c.letters) + " against rovi " + joined(c.spelt_out));
    const RunResult want = w.run(c.spelt_out);
    const RunResult got = w.run(c.letters);
    EXPECT_EQ(got.status, want.status);
    EXPECT_TRUE(same_bytes(want.out, got.out));
    EXPECT_EQ(got.err, want.err);
}

}  // namespace

TEST(OptionLetters, HIsHelpWhateverElseIsAsked)
{
    World w;
    w.on(2026, 5, 6).system_table();
    const RunResult help = w.run({"--help"});
    ASSERT_EQ(help.status, 0);
    for (const Args& args : {Args{"-h"}, Args{"-H"}, Args{"-dh"}, Args{"-hd"}, Args{"-h", "2026"}, Args{"5", "-h"},
                             Args{"-q2026-05-06", "-h"}, Args{"-h", "-e"}, Args{"-kh"}, Args{"-jh", "-b"},
                             Args{"--color=never", "-h"}})
        expect_same(w, {args, {"--help"}});
    // In Japanese too.
    World ja = w;
    ja.locale("ja_JP.UTF-8");
    expect_same(ja, {{"-h"}, {"--help"}});
    // The command line is still read whole: a bad letter is a bad letter.
    expect_same(w, {{"-hx"}, {"-x"}});
    expect_same(w, {{"-h", "--color=yes"}, {"--color=yes"}});
    EXPECT_EQ(w.run({"-q", "-hx"}).status, 2);
}

TEST(OptionLetters, YIsTheWholeOfThisYear)
{
    World w;
    w.on(2026, 5, 6).system_table();
    const Same cases[] = {
        {{"-y"}, {"2026"}},
        {{"-Y"}, {"2026"}},
        {{"-dy"}, {"-d", "2026"}},
        {{"-yd"}, {"-d", "2026"}},
        {{"-y1"}, {"-1", "2026"}},
        {{"-ys"}, {"-s", "2026"}},
        {{"-yk"}, {"-k", "2026"}},
        {{"-yj"}, {"-j", "2026"}},
        {{"-ye"}, {"-e", "2026"}},
        // The year given, wherever it stands, and the whole of it: a month
        // beside -y is left out.
        {{"-y", "8"}, {"2026"}},
        {{"-y", "aug"}, {"2026"}},
        {{"-y", "3", "2026"}, {"2026"}},
        {{"-y", "2020"}, {"2020"}},
        {{"-y", "h1"}, {"1989"}},
        {{"-y", "0"}, {"2026"}},  // 0 clears the year: this year again
        {{"2020", "-y"}, {"2020"}},
        {{"8", "-y"}, {"2026"}},
        {{"8", "2020", "-y"}, {"2020"}},
        {{"-y", "8", "-y"}, {"2026"}},
        {{"-y", "2026-08"}, {"2026"}},
    };
    for (const Same& c : cases)
        expect_same(w, c);
    // This year is the year of today, whatever it is.
    World later = w;
    later.on(2099, 12, 31);
    expect_same(later, {{"-y"}, {"2099"}});
    expect_same(World(w).on(1901, 1, 1), {{"-dy"}, {"-d", "1901"}});
    // Outside the range there is no year to show.
    expect_same(World(w).on(2100, 1, 1), {{"-y"}, {"2100"}});
}

TEST(OptionLetters, ThreeIsTheThreeMonthsThatOneNarrows)
{
    World w;
    w.on(2026, 5, 6).system_table();
    const Same cases[] = {
        {{"-3"}, {}},
        {{"-3", "5", "2026"}, {"5", "2026"}},
        {{"-1", "-3"}, {}},
        {{"-13"}, {}},
        {{"-13d"}, {"-d"}},
        {{"-3d"}, {"-d"}},
        {{"-31"}, {"-1"}},
        {{"-3", "-1"}, {"-1"}},
        {{"-1", "-3", "2026"}, {"2026"}},
        {{"-1", "-3", "-e", "5", "2026"}, {"-e", "5", "2026"}},
        {{"-3", "-q2026-05-06"}, {"-q2026-05-06"}},
    };
    for (const Same& c : cases)
        expect_same(w, c);
    // After -b, which takes its count from the next argument, -3 is that
    // count, as -1 is.
    expect_same(w, {{"-b", "2026-05-07", "-3"}, {"-b2026-05-07-3"}});
}
