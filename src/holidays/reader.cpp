#include "holidays/reader.h"

#include <cstdio>
#include <cstring>

#include "holidays/entry.h"
#include "holidays/japan.h"
#include "holidays/plain_lines.h"
#include "holidays/scan.h"
#include "text/bytes.h"

namespace {

constexpr char bad_character_mark = '\xff';

// A newline or a "#" ends the text of a line, and the NUL that a piece's
// copy ends with ends its tokens.
constexpr bool ends_line_text(char c) { return c == '\n' || c == '#'; }
constexpr bool ends_text(char c) { return c == '\0' || ends_line_text(c); }

// The bytes of the blank at `p`: a space or a tab, or the full-width space
// (U+3000, 0x81 0x40) that a Japanese input method types; 0 for none.
constexpr size_t blank_at(const char* p)
{
    if (is_blank(*p))
        return 1;
    return p[0] == '\x81' && p[1] == '\x40' ? 2 : 0;
}

const char* skip_blanks(const char* p)
{
    while (const size_t n = blank_at(p))
        p += n;
    return p;
}

// The length of the token that starts at `p`: it ends at a blank or at the
// end of the line's text.  It is read a character at a time, so that the
// second byte of a character is never taken for the first of a full-width
// space.
// A run of plain ASCII, which holds no such byte, is passed over at once
// while it lies before `limit`.
size_t token_length(const char* p, const char* limit)
{
    size_t n = 0;
    for (;;) {
        if (p + n < limit && static_cast<signed char>(p[n]) >= '$')
            n += plain_run(p + n, limit);
        if (ends_text(p[n]) || blank_at(p + n) != 0)
            return n;
        n += is_sjis_lead(static_cast<unsigned char>(p[n])) && is_sjis_trail(static_cast<unsigned char>(p[n + 1])) ? 2 : 1;
    }
}

// Moves `p` past blanks and returns the length of the token that starts there.
size_t next_token(const char*& p)
{
    p = skip_blanks(p);
    return token_length(p, p);
}

// Tokens of a line's text, which ends at `end`, found by scanning it.  A
// token's length is found only when it is asked for or the next token is,
// so that a line refused at its first token costs no more however long it is.
struct TextTokens {
    const char* at;  // the token given last
    const char* end;
    size_t last = 0;
    bool measured = true;

