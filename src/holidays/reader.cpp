#include "holidays/reader.h"

#include <cstdio>
#include <cstring>

#include "holidays/entry.h"
#include "holidays/japan.h"
#include "holidays/plain_lines.h"
#include "text/bytes.h"

namespace {

constexpr size_t piece_max = 255;
constexpr char bad_character_mark = '\xff';

// A NUL byte, a newline or a "#" ends the text of a line.
constexpr bool ends_text(char c) { return c == '\0' || c == '\n' || c == '#'; }

// Moves `p` past spaces and tabs and returns the length of the token that
// starts there: it ends at a blank or at the end of the line's text.
size_t next_token(const char*& p)
{
    while (is_blank(*p))
        ++p;
    size_t n = 0;
    while (!is_blank(p[n]) && !ends_text(p[n]))
        ++n;
    return n;
}

// Tokens of a line's text, found by scanning it byte by byte.
struct TextTokens {
    const char* p;
    size_t last = 0;

    bool next(const char*& token)
    {
        last = next_token(p);
        token = p;
        p += last;
        return last != 0;
    }
    size_t length() const { return last; }
};

// @era YEAR MONTH NAME: the name is read from the line as written, since
// folding would alter the second byte of some Shift-JIS characters.
void era_directive(Reading& r, const char* lowered, const char* original, const char* rest, long long line)
{
    const char* p = rest;
    size_t n = next_token(p);
    int year = n ? read_number(p) : 0;
    if (year_in_range(year - 1900))  // a Western year, as in an entry line
        year -= 1900;
    p += n;
    n = n ? next_token(p) : 0;
    const int month = n ? read_number(p) : 0;
    p += n;
    n = n ? next_token(p) : 0;
    const char* name = original + (p - lowered);
    if (n == 0 || month < 1 || month > 12 || !add_era(r.out.eras, year, month, name, static_cast<int>(n)))
        report_table_error(r.in.diagnostics, line, "bad @era");
}

// @japan: every day off in Japan in the months on display, each an entry
// for its own date of kind "n" in the holiday colour in force, admitted in
// date order as the lines of the expanded table would be.  Japan's days are
// added once whichever table asks, so that a table of the user's own that
// begins as the system's does adds nothing twice.
void japan_directive(Reading& r, const char* rest, long long line)
{
    if (next_token(rest) != 0) {
        report_table_error(r.in.diagnostics, line, "bad @japan");
        return;
    }
    if (r.out.japan_added)
        return;
    r.out.japan_added = true;
    const TableWindow& window = r.in.window;
    HolidayEntry e;
    e.colour = r.out.colours.holiday;
    e.kind = 'n';
    const MonthWindow& months = window.months;
    for (int year = months.first_year; year <= months.last_year; ++year) {
        DayOff days[max_days_off];
        const int count = japan_days_off_in(year, year == months.first_year ? months.first_month : 1,
                                            year == months.last_year ? months.last_month : 12, days);
        e.year = static_cast<int16_t>(year);
        for (int i = 0; i < count; ++i) {
            if (!may_enter(window.keys, e.year, days[i].month))
                continue;
            e.month = days[i].month;
            e.day = days[i].day;
            std::memcpy(e.name, days[i].name, sizeof e.name);
            add_holiday(r.out.table, window, e);
        }
    }
}

// @bank and @gov: the days banks, or government offices, close at the turn
// of the year, every year of the window, in the holiday colour in force.
// Each is added once whichever table asks, as Japan's days are.  They are
// never moved (kind "n"), and take no date: an entry of kind s or a on one
// of them stays, as it would on a day that is no day off, so that the
// user's own days stand where they would without them.
void year_end_directive(Reading& r, const YearEndDays& days, bool& added, const char* rest, long long line,
                        const char* bad)
{
    if (next_token(rest) != 0) {
        report_table_error(r.in.diagnostics, line, bad);
        return;
    }
    if (added)
        return;
    added = true;
    HolidayEntry e;
    e.colour = r.out.colours.holiday;
    e.kind = 'n';
    e.takes_date = false;
    for (int i = 0; i < days.count; ++i) {
        e.month = days.days[i].month;
        e.day = days.days[i].day;
        std::memcpy(e.name, days.days[i].name, sizeof e.name);
        add_holiday(r.out.table, r.in.window, e);
    }
}

// @mark and @off: whether the entries after them are marked days or days
// off.  Like @japan they take no value.
void marking_directive(Reading& r, bool marking, const char* rest, long long line)
{
    if (next_token(rest) != 0) {
        report_table_error(r.in.diagnostics, line, marking ? "bad @mark" : "bad @off");
        return;
    }
    r.marking = marking;
}

void colour_directive(Reading& r, const char* keyword, size_t keyword_length, const char* rest, long long line)
{
    const size_t value_length = next_token(rest);
    const int16_t value = value_length ? read_number(rest) : 0;
    if (value < 1 || value > 7) {
        report_table_error(r.in.diagnostics, line, "bad @colour");
        return;
    }
    // Only the first three letters of the keyword count.
    auto names = [keyword, keyword_length](const char* word) { return keyword_length >= 3 && std::memcmp(keyword, word, 3) == 0; };
    ColourSettings& c = r.out.colours;
    // Saturdays are told apart from Sundays and holidays by colour alone.
    if (names("sun")) {
        if (value == c.saturday)
            report_table_error(r.in.diagnostics, line, "@sun must not be same as @sat");
        else
            c.sunday = value;
    } else if (names("hol")) {
        if (value == c.saturday)
            report_table_error(r.in.diagnostics, line, "@hol must not be same as @sat");
        else
            c.holiday = value;
    } else if (names("sat")) {
        if (value == c.sunday || value == c.holiday)
            report_table_error(r.in.diagnostics, line, "@sat must not be same as @sun or @hol");
        else
            c.saturday = value;
    }
}

// `text` is the line's text, cut at its end; `at` its "@".  The directive is
// read from a lower-cased copy.
void directive(Reading& r, const char* text, size_t length, const char* at, long long line)
{
    char lowered[piece_max + 1];
    for (size_t i = 0; i <= length; ++i)
        lowered[i] = fold_byte(text[i]);

    const char* p = lowered + (at - text);
    const size_t token = next_token(p);
    const char* keyword = p + 1;
    const size_t keyword_length = token - 1;
    p += token;
    auto is = [keyword, keyword_length](const char* word) {
        return keyword_length == std::strlen(word) && std::memcmp(keyword, word, keyword_length) == 0;
    };
    if (is("era"))
        era_directive(r, lowered, text, p, line);
    else if (is("japan"))
        japan_directive(r, p, line);
    else if (is("bank"))
        year_end_directive(r, bank_days, r.out.bank_added, p, line, "bad @bank");
    else if (is("gov"))
        year_end_directive(r, government_days, r.out.government_added, p, line, "bad @gov");
    else if (is("mark") || is("off"))
        marking_directive(r, is("mark"), p, line);
    else
        colour_directive(r, keyword, keyword_length, p, line);
}

const char* holiday_entry_line(Reading& r, const char* first)
{
    TextTokens tokens{first};
    const char* t;
    tokens.next(t);
    return holiday_entry(r, tokens, t);
}

// One line's piece, zero-terminated.
void handle_piece(Reading& r, char* piece, long long line)
{
    size_t length = 0;
    while (!ends_text(piece[length]))
        ++length;
    piece[length] = '\0';  // the text of the line ends at its first "#", newline or NUL
    const char* first = piece;
    while (is_blank(*first))
        ++first;
    if (*first == '\0')
        return;
    if (r.text.bad_marks && std::memchr(piece, bad_character_mark, length) != nullptr)
        report_table_error(r.in.diagnostics, line, "bad character");
    else if (*first == '@')
        directive(r, piece, length, first, line);
    else if (const char* message = holiday_entry_line(r, first))
        report_table_error(r.in.diagnostics, line, message);
}

}  // namespace

