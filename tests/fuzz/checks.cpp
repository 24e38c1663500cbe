/*
 * Checks what must hold for any output or table, whatever the input, by form and not against
 * expected text. Terminal safety is judged on the raw output: escapes first, then the characters
 * of the charset in use. The calendar's shape is measured in bytes, so it needs Shift-JIS text,
 * where bytes equal columns, with colour already removed by without_attributes. Diagnostics are
 * checked as a sequence, since their order and count matter as much as their wording. A stored
 * table is checked entry by entry.
 */
#include "checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../text_helpers.h"

namespace {

// The lines of a text that ends with its last line's newline.
std::vector<std::string> lines_of(const std::string& text)
{
    require(text.empty() || text.back() == '\n', "the output ends in the middle of a line");
    return split_lines(text);
}

// An empty line counts as blank too, but take_rows_to_blank checks the width first, so there only
// a full row of spaces can end a block.
bool is_blank_row(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// Rows of `width` bytes up to and including the first all-blank one; returns
// how many there were.
size_t take_rows_to_blank(const std::vector<std::string>& lines, size_t& i, size_t width, const char* what)
{
    // `i` belongs to the caller and is left on the row after the blank one. The blank row is part
    // of the count, so a grid of five weeks returns 6.
    const size_t first = i;
    for (;;) {
        require(i < lines.size(), what);
        const std::string& row = lines[i++];
        require(row.size() == width, "a grid or list row is not as wide as its block");
        if (is_blank_row(row))
            return i - first;
    }
}

}  // namespace

[[noreturn]] void broken(const char* what)
{
    // stderr is unbuffered, so the message is out before abort ends the process with a signal,
    // which a fuzzing engine or debugger can catch.
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

std::string without_attributes(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            // The search starts at i + 2 so that the bare reset, ESC [ m, is found as well.
            // Whatever stands before the 'm' is dropped unexamined; telling the program's own
            // sequences from others is left to check_terminal_safe.
            const size_t end = text.find('m', i + 2);
            require(end != std::string::npos, "an attribute sequence is not closed");
            i = end;
            continue;
        }
        plain += text[i];
    }
    return plain;
}

namespace {

// Every attribute sequence the program writes.
std::vector<std::string> own_sequences()
{
    std::vector<std::string> all = {"\x1b[m", "\x1b[5m", "\x1b[7m"};
    for (char n = '1'; n <= '7'; ++n) {
        const std::string colour = std::string("\x1b[3") + n;
        all.push_back(colour + "m");
        all.push_back(colour + ";5m");
        all.push_back(colour + ";7m");
    }
    return all;
}

// The length of the program's own sequence at `i`, 0 when there is none.
size_t own_sequence(const std::string& text, size_t i)
{
    // Each sequence ends at its only 'm', so none is a prefix of another and the order of the list
    // does not matter. compare() stops at the end of the text, so a sequence cut off there does
    // not match.
    static const std::vector<std::string> sequences = own_sequences();
    for (const std::string& s : sequences) {
        if (text.compare(i, s.size(), s) == 0)
            return s.size();
    }
    return 0;
}

}  // namespace

namespace {

bool is_sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }
bool is_sjis_trail(unsigned char c) { return c >= 0x40 && c <= 0xfc && c != 0x7f; }

// Shift-JIS characters by byte ranges, the line feed, and the program's own
// sequences.
void check_sjis_text(const std::string& text)
{
    // Characters must be walked from the start, because a trail byte can look like a lead: 日 is
    // 0x93 0xfa, and 0xfa alone falls in the lead range. Skipping the trail keeps the walk in
    // step.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (is_sjis_lead(c)) {
            require(i + 1 < text.size() && is_sjis_trail(static_cast<unsigned char>(text[i + 1])),
                    "a Shift-JIS lead byte without its trail reached the terminal");
            ++i;
            continue;
        }
        // ESC is let through because check_terminal_safe has already matched each one to a known
        // sequence before calling this.
        require((c >= 0x20 && c <= 0x7e) || (c >= 0xa1 && c <= 0xdf) || c == '\n' || c == 0x1b,
                "a byte of no Shift-JIS character reached the terminal");
    }
}

void check_utf8_text(const std::string& text)
{
    std::string unused;
    require(convert_text(text, "UTF-32LE", "UTF-8", unused), "UTF-8 output that is no UTF-8");
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        // U+0080 to U+009F are encoded as C2 80 to C2 9F, and some terminals obey them: U+009B
        // acts like ESC [. The conversion above has proved the text valid, so C2 can only be a
        // lead byte here.
        require(text[i] != '\xc2' || next < 0x80 || next > 0x9f, "a C1 control reached the terminal");
    }
}

}  // namespace

void check_terminal_safe(const std::string& text, bool utf8)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0x1b) {
            const size_t n = own_sequence(text, i);
            require(n != 0, "an ESC that begins none of the program's own sequences");
            i += n - 1;
            continue;
        }
        // Testing single bytes works in both charsets: Shift-JIS trails start at 0x40 and leave
        // out 0x7f, and UTF-8 continuation bytes start at 0x80. Tabs and carriage returns are
        // refused too.
        require(c != 0x7f && (c >= 0x20 || c == '\n'), "a control byte reached the terminal");
    }
    if (utf8)
        check_utf8_text(text);
    else
        check_sjis_text(text);
}

