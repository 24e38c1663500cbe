// Dates as Japanese users write them, wherever rovi takes one: after -q,
// after -b and at either end of a span.  Every form rovi takes answers as
// its ISO form does; every other text is refused with the option's
// message, and a date of those forms that names no day with its own.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

const char* const query_message = "rovi: -q takes a date YYYY-MM-DD from 1901-01-01 to 2099-12-31\n";
const char* const business_message = "rovi: -b takes a date YYYY-MM-DD and a count from -366 to +366\n";

World japan()
{
    World w;
    w.on(2026, 5, 7).table("@japan\n");
    return w;
}

// The date as UTF-8 and as Shift-JIS, whichever the terminal types.
std::vector<std::string> encodings(const std::string& utf8)
{
    const std::string shift_jis = sjis(utf8);
    return shift_jis == utf8 ? std::vector<std::string>{utf8} : std::vector<std::string>{utf8, shift_jis};
}

}  // namespace

TEST(DateForms, EachFormAnswersAsItsIsoForm)
{
    const struct {
        const char* written;
        const char* iso;
    } forms[] = {
        {"2026-05-06", "2026-05-06"},
        {"2026-5-6", "2026-05-06"},
        {"2026/05/06", "2026-05-06"},
        {"2026/5/6", "2026-05-06"},
        {"20260506", "2026-05-06"},
        {"2026年5月6日", "2026-05-06"},
        {"令和8年5月6日", "2026-05-06"},
        {"令和元年5月1日", "2019-05-01"},
        {"R8.5.6", "2026-05-06"},
        {"R8/5/6", "2026-05-06"},
        {"r08.05.06", "2026-05-06"},
        {"H31.4.30", "2019-04-30"},
        {"h1.1.8", "1989-01-08"},
        {"S64.1.7", "1989-01-07"},
        {"昭和64年1月7日", "1989-01-07"},
        {"平成元年1月8日", "1989-01-08"},
        {"T1.7.30", "1912-07-30"},
        {"M45.7.29", "1912-07-29"},
        {"M34.1.1", "1901-01-01"},
        {"２０２６／５／６", "2026-05-06"},
        {"２０２６－０５－０６", "2026-05-06"},
        {"令和８年５月６日", "2026-05-06"},
        {"Ｒ８．５．６", nullptr},  // a full-width letter is no era's
        {"2099/12/31", "2099-12-31"},
        {"1901-1-1", "1901-01-01"},
    };
    const World w = japan();
    for (const auto& f : forms) {
        for (const std::string& written : encodings(f.written)) {
            SCOPED_TRACE(std::string(f.written) + (written == f.written ? "" : " in Shift-JIS"));
            const RunResult q = w.run({"-q", written});
            const RunResult b = w.run({"-b" + written + "+1"});
            const RunResult span = w.run({"-b", "2026-04-01.." + written});
            if (f.iso == nullptr) {
                EXPECT_EQ(q.status, 2);
                EXPECT_EQ(q.err, query_message);
                EXPECT_EQ(b.err, business_message);
                continue;
            }
            const RunResult iso_q = w.run({"-q", f.iso});
            EXPECT_EQ(q.status, iso_q.status);
            EXPECT_EQ(q.out, iso_q.out);
            EXPECT_EQ(q.err, "");
            const RunResult iso_b = w.run({std::string("-b") + f.iso + "+1"});
            EXPECT_EQ(b.out, iso_b.out);
            EXPECT_EQ(b.err, iso_b.err);
            const RunResult iso_span = w.run({"-b", std::string("2026-04-01..") + f.iso});
            EXPECT_EQ(span.status, iso_span.status);
            EXPECT_EQ(span.out, iso_span.out);
            EXPECT_EQ(span.err, iso_span.err);
        }
    }
}

// "end" stands for the month's last day after -b, in either separator's
// form, and nowhere else.
TEST(DateForms, EndIsTheMonthsLastDayAfterBOnly)
{
    const World w = japan();
    const std::string last = w.run({"-b2026-05-29"}).out;
    for (const char* end : {"2026-05-end", "2026/5/end", "2026/05/END", "R8.5.end", "令和8年5月end"}) {
        SCOPED_TRACE(end);
        const bool taken = std::string(end) != "令和8年5月end";
        EXPECT_EQ(w.run({std::string("-b") + end + "-0"}).out, taken ? last : "");
        EXPECT_EQ(w.run({"-q", end}).err, query_message);
    }
}

