// Reading the table's file: what is no table, the 16 MiB limit, and how
// many of its bad lines are named.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "holidays/load.h"
#include "support.h"

TEST(TableFile, LongDirectoriesAndUnreadableTablesGiveAnEmptyTable)
{
    // Deeper than the system's path limit: no table, a calendar, and the
    // reason with as much of the path as fits.
    const std::string deep = "/tmp/" + std::string(5000, 'x');
    RunResult r = World().on(1989, 12, 30).rovi(deep).run({"-d", "1", "90"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out, "");
    EXPECT_EQ(r.err, repeated("rovi: ", deep, ": File name too long\n"));

    World unreadable;
    unreadable.on(1989, 12, 30);
    std::filesystem::create_directory(unreadable.table_dir() + "/rovitab");
    r = unreadable.run({"-d", "1", "90"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out, "");
    EXPECT_EQ(r.err, repeated("rovi: ", unreadable.table_dir() + "/rovitab", ": not a regular file\n"));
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

    World world;
    world.on(2026, 1, 1);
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
        const RunResult r = world.table_bytes(text + c.extra).run({"-q2026-12-24"});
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
        // 101 bad lines and a holiday, 418 bytes, then blanks up to
        // 16 MiB, which end no line: 65,792 pieces of up to 255 bytes.
        {"101 bad lines in a table too long", 101, true,
         named(1, 100) + "rovitab, line " + std::to_string(101 + 1 + 65792 + 1) + too_long +
             "rovitab: 1 more bad line not shown.\n"},
    };
    World world;
    world.on(2026, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (int i = 0; i < c.bad_lines; ++i)
            text += "0 5\n";
        text += "12 24 * eve n\n";
        if (c.oversize)
            text.resize(16 * 1024 * 1024 + 1, ' ');
        world.table_bytes(text);
        for (const char* mode : {"-q2026-12-24", "2026"}) {
            SCOPED_TRACE(mode);
            const RunResult r = world.run({mode});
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
    places.dir = TableDir{dir.path().c_str(), dir.path().size()};
    const auto table = std::make_unique<RunTables>();
    const auto holidays = std::make_unique<Holidays>();
    std::string err;
    ErrorStream stream;
    stream.writer = string_writer(err);
    TableDiagnostics diagnostics{stream};
    const MonthWindow window{126, 1, 126, 12};
    read_run_tables(places, diagnostics, *table);
    load_holidays(*table, window, diagnostics, *holidays);
    diagnostics.muted = true;
    load_holidays(*table, window, diagnostics, *holidays);
    release_run_tables(*table);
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

    World world;
    world.on(2026, 1, 1).table_bytes(text).charset("utf-8");
    const std::string too_long =
        "rovitab, line " + std::to_string(1 + fillers + 1 + 1) + " : table too long; the rest is not read.\n";
    const RunResult eve = world.run({"-q2026-12-24"});
    EXPECT_EQ(eve.out, "2026-12-24 聖夜\n");
    EXPECT_EQ(eve.err, too_long);
    const RunResult cut = world.run({"-q2026-12-25"});
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.out, "2026-12-25\n");
    EXPECT_EQ(cut.err, too_long);
}

// A 0x1A ends the text, so a table whose last byte within the 16 MiB that
// are read is 0x1A was read whole, whatever follows it in the file.
TEST(TableFile, AnEndOfTextByteAtTheLimitEndsItWhole)
{
    const size_t limit = 16 * 1024 * 1024;
    const std::string line = "# " + std::string(60, 'x') + "\n";  // 63 bytes
    std::string text = "12 24 * eve n\n";
    text.reserve(limit + 16);
    while (text.size() + line.size() < limit)
        text += line;
    text += "#" + std::string(limit - text.size() - 3, 'y') + "\n\x1a";
    ASSERT_EQ(text.size(), limit);
    for (const std::string& after : {std::string(), std::string("1 1 * never n\n")}) {
        const RunResult r = World().on(2026, 1, 1).table_bytes(text + after).run({"-q2026-12-24"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "2026-12-24 eve\n");
        EXPECT_EQ(r.err, "") << after.size() << " bytes after";
    }
}

// The full-width space (U+3000, Shift-JIS 0x81 0x40) that a Japanese input
// method types is a blank between fields, as a space or a tab, in a table
// of either encoding; the second byte of a character never begins one.
TEST(TableFile, AFullWidthSpaceIsABlank)
{
    const struct {
        const char* line;   // UTF-8
        const char* query;  // what -q of 2026-12-28 then gives
    } cases[] = {
        {"12 28 *　全角空白名", "2026-12-28 全角空白名\n"},
        {"12　28　2026　名前　n", "2026-12-28 名前\n"},
        {"　12 28 * 前に n", "2026-12-28 前に\n"},
        {"12 28 * 後に　n　", "2026-12-28 後に\n"},
        {"12 28 *　　二つ　　n", "2026-12-28 二つ\n"},
        {"12 27 *　日曜", "2026-12-28 日曜\n"},  // a Sunday: kind s moves it
    };
    for (const auto& c : cases) {
        const std::string line = std::string(c.line) + "\n";
        for (const bool utf8 : {false, true}) {
            SCOPED_TRACE(std::string(c.line) + (utf8 ? " in UTF-8" : " in Shift-JIS"));
            const RunResult r = World().on(2026, 1, 1).table_bytes(utf8 ? line : sjis(line)).run({"-q2026-12-28"});
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(same_bytes(sjis(c.query), r.out));
        }
    }
    // 0x88 0x81 is one kanji (亜's row): its second byte and the "@" after
    // it are no full-width space.
    const std::string kanji = "\x88\x81";
    const RunResult r = World().on(2026, 1, 1).table_bytes("12 28 * a" + kanji + "@b n\n").run({"-q2026-12-28"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "2026-12-28 a" + kanji + "@b\n");
}

// A table that looks like UTF-8 but is not (a Shift-JIS line added to a
// UTF-8 table, a character cut short) is read as Shift-JIS, as any table
// that is not UTF-8 is, and rovi says so once, naming the first line that
// is not; a table wholly in one encoding draws no word.
TEST(TableFile, ATableOfMixedEncodingsIsSaidToBeReadAsShiftJis)
{
    const std::string note = " : not UTF-8, so the table is read as Shift-JIS.\n";
    const struct {
        const char* what;
        std::string table;
        std::string err;
    } cases[] = {
        {"a Shift-JIS line in a UTF-8 table", "# 祝日\n5 6 2026 振替\n" + sjis("5 7 2026 日本\n") + "5 8 2026 テスト\n",
         "rovitab, line 3" + note},
        {"a character cut short", "5 6 2026 振替\n5 7 2026 \xe3\x83\n5 8 2026 日本\n", "rovitab, line 2" + note},
        {"lines ended by CR alone", "# 祝日\r5 6 2026 振替\r" + sjis("5 7 2026 日本\r") + "5 8 2026 テスト\r",
         "rovitab, line 3" + note},
        {"after a long line, numbered as the reader numbers it",
         // its second piece, from byte 255, a comment too
         "5 6 2026 振替\n#" + std::string(254, 'x') + "#" + std::string(45, 'x') + "\n5 7 2026 日本\n5 8 2026 \xe6\x97\n",
         "rovitab, line 5" + note},
        {"a Shift-JIS table", sjis("5 6 2026 振替\n5 7 2026 日本\n"), ""},
        {"a UTF-8 table", "5 6 2026 振替\n5 7 2026 日本\n", ""},
        {"as many of each: no more UTF-8 than not", "5 6 2026 振替\n" + sjis("5 7 2026 日本\n"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.on(2026, 1, 1).table_bytes(c.table);
        for (const std::vector<std::string>& args : {std::vector<std::string>{"-q2026-05-06"}, {"5", "2026"}}) {
            const RunResult r = w.run(args);
            EXPECT_EQ(r.err, c.err) << args[0];
        }
    }
}

// A table is read up to the size it had when it was opened, and on for as
// long as it goes: one that grew since is read whole (up to 16 MiB), one
// that shrank as it is now.
TEST(TableFile, AFileThatChangedSinceItWasOpenedIsReadAsItIsNow)
{
    const size_t limit = 16 * 1024 * 1024;
    const std::string eve = "12 24 * eve n\n";
    const std::string comment = "# " + std::string(60, 'x') + "\n";
    auto comments = [&comment](size_t bytes) {
        std::string text;
        while (text.size() + comment.size() <= bytes)
            text += comment;
        return text;
    };
    const std::string too_long = " : table too long; the rest is not read.\n";
    struct Case {
        const char* what;
        std::string opened;  // the file when it is opened
        std::string now;     // the file when it is read
        std::vector<std::string> entries;
        std::string err;
    };
    const Case cases[] = {
        {"empty when opened", "", eve, {"126/12/24 1 eve"}, ""},
        {"grown many times over", eve, eve + comments(300 * 1024) + "12 25 * late n\n",
         {"126/12/24 1 eve", "126/12/25 1 late"}, ""},
        {"shrunk", eve + comments(100 * 1024) + "12 25 * late n\n", eve, {"126/12/24 1 eve"}, ""},
        {"emptied", eve, "", {}, ""},
        {"grown past 16 MiB", eve, eve + std::string(limit - eve.size() - 1, ' ') + "\n12 25 * cut n\n",
         {"126/12/24 1 eve"}, "rovitab, line 65795" + too_long},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("rovitab", c.opened);
        TablePlaces places;
        places.dir_given = true;
        places.dir = TableDir{dir.path().c_str(), dir.path().size()};
        const auto tables = std::make_unique<RunTables>();
        const auto holidays = std::make_unique<Holidays>();
        std::string err;
        ErrorStream stream;
        stream.writer = string_writer(err);
        TableDiagnostics diagnostics{stream};
        find_tables(places, diagnostics, tables->lookup);
        ASSERT_EQ(tables->lookup.count, 1);
        EXPECT_EQ(tables->lookup.found[0].size, static_cast<long long>(c.opened.size()));
        // Written in place, so that the open descriptor sees it.
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(c.now.data(), 1, c.now.size(), f), c.now.size());
        ASSERT_EQ(std::fclose(f), 0);
        std::filesystem::resize_file(path, c.now.size());
        read_found_tables(diagnostics, *tables);
        EXPECT_EQ(tables->status, TableStatus::ok);
        load_holidays(*tables, MonthWindow{126, 12, 126, 12}, diagnostics, *holidays);
        release_run_tables(*tables);
        err_flush(stream);
        EXPECT_EQ(stored_entries(holidays->table), c.entries);
        EXPECT_EQ(err, c.err);
    }
}

// A table whose first lines beyond ASCII are Shift-JIS is a Shift-JIS
// table, however many UTF-8 lines come later: it draws no word, and is
// read as Shift-JIS as every table that is not wholly UTF-8 is.
TEST(TableFile, ATableThatBeginsInShiftJisIsOne)
{
    std::string table;
    for (int i = 1; i <= 16; ++i)
        table += sjis("1 " + std::to_string(i) + " 2026 祝日\n");
    for (int i = 1; i <= 20; ++i)
        table += "2 " + std::to_string(i) + " 2026 祝日\n";
    const RunResult r = World().on(2026, 1, 1).table_bytes(table).run({"-q2026-01-05"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "2026-01-05 " + sjis("祝日") + "\n");
}
