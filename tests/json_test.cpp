// -j: the day list as JSON Lines, an object a day, in UTF-8 whatever the
// output's character set.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

std::string run_out(const World& w, const std::vector<std::string>& args)
{
    const RunResult r = w.run(args);
    EXPECT_EQ(r.err, "");
    return r.out;
}

}  // namespace

// Golden Week 2026 with the system table: a day off, a substitute holiday,
// a solar term and a 雑節.
TEST(Json, AMonthObjectByObject)
{
    World w;
    w.on(2026, 5, 6).system_table();
    const RunResult r = w.run({"-j", "5", "2026"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(matches_golden("json-5-2026.jsonl", r.out));
    const std::vector<std::string> lines = split_lines(r.out);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_TRUE(same_bytes("{\"date\":\"2026-05-06\",\"weekday\":3,\"rokuyo\":\"仏滅\",\"kyureki\":{\"month\":3,\"day\":"
                           "20,\"leap\":false},\"kanshi\":\"庚辰\",\"sekki\":null,\"zassetsu\":[],\"sunrise\":\"04:44\","
                           "\"sunset\":\"18:31\",\"moon_age\":18.6,\"moon_phase\":null,\"holidays\":[{"
                           "\"name\":\"振替休日\",\"off\":true}]}",
                           lines[5]));
    EXPECT_TRUE(same_bytes("{\"date\":\"2026-05-05\",\"weekday\":2,\"rokuyo\":\"先負\",\"kyureki\":{\"month\":3,\"day\":"
                           "19,\"leap\":false},\"kanshi\":\"己卯\",\"sekki\":\"立夏\",\"zassetsu\":[],\"sunrise\":\"04:45\","
                           "\"sunset\":\"18:31\",\"moon_age\":17.6,\"moon_phase\":null,\"holidays\":[{"
                           "\"name\":\"こどもの日\",\"off\":true}]}",
                           lines[4]));
    EXPECT_TRUE(same_bytes("{\"date\":\"2026-05-02\",\"weekday\":6,\"rokuyo\":\"赤口\",\"kyureki\":{\"month\":3,\"day\":"
                           "16,\"leap\":false},\"kanshi\":\"丙子\",\"sekki\":null,\"zassetsu\":[\"八十八夜\"],"
                           "\"sunrise\":\"04:48\",\"sunset\":\"18:28\",\"moon_age\":14.6,"
                           "\"moon_phase\":{\"name\":\"望\",\"time\":\"02:23\"},\"holidays\":[]}",
                           lines[1]));
}

// The same bytes in any locale, character set and colour setting, and
// with -y, a year's days.
TEST(Json, Utf8WhateverTheOutputAndNoColours)
{
    World w;
    w.on(2026, 5, 6).system_table();
    const std::string utf8 = run_out(World(w).charset("utf-8"), {"-j", "2026"});
    EXPECT_EQ(split_lines(utf8).size(), 365u);
    EXPECT_EQ(utf8.find('\x1b'), std::string::npos);
    EXPECT_NE(utf8.find("\"name\":\"元日\""), std::string::npos);
    EXPECT_TRUE(same_bytes(utf8, run_out(w, {"-j", "2026"})));
    EXPECT_TRUE(same_bytes(utf8, run_out(World(w).locale("ja_JP.SJIS"), {"-j", "2026"})));
    EXPECT_TRUE(same_bytes(utf8, run_out(World(w).terminal().term("xterm"), {"--color=always", "-j", "2026"})));
    EXPECT_TRUE(same_bytes(utf8, run_out(w, {"-dj", "2026"})));
    EXPECT_TRUE(same_bytes(utf8, run_out(w, {"-jy"})));
    EXPECT_TRUE(same_bytes(utf8, run_out(w, {"-j1is", "2026"})));
    EXPECT_EQ(split_lines(run_out(w, {"-j", "2024"})).size(), 366u);
    // With no argument, this month alone, as -k shows it.
    EXPECT_EQ(split_lines(run_out(w, {"-j"})).size(), 31u);
    // Without a table the days are there, with no holidays.
    const std::string none = run_out(World(w).table(""), {"-j", "5", "2026"});
    EXPECT_EQ(split_lines(none).size(), 31u);
    EXPECT_EQ(none.find("\"holidays\":[{"), std::string::npos);
}

// Every entry of the day in table order, a marked day off false, a name
// left empty there too.
TEST(Json, EveryEntryOfTheDayWithWhetherItIsADayOff)
{
    World w;
    w.on(2026, 5, 6).table("@japan\n5 6 2026 休み n\n@mark\n5 6 2026 給料日 n\n5 6 2026 \"\" n\n* 25 * 月給 n\n"
                           "5 7 2026\n5 7 2026 x n\n");
    const std::vector<std::string> lines = split_lines(run_out(w, {"-j", "5", "2026"}));
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_NE(lines[5].find("\"holidays\":[{\"name\":\"振替休日\",\"off\":true},{\"name\":\"休み\",\"off\":true},{"
                            "\"name\":\"給料日\",\"off\":false},{\"name\":\"\\\"\\\"\",\"off\":false}]}"),
              std::string::npos)
        << lines[5];
    EXPECT_NE(lines[6].find("\"holidays\":[{\"name\":\"\",\"off\":false},{\"name\":\"x\",\"off\":false}]}"),
              std::string::npos)
        << lines[6];
    EXPECT_NE(lines[24].find("\"holidays\":[{\"name\":\"月給\",\"off\":false}]"), std::string::npos) << lines[24];
}

// Names are JSON strings whatever the table holds: quotes and backslashes
// escaped, and a control byte, DEL or a byte that is no part of a Shift-JIS
// character "?", as everywhere rovi shows a name.
TEST(Json, HostileNamesAreEscaped)
{
    const struct {
        std::string name;  // Shift-JIS bytes in the table
        std::string json;  // as -j writes it
    } cases[] = {
        {"a\"b", "\"a\\\"b\""},
        {"a\\b", "\"a\\\\b\""},
        {"\x01\x1b[2J\x7f", "\"??[2J?\""},
        {"\x1f\x0b\x0c", "\"???\""},
        {"x\xff\x80\xa0y", "\"x???y\""},
        {sjis("表"), "\"表\""},  // its second byte is the code of the backslash
        {sjis("申"), "\"申\""},
        {"ab\x81", "\"ab?\""},  // a lead byte without its trail
        {"\xb1\xb2", "\"ｱｲ\""},  // half-width kana
        {"</script>", "\"</script>\""},
    };
    for (const auto& c : cases) {
        World w;
        w.on(2026, 5, 6).table_bytes("5 6 2026 " + c.name + " n\n");
        const RunResult r = w.run({"-jq2026-05-06"});
        EXPECT_EQ(r.status, 0) << visible(c.name);
        EXPECT_NE(r.out.find("\"holidays\":[{\"name\":" + c.json + ",\"off\":true}]}\n"), std::string::npos)
            << visible(c.name) << ": " << visible(r.out);
    }
}

// Every control byte a name can hold (a tab is a blank, a newline ends the
// line, CR is dropped and 0x1A ends the text) and DEL.
TEST(Json, EveryControlByteOfANameIsAQuestionMark)
{
    for (int c = 1; c < 0x80; c = c == 0x1f ? 0x7f : c + 1) {
        if (c == '\t' || c == '\n' || c == '\r' || c == 0x1a)
            continue;
        World w;
        w.on(2026, 5, 6).table_bytes("5 6 2026 a" + std::string(1, static_cast<char>(c)) + "b n\n");
        const RunResult r = w.run({"-jq2026-05-06"});
        EXPECT_NE(r.out.find("{\"name\":\"a?b\",\"off\":true}"), std::string::npos) << c << ": " << visible(r.out);
    }
}

// With -q, the date's object and -q's status; with -b or -e, a usage error;
// of -k and -j the later counts.
TEST(Json, WithTheOtherModes)
{
    World w;
    w.on(2026, 5, 6).table("@japan\n@mark\n5 8 2026 給料日 n\n");
    const std::string month = run_out(w, {"-j", "5", "2026"});
    const std::vector<std::string> days = split_lines(month);
    ASSERT_EQ(days.size(), 31u);
    const struct {
        std::vector<std::string> args;
        int status;
        size_t day;  // of May 2026
    } queries[] = {
        {{"-jq2026-05-06"}, 0, 6},
        {{"-j", "-q", "2026-05-06"}, 0, 6},
        {{"-jq"}, 0, 6},  // today
        {{"-q2026-05-07", "-j"}, 1, 7},
        {{"-jq2026-05-08"}, 1, 8},  // a marked day is no day off
        {{"-kjq2026-05-03"}, 0, 3},
    };
    for (const auto& q : queries) {
        const RunResult r = w.run(q.args);
        EXPECT_EQ(r.status, q.status) << q.args[0];
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, days[q.day - 1] + "\n") << q.args[0];
    }
    // No table, no answer.
    const RunResult none = World().on(2026, 5, 6).no_table().run({"-jq2026-05-06"});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(World(w).run({"-jq2026-02-30"}).status, 2);

    const struct {
        std::vector<std::string> args;
        const char* refusal;
    } apart[] = {
        {{"-jb"}, "rovi: -j and -b do not go together"},
        {{"-j", "-b", "2026-05-01"}, "rovi: -j and -b do not go together"},
        {{"-b", "-j"}, "rovi: -j and -b do not go together"},
        {{"-je", "2026"}, "rovi: -j and -e do not go together"},
        {{"-e", "-j"}, "rovi: -j and -e do not go together"},
        {{"-j", "-e", "-k"}, "rovi: -k and -e do not go together"},
    };
    for (const auto& c : apart) {
        const RunResult r = w.run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0];
        EXPECT_EQ(r.out, "") << c.args[0];
        EXPECT_EQ(r.err, refused(c.refusal)) << c.args[0];
    }
    EXPECT_EQ(run_out(w, {"-kj", "5", "2026"}), month);
    EXPECT_EQ(run_out(w, {"-k", "-j", "5", "2026"}), month);
    EXPECT_EQ(run_out(w, {"-jk", "5", "2026"}), run_out(w, {"-k", "5", "2026"}));
    EXPECT_EQ(run_out(w, {"-j", "-kq2026-05-06"}), run_out(w, {"-kq2026-05-06"}));
}