TEST(DateForms, OthersAreRefusedWithTheOptionsMessage)
{
    const struct {
        const char* written;
        const char* refusal;  // nullptr: the option's message
    } refused[] = {
        {"2026-13-01", nullptr},
        {"2026-00-10", nullptr},
        {"2026-05-32", nullptr},
        {"2026/05/06x", nullptr},
        {"2026-05/06", nullptr},  // two separators
        {"2026-5", nullptr},
        {"202605061", nullptr},
        {"2026056", nullptr},
        {"26-05-06", nullptr},
        {"1900-12-31", nullptr},
        {"2100/1/1", nullptr},
        {"令和", nullptr},
        {"R", nullptr},
        {"R8", nullptr},
        {"R123.1.1", nullptr},
        {"X8.5.6", nullptr},
        {"令和8年5月6", nullptr},
        {"令和8年5月6日x", nullptr},
        {"2026年5月", nullptr},
        {"元年5月1日", nullptr},
        {"R元.5.1", nullptr},
        {"2026-02-29", "rovi: no such date: 2026-02-29\n"},
        {"2026/4/31", "rovi: no such date: 2026/4/31\n"},
        {"20260229", "rovi: no such date: 20260229\n"},
        {"R8.2.29", "rovi: no such date: R8.2.29\n"},
        {"R1.4.30", "rovi: no such date: R1.4.30\n"},  // before 令和 began
        {"H31.5.1", "rovi: no such date: H31.5.1\n"},  // after 平成 ended
        {"S64.1.8", "rovi: no such date: S64.1.8\n"},
        {"T15.12.25", "rovi: no such date: T15.12.25\n"},
        {"M45.7.30", "rovi: no such date: M45.7.30\n"},
        {"R0.12.31", "rovi: no such date: R0.12.31\n"},
    };
    const World w = japan();
    for (const auto& r : refused) {
        SCOPED_TRACE(r.written);
        const std::vector<std::vector<std::string>> lines = {
            {"-q", r.written}, {std::string("-q") + r.written}, {"-b", r.written}, {std::string("-b") + r.written, "+1"},
            {"-b", std::string("2026-01-01..") + r.written}};
        for (size_t i = 0; i < lines.size(); ++i) {
            const RunResult run = w.run(lines[i]);
            EXPECT_EQ(run.status, 2) << i;
            EXPECT_EQ(run.out, "") << i;
            const char* message = r.refusal != nullptr ? r.refusal : i < 2 ? query_message : business_message;
            EXPECT_EQ(run.err, message) << i;
        }
    }
    // Era dates outside their era in kanji, either encoding.
    for (const char* written : {"令和1年4月30日", "平成31年5月1日"}) {
        for (const std::string& e : encodings(written)) {
            const RunResult run = w.run({"-q", e});
            EXPECT_EQ(run.status, 2) << written;
            EXPECT_EQ(run.err.rfind("rovi: no such date: ", 0), 0u) << written << ": " << run.err;
        }
    }
}