    bool next(const char*& token)
    {
        at = past_blanks(at + length(), end);
        measured = false;
        token = at;
        return at < end;
    }
    size_t length()
    {
        if (!measured) {
            last = token_length(at, end);
            measured = true;
        }
        return last;
    }
};

// A directive line as its handler sees it: the line lower-cased and as
// written, the keyword, and what follows the keyword in the lower-cased line.
struct DirectiveLine {
    const char* lowered;
    const char* original;
    const char* keyword;
    size_t keyword_length;
    const char* rest;
    long long line;
};

void report(Reading& r, const DirectiveLine& d, const char* message)
{
    report_table_error(r.in.diagnostics, d.line, message);
}

// @era YEAR MONTH NAME: the name is read from the line as written, since
// folding would alter the second byte of some Shift-JIS characters.
void era_directive(Reading& r, const DirectiveLine& d)
{
    const char* p = d.rest;
    size_t n = next_token(p);
    const int year = n ? year_as_written(read_number(p)) : 0;
    p += n;
    n = n ? next_token(p) : 0;
    const int month = n ? read_number(p) : 0;
    p += n;
    n = n ? next_token(p) : 0;
    const char* name = d.original + (p - d.lowered);
    if (n == 0 || month < 1 || month > 12 || !add_era(r.out.eras, year, month, name, static_cast<int>(n)))
        report(r, d, "bad @era");
}

// @japan: every day off in Japan in the months on display, each an entry
// for its own date of kind "n" in the holiday colour in force, admitted in
// date order as the lines of the expanded table would be.
void japan_directive(Reading& r, const DirectiveLine&)
{
    // The walk of -b works out only the years it reaches.
    if (r.out.table.walk != nullptr) {
        note_japan(*r.out.table.walk);
        return;
    }
    const TableWindow& window = r.in.window;
    HolidayEntry e{};
    e.colour = r.out.colours.holiday;
    e.kind = 'n';
    e.day_off = true;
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
// They are never moved (kind "n"), and take no date: an entry of kind s or
// a on one of them stays, as it would on a day that is no day off, so that
// the user's own days stand where they would without them.
void add_year_end_days(Reading& r, const YearEndDays& days)
{
    HolidayEntry e{};
    e.colour = r.out.colours.holiday;
    e.kind = 'n';
    e.day_off = true;
    e.takes_no_date = true;
    for (int i = 0; i < days.count; ++i) {
        e.year = every_year;
        e.month = days.days[i].month;
        e.day = days.days[i].day;
        std::memcpy(e.name, days.days[i].name, sizeof e.name);
        add_holiday(r.out.table, r.in.window, e);
    }
}

void bank_directive(Reading& r, const DirectiveLine&) { add_year_end_days(r, bank_days); }
void government_directive(Reading& r, const DirectiveLine&) { add_year_end_days(r, government_days); }

// @mark and @off: whether the entries after them are marked days or days off.
void mark_directive(Reading& r, const DirectiveLine&) { r.marking = true; }
void off_directive(Reading& r, const DirectiveLine&) { r.marking = false; }

// A colour directive's value, 1-7; 0 after reporting "bad @colour".
int16_t colour_value(Reading& r, const DirectiveLine& d)
{
    const char* p = d.rest;
    const size_t length = next_token(p);
    const int16_t value = length ? read_number(p) : 0;
    if (value >= 1 && value <= 7)
        return value;
    report(r, d, "bad @colour");
    return 0;
}

// Saturdays are told apart from Sundays and holidays by colour alone.
void sunday_directive(Reading& r, const DirectiveLine& d)
{
    ColourSettings& c = r.out.colours;
    if (const int16_t value = colour_value(r, d)) {
        if (value == c.saturday)
            report(r, d, "@sun must not be same as @sat");
        else
            c.sunday = value;
    }
}

void holiday_directive(Reading& r, const DirectiveLine& d)
{
    ColourSettings& c = r.out.colours;
    if (const int16_t value = colour_value(r, d)) {
        if (value == c.saturday)
            report(r, d, "@hol must not be same as @sat");
        else
            c.holiday = value;
    }
}

void saturday_directive(Reading& r, const DirectiveLine& d)
{
    ColourSettings& c = r.out.colours;
    if (const int16_t value = colour_value(r, d)) {
        if (value == c.sunday || value == c.holiday)
            report(r, d, "@sat must not be same as @sun or @hol");
        else
            c.saturday = value;
    }
}

// Decimal degrees, "35.6586": up to three digits, and a fraction after a
// "."; in millionths of a degree, the seventh decimal rounding the sixth.
// False for anything else.
bool read_degrees(const char* p, size_t length, int32_t& microdegrees)
{
    size_t i = 0;
    int32_t value = 0;
    for (; i < length && i < 3 && p[i] >= '0' && p[i] <= '9'; ++i)
        value = value * 10 + (p[i] - '0');
    const size_t whole = i;
    int32_t fraction = 0;
    if (i < length && p[i] == '.') {
        int32_t scale = 100000;
        for (++i; i < length && p[i] >= '0' && p[i] <= '9'; ++i) {
            if (scale > 0)
                fraction += (p[i] - '0') * scale;
            else if (scale == 0 && p[i] >= '5')
                ++fraction;
            scale = scale > 0 ? scale / 10 : -1;
        }
    }
    microdegrees = value * 1000000 + fraction;
    return i == length && (whole > 0 || i > whole + 1);
}

// @place LATITUDE LONGITUDE: decimal degrees north and east, a place of
// Japan, whose sunrise and sunset the almanac gives; the last one read
// counts, the user's own table's after the system's.
void place_directive(Reading& r, const DirectiveLine& d)
{
    const char* p = d.rest;
    Place place;
    size_t n = next_token(p);
    bool read = n != 0 && read_degrees(p, n, place.latitude);
    p += n;
    n = next_token(p);
    read = read && n != 0 && read_degrees(p, n, place.longitude);
    p += n;
    if (!read || next_token(p) != 0 || !place_in_japan(place)) {
        report(r, d, "bad @place");
        return;
    }
    r.out.place = place;
}

// A keyword no row names is taken as a colour directive of no effect: its
// value must still be a colour.
void unknown_directive(Reading& r, const DirectiveLine& d) { colour_value(r, d); }

// Its texts are kept in the row rather than pointed to, which would cost a
// relocation each at every start of a position-independent rovi.
struct Directive {
    char name[8];
    // How many letters of the keyword count: its first `letters` are the
    // name's (and it has at least as many); 0 when the whole keyword must be.
    uint8_t letters;
    // Whether it takes a value; one that does not is a bad line (`bad`) when
    // anything follows it.
    bool takes_value;
    // It acts once a run, whichever table asks, so that a table of the
    // user's own that begins as the system's does adds nothing twice.
    bool once;
    void (*act)(Reading& r, const DirectiveLine& d);
    char bad[12];
};

constexpr Directive directives[] = {
    {"sun", 3, true, false, sunday_directive, ""},
    {"hol", 3, true, false, holiday_directive, ""},
    {"sat", 3, true, false, saturday_directive, ""},
    {"era", 0, true, false, era_directive, ""},
    {"japan", 0, false, true, japan_directive, "bad @japan"},
    {"bank", 0, false, true, bank_directive, "bad @bank"},
    {"gov", 0, false, true, government_directive, "bad @gov"},
    {"mark", 0, false, false, mark_directive, "bad @mark"},
    {"off", 0, false, false, off_directive, "bad @off"},
    {"place", 0, true, false, place_directive, ""},
};
static_assert(sizeof directives / sizeof directives[0] <= 8 * sizeof(Holidays::acted_once));

bool names(const Directive& row, const char* keyword, size_t length)
{
    const size_t n = row.letters != 0 ? row.letters : std::strlen(row.name);
    return (row.letters != 0 ? length >= n : length == n) && starts_with(keyword, row.name, n);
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
    const DirectiveLine d{lowered, text, p + 1, token - 1, p + token, line};
    for (size_t i = 0; i < sizeof directives / sizeof directives[0]; ++i) {
        const Directive& row = directives[i];
        if (!names(row, d.keyword, d.keyword_length))
            continue;
        const char* rest = d.rest;
        if (!row.takes_value && next_token(rest) != 0) {
            report(r, d, row.bad);
            return;
        }
        if (row.once) {
            const auto bit = static_cast<decltype(Holidays::acted_once)>(1u << i);
            if ((r.out.acted_once & bit) != 0)
                return;
            r.out.acted_once |= bit;
        }
        row.act(r, d);
        return;
    }
    unknown_directive(r, d);
}

const char* holiday_entry_line(Reading& r, const char* first, const char* end)
{
    TextTokens tokens{first, end};
    const char* t;
    tokens.next(t);
    return holiday_entry(r, tokens, t);
}

// One line's piece of `size` bytes, zero-terminated, the first of its bytes
// that is no blank at `first_at`.  A NUL byte in its text would end the
// text there and drop the rest of the line unseen, so the line is a bad
// character, as one with a character Shift-JIS lacks is.
void handle_piece(Reading& r, char* piece, size_t size, size_t first_at, long long line)
{
    size_t length = static_cast<size_t>(text_end(piece + first_at) - piece);
    bool nul = false;
    for (; length < size && piece[length] == '\0'; length = static_cast<size_t>(text_end(piece + length + 1) - piece))
        nul = true;
    piece[length] = '\0';  // the text of the line ends at its first "#" or newline
    const char* first = piece + first_at;
    if (*first == '\0' && !nul)
        return;
    if (nul || (r.text.bad_marks && std::memchr(piece, bad_character_mark, length) != nullptr))
        report_table_error(r.in.diagnostics, line, "bad character");
    else if (*first == '@')
        directive(r, piece, length, first, line);
    else if (const char* message = holiday_entry_line(r, first, piece + length))
        report_table_error(r.in.diagnostics, line, message);
}

}  // namespace

long long line_number_at(const TableText& text, size_t offset)
{
    long long line = 1;
    for (size_t at = 0; at < offset;) {
        const void* newline = std::memchr(text.data + at, '\n', offset - at);
        const size_t end = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - text.data) + 1 : offset;
        line += static_cast<long long>((end - at + piece_max - 1) / piece_max);
        at = end;
    }
    return line;
}

