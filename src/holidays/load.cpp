#include "holidays/load.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "holidays/mapped.h"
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

// Reads one more byte into `byte`: false at the end of the file, or on an
// error, whose errno is kept.
bool read_byte(int fd, char& byte, int& error) { return read_all(fd, &byte, 1, error) == 1; }

constexpr size_t capped(long long size)
{
    if (size <= 0)
        return 0;
    return static_cast<unsigned long long>(size) < table_byte_limit ? static_cast<size_t>(size) : table_byte_limit;
}

bool map_bytes(TableBytes& memory, size_t size)
{
    void* p = map_memory(size);
    if (p == nullptr)
        return false;
    memory = TableBytes{static_cast<char*>(p), size};
    return true;
}

void unmap_bytes(TableBytes& memory)
{
    unmap_memory(memory.data, memory.size);
    memory = TableBytes{};
}

// Reads a table into `memory`, mapped for it with `text_padding` bytes to
// spare: up to the size it had when it was opened, and on while it has
// grown since, never past table_byte_limit; `cut` when it goes on past
// that.  False when no memory could be had.
bool read_file(const FoundTable& found, TableBytes& memory, size_t& size, bool& cut, int& error)
{
    size_t capacity = capped(found.size);
    if (!map_bytes(memory, capacity + text_padding))
        return false;
    size = read_all(found.fd, memory.data, capacity, error);
    char next;
    while (error == 0 && size == capacity && read_byte(found.fd, next, error)) {
        if (capacity == table_byte_limit) {
            cut = true;
            break;
        }
        const size_t step = capacity > 64 * 1024 ? capacity : 64 * 1024;
        capacity = capped(static_cast<long long>(capacity + step));
        TableBytes more;
        const bool mapped = map_bytes(more, capacity + text_padding);
        if (mapped)
            std::memcpy(more.data, memory.data, size);
        unmap_bytes(memory);
        if (!mapped)
            return false;
        memory = more;
        memory.data[size++] = next;
        size += read_all(found.fd, memory.data + size, capacity - size, error);
    }
    return true;
}

// A CR LF, and a CR alone, end a line as an LF does: made one LF each.
size_t line_ends_as_lf(char* data, size_t size)
{
    char* cr = static_cast<char*>(std::memchr(data, '\r', size));
    if (cr == nullptr)
        return size;
    char* to = cr;
    for (const char* from = cr; from < data + size; ++from) {
        if (*from != '\r')
            *to++ = *from;
        else if (from + 1 == data + size || from[1] != '\n')
            *to++ = '\n';
    }
    return static_cast<size_t>(to - data);
}

}  // namespace

namespace {

// A table read as Shift-JIS whose lines beyond ASCII are most of them
// UTF-8, but at least one not (a Shift-JIS line added to a UTF-8 table, a
// character cut short) would turn every name to mojibake in silence: the
// line number of the first that is not, else 0.  A table whose first
// `sure_lines` such lines are none of them UTF-8 is taken for Shift-JIS
// at once, as every Shift-JIS table of names is, so that such a table,
// the usual one, costs a few of its lines here and not all of them.
long long first_line_not_utf8(const TableText& text, bool cut)
{
    constexpr size_t sure_lines = 16;
    size_t valid = 0, invalid = 0, first_invalid = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data);
    // Lines of ASCII alone say nothing either way: they are stepped over
    // in bulk, and only a line with another byte is looked for its ends.
    for (size_t at = 0; (at += ascii_run(bytes + at, text.size - at)) < text.size;) {
        size_t start = at;
        while (start > 0 && bytes[start - 1] != '\n')
            --start;
        const void* newline = std::memchr(text.data + at, '\n', text.size - at);
        const size_t end = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - text.data) : text.size;
        if (is_utf8(text.data + at, end - at, cut && end == text.size)) {
            ++valid;
        } else if (invalid++ == 0) {
            first_invalid = start;
        }
        if (valid == 0 && invalid == sure_lines)
            return 0;
        at = end;
    }
    return invalid > 0 && valid > invalid ? line_number_at(text, first_invalid) : 0;
}

}  // namespace

