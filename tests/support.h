// Helpers shared by the tests: the world a run of the program sees, and its
// run in-process (World); Shift-JIS text, golden files and temporary
// directories.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/today.h"
#include "driver/args.h"
#include "holidays/reader.h"
#include "holidays/table.h"
#include "string_writer.h"
#include "text_helpers.h"

class TempDir;

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Today as a record: full year, month 1-12, day.
Date on(int full_year, int month, int day);

// The world a run sees, each call setting one thing of it:
//
//     World().on(2026, 5, 6).table("@japan\n").run({"-q2026-05-06"})
//
// What is not set is not there: no variable of the environment, so the
// table is looked for as ./rovitab alone (there is none where the tests
// run), the locale is C and TERM is unset.  Standard output is a terminal,
// as for a user who types the command, unless set otherwise.  Today is 30
// December 1989 unless set.
class World {
public:
    World& on(int full_year, int month, int day);
    World& today(const Date& day);
    // A table of the test's own, written in UTF-8 and kept as Shift-JIS
    // (as it is, with table_bytes) in a directory of its own that ROVI names.
    World& table(const std::string& utf8);
    World& table_bytes(const std::string& bytes);
    // ROVI names that directory with no table in it: no table is read, and
    // no other place is tried.
    World& no_table();
    // ROVI names the directory of a fixture under tests/tables/, of the
    // system table (data/rovitab), or any other.
    World& fixture(const std::string& name);
    World& system_table();
    World& rovi(const std::string& dir);
    World& charset(const std::string& rovi_charset);  // ROVI_CHARSET
    World& locale(const std::string& lang);           // LANG
    World& lc_all(const std::string& value);
    World& lc_ctype(const std::string& value);
    World& lc_messages(const std::string& value);
    World& term(const std::string& value);  // TERM
    // Whether standard output is a terminal (it is unless said) or a pipe.
    World& terminal(bool is_terminal = true);
    World& no_color(const std::string& value = "1");
    World& home(const std::string& dir);
    World& xdg_config_home(const std::string& dir);
    World& system_dir(const std::string& dir);  // where the system's table is looked for

    // The directory `table` wrote into, made on first use.
    const std::string& table_dir();
    // The variables as a run gets them; they point into this World, and
    // stay good while it lives and is not changed.
    Environment environment() const;
    // Runs rovi in-process with these arguments (the program's name is
    // supplied) in this world.
    RunResult run(const std::vector<std::string>& args) const;

private:
    struct Variable {
        bool set = false;
        std::string value;
    };
    static void set(Variable& v, const std::string& value);
    static const char* get(const Variable& v) { return v.set ? v.value.c_str() : nullptr; }

    Date today_{89, 12, 30};
    bool terminal_ = true;
    std::shared_ptr<TempDir> dir_;
    Variable rovi_, rovi_charset_, lang_, lc_all_, lc_ctype_, lc_messages_, term_, no_color_, home_, xdg_,
        system_dir_;
};

// Reads table text for the months of `window`, as the reader does from a
// file, with its diagnostics appended to `err`.
Holidays read_table_text(const std::string& bytes, const MonthWindow& window, std::string& err);

// A stored entry as "year/month/day colour name", with " (marked)" after a
// marked day; and every entry of a table so, in the order stored.
std::string describe_entry(const HolidayEntry& e);
std::vector<std::string> stored_entries(const HolidayTable& table);

// Shift-JIS bytes of UTF-8 text, so that tests can be written readably.
std::string sjis(const std::string& utf8);
// And back, for messages and UTF-8 checks.
std::string utf8_from_sjis(const std::string& bytes);

// Contents of tests/<relative path>; fails the test when it is missing.
std::string read_test_file(const std::string& relative);

// Compares a whole output with a golden file under tests/golden.  On a
// mismatch it reports the first differing line of each, with every byte
// outside printable ASCII shown as \xNN and ESC as \e.  With the environment
// variable ROVI_UPDATE_GOLDEN set, the golden file is rewritten instead.
::testing::AssertionResult matches_golden(const std::string& name, const std::string& actual);

// The same comparison against expected bytes held by the test.
::testing::AssertionResult same_bytes(const std::string& expected, const std::string& actual);

// A line of rovi's own as it repeats `value` (a path, a variable) between
// `before` and `after`: the value as printable ASCII, cut and ended with
// "..." so that the line fits 80 columns (a newline ending `after` takes
// none).  Paths under TMPDIR may be long, or hold bytes above 0x7F.
std::string repeated(const std::string& before, const std::string& value, const std::string& after);

// What standard error holds for a command line rovi refuses: `line`, which
// names what was refused, then the usage text.
std::string refused(const std::string& line);

// Bytes with the unprintable ones made visible.
std::string visible(const std::string& bytes);


// A temporary directory removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes `bytes` to the file `name` in the directory; returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};
