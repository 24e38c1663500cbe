// Fuzz target for the whole program.  The input is a list of words split at
// NUL bytes: the command line, and the world it runs in.  A word that starts
// with the byte 0x01 sets a part of the world by its second byte, the rest of
// the word being the value:
//   T  today, as YEAR-MONTH-DAY (any year, also outside 1901-2099; the month
//      and day brought into range, as a clock gives them)
//   C  ROVI_CHARSET    N  NO_COLOR    A  LC_ALL    Y  LC_CTYPE    L  LANG
//   M  LC_MESSAGES     E  TERM
//   O  standard output is a terminal when the value is not empty
//   H  HOME, X  XDG_CONFIG_HOME: the value's first byte picks unset, empty,
//      the fuzzing table's directory, or a path that does not exist
// Every other word is an argument.  Today is 30 December 1989 unless set,
// and the small table under tests/fuzz/table is found through ROVI, which is
// always set, so that the run reads nothing else.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../string_writer.h"
#include "../text_helpers.h"
#include "calendar/days.h"
#include "calendar/today.h"
#include "checks.h"
#include "driver/args.h"
#include "driver/run.h"
#include "driver/settle.h"
#include "text/bytes.h"

#ifndef ROVI_FUZZ_TABLE_DIR
#error "ROVI_FUZZ_TABLE_DIR must name the directory of the fuzzing table"
#endif

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The world of one run, its strings kept alive for the run.
struct World {
    Date today{89, 12, 30};
    std::string values[7];  // ROVI_CHARSET, NO_COLOR, LC_ALL, LC_CTYPE, LANG, LC_MESSAGES, TERM
    bool set[7] = {};
    bool terminal = false;
    const char* home = nullptr;
    const char* xdg = nullptr;
};

// HOME and XDG_CONFIG_HOME point only at the fuzzing table's directory or at
// paths that do not exist, never at a real home.
const char* pick_place(const std::string& value)
{
    static const char* const places[] = {
        nullptr, "", ROVI_FUZZ_TABLE_DIR, ROVI_FUZZ_TABLE_DIR "/no-such-dir", "/nonexistent/rovi-fuzz",
        "nonexistent-rovi-fuzz"};
    const unsigned pick = value.empty() ? 0 : static_cast<unsigned char>(value[0]);
    return places[pick % (sizeof places / sizeof places[0])];
}

Date pick_today(const std::string& value)
{
    const char* p = value.c_str();
    const int full_year = read_number(p);
    const char* dash = std::strchr(p, '-');
    const int month_read = dash != nullptr ? read_number(dash + 1) : 1;
    const char* dash2 = dash != nullptr ? std::strchr(dash + 1, '-') : nullptr;
    const int day_read = dash2 != nullptr ? read_number(dash2 + 1) : 1;
    const int month = ((month_read - 1) % 12 + 12) % 12 + 1;
    const int16_t year = static_cast<int16_t>(full_year - 1900);
    const int length = days_in_month(year, month);
    const int day = ((day_read - 1) % length + length) % length + 1;
    return Date{year, static_cast<int16_t>(month), static_cast<int16_t>(day)};
}

void set_world(World& w, char key, const std::string& value)
{
    static constexpr char variables[] = "CNAYLME";
    for (int i = 0; i < 7; ++i) {
        if (key == variables[i]) {
            w.values[i] = value;
            w.set[i] = true;
        }
    }
    if (key == 'T')
        w.today = pick_today(value);
    else if (key == 'O')
        w.terminal = !value.empty();
    else if (key == 'H')
        w.home = pick_place(value);
    else if (key == 'X')
        w.xdg = pick_place(value);
}

Environment environment_of(const World& w)
{
    Environment env;
    env.rovi = ROVI_FUZZ_TABLE_DIR;
    const char** variables[] = {&env.rovi_charset, &env.no_color, &env.lc_all,    &env.lc_ctype,
                                &env.lang,         &env.lc_messages, &env.term};
    for (int i = 0; i < 7; ++i)
        *variables[i] = w.set[i] ? w.values[i].c_str() : nullptr;
    env.stdout_terminal = w.terminal;
    env.home = w.home;
    env.xdg_config_home = w.xdg;
    return env;
}

