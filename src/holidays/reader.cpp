#include "holidays/reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "holidays/text.h"

namespace {

constexpr size_t piece_max = 255;
constexpr char end_of_file_byte = 0x1a;
constexpr char bad_character_mark = '\xff';

void report_table_error(TableContext& ctx, long long line, const char* message)
{
    char text[96];
    const int n = std::snprintf(text, sizeof text, "rovitab, line %lld : %s.\n", line, message);
    if (n > 0)
        err_put(ctx.err, text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
}

bool starts_with(const char* token, size_t length, const char* word)
{
    const size_t n = std::strlen(word);
    return length >= n && std::memcmp(token, word, n) == 0;
}

// @era YEAR MONTH NAME: the name is read from the line as written, since
// folding would alter the second byte of some Shift-JIS characters.
void era_directive(TableContext& ctx, const char* lowered, const char* original, const char* rest, long long line)
{
    const char* p = rest;
    size_t n = next_token(p);
    const int year = n ? read_number(p) : 0;
    p += n;
    n = n ? next_token(p) : 0;
    const int month = n ? read_number(p) : 0;
    p += n;
    n = n ? next_token(p) : 0;
    const char* name = original + (p - lowered);
    if (n == 0 || month < 1 || month > 12 || !add_era(ctx.eras, year, month, name, static_cast<int>(n)))
        report_table_error(ctx, line, "bad @era");
}

void directive(TableContext& ctx, const char* text, size_t length, const char* at, long long line)
{
    char lowered[piece_max + 1];
    for (size_t i = 0; i <= length; ++i)
        lowered[i] = fold_byte(text[i]);

    const char* p = lowered + (at - text);
    const size_t token = next_token(p);
    const char* keyword = p + 1;
    const size_t keyword_length = token - 1;
    p += token;
    if (keyword_length == 3 && std::memcmp(keyword, "era", 3) == 0) {
        era_directive(ctx, lowered, text, p, line);
        return;
    }

    const size_t value_length = next_token(p);
    const int16_t value = value_length ? read_number(p) : 0;
    if (value < 1 || value > 7) {
        report_table_error(ctx, line, "bad @colour");
        return;
    }
    ColourSettings& c = ctx.colours;
    if (starts_with(keyword, keyword_length, "sun")) {
        c.sunday = value;
    } else if (starts_with(keyword, keyword_length, "hol")) {
        c.holiday = value;
    } else if (starts_with(keyword, keyword_length, "sat")) {
        if (value == c.sunday || value == c.holiday)
            report_table_error(ctx, line, "@sat must not be same as @sun or @hol");
        else
            c.saturday = value;
    }
}

// MONTH DATE [YEAR [NAME [SUSPEND [COLOUR]]]]; each field may be left off
// only together with all the fields after it.  Returns the diagnostic, or
// nullptr when the entry was handed to admission.
const char* holiday_entry(TableContext& ctx, const char* p)
{
    HolidayEntry e;
    e.colour = ctx.colours.holiday;

    size_t n = next_token(p);
    if (*p == '*') {
        e.month = every_month;
    } else if ((e.month = read_number(p)) < 1) {
        return "bad month";
    }
    p += n;

    if ((n = next_token(p)) == 0)
        return "missing date";
    if (*p == '$') {
        e.day = last_day;
    } else if ((e.day = read_number(p)) < 1) {
        return "bad date";
    }
    p += n;

    if ((n = next_token(p)) != 0) {
        if (*p != '*' && (e.year = read_number(p)) < 1)
            return "bad year";
        p += n;
    }

    if (n != 0 && (n = next_token(p)) != 0) {
        if (n > name_capacity)
            return "name too long";
        std::memcpy(e.name, p, n);
        e.name[n] = '\0';
        p += n;
    }

    if (n != 0 && (n = next_token(p)) != 0) {
        e.kind = fold_byte(*p);
        if (e.kind != 's' && e.kind != 'n' && e.kind != 'a')
            return "unknown SUSPEND";
        p += n;
    }

    if (n != 0 && next_token(p) != 0) {
        e.colour = read_number(p);
        if (e.colour < 1 || e.colour > 7 || e.colour == ctx.colours.saturday)
            return "bad colour";
    }

    add_holiday(ctx.table, ctx.window, e);
    return nullptr;
}

// One line (or piece of a long line), already cut at its first "#", newline
// or NUL byte and terminated there.
void handle_text(TableContext& ctx, const char* text, size_t length, long long line)
{
    const char* p = text;
    while (is_blank(*p))
        ++p;
    if (*p == '\0')
        return;
    if (ctx.marks_bad_characters && std::memchr(text, bad_character_mark, length) != nullptr) {
        report_table_error(ctx, line, "bad character");
        return;
    }
    if (*p == '@') {
        directive(ctx, text, length, p, line);
        return;
    }
    if (const char* message = holiday_entry(ctx, p))
        report_table_error(ctx, line, message);
}

// `piece` may be followed by the next piece's first byte, or by the spare
// byte at the end of the buffer; that byte is borrowed for the terminator
// and given back.
void handle_piece(TableContext& ctx, char* piece, size_t length, long long line)
{
    size_t end = 0;
    while (end < length && piece[end] != '\0' && piece[end] != '#' && piece[end] != '\n')
        ++end;
    const char saved = piece[end];
    piece[end] = '\0';
    handle_text(ctx, piece, end, line);
    piece[end] = saved;
}

// Drops CR bytes and cuts at the first 0x1A; returns the length kept and sets
// `ended` when the cut was made.
size_t filter_text_mode(char* data, size_t size, bool& ended)
{
    if (const void* eof = std::memchr(data, end_of_file_byte, size)) {
        size = static_cast<size_t>(static_cast<const char*>(eof) - data);
        ended = true;
    }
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

struct MemorySource {
    const char* data;
    size_t size;
};

size_t fill_from_memory(void* context, char* buffer, size_t capacity)
{
    auto& m = *static_cast<MemorySource*>(context);
    const size_t n = m.size < capacity ? m.size : capacity;
    std::memcpy(buffer, m.data, n);
    m.data += n;
    m.size -= n;
    return n;
}

}  // namespace

void begin_table(TableContext& ctx)
{
    ctx.table.count = 0;
    ctx.colours = ColourSettings{};
}

void read_table(TableContext& ctx, ByteSource source)
{
    static constexpr size_t capacity = 64 * 1024;
    char buffer[capacity + 1];  // the spare byte holds a terminator
    size_t start = 0;
    size_t end = 0;
    bool ended = false;
    long long line = 0;

    while (ctx.table.count < HolidayTable::capacity) {
        const size_t available = end - start;
        char* piece = buffer + start;
        const void* newline = std::memchr(piece, '\n', available < piece_max ? available : piece_max);
        size_t length;
        if (newline != nullptr) {
            length = static_cast<size_t>(static_cast<const char*>(newline) - piece) + 1;
        } else if (available >= piece_max) {
            length = piece_max;
        } else if (!ended) {
            std::memmove(buffer, piece, available);
            start = 0;
            end = available;
            const size_t n = source.fill(source.context, buffer + end, capacity - end);
            if (n == 0)
                ended = true;
            end += filter_text_mode(buffer + end, n, ended);
            continue;
        } else if (available == 0) {
            break;
        } else {
            length = available;
        }
        handle_piece(ctx, piece, length, ++line);
        start += length;
    }
}

void read_table_bytes(TableContext& ctx, const char* data, size_t size)
{
    MemorySource memory{data, size};
    read_table(ctx, ByteSource{fill_from_memory, &memory});
}

bool table_path(const char* dir, size_t dir_length, bool fold, char* path, size_t capacity)
{
    static constexpr char file_name[] = "rovitab";
    if (dir_length == 0) {
        dir = ".";
        dir_length = 1;
    }
    const bool separator = dir[dir_length - 1] != ':';
    if (dir_length + separator + sizeof file_name > capacity)
        return false;
    for (size_t i = 0; i < dir_length; ++i)
        path[i] = fold ? fold_byte(dir[i]) : dir[i];
    char* p = path + dir_length;
    if (separator)
        *p++ = '/';
    std::memcpy(p, file_name, sizeof file_name);
    return true;
}

int open_table(const char* path)
{
    int fd;
    do
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}
