// Fuzz target for the whole program.  The input is an argument list, split
// at NUL bytes, run in-process on 30 December 1989 with the small table
// under tests/fuzz/table found through ROVI and nothing else in the
// environment.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../string_writer.h"
#include "calendar/today.h"
#include "checks.h"
#include "driver/run.h"

#ifndef ROVI_FUZZ_TABLE_DIR
#error "ROVI_FUZZ_TABLE_DIR must name the directory of the fuzzing table"
#endif

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run_once(const std::vector<const char*>& argv)
{
    Environment env;
    env.rovi = ROVI_FUZZ_TABLE_DIR;
    Outcome o;
    static RunBuffers buffers;
    o.status = run(static_cast<int>(argv.size()), argv.data(), env, Date{89, 12, 30}, string_writer(o.out),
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
        require(line.size() == 10 || (line.size() > 11 && line.size() <= 27 && line[10] == ' '),
                "a -q line is not a date and a name");
        require(date.empty() || line.compare(0, 10, date) == 0, "-q lines of different dates");
        date = line.substr(0, 10);
        require(date[4] == '-' && date[7] == '-', "a -q line does not start with YYYY-MM-DD");
    }
    require(start == out.size(), "-q output ends in the middle of a line");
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

size_t count_lines(const std::string& text)
{
    size_t n = 0;
    for (const char c : text)
        n += c == '\n';
    return n;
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
    std::vector<const char*> argv{"rovi"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());

    const Outcome o = run_once(argv);
    static const std::string usage_first = "usage : rovi [ -dis ] [ -pPATHNAME ] YEAR MONTH\n";
    static const std::string bad_date = "rovi: -q takes a date YYYY-MM-DD from 1901-01-01 to 2099-12-31\n";
    static const std::string bad_request = "rovi: -b takes a date YYYY-MM-DD and a count from -366 to +366\n";
    static const std::string past_range = "rovi: -b goes past 1901-01-01 to 2099-12-31\n";
    require(o.status >= 0 && o.status <= 2, "the exit status is neither 0, 1 nor 2");
    check_terminal_safe(o.err);
    const bool ics = o.out.rfind("BEGIN:VCALENDAR\r\n", 0) == 0;
    if (!ics)
        check_terminal_safe(o.out);
    const bool usage = o.err.rfind(usage_first, 0) == 0;
    if (usage) {
        require(o.status == 1 && o.out.empty() && count_lines(o.err) == 5,
                "the usage text without status 1 and nothing else");
    } else if (o.status == 2) {
        // A -b walk past the range may follow the table's diagnostics.
        const bool past = o.err.size() >= past_range.size() && o.err.compare(o.err.size() - past_range.size(), std::string::npos, past_range) == 0;
        require(o.out.empty() && (o.err == bad_date || o.err == bad_request || past), "status 2 without the -q or -b message");
    } else if (ics) {
        require(o.status == 0, "-e with a status other than 0");
        check_ics(o.out);
        check_table_diagnostics(o.err);
    } else if (o.out.rfind(usage_first, 0) == 0 || o.out.rfind("rovi 1", 0) == 0) {
        require(o.status == 0 && o.err.empty() && count_lines(o.out) >= 2, "--help or --version not on its own");
    } else if (o.out.empty() || o.out[0] != '\n') {
        // -q: a line a holiday on the day, status 0, or none, status 1.
        require(o.status == (o.out.empty() ? 1 : 0), "-q with the wrong status");
        check_query_lines(o.out);
        check_table_diagnostics(o.err);
    } else {
        require(o.status == 0, "a calendar with status other than 0");
        check_calendar_shape(o.out.find('\x1b') == std::string::npos ? o.out : without_attributes(o.out));
        check_table_diagnostics(o.err);
    }

    // Nothing of one run may linger into the next.
    const Outcome again = run_once(argv);
    require(again.status == o.status && again.out == o.out && again.err == o.err,
            "the same arguments gave another result the second time");
    return 0;
}
