/*
 * Lets tests run rovi inside their own process and check the exact bytes it writes. World's
 * setters only record values; run() turns them into an Environment of borrowed pointers and hands
 * that, the date and the arguments to run_rovi, which collects both output streams in strings. A
 * table reaches the program as a real file in a temporary directory, so it must be written before
 * the run. Table text can also go straight to the reader, with no file or command line. Text
 * conversion is shared by both routes, and the comparison helpers report the first line that
 * differs.
 */
#include "support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "driver/run.h"
#include "holidays/load.h"

#ifndef ROVI_TEST_DIR
#error "ROVI_TEST_DIR must name the tests directory"
#endif

namespace {

std::string convert(const std::string& text, const char* to, const char* from)
{
    std::string result;
    // A failed conversion throws, so a test cannot go on with partial text.
    if (!convert_text(text, to, from, result))
        throw std::runtime_error(std::string("cannot convert text from ") + from + " to " + to);
    return result;
}

// The argument pointers borrow from `args`, which outlives the call. Every World shares the one
// set of buffers, so runs must follow one another, not overlap.
RunResult run_rovi(const std::vector<std::string>& args, const Date& today, const Environment& env)
{
    std::vector<const char*> argv{"rovi"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    RunResult r;
    // One storage serves every run, as run() sets up each part it uses;
    // made once, and never cleared, as main() keeps its own.
    static RunBuffers* const buffers = new RunBuffers;
    r.status = run(static_cast<int>(argv.size()), argv.data(), env, today, string_writer(r.out),
                   string_writer(r.err), *buffers);
    return r;
}

}  // namespace

// The `::` is needed: inside the class, plain `on` finds this member and not the free function
// that builds a Date.
World& World::on(int full_year, int month, int day) { return today(::on(full_year, month, day)); }

World& World::today(const Date& day)
{
    today_ = day;
    return *this;
}

// The flag is kept apart from the value, so a variable set to "" reaches the run as an empty
// string and an unset one as null.
void World::set(Variable& v, const std::string& value)
{
    v.set = true;
    v.value = value;
}

// ROVI is pointed here only when the directory is made, so a later rovi() or fixture() stays in
// force even if another table is written. Copies of a World made after that share the directory,
// which goes with the last of them.
const std::string& World::table_dir()
{
    if (dir_ == nullptr) {
        dir_ = std::make_shared<TempDir>();
        set(rovi_, dir_->path());
    }
    return dir_->path();
}

World& World::table(const std::string& utf8) { return table_bytes(sjis(utf8)); }

// The file is replaced on each call, so one World can serve a row of cases, each with its own
// table.
World& World::table_bytes(const std::string& bytes)
{
    table_dir();
    dir_->write("rovitab", bytes);
    return *this;
}

// Makes the directory but removes nothing: a table written earlier in this World would still be
// found. Here and below, the comma runs a call for its effect and then yields the World for
// chaining.
World& World::no_table() { return table_dir(), *this; }
World& World::fixture(const std::string& name) { return rovi(std::string(ROVI_TEST_DIR) + "/tables/" + name); }
World& World::system_table() { return rovi(std::string(ROVI_TEST_DIR) + "/../data"); }
World& World::rovi(const std::string& dir) { return set(rovi_, dir), *this; }
World& World::charset(const std::string& value) { return set(rovi_charset_, value), *this; }
World& World::locale(const std::string& lang) { return set(lang_, lang), *this; }
World& World::lc_all(const std::string& value) { return set(lc_all_, value), *this; }
World& World::lc_ctype(const std::string& value) { return set(lc_ctype_, value), *this; }
World& World::lc_messages(const std::string& value) { return set(lc_messages_, value), *this; }
World& World::term(const std::string& value) { return set(term_, value), *this; }
World& World::terminal(bool is_terminal) { return terminal_ = is_terminal, *this; }
World& World::no_color(const std::string& value) { return set(no_color_, value), *this; }
World& World::home(const std::string& dir) { return set(home_, dir), *this; }
World& World::xdg_config_home(const std::string& dir) { return set(xdg_, dir), *this; }
World& World::system_dir(const std::string& dir) { return set(system_dir_, dir), *this; }

Environment World::environment() const
{
    Environment env;
    env.rovi = get(rovi_);
    env.rovi_charset = get(rovi_charset_);
    env.lang = get(lang_);
    env.lc_all = get(lc_all_);
    env.lc_ctype = get(lc_ctype_);
    env.lc_messages = get(lc_messages_);
    env.term = get(term_);
    env.stdout_terminal = terminal_;
    env.no_color = get(no_color_);
    env.home = get(home_);
    env.xdg_config_home = get(xdg_);
    env.system_dir = get(system_dir_);
    return env;
}

RunResult World::run(const std::vector<std::string>& args) const { return run_rovi(args, today_, environment()); }

Holidays read_table_text(const std::string& bytes, const MonthWindow& window, std::string& err)
{
    // The vector starts zeroed, so text_padding zero bytes follow the text; the reader is given
    // the size without them.
    std::vector<char> text(bytes.size() + text_padding);
    std::copy(bytes.begin(), bytes.end(), text.begin());
    ErrorStream stream;
    stream.writer = string_writer(err);
    TableDiagnostics diagnostics{stream};
    const TableInput in{table_window(window), diagnostics};
    Holidays out;
    begin_holidays(out);
    begin_table(out);
    std::vector<char> converted(bytes.size() + text_padding);
    read_table(in, table_text_of(text.data(), bytes.size(), false, converted.data()), out);
    settle_conventions(out.table);  // as a load of the run's tables does
    // The count of unshown lines goes through the same stream, so it must come before the flush,
    // and the flush before `stream` goes out of scope.
    report_unshown_lines(diagnostics);
    err_flush(stream);
    return out;
}

// The year is printed as stored, counted from 1900: 24 December 2026 gives "126/12/24 1 eve" for
// colour 1.
std::string describe_entry(const HolidayEntry& e)
{
    return std::to_string(e.year) + "/" + std::to_string(e.month) + "/" + std::to_string(e.day) + " " +
           std::to_string(e.colour) + " " + e.name + (e.day_off ? "" : " (marked)");
}

std::vector<std::string> stored_entries(const HolidayTable& table)
{
    std::vector<std::string> entries;
    for (int i = 0; i < table.count; ++i)
        entries.push_back(describe_entry(table.entries[i]));
    return entries;
}

// Years are stored less 1900, so 2026 becomes 126.
Date on(int full_year, int month, int day)
{
    return Date{static_cast<int16_t>(full_year - 1900), static_cast<int16_t>(month), static_cast<int16_t>(day)};
}

std::string sjis(const std::string& utf8) { return convert(utf8, "CP932", "UTF-8"); }

std::string utf8_from_sjis(const std::string& bytes) { return convert(bytes, "UTF-8", "CP932"); }

std::string read_test_file(const std::string& relative)
{
    std::ifstream in(std::string(ROVI_TEST_DIR) + "/" + relative, std::ios::binary);
    if (!in) {
        // Records a failure without stopping the test, which goes on with empty text.
        ADD_FAILURE() << "missing test file tests/" << relative;
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string repeated(const std::string& before, const std::string& value, const std::string& after)
{
    std::string shown = value;
    for (char& c : shown)
        c = c >= 0x20 && c <= 0x7e ? c : '?';
    const size_t fixed = before.size() + after.size() - (!after.empty() && after.back() == '\n');
    // With "rovi: " before and ": File name too long\n" after, fixed is 6 + 21 - 1 = 26 and width
    // 54: a longer path keeps 51 bytes and gains "...". The subtraction is unsigned, so the fixed
    // text must leave at least 3 columns.
    const size_t width = 80 - fixed;
    if (shown.size() > width)
        shown = shown.substr(0, width - 3) + "...";
    return before + shown + after;
}

std::string visible(const std::string& bytes)
{
    std::string v;
    for (const char ch : bytes) {
        // Without the unsigned type, a byte such as 0xE3 could be negative and print as
        // \xFFFFFFE3.
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0x1b) {
            v += "\\e";
        } else if (c == '\\') {
            // Doubled, so that a backslash followed by "e" in the output is not taken for ESC.
            v += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            v += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            v += hex;
        }
    }
    return v;
}

::testing::AssertionResult same_bytes(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    const std::vector<std::string> want = split_lines(expected);
    const std::vector<std::string> got = split_lines(actual);
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    // The byte count is of the raw line, before escapes lengthen it.
    auto line_or_end = [](const std::vector<std::string>& lines, size_t n) {
        std::ostringstream s;
        if (n < lines.size())
            s << '"' << visible(lines[n]) << "\" (" << lines[n].size() << " bytes)";
        else
            s << "(no such line)";
        return s.str();
    };
    return ::testing::AssertionFailure() << "outputs differ first at line " << i + 1 << " (of " << want.size()
                                         << " expected, " << got.size() << " actual)\n  expected: "
                                         << line_or_end(want, i) << "\n  actual:   " << line_or_end(got, i)
                                         << (i == want.size() && i == got.size() ? "\n  (they differ in the final newline)" : "");
}

::testing::AssertionResult matches_golden(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(ROVI_TEST_DIR) + "/golden/" + name;
    // Any value counts, even an empty one; the test then passes without comparing.
    if (std::getenv("ROVI_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "missing golden file tests/golden/" << name;
    std::ostringstream s;
    s << in.rdbuf();
    auto result = same_bytes(s.str(), actual);
    if (!result)
        result << "\n  golden file: tests/golden/" << name;
    return result;
}

TempDir::TempDir()
{
    // Under TMPDIR when it is set, wherever that is: a path with capitals,
    // blanks or bytes above 0x7F must not change what a test sees.
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp fills in the X's in place, so it needs this
    // writable string.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/rovi-test-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = made;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Restores the owner's rights first, as a directory a test has locked could not be emptied.
    // The error codes keep both calls from throwing in a destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    const std::string file = path_ + "/" + name;
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string refused(const std::string& line)
{
    // Takes the usage text from a real refusal and swaps its first line for `line`. If there were
    // no newline, npos + 1 wraps to 0 and the whole text would be kept.
    const std::string err = World().run({"-x"}).err;
    return line + "\n" + err.substr(err.find('\n') + 1);
}