Outcome run_once(const std::vector<const char*>& argv, const World& w)
{
    const Environment env = environment_of(w);
    Outcome o;
    static RunBuffers buffers;
    o.status = run(static_cast<int>(argv.size()), argv.data(), env, w.today, string_writer(o.out),
                   string_writer(o.err), buffers);
    return o;
}

// Lines "YYYY-MM-DD" or "YYYY-MM-DD NAME", all of one date.
void check_query_lines(const std::string& out)
{
    std::string date;
    size_t start = 0;
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = out.substr(start, nl - start);
        require(line.size() == 10 || (line.size() > 11 && line[10] == ' '), "a -q line is not a date and a name");
        require(date.empty() || line.compare(0, 10, date) == 0, "-q lines of different dates");
        date = line.substr(0, 10);
        require(date[4] == '-' && date[7] == '-', "a -q line does not start with YYYY-MM-DD");
    }
    require(start == out.size(), "-q output ends in the middle of a line");
}

// Whether every line of -q's answer is of a marked day, the payday of the
// fuzzing table (an answer of none is too).
bool only_marked_days(const std::string& plain)
{
    for (const std::string& line : split_lines(plain)) {
        if (line.size() < 7 || line.compare(line.size() - 7, 7, " payday") != 0)
            return false;
    }
    return true;
}

// The day list (-k): lines of a date, a blank and at least the 26 bytes of
// the weekday, 六曜, 旧暦 date and 干支 with their blanks.  -q's lines are
// never so long.
bool is_day_list(const std::string& plain)
{
    const size_t nl = plain.find('\n');
    return nl != std::string::npos && nl >= 36 && plain[10] == ' ';
}

// Each line's date follows the last one's, and the fields stand where they
// must: the weekday after the date, the 旧暦 date padded to its 12 columns.
void check_day_lines(const std::string& plain)
{
    int last = -1;
    for (const std::string& line : split_lines(plain)) {
        require(line.size() >= 36 && line[4] == '-' && line[7] == '-' && line[10] == ' ' && line[13] == ' ' &&
                    line[18] == ' ' && line[31] == ' ',
                "a day-list line out of shape");
        require(line.back() != ' ', "a day-list line ends in a blank");
        const int day = day_number(std::stoi(line.substr(0, 4)) - 1900, std::stoi(line.substr(5, 2)),
                                   std::stoi(line.substr(8, 2)));
        require(last < 0 || day == last + 1, "day-list lines not one day after another");
        last = day;
    }
}

// The day list of the sky (-m), in Shift-JIS: "YYYY-MM-DD W  日の出 H:MM
// 日の入 H:MM  月齢 DD.D", and on a day of a phase "  P HH:MM" after it.
constexpr char sunrise_sjis[] = "\x93\xfa\x82\xcc\x8f\x6f";  // 日の出
constexpr size_t sky_line_size = 52;

bool is_sky_list(const std::string& plain)
{
    return plain.size() > 21 && plain[10] == ' ' && plain.compare(13, 8, std::string("  ") + sunrise_sjis) == 0;
}

void check_sky_lines(const std::string& plain)
{
    int last = -1;
    for (const std::string& line : split_lines(plain)) {
        const size_t phase = line.size() - sky_line_size;
        require((phase == 0 || phase == 10 || phase == 12) && line.compare(13, 8, std::string("  ") + sunrise_sjis) == 0 &&
                    line[24] == ':' && line[38] == ':' && line[50] == '.',
                "a sky-list line out of shape");
        const int day = day_number(std::stoi(line.substr(0, 4)) - 1900, std::stoi(line.substr(5, 2)),
                                   std::stoi(line.substr(8, 2)));
        require(last < 0 || day == last + 1, "sky-list lines not one day after another");
        last = day;
    }
}

// An iCalendar object: CRLF lines of at most 75 bytes from BEGIN:VCALENDAR
// to END:VCALENDAR, as many VEVENT ends as begins.
void check_ics(const std::string& out)
{
    static const std::string last = "END:VCALENDAR\r\n";
    require(out.size() >= last.size() && out.compare(out.size() - last.size(), std::string::npos, last) == 0,
            "-e output does not end with END:VCALENDAR");
    size_t begins = 0, ends = 0;
    for (size_t start = 0; start < out.size();) {
        const size_t end = out.find("\r\n", start);
        require(end != std::string::npos, "an -e line does not end with CRLF");
        const std::string line = out.substr(start, end - start);
        require(line.size() <= 75 && line.find('\n') == std::string::npos, "an -e line is too long or holds a LF");
        begins += line == "BEGIN:VEVENT";
        ends += line == "END:VEVENT";
        start = end + 2;
    }
    require(begins == ends, "-e events are not closed");
}

