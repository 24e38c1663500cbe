// Helpers shared by the tests: running the program in-process, Shift-JIS
// text, golden files and temporary table directories.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/today.h"
#include "driver/args.h"
#include "holidays/reader.h"
#include "holidays/table.h"
#include "string_writer.h"
#include "text_helpers.h"

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs rovi with these arguments (the program's name is supplied) on the
// given day, with the given environment.
RunResult run_rovi(const std::vector<std::string>& args, const Date& today, const Environment& env = {});

// An environment whose ROVI is `dir`, and nothing else set.  The directory's
// text is kept for the rest of the test program, since the environment only
// points at it.
Environment table_at(const std::string& dir);

// Reads table text for the months of `window`, as the reader does from a
// file, with its diagnostics appended to `err`.
Holidays read_table_text(const std::string& bytes, const MonthWindow& window, std::string& err);

// Today as a record: full year, month 1-12, day.
Date on(int full_year, int month, int day);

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