// A count is +N or -N in ASCII, N from 0 to 366; anything else where a
// count may stand is refused, apart or together.
TEST(DateForms, CountsAcceptedAndRefused)
{
    const World w = japan();
    const struct {
        const char* count;
        const char* date;  // what -b2026-05-01 with it gives; nullptr: refused
    } counts[] = {
        {"+1", "2026-05-07\n"}, {"-1", "2026-04-30\n"}, {"+0", "2026-05-01\n"}, {"-0", "2026-05-01\n"},
        // QuantLib, whose Japan closes on 31 December too, gives 2027-11-02.
        {"+366", "2027-11-01\n"}, {"+01", "2026-05-07\n"}, {"3", nullptr}, {"+1 ", nullptr}, {" +1", nullptr},
        {"++1", nullptr}, {"−1", nullptr}, {"＋1", nullptr}, {"+1x", nullptr}, {"+367", nullptr}, {"-367", nullptr},
        {"+", nullptr}, {"+0001", nullptr}, {"2026", nullptr}, {"+1+1", nullptr},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.count);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{std::string("-b2026-05-01") + c.count}, {"-b", "2026-05-01", c.count},
              {"-b2026-05-01", c.count}}) {
            const RunResult r = w.run(args);
            if (c.date != nullptr) {
                EXPECT_EQ(r.status, 0) << args.size();
                EXPECT_EQ(r.out, c.date) << args.size();
            } else {
                EXPECT_EQ(r.status, 2) << args.size();
                EXPECT_EQ(r.out, "") << args.size();
                EXPECT_EQ(r.err, business_message) << args.size();
            }
        }
    }
    // A count from today, apart; and a date after a count is refused.
    EXPECT_EQ(w.run({"-b", "+1"}).out, w.run({"-b+1"}).out);
    EXPECT_EQ(w.run({"-b", "-1", "2026-05-01"}).err, business_message);
    EXPECT_EQ(w.run({"-b-1", "2026-05-01"}).err, business_message);
    // A count after a span is refused; one after a count is the next option.
    EXPECT_EQ(w.run({"-b", "2026-05-01..2026-05-31", "+1"}).err, business_message);
    EXPECT_EQ(w.run({"-b", "-1", "-1"}).out, w.run({"-b-1"}).out);
}

// With -q or -b, an argument that is none of theirs, an option or a table
// path is refused and named; -e keeps its year and month.
TEST(DateForms, ArgumentsBesideAQuestionAreRefused)
{
    World w = japan();
    const struct {
        std::vector<std::string> args;
        const char* refusal;
    } cases[] = {
        {{"-q", "2026-05-06", "7"}, "rovi: not an argument -q takes: 7"},
        {{"-q2026-05-06", "7"}, "rovi: not an argument -q takes: 7"},
        {{"7", "-q2026-05-06"}, "rovi: not an argument -q takes: 7"},
        {{"may", "-q"}, "rovi: not an argument -q takes: may"},
        {{"-q", "-d", "2026"}, "rovi: not an argument -q takes: 2026"},
        {{"-q2026-05-06", "r8"}, "rovi: not an argument -q takes: r8"},
        {{"-q2026-05-06", "2026-05"}, "rovi: not an argument -q takes: 2026-05"},
        {{"-kq", "2026-05-06", "5"}, "rovi: not an argument -q takes: 5"},
        {{"-b", "2026-05-01", "+1", "3"}, "rovi: not an argument -b takes: 3"},
        {{"2026", "-b", "2026-05-01"}, "rovi: not an argument -b takes: 2026"},
        {{"-b2026-05-01", "-p", "x"}, "rovi: not an argument -b takes: x"},
        {{"-b", "-1", "-d", "5"}, "rovi: not an argument -b takes: 5"},
        // A text that looks like a date beside -q is no argument of its.
        {{"-q", "may", "2026-05-06"}, "rovi: not an argument -q takes: 2026-05-06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const RunResult r = w.run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, refused(c.refusal));
    }
    // Options and a table path beside them are theirs to take.
    EXPECT_EQ(w.run({"-q", "2026-05-06", "-d", "-p" + w.table_dir()}).status, 0);
    EXPECT_EQ(w.run({"-b", "2026-05-01", "+1", "-s"}).out, "2026-05-07\n");
    // -e keeps its year and month.
    const RunResult e = w.run({"-e", "2026", "5"});
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.out, w.run({"-e", "5", "2026"}).out);
    EXPECT_NE(e.out.find("DTSTART;VALUE=DATE:20260505"), std::string::npos);
}