int check_calendar_shape(const std::string& text)
{
    const std::vector<std::string> lines = lines_of(text);
    require(lines.size() >= 4, "the calendar has no header");
    require(lines[0].empty(), "the calendar does not open with an empty line");
    require(lines[2].empty(), "the line after the header holds more than the reset");

    // Three months a block, or one: title rows of 7 + 23 bytes a month.
    const size_t columns = (lines[3].size() - 7) / 23;
    // A title row of 30 bytes gives 1 and one of 76 gives 3. A row shorter than 7 bytes wraps
    // round to a huge count and fails here; a width that merely rounds down to 1 or 3 fails in the
    // loop below.
    require(columns == 1 || columns == 3, "a title row is neither one month nor three wide");
    // Labels are 20 bytes: 7 + 20 is 27 over a single month, and 30 + 20 is 50 for one year over
    // three. Two years give 61 when the year turns after the first month and 73 when it turns
    // after the second.
    const size_t header = lines[1].size();
    require(columns == 3 ? header == 50 || header == 61 || header == 73 : header == 27,
            "the header line is not as wide as its labels");
    const size_t title_width = 7 + 23 * columns;
    const size_t row_width = 6 + 23 * columns;

    int blocks = 0;
    size_t i = 3;
    while (i < lines.size()) {
        require(lines[i].size() == title_width, "a title row is not as wide as its block");
        require(i + 1 < lines.size() && lines[i + 1].size() == title_width, "a weekday row is not as wide as its block");
        i += 2;
        const size_t grid = take_rows_to_blank(lines, i, row_width, "the grid does not end in a blank row");
        // The count includes the blank row, so this means four to six weeks. Only a 28-day
        // February can fit in four, and its neighbours cannot, so a row of three months needs at
        // least five.
        require(grid >= 5 && grid <= 7, "the grid is not 5 to 7 rows");
        require(columns == 1 || grid >= 6, "a grid of three months is not 6 or 7 rows");
        // The list, when there is one, is made of rows a byte narrower than
        // the title row that begins the next block.
        if (i < lines.size() && lines[i].size() != title_width)
            take_rows_to_blank(lines, i, row_width, "the holiday list does not end in a blank row");
        ++blocks;
    }
    require(blocks == 1 || blocks == (columns == 3 ? 4 : 12), "the calendar has neither one block nor a year of them");
    return blocks;
}

void check_table_diagnostics(const std::string& err)
{
    static constexpr char prefix[] = "rovitab, line ";
    static constexpr char unshown[] = "rovitab: ";
    static constexpr char left_out[] = "rovitab: more than ";
    static constexpr char left_out_end[] = " holidays in the months shown; the rest are left out.";
    long long previous = 0;
    int named = 0;
    int line_count = 0;
    size_t start = 0;
    while (start < err.size()) {
        const size_t nl = err.find('\n', start);
        require(nl != std::string::npos, "a diagnostic does not end with a newline");
        const std::string line = err.substr(start, nl - start);
        start = nl + 1;
        // This must be tested before the count of unshown lines, whose prefix "rovitab: " also
        // begins this line.
        if (line.rfind(left_out, 0) == 0) {
            require(start == err.size() && (line == std::string(left_out) + "100" + left_out_end ||
                                            line == std::string(left_out) + "1000" + left_out_end),
                    "a line of holidays left out that is not the last");
            continue;
        }
        if (line.compare(0, sizeof unshown - 1, unshown) == 0) {
            const long long more = std::strtoll(line.c_str() + sizeof unshown - 1, nullptr, 10);
            const bool last = start == err.size() || err.compare(start, sizeof left_out - 1, left_out) == 0;
            // Rebuilding the line from the parsed number refuses stray text and a wrong plural.
            // With 103 bad lines, 100 are named and this one must read "rovitab: 3 more bad lines
            // not shown."
            require(last && named == 100 && more > 0 &&
                        line == std::string(unshown) + std::to_string(more) +
                                    (more == 1 ? " more bad line not shown." : " more bad lines not shown."),
                    "a count of unshown lines that is not the last line after 100 diagnostics");
            continue;
        }
        // What -p or ROVI named holds no table: said first, as its path and why.
        if (line_count++ == 0 && line.rfind("rovi: ", 0) == 0 && line.find(": ", 6) != std::string::npos) {
            require(line.size() <= 80, "the line about the named table is wider than 80 columns");
            continue;
        }
        require(line.compare(0, sizeof prefix - 1, prefix) == 0, "standard error holds something other than a diagnostic");
        char* after = nullptr;
        const long long number = std::strtoll(line.c_str() + sizeof prefix - 1, &after, 10);
        // That a table is read as Shift-JIS is said before its lines, of the
        // first line that is not UTF-8, wherever it stands.
        const bool encoding = line.find(" : not UTF-8, so the table is read as Shift-JIS.") != std::string::npos;
        require(encoding || number > previous, "diagnostic line numbers do not increase");
        if (!encoding)
            previous = number;
        require(std::strncmp(after, " : ", 3) == 0 && line.size() > static_cast<size_t>(after + 3 - line.c_str()) + 1 &&
                    line.back() == '.',
                "a diagnostic is not of the form 'rovitab, line N : message.'");
        if (line.find(" : table too long; the rest is not read.") == std::string::npos && !encoding)
            ++named;
        require(named <= 100, "more than 100 bad lines named");
    }
}

void check_table(const HolidayTable& table)
{
    // This comes first because the loop trusts count as its bound into entries.
    require(table.count >= 0 && table.count <= HolidayTable::capacity, "the table holds more than 100 entries");
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        require(e.colour >= 1 && e.colour <= 7, "a stored entry has a colour outside 1-7");
        // Year 0 is valid, being 1900, while months and days count from 1.
        require(e.year >= 0 && e.month >= 1 && e.day >= 1, "a stored entry has no definite date");
        // memchr stays inside the array, where strlen would run on past a name without a
        // terminator.
        require(std::memchr(e.name, '\0', sizeof e.name) != nullptr, "a stored name is not terminated");
    }
}