namespace {

// The start of making a table's text: the bytes up to the first 0x1A, and
// how much of them is ASCII before any other byte.  A byte-order mark is no
// part of the text.
struct TextStart {
    size_t size;
    bool cut;
    bool ended;
    bool mark;
    size_t ascii;
};

TextStart start_text(const char* bytes, size_t size, bool cut)
{
    TextStart t{size, cut, false, false, 0};
    if (const void* eof = std::memchr(bytes, end_of_file_byte, size)) {
        t.size = static_cast<size_t>(static_cast<const char*>(eof) - bytes);
        t.cut = false;  // the text ends here, and whole
        t.ended = true;
    }
    t.mark = starts_with_byte_order_mark(bytes, t.size);
    t.ascii = t.mark ? 0 : ascii_run(reinterpret_cast<const unsigned char*>(bytes), t.size);
    return t;
}

// Whether the text may be UTF-8, and so needs room for its conversion: a
// byte-order mark, or a first byte beyond ASCII that begins a character
// of UTF-8, as one of a table kept in Shift-JIS seldom does.
bool may_be_utf8(const char* bytes, const TextStart& t)
{
    if (t.mark)
        return true;
    if (t.ascii == t.size)
        return false;
    const size_t rest = t.size - t.ascii;
    return is_utf8(bytes + t.ascii, rest < 4 ? rest : 4, true);
}

// What is ASCII up to the first other byte reads the same either way: only
// the rest is checked, and copied when it is UTF-8.  `converted` is null
// when the text cannot be UTF-8, which is then read as Shift-JIS.
TableText finish_text(char* bytes, const TextStart& t, char* converted)
{
    TableText text;
    text.ended = t.ended;
    size_t size = t.size;
    bool shift_jis = t.ascii < t.size && converted == nullptr;
    if (converted != nullptr) {
        const size_t from = t.mark ? byte_order_mark_size : t.ascii;
        const size_t n = checked_utf8_to_sjis(bytes + from, size - from, t.cut, converted + t.ascii);
        if (n != not_utf8) {
            std::memcpy(converted, bytes, t.ascii);
            bytes = converted;
            size = t.ascii + n;
            text.bad_marks = std::memchr(bytes + t.ascii, '\xff', n) != nullptr;
        } else {
            shift_jis = true;
        }
    }
    size = line_ends_as_lf(bytes, size);
    std::memset(bytes + size, 0, text_padding);
    text.data = bytes;
    text.size = size;
    if (shift_jis)
        text.not_utf8_line = first_line_not_utf8(text, t.cut);
    return text;
}

// Reads one table found by the lookup into `file`; false when there was
// no memory for it.
bool read_table_file(const FoundTable& found, TableFile& file, int& error)
{
    size_t size = 0;
    bool cut = false;
    if (!read_file(found, file.bytes, size, cut, error))
        return false;
    const TextStart start = start_text(file.bytes.data, size, cut || error != 0);
    if (may_be_utf8(file.bytes.data, start) && !map_bytes(file.converted, start.size + text_padding))
        return false;
    file.text = finish_text(file.bytes.data, start, file.converted.data);
    file.cut = cut && !file.text.ended;
    if (file.text.data != file.converted.data)
        unmap_bytes(file.converted);  // not UTF-8: it was only scratch
    return true;
}

}  // namespace

TableText table_text_of(char* bytes, size_t size, bool cut, char* converted)
{
    const TextStart start = start_text(bytes, size, cut);
    return finish_text(bytes, start, may_be_utf8(bytes, start) ? converted : nullptr);
}

void report_encoding(TableDiagnostics& d, const TableText& text)
{
    if (text.not_utf8_line != 0)
        report_table_note(d, text.not_utf8_line, "not UTF-8, so the table is read as Shift-JIS");
}

void read_run_tables(const TablePlaces& places, TableDiagnostics& d, RunTables& tables)
{
    find_tables(places, d, tables.lookup);
    read_found_tables(d, tables);
}

void read_found_tables(TableDiagnostics& d, RunTables& tables)
{
    release_run_tables(tables);
    TableLookup& lookup = tables.lookup;
    tables.status = lookup.unreadable ? TableStatus::unreadable : TableStatus::ok;
    for (int i = 0; i < lookup.count; ++i) {
        FoundTable& found = lookup.found[i];
        int error = 0;
        const bool read = tables.status != TableStatus::no_memory && read_table_file(found, tables.files[i], error);
        close_table(found);
        if (!read) {
            tables.status = TableStatus::no_memory;
        } else if (error != 0) {
            report_unreadable_table(d, found.path, error);
            tables.status = TableStatus::unreadable;
        }
    }
}

void release_run_tables(RunTables& tables)
{
    for (TableFile& file : tables.files) {
        unmap_bytes(file.bytes);
        unmap_bytes(file.converted);
        file = TableFile{};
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
    return walk.short_of_memory ? TableStatus::no_memory : tables.status;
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