// Years and months as the calendar's arguments: the views they mean.
TEST(DateForms, YearsAndMonthsAsWritten)
{
    World w;
    w.on(2026, 5, 7).no_table();
    const struct {
        const char* written;
        std::vector<std::string> means;
    } cases[] = {
        {"2026-05", {"5", "2026"}},     {"2026/5", {"5", "2026"}},     {"2026.5", {"5", "2026"}},
        {"2026年5月", {"5", "2026"}},   {"令和8年5月", {"5", "2026"}}, {"R8年5月", {"5", "2026"}},
        {"R8.5", {"5", "2026"}},        {"令和8年", {"2026"}},          {"令和8", {"2026"}},
        {"2026年", {"2026"}},            {"R8", {"2026"}},              {"２０２６", {"2026"}},
        {"令和８年", {"2026"}},          {"２０２６年５月", {"5", "2026"}}, {"5月", {"5"}},
        {"５", {"5"}},                   {"令和元年", {"2019"}},         {"平成31年4月", {"4", "2019"}},
    };
    for (const auto& c : cases) {
        for (const std::string& written : encodings(c.written)) {
            SCOPED_TRACE(std::string(c.written) + (written == c.written ? "" : " in Shift-JIS"));
            const RunResult got = w.run({"-d", written});
            std::vector<std::string> means{"-d"};
            means.insert(means.end(), c.means.begin(), c.means.end());
            EXPECT_EQ(got.status, 0) << got.err;
            EXPECT_TRUE(same_bytes(w.run(means).out, got.out));
        }
    }
    for (const char* bad : {"2026-13", "2026-05-06", "2026/", "2026年13月", "令和", "令和8年5", "2026-5x", "13月",
                            "２０２６x", "2100年"}) {
        for (const std::string& written : encodings(bad)) {
            SCOPED_TRACE(bad);
            const RunResult r = w.run({"-d", written});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            const std::string first = r.err.substr(0, r.err.find('\n'));
            const bool out_of_range = std::string(bad) == "2100年";
            EXPECT_EQ(first.rfind(out_of_range ? "rovi: not a year from 1901 to 2099: " : "rovi: not a year or month: ", 0),
                      0u)
                << r.err;
        }
    }
}

// What was refused is repeated as it was typed when it is printable text of
// the output's character set, and cut to fit 80 columns at a character;
// any other text, or one that holds a control character (C1 among them),
// as printable ASCII.
TEST(DateForms, ARefusedDateIsShownAsTyped)
{
    World utf8 = japan();
    utf8.locale("ja_JP.UTF-8");
    World shift_jis = japan();
    const std::string era = "令和1年4月30日";
    EXPECT_EQ(utf8.run({"-q", era}).err, "rovi: no such date: " + era + "\n");
    EXPECT_EQ(shift_jis.run({"-q", sjis(era)}).err, "rovi: no such date: " + sjis(era) + "\n");
    // Text of the other character set is no text of this one.
    EXPECT_EQ(shift_jis.run({"-q", era}).err, "rovi: no such date: ??????1???4???30???\n");
    // A C1 control character (U+009B, CSI to some terminals) in UTF-8.
    EXPECT_EQ(utf8.run({"令和8年13月\xc2\x9b" "2J"}).err.substr(0, 46),
              "rovi: not a year or month: ??????8???13?????2J");
    // Cut to 80 columns at a character: the kanji take two columns each.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "年";
    const std::string err = utf8.run({"2026" + many}).err;
    const std::string line = err.substr(0, err.find('\n'));
    const std::string shown = line.substr(std::string("rovi: not a year or month: ").size());
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    const size_t kanji = (shown.size() - 3 - 4) / 3;
    EXPECT_LE(std::string("rovi: not a year or month: ").size() + 4 + 2 * kanji + 3, 80u);
    EXPECT_GT(std::string("rovi: not a year or month: ").size() + 4 + 2 * kanji + 3, 77u);
    EXPECT_EQ((shown.size() - 3 - 4) % 3, 0u);
    // A value longer than any line (200 kana, 400 bytes in Shift-JIS and
    // 600 in UTF-8) is still text of its set, however its bytes fall.
    for (const std::string lead : {"", "x", "xx"}) {
        std::string kana = lead;
        for (int i = 0; i < 200; ++i)
            kana += "あ";
        for (World* w : {&utf8, &shift_jis}) {
            const std::string typed = w == &utf8 ? kana : sjis(kana);
            const std::string refusal = w->run({"-q", "2026-05-06", typed}).err;
            SCOPED_TRACE(lead + (w == &utf8 ? " in UTF-8" : " in Shift-JIS"));
            EXPECT_EQ(refusal.rfind("rovi: not an argument -q takes: " + typed.substr(0, lead.size() + 6), 0), 0u)
                << refusal.substr(0, 80);
        }
    }
}