// The day list as JSON Lines (-j): an object a line, each of the day after
// the last, every one with all its fields.
void check_json_lines(const std::string& out)
{
    int last = -1;
    for (const std::string& line : split_lines(out)) {
        require(line.rfind("{\"date\":\"", 0) == 0 && line.size() > 100 && line.compare(line.size() - 2, 2, "]}") == 0,
                "a -j line that is no day's object");
        for (const char* field : {"\",\"weekday\":", ",\"rokuyo\":\"", ",\"kyureki\":{\"month\":", ",\"kanshi\":\"",
                                  ",\"sekki\":", ",\"zassetsu\":[", ",\"holidays\":["})
            require(line.find(field) != std::string::npos, "a -j object without one of its fields");
        const int day = day_number(std::stoi(line.substr(9, 4)) - 1900, std::stoi(line.substr(14, 2)),
                                   std::stoi(line.substr(17, 2)));
        require(last < 0 || day == last + 1, "-j objects not one day after another");
        last = day;
    }
}

size_t count_lines(const std::string& text)
{
    size_t n = 0;
    for (const char c : text)
        n += c == '\n';
    return n;
}

// The columns a terminal gives a line: a byte each in Shift-JIS (a
// double-byte character is two wide); in UTF-8 a character of three or four
// bytes takes two, as CJK does, but the half-width katakana (EF BD A1 to
// EF BE 9F) one.
size_t columns_in(const std::string& line, bool utf8)
{
    if (!utf8)
        return line.size();
    size_t columns = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c & 0xc0) == 0x80)
            continue;
        const bool half_width = c == 0xef && i + 2 < line.size() &&
                                ((line[i + 1] == '\xbd' && static_cast<unsigned char>(line[i + 2]) >= 0xa1) ||
                                 line[i + 1] == '\xbe');
        columns += c >= 0xe0 && !half_width ? 2 : 1;
    }
    return columns;
}

