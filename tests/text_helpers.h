// Text helpers shared by the tests and the fuzz targets: converting between
// character sets with the C library's iconv, splitting lines and measuring them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iconv.h>
#include <string>
#include <vector>

// Converts `text` from one character set to another; false when iconv has
// no such conversion or the text does not convert whole.  `result` holds
// what was converted.
inline bool convert_text(const std::string& text, const char* to, const char* from, std::string& result)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    result.assign(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* out = result.data();
    size_t out_left = result.size();
    const bool done = iconv(cd, &in, &in_left, &out, &out_left) != static_cast<size_t>(-1);
    iconv_close(cd);
    result.resize(result.size() - out_left);
    return done;
}

// A name of the program's, Shift-JIS, as UTF-8 through iconv, so that a
// wrong byte in one of its literals shows as a wrong word.
inline std::string utf8(const char* sjis)
{
    if (sjis == nullptr)
        return "(null)";
    std::string out;
    return convert_text(sjis, "UTF-8", "CP932", out) ? out : "(not CP932)";
}

// One conversion of the C library, opened once for the many texts a test
// converts with it.
class SystemConverter {
public:
    SystemConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~SystemConverter()
    {
        if (opened())
            iconv_close(cd_);
    }
    SystemConverter(const SystemConverter&) = delete;
    SystemConverter& operator=(const SystemConverter&) = delete;

    bool opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole of `text` converted into `out`; false when the converter
    // takes less of it (a byte it refuses, or an incomplete character at
    // the end), with `out` holding what it converted before.
    bool convert(const std::string& text, std::string& out) const
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.assign(text.size() * 4 + 16, '\0');
        char* in = const_cast<char*>(text.data());
        size_t in_left = text.size();
        char* to = out.data();
        size_t to_left = out.size();
        const bool done = iconv(cd_, &in, &in_left, &to, &to_left) != static_cast<size_t>(-1) && in_left == 0;
        out.resize(out.size() - to_left);
        return done;
    }

private:
    iconv_t cd_;
};

// Splits at LF; the text after the last LF is a line only when not empty.
inline std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// The widest line of a Shift-JIS output, in columns: a double-byte
// character takes two columns and two bytes, so plain output is as wide as
// it is long.
inline size_t widest(const std::string& plain_out)
{
    size_t most = 0;
    for (const std::string& line : split_lines(plain_out))
        most = std::max(most, line.size());
    return most;
}
