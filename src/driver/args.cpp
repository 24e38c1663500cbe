#include "driver/args.h"

#include <cstring>

#include "holidays/text.h"

namespace {

constexpr const char* month_abbreviations[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                  "jul", "aug", "sep", "oct", "nov", "dec"};

// At most three bytes are compared, so "january" and "janx" are January too.
int month_from_name(const char* arg)
{
    for (int m = 0; m < 12; ++m) {
        const char* abbreviation = month_abbreviations[m];
        int i = 0;
        while (i < 3 && fold_byte(arg[i]) == abbreviation[i])
            ++i;
        if (i == 3)
            return m + 1;
    }
    return 0;
}

// "-dis", "-pDIR": false on an unknown option letter.
bool parse_options(const char* arg, Settings& s)
{
    for (const char* p = arg + 1; *p != '\0'; ++p) {
        switch (fold_byte(*p)) {
        case 'd':
            s.plain = true;
            break;
        case 's':
            s.no_list = true;
            break;
        case 'i':
            s.izumo = true;
            break;
        case 'p':
            s.table_dir = p + 1;
            s.table_dir_length = std::strlen(p + 1);
            s.fold_table_dir = true;
            return true;
        default:
            return false;
        }
    }
    return true;
}

// Offsets from an era year to years since 1900, computed in 16 bits.
int16_t era_year(const char* digits, int offset)
{
    return static_cast<int16_t>(read_number(digits) + offset);
}

}  // namespace

bool parse_arguments(int argc, const char* const* argv, Settings& s)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (const int month = month_from_name(arg)) {
            s.month = static_cast<int16_t>(month);
            continue;
        }
        switch (fold_byte(arg[0])) {
        case '-':
            if (!parse_options(arg, s))
                return false;
            break;
        case 'm':  // Meiji
            s.year = era_year(arg + 1, -33);
            if (s.year == 0)
                return false;
            break;
        case 't':  // Taisho
            s.year = era_year(arg + 1, 11);
            break;
        case 's':  // Showa
            s.year = era_year(arg + 1, 25);
            break;
        case 'h':  // Heisei
            s.year = era_year(arg + 1, 88);
            break;
        default: {
            const int16_t v = read_number(arg);
            if (v >= 1 && v <= 12)
                s.month = v;
            else if (v >= 1901 && v <= 2099)
                s.year = static_cast<int16_t>(v - 1900);
            else
                s.year = v;  // 89 is 1989, and text that is no number clears the year
            break;
        }
        }
    }
    return true;
}

bool settle_settings(Settings& s, const Environment& env, const DateRecord& today)
{
    if (s.table_dir_length == 0 && env.rovi != nullptr) {
        s.table_dir = env.rovi;
        s.table_dir_length = std::strlen(env.rovi);
        s.fold_table_dir = false;
    }
    if (s.year == 0) {
        s.year = today.year;
        if (s.month == 0)
            s.month = static_cast<int16_t>(today.month_index + 1);
    }
    return s.year >= 1 && s.year <= 199;
}