// Standard error without the warning about an unknown ROVI_CHARSET, which
// must be one line of at most 80 columns.
std::string without_charset_warning(const std::string& err)
{
    static const std::string warning = "rovi: ROVI_CHARSET \"";
    if (err.rfind(warning, 0) != 0)
        return err;
    const size_t nl = err.find('\n');
    require(nl != std::string::npos && nl <= 80, "the ROVI_CHARSET warning is not one line of 80 columns");
    return err.substr(nl + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    for (size_t start = 0;;) {
        const size_t nul = input.find('\0', start);
        words.push_back(input.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        if (nul == std::string::npos)
            break;
        start = nul + 1;
    }
    if (size == 0)
        words.clear();
    World world;
    std::vector<const char*> argv{"rovi"};
    for (const std::string& w : words) {
        if (!w.empty() && w[0] == '\x01')
            set_world(world, w.size() > 1 ? w[1] : '\0', w.size() > 2 ? w.substr(2) : std::string());
        else
            argv.push_back(w.c_str());
    }

    const Outcome o = run_once(argv, world);
    ErrorStream scratch;
    const bool utf8_out =
        &output_charset(environment_of(world).rovi_charset, locale_of(environment_of(world)), scratch) == &utf8_charset;
    static const std::string usage_first = "usage : rovi [ -dis ] [ -pPATHNAME ] YEAR MONTH\n";
    static const std::string bad_date = "rovi: -q takes a date YYYY-MM-DD from 1901-01-01 to 2099-12-31\n";
    static const std::string bad_request = "rovi: -b takes a date YYYY-MM-DD and a count from -366 to +366\n";
    static const std::string past_range = "rovi: -b goes past 1901-01-01 to 2099-12-31\n";
    require(o.status >= 0 && o.status <= 2, "the exit status is neither 0, 1 nor 2");
    // A refused argument is shown as typed when it is text of the output's
    // character set, so standard error is in that set too.
    check_terminal_safe(o.err, utf8_out);
    const std::string err = without_charset_warning(o.err);
    const bool ics = o.out.rfind("BEGIN:VCALENDAR\r\n", 0) == 0;
    const bool json = o.out.rfind("{\"date\":\"", 0) == 0;
    // Widths are Shift-JIS bytes, so UTF-8 output is measured converted back.
    std::string text = o.out;
    if (!ics && !json && utf8_out)
        require(convert_text(o.out, "CP932", "UTF-8", text), "UTF-8 output that does not convert back");
    const std::string plain = text.find('\x1b') == std::string::npos ? text : without_attributes(text);
    // The usage comes after one line that names what was refused.
    const size_t first_end = err.find('\n');
    const bool usage = first_end != std::string::npos && err.compare(first_end + 1, usage_first.size(), usage_first) == 0;
    if (usage) {
        // Beside -q, -b or -e the usage is status 2, since 1 means "no".
        const int status = asks_about_days(static_cast<int>(argv.size()), argv.data()) ? 2 : 1;
        require(o.status == status && o.out.empty() && count_lines(err) == 6 && err.rfind("rovi: ", 0) == 0 &&
                    columns_in(err.substr(0, first_end), utf8_out) <= 80,
                "the usage text without its status, its refusal or with anything else");
    } else if (o.status == 2) {
        // A -b walk past the range may follow the table's diagnostics; a
        // mode that answers from the table says when it has none.
        const bool past = err.size() >= past_range.size() &&
                          err.compare(err.size() - past_range.size(), std::string::npos, past_range) == 0;
        // The path of the place -p names may be cut to fit its line.
        const bool no_table = count_lines(err) == 1 && err.rfind("rovi: ", 0) == 0 &&
                              (err == "rovi: no holiday table found\n" || err.find(": ", 6) != std::string::npos);
        const bool no_such_date = count_lines(err) == 1 && err.rfind("rovi: no such date: ", 0) == 0;
        require(o.out.empty() && (err == bad_date || err == bad_request || past || no_table || no_such_date),
                "status 2 without the -q or -b message, a date that names no day, or the missing table's");
    } else if (ics) {
        require(o.status == 0, "-e with a status other than 0");
        check_ics(o.out);
        check_table_diagnostics(err);
    } else if (json) {
        check_terminal_safe(o.out, true);
        check_json_lines(o.out);
        require(o.status == 0 || (o.status == 1 && count_lines(o.out) == 1), "-j with the wrong status");
        check_table_diagnostics(err);
    } else if (o.out.rfind("rovi 1", 0) == 0) {
        check_terminal_safe(o.out, utf8_out);
        require(o.status == 0 && err.empty() && count_lines(o.out) >= 2, "--help or --version not on its own");
        for (const std::string& line : split_lines(text))
            require(line.size() <= 80, "a line of --help or --version wider than 80 columns");
    } else if (is_sky_list(plain)) {
        check_terminal_safe(o.out, utf8_out);
        check_sky_lines(plain);
        require(o.status == 0 || (o.status == 1 && count_lines(plain) == 1), "the sky list with the wrong status");
        check_table_diagnostics(err);
    } else if (is_day_list(plain)) {
        check_terminal_safe(o.out, utf8_out);
        check_day_lines(plain);
        require(o.status == 0 || (o.status == 1 && count_lines(plain) == 1), "the day list with the wrong status");
        check_table_diagnostics(err);
    } else if (o.out.empty() || o.out[0] != '\n') {
        // -q: a line an entry on the day, status 0 when one is a day off,
        // else 1 (the fuzzing table's only marked day is its payday); -b:
        // one date, status 0.
        check_terminal_safe(o.out, utf8_out);
        require(o.status == 0 ? !o.out.empty() : only_marked_days(plain), "-q with the wrong status");
        check_query_lines(plain);
        check_table_diagnostics(err);
    } else {
        check_terminal_safe(o.out, utf8_out);
        require(o.status == 0, "a calendar with status other than 0");
        check_calendar_shape(plain);
        check_table_diagnostics(err);
    }

    // Nothing of one run may linger into the next.
    const Outcome again = run_once(argv, world);
    require(again.status == o.status && again.out == o.out && again.err == o.err,
            "the same arguments gave another result the second time");
    return 0;
}
