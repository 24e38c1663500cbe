#include "holidays/load.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "text/bytes.h"
#include "text/cp932.h"
#include "text/utf8.h"

namespace {

constexpr char end_of_file_byte = 0x1a;

// Reads up to `capacity` bytes; a read error ends the text where it stands,
// like the end of the file, and its errno is kept to be reported: what was
// read before it stays.
size_t read_all(int fd, char* buffer, size_t capacity, int& error)
{
    size_t done = 0;
    while (done < capacity) {
        const ssize_t n = ::read(fd, buffer + done, capacity - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    return done;
}

// Whether the file goes on after the limit.
bool goes_on(int fd)
{
    char probe;
    ssize_t n;
    do
        n = ::read(fd, &probe, 1);
    while (n < 0 && errno == EINTR);
    return n > 0;
}

size_t drop_cr(char* data, size_t size)
{
    char* cr = static_cast<char*>(std::memchr(data, '\r', size));
    if (cr == nullptr)
        return size;
    char* to = cr;
    for (const char* from = cr; from < data + size; ++from) {
        if (*from != '\r')
            *to++ = *from;
    }
    return static_cast<size_t>(to - data);
}

}  // namespace

namespace {

// A table read as Shift-JIS whose lines beyond ASCII are most of them
// UTF-8, but at least one not (a Shift-JIS line added to a UTF-8 table, a
// character cut short) would turn every name to mojibake in silence: the
// line number of the first that is not, else 0.
long long first_line_not_utf8(const TableText& text, bool cut)
{
    size_t valid = 0, invalid = 0, first_invalid = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data);
    for (size_t at = 0; at < text.size;) {
        const void* newline = std::memchr(text.data + at, '\n', text.size - at);
        const size_t end = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - text.data) : text.size;
        if (ascii_run(bytes + at, end - at) < end - at) {
            if (is_utf8(text.data + at, end - at, cut && end == text.size)) {
                ++valid;
            } else if (invalid++ == 0) {
                first_invalid = at;
            }
        }
        at = end + 1;
    }
    return invalid > 0 && valid > invalid ? line_number_at(text, first_invalid) : 0;
}

}  // namespace

TableText table_text_of(char* bytes, size_t size, bool cut, char* converted)
{
    TableText text;
    if (const void* eof = std::memchr(bytes, end_of_file_byte, size)) {
        size = static_cast<size_t>(static_cast<const char*>(eof) - bytes);
        cut = false;  // the text ends here, and whole
        text.ended = true;
    }
    const bool mark = starts_with_byte_order_mark(bytes, size);
    // What is ASCII up to the first other byte reads the same either way:
    // only the rest is checked, and copied when it is UTF-8.  A byte-order
    // mark is no part of the text.
    const size_t ascii = mark ? 0 : ascii_run(reinterpret_cast<const unsigned char*>(bytes), size);
    bool shift_jis = false;
    if (mark || ascii < size) {
        const size_t from = mark ? byte_order_mark_size : ascii;
        const size_t n = checked_utf8_to_sjis(bytes + from, size - from, cut, converted + ascii);
        if (n != not_utf8) {
            std::memcpy(converted, bytes, ascii);
            bytes = converted;
            size = ascii + n;
            text.bad_marks = std::memchr(bytes + ascii, '\xff', n) != nullptr;
        } else {
            shift_jis = true;
        }
    }
    size = drop_cr(bytes, size);
    std::memset(bytes + size, 0, text_padding);
    text.data = bytes;
    text.size = size;
    if (shift_jis)
        text.not_utf8_line = first_line_not_utf8(text, cut);
    return text;
}

void report_encoding(TableDiagnostics& d, const TableText& text)
{
    if (text.not_utf8_line != 0)
        report_table_note(d, text.not_utf8_line, "not UTF-8, so the table is read as Shift-JIS");
}

void read_run_tables(const TablePlaces& places, TableMemory& memory, TableDiagnostics& d, RunTables& tables)
{
    TableLookup& lookup = tables.lookup;
    find_tables(places, d, lookup);
    tables.status = lookup.unreadable ? TableStatus::unreadable : TableStatus::ok;
    for (int i = 0; i < lookup.count; ++i) {
        FoundTable& found = lookup.found[i];
        TableFile& file = tables.files[i];
        int error = 0;
        char* bytes = memory.bytes[i];
        const size_t size = read_all(found.fd, bytes, table_byte_limit, error);
        file.cut = error == 0 && size == table_byte_limit && goes_on(found.fd);
        close_table(found);
        file.text = table_text_of(bytes, size, file.cut || error != 0, memory.converted[i]);
        file.cut = file.cut && !file.text.ended;
        if (error != 0) {
            report_unreadable_table(d, found.path, error);
            tables.status = TableStatus::unreadable;
        }
    }
}

namespace {

// Reads each table in turn into `out`, from the state every table starts in.
void read_tables(const RunTables& tables, const TableInput& in, Holidays& out)
{
    for (int i = 0; i < tables.lookup.count; ++i) {
        const TableFile& file = tables.files[i];
        begin_table(out);
        report_encoding(in.diagnostics, file.text);
        const long long next_line = read_table(in, file.text, out);
        if (file.cut)
            report_table_note(in.diagnostics, next_line, "table too long; the rest is not read");
    }
}

}  // namespace

TableStatus load_holidays(const RunTables& tables, const MonthWindow& window, TableDiagnostics& d, Holidays& out)
{
    begin_holidays(out);
    read_tables(tables, TableInput{table_window(window), d}, out);
    settle_conventions(out.table);
    report_unshown_lines(d);
    return tables.status;
}

TableStatus load_walk(const RunTables& tables, TableDiagnostics& d, Holidays& reading, WalkTable& walk)
{
    begin_holidays(reading);
    begin_walk(walk);
    // Every month a walk may reach, and the one before the first.
    const MonthWindow range{0, 12, last_year, 12};
    reading.table.walk = &walk;
    read_tables(tables, TableInput{table_window(range), d}, reading);
    reading.table.walk = nullptr;
    report_unshown_lines(d);
    return tables.status;
}

uint32_t table_days_off(void* context, YearMonth month)
{
    auto& t = *static_cast<TableDaysOff*>(context);
    if (t.last.month != 0 && month == t.last)
        return t.last_days_off;
    bool left_out = false;
    t.last_days_off = walk_days_off(t.walk, month, left_out);
    t.last = month;
    if (left_out && !t.told_left_out) {
        report_left_out(t.diagnostics, walk_month_capacity);
        t.told_left_out = true;
    }
    return t.last_days_off;
}
