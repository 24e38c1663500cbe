// --color=WHEN against TERM, NO_COLOR and where standard output goes: each
// case gives the colour output or exactly the plain output of -d.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

enum Expect { colour, plain };

struct ColourCase {
    std::vector<std::string> args;  // before "5 2026"
    bool terminal;                  // standard output is a terminal
    const char* term;               // TERM, or nullptr for unset
    Expect expect;
};

World base(bool terminal, const char* term)
{
    World w;
    w.on(2026, 5, 6).system_table().terminal(terminal);
    if (term != nullptr)
        w.term(term);
    return w;
}

std::string describe(const ColourCase& c, bool no_color)
{
    std::string s;
    for (const std::string& a : c.args)
        s += a + " ";
    return s + (c.terminal ? "on a terminal" : "into a pipe") + ", TERM=" + (c.term ? c.term : "(unset)") +
           (no_color ? ", NO_COLOR=1" : "");
}

}  // namespace

TEST(Colour, WhenAgainstTerminalTermAndNoColor)
{
    const std::string with_colour = base(true, nullptr).run({"5", "2026"}).out;
    const std::string without = base(true, nullptr).run({"-d", "5", "2026"}).out;
    ASSERT_NE(with_colour.find('\x1b'), std::string::npos);
    ASSERT_EQ(without.find('\x1b'), std::string::npos);

    const ColourCase cases[] = {
        // Nothing said is auto: colour on a terminal that is not dumb, and
        // into a pipe or a file the plain output.
        {{}, true, nullptr, colour},
        {{}, false, nullptr, plain},
        {{}, true, "xterm-256color", colour},
        {{}, false, "xterm-256color", plain},
        {{}, true, "dumb", plain},
        {{}, false, "dumb", plain},
        // always: colour wherever it goes, a dumb terminal too.
        {{"--color=always"}, true, nullptr, colour},
        {{"--color=always"}, false, "xterm", colour},
        {{"--color=always"}, true, "dumb", colour},
        {{"--color=always"}, false, "dumb", colour},
        // never: plain, as -d.
        {{"--color=never"}, true, "xterm", plain},
        {{"--color=never"}, false, nullptr, plain},
        {{"--color=never"}, true, "dumb", plain},
        // auto: colour on a terminal that is not dumb.
        {{"--color=auto"}, true, "xterm", colour},
        {{"--color=auto"}, true, nullptr, colour},
        {{"--color=auto"}, false, "xterm", plain},
        {{"--color=auto"}, true, "dumb", plain},
        {{"--color=auto"}, false, "dumb", plain},
        // The other spelling, any case, anywhere; the last one counts.
        {{"--colour=auto"}, false, "xterm", plain},
        {{"--COLOR=AUTO"}, false, "xterm", plain},
        {{"--Colour=Never"}, true, "xterm", plain},
        {{"--color=never", "--color=always"}, true, "dumb", colour},
        {{"--color=always", "--color=auto"}, false, "xterm", plain},
        // TERM is taken as it is: only "dumb" is dumb.
        {{}, true, "DUMB", colour},
        {{}, true, "", colour},
        // -d is plain whatever --color says.
        {{"-d", "--color=always"}, true, "xterm", plain},
        {{"--color=always", "-d"}, true, "xterm", plain},
    };
    for (const ColourCase& c : cases) {
        for (const bool no_color : {false, true}) {
            SCOPED_TRACE(describe(c, no_color));
            World w = base(c.terminal, c.term);
            if (no_color)
                w.no_color("1");
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"5", "2026"});
            const RunResult r = w.run(args);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            // NO_COLOR is plain mode whatever --color says, as -d is.
            EXPECT_TRUE(same_bytes(c.expect == colour && !no_color ? with_colour : without, r.out));
        }
    }
}

// The day list colours its weekdays and follows the same rule.
TEST(Colour, TheDayListFollowsIt)
{
    const std::string plain = base(true, nullptr).run({"-dk", "5", "2026"}).out;
    const std::string coloured = base(true, nullptr).run({"-k", "5", "2026"}).out;
    ASSERT_NE(plain, coloured);
    EXPECT_TRUE(same_bytes(plain, base(false, nullptr).run({"-k", "5", "2026"}).out));
    EXPECT_TRUE(same_bytes(coloured, base(false, nullptr).run({"--color=always", "-k", "5", "2026"}).out));
    EXPECT_TRUE(same_bytes(plain, base(false, "xterm").run({"--color=auto", "-k", "5", "2026"}).out));
    EXPECT_TRUE(same_bytes(plain, base(true, "dumb").run({"-k", "5", "2026"}).out));
    EXPECT_TRUE(same_bytes(coloured, base(true, "xterm").run({"-k", "--color=auto", "5", "2026"}).out));
}

// A WHEN that is none of the three, or none at all, is a bad argument,
// named before the usage: status 1, or 2 beside -q, -b or -e.
TEST(Colour, ABadWhenIsAUsageError)
{
    const std::string takes = "rovi: --color takes always, never or auto: ";
    const struct {
        const char* bad;
        std::string refusal;
    } cases[] = {
        {"--color", takes + "--color"},
        {"--colour", takes + "--colour"},
        {"--color=", takes},
        {"--color=yes", takes + "yes"},
        {"--color=sometimes", takes + "sometimes"},
        {"--color=auto2", takes + "auto2"},
        {"--color=al", takes + "al"},
        {"--colors=auto", "rovi: unrecognized option '--colors=auto'"},
        {"--color:auto", "rovi: unrecognized option '--color:auto'"},
        {"--col=auto", "rovi: unrecognized option '--col=auto'"},
        {"-color=auto", "rovi: invalid option -- 'c'"},
    };
    for (const auto& c : cases) {
        for (const std::vector<std::string>& rest :
             {std::vector<std::string>{}, {"5", "2026"}, {"-q2026-05-06"}, {"-b"}, {"-e", "2026"}}) {
            std::vector<std::string> args{c.bad};
            args.insert(args.end(), rest.begin(), rest.end());
            const RunResult r = base(true, "xterm").run(args);
            const int want = rest.empty() || rest[0] == "5" ? 1 : 2;
            EXPECT_EQ(r.status, want) << c.bad << " " << (rest.empty() ? "" : rest[0]);
            EXPECT_EQ(r.out, "") << c.bad;
            EXPECT_EQ(r.err, refused(c.refusal)) << c.bad;
        }
    }
}

// Modes without colours take --color and ignore it.
TEST(Colour, ModesWithoutColoursTakeIt)
{
    World w = base(true, "xterm");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-q2026-05-06"}, {"-b", "2026-05-01", "+1"}, {"-e", "5", "2026"},
          {"-j", "5", "2026"}, {"--version"}, {"--help"}}) {
        std::vector<std::string> coloured{"--color=always"};
        coloured.insert(coloured.end(), args.begin(), args.end());
        const RunResult plain = w.run(args);
        const RunResult r = w.run(coloured);
        EXPECT_EQ(r.status, plain.status) << args[0];
        EXPECT_EQ(r.out, plain.out) << args[0];
        EXPECT_NE(r.out, "") << args[0];
    }
}
