// A holiday entry line: MONTH DATE [YEAR [NAME [SUSPEND [COLOUR]]]].  The
// rules are written once, over any way of finding a line's tokens, so that
// the reader's quick road through plain lines reads exactly as its general
// road does.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "holidays/reader.h"
#include "holidays/table.h"
#include "text/bytes.h"

// SUSPEND kinds by a token's first byte, either case; 0 for anything else.
// The business-day conventions p, f and m are kinds of marked days only.
struct SuspendKinds {
    char of[256];
};

constexpr SuspendKinds make_suspend_kinds(bool marking)
{
    SuspendKinds k{};
    for (const char c : {'s', 'n', 'a', 'p', 'f', 'm'}) {
        if (!marking && is_business_convention(c))
            continue;
        k.of[static_cast<unsigned char>(c)] = c;
        k.of[static_cast<unsigned char>(c - ('a' - 'A'))] = c;
    }
    return k;
}

inline constexpr SuspendKinds suspend_kinds[2] = {make_suspend_kinds(false), make_suspend_kinds(true)};

// Whether a DATE token reads as a day below 1.  One of one to four bytes
// that starts with 1-9 is a day from 1 to 9999 whatever follows, which no
// wrap-around can bring below 1, so it needs no reading: most lines of a
// long table are never admitted, and their date is never read at all.
constexpr bool is_bad_date(const char* token, size_t length)
{
    if (static_cast<unsigned char>(*token - '1') <= 8 && length <= 4)
        return false;
    return read_signed_digits(token) < 1;
}

// A marked day that names no colour is green, unless green is the Saturday
// colour: then the holiday colour, which never is.
constexpr int16_t marked_colour(const ColourSettings& c) { return c.saturday == 2 ? c.holiday : 2; }

// `Tokens` gives a line's tokens in turn: `next(t)` points `t` at the next
// one and is false when there is none; `length()` is the length of the one
// it gave last.  A token never starts with a blank.
//
// Each field may be left off only together with all the fields after it.
// Returns the diagnostic, or nullptr when the entry was handed to admission.
// `t` is the first token, already taken from `tokens`.
template <class Tokens>
const char* holiday_entry(Reading& r, Tokens& tokens, const char* t)
{
    int16_t month = every_month;
    if (*t != '*' && (month = read_signed_digits(t)) < 1)
        return "bad month";

    if (!tokens.next(t))
        return "missing date";
    const char* date = t;
    if (*t != '$' && is_bad_date(t, tokens.length()))
        return "bad date";

    int16_t year = every_year;
    bool more = tokens.next(t);
    if (more) {
        if (*t != '*' && (year = read_signed_digits(t)) < 1)
            return "bad year";
        year = year_as_written(year);
        more = tokens.next(t);
    }
    const char* name = t;
    size_t name_length = 0;
    if (more) {
        name_length = tokens.length();
        if (name_length > name_capacity)
            return "name too long";
        more = tokens.next(t);
    }
    char kind = 's';
    if (more) {
        if ((kind = suspend_kinds[r.marking].of[static_cast<unsigned char>(*t)]) == 0)
            return "unknown SUSPEND";
        more = tokens.next(t);
    }
    int16_t colour = r.marking ? marked_colour(r.out.colours) : r.out.colours.holiday;
    if (more) {
        colour = read_signed_digits(t);
        if (colour < 1 || colour > 7 || colour == r.out.colours.saturday)
            return "bad colour";
    }

    // Most lines of a long table name a year not on display.
    if (may_enter(r.in.window.keys, year, month)) {
        HolidayEntry e;
        e.year = year;
        e.month = month;
        e.day = *date == '$' ? last_day : read_signed_digits(date);
        e.colour = colour;
        e.kind = kind;
        e.day_off = !r.marking;
        std::memcpy(e.name, name, name_length);
        e.name[name_length] = '\0';
        add_holiday(r.out.table, r.in.window, e);
    }
    return nullptr;
}