void begin_holidays(Holidays& out)
{
    clear_table(out.table);
    out.colours = default_colours;
    out.eras = builtin_eras();
    out.place = tokyo;
    out.acted_once = 0;
}

void begin_table(Holidays& out) { out.colours = default_colours; }

long long read_table(const TableInput& in, const TableText& text, Holidays& out)
{
    const char* p = text.data;
    const char* const end = text.data + text.size;
    long long line = 0;
    Reading r{in, text, out};
    while (p < end) {
        const size_t available = static_cast<size_t>(end - p);
        const size_t most = available < piece_max ? available : piece_max;
        // Blanks are looked past within a piece alone, so that a long line of
        // them is read a piece at a time like any other.
        const char* first = past_blanks(p, p + most);
        if (first == p + most) {  // a piece of blanks alone, which handle_piece would pass over
            ++line;
            p += most;
            continue;
        }
        // A comment or an empty line, when it is one piece; a NUL byte within
        // the text is no end of it.
        const bool no_text = ends_line_text(*first);
        // A mark of a bad character is looked for by the general road only,
        // which takes directives too.
        if (!text.bad_marks && !no_text && *first != '@') {
            if (const size_t taken = read_plain_lines(r, p, line)) {
                p += taken;
                continue;
            }
        }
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
        char piece[piece_max + 16];
        std::memcpy(piece, p, length);
        std::memset(piece + length, 0, 16);  // the end of its text is looked for 16 bytes at a time
        handle_piece(r, piece, length, static_cast<size_t>(first - p), ++line);
        p += length;
    }
    return line + 1;
}
