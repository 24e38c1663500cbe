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

bool beyond_ascii(const char* data, size_t size)
{
    return ascii_run(reinterpret_cast<const unsigned char*>(data), size) < size;
}

}  // namespace

TableText table_text_of(char* bytes, size_t size, bool cut)
{
    if (const void* eof = std::memchr(bytes, end_of_file_byte, size)) {
        size = static_cast<size_t>(static_cast<const char*>(eof) - bytes);
        cut = false;  // the text ends here, and whole
    }
    TableText text;
    const bool mark = starts_with_byte_order_mark(bytes, size);
    if ((mark || beyond_ascii(bytes, size)) && is_utf8(bytes, size, cut)) {
        const size_t skipped = mark ? byte_order_mark_size : 0;  // a byte-order mark is no part of the text
        size = utf8_to_sjis(bytes + skipped, size - skipped, bytes);
        text.bad_marks = std::memchr(bytes, '\xff', size) != nullptr;
    }
    size = drop_cr(bytes, size);
    std::memset(bytes + size, 0, text_padding);
    text.data = bytes;
    text.size = size;
    return text;
}

void read_run_table(const TablePlaces& places, TableMemory& memory, TableDiagnostics& d, RunTable& table)
{
    table.text = TableText{};
    table.cut = false;
    find_table(places, d, table.file);
    table.status = table.file.unreadable ? TableStatus::unreadable : TableStatus::ok;
    if (!table.file.found)
        return;
    int error = 0;
    const size_t size = read_all(table.file.fd, memory.bytes, table_byte_limit, error);
    table.cut = error == 0 && size == table_byte_limit && goes_on(table.file.fd);
    close_table(table.file);
    table.text = table_text_of(memory.bytes, size, table.cut || error != 0);
    if (error != 0) {
        report_unreadable_table(d, table.file.path, error);
        table.status = TableStatus::unreadable;
    }
}

TableStatus load_holidays(const RunTable& table, const MonthWindow& window, TableDiagnostics& d, Holidays& out)
{
    begin_table(out);
    if (!table.file.found)
        return table.status;
    const TableInput in{table_window(window), d};
    const long long next_line = read_table(in, table.text, out);
    if (table.cut && out.table.count < HolidayTable::capacity)
        report_table_note(d, next_line, "table too long; the rest is not read");
    return table.status;
}

bool table_day_off(void* context, const Date& day)
{
    auto& t = *static_cast<TableDaysOff*>(context);
    const YearMonth month = month_of(day);
    if (!t.any_loaded || !(month == t.loaded)) {
        TableDiagnostics quiet{t.diagnostics.err, 0, 0, true};
        load_holidays(t.table, three_months_around(month), t.any_loaded ? quiet : t.diagnostics, t.holidays);
        t.loaded = month;
        t.any_loaded = true;
    }
    return holds_day_off(t.holidays.table, day.year, day.month, day.day);
}
