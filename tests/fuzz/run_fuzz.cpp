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
    o.status = run(static_cast<int>(argv.size()), argv.data(), env, DateRecord{89, 12, 30},
                   string_writer(o.out), string_writer(o.err));
    return o;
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
    require(o.status == 0 || o.status == 1, "the exit status is neither 0 nor 1");
    if (o.status == 1) {
        require(o.out.empty(), "standard output is not empty after the usage text");
        require(o.err.rfind("usage : rovi [ -dis ] [ -pPATHNAME ] YEAR MONTH\n", 0) == 0 && count_lines(o.err) == 5,
                "status 1 without the five lines of usage text");
    } else {
        require(!o.out.empty(), "status 0 with nothing on standard output");
        check_terminal_safe(o.out);
        check_calendar_shape(o.out.find('\x1b') == std::string::npos ? o.out : without_attributes(o.out));
        check_table_diagnostics(o.err);
    }

    // Nothing of one run may linger into the next.
    const Outcome again = run_once(argv);
    require(again.status == o.status && again.out == o.out && again.err == o.err,
            "the same arguments gave another result the second time");
    return 0;
}
