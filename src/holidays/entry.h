// A holiday entry line: MONTH DATE [YEAR [NAME [SUSPEND [COLOUR]]]].  The
// rules are written once, over any way of finding a line's tokens, so that
// the reader's quick road through plain lines reads exactly as its general
// road does.
#pragma once

#include <cstddef>
#include <cstring>

#include "holidays/reader.h"
#include "holidays/table.h"
#include "text/bytes.h"

// `Tokens` gives a line's tokens in turn: `next(t)` points `t` at the next
// one and is false when there is none; `length()` is the length of the one
// it gave last.  A token never starts with a blank.
//
// Each field may be left off only together with all the fields after it.
// Returns the diagnostic, or nullptr when the entry was handed to admission.
// `t` is the first token, already taken from `tokens`.
template <class Tokens>
const char* holiday_entry(TableContext& ctx, const KeyRange& window, Tokens& tokens, const char* t)
{
    int16_t month = every_month;
    if (*t != '*' && (month = read_number(t)) < 1)
        return "bad month";

    if (!tokens.next(t))
        return "missing date";
    int16_t day = last_day;
    if (*t != '$' && (day = read_number(t)) < 1)
        return "bad date";

    int16_t year = every_year;
    bool more = tokens.next(t);
    if (more) {
        if (*t != '*' && (year = read_number(t)) < 1)
            return "bad year";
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
        kind = fold_byte(*t);
        if (kind != 's' && kind != 'n' && kind != 'a')
            return "unknown SUSPEND";
        more = tokens.next(t);
    }
    int16_t colour = ctx.colours.holiday;
    if (more) {
        colour = read_number(t);
        if (colour < 1 || colour > 7 || colour == ctx.colours.saturday)
            return "bad colour";
    }

    // Most lines of a long table name a year not on display.
    if (may_enter(window, year, month)) {
        HolidayEntry e;
        e.year = year;
        e.month = month;
        e.day = day;
        e.colour = colour;
        e.kind = kind;
        std::memcpy(e.name, name, name_length);
        e.name[name_length] = '\0';
        add_holiday(ctx.table, ctx.window, e);
    }
    return nullptr;
}