void report_table_note(TableDiagnostics& d, long long line, const char* message)
{
    if (d.muted)
        return;
    char text[96];
    const int n = std::snprintf(text, sizeof text, "rovitab, line %lld : %s.\n", line, message);
    if (n > 0)
        err_put(d.err, text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
}

void report_table_error(TableDiagnostics& d, long long line, const char* message)
{
    if (d.muted)
        return;
    if (d.shown >= diagnostics_shown_max) {
        ++d.unshown;
        return;
    }
    ++d.shown;
    report_table_note(d, line, message);
}

void report_unshown_lines(TableDiagnostics& d)
{
    if (d.unshown == 0)
        return;
    char text[64];
    const int n = std::snprintf(text, sizeof text, "rovitab: %lld more bad line%s not shown.\n", d.unshown,
                                d.unshown == 1 ? "" : "s");
    if (n > 0)
        err_put(d.err, text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
    d.unshown = 0;
}

void report_left_out(TableDiagnostics& d, int shown)
{
    char text[96];
    const int n = std::snprintf(text, sizeof text,
                                "rovitab: more than %d holidays in the months shown; the rest are left out.\n", shown);
    err_put(d.err, text, static_cast<size_t>(n));
}

void report_left_out(TableDiagnostics& d, const HolidayTable& table)
{
    if (table.left_out > 0)
        report_left_out(d, HolidayTable::capacity);
}

void begin_holidays(Holidays& out)
{
    out.table.count = 0;
    out.table.left_out = 0;
    out.table.conventions = 0;
    out.colours = ColourSettings{};
    out.eras = builtin_eras();
    out.japan_added = false;
    out.bank_added = false;
    out.government_added = false;
}

void begin_table(Holidays& out) { out.colours = ColourSettings{}; }

long long read_table(const TableInput& in, const TableText& text, Holidays& out)
{
    const char* p = text.data;
    const char* const end = text.data + text.size;
    long long line = 0;
    Reading r{in, text, out};
    while (p < end) {
        const char* first = p;
        while (is_blank(*first))
            ++first;
        const bool no_text = ends_text(*first);  // a comment or an empty line, when it is one piece
        // A mark of a bad character is looked for by the general road only,
        // which takes directives too.
        if (!text.bad_marks && !no_text && *first != '@') {
            if (const size_t taken = read_plain_lines(r, p, line)) {
                p += taken;
                continue;
            }
        }
        const size_t available = static_cast<size_t>(end - p);
        const size_t most = available < piece_max ? available : piece_max;
        const void* newline = std::memchr(p, '\n', most);
        const size_t length = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - p) + 1 : most;
        // A line without text, which handle_piece would pass over, is only counted.
        if (no_text && newline != nullptr) {
            ++line;
            p += length;
            continue;
        }
        // The piece is read from a copy, which the reader cuts up as it
        // goes: the text itself serves the next reading too.
        char piece[piece_max + 1];
        std::memcpy(piece, p, length);
        piece[length] = '\0';
        handle_piece(r, piece, ++line);
        p += length;
    }
    return line + 1;
}
