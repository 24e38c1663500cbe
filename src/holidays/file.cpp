#include "holidays/file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/bytes.h"

namespace {

// A table file read through a budget of `table_byte_limit` bytes.  A read
// error ends the table where it stands, like the end of the file, and is
// kept to be reported: what was read before it stays.
struct LimitedFile {
    int fd;
    size_t left = table_byte_limit;
    bool cut = false;  // the file went on past the limit
    int error = 0;     // errno of a failed read
};

size_t read_some(LimitedFile& f, char* buffer, size_t capacity)
{
    if (f.left == 0) {
        char probe;
        if (!f.cut && ::read(f.fd, &probe, 1) > 0)
            f.cut = true;
        return 0;
    }
    if (capacity > f.left)
        capacity = f.left;
    for (;;) {
        const ssize_t n = ::read(f.fd, buffer, capacity);
        if (n >= 0) {
            f.left -= static_cast<size_t>(n);
            return static_cast<size_t>(n);
        }
        if (errno != EINTR) {
            f.error = errno;
            return 0;
        }
    }
}

size_t fill_from_file(void* context, char* buffer, size_t capacity)
{
    return read_some(*static_cast<LimitedFile*>(context), buffer, capacity);
}

// Checks UTF-8 across chunk boundaries: shortest forms only, no surrogates,
// nothing above U+10FFFF.
struct Utf8Check {
    int pending = 0;           // continuation bytes still due
    unsigned char low = 0x80;  // range of the next continuation byte
    unsigned char high = 0xbf;
    bool valid = true;
};

void check_utf8(Utf8Check& c, const unsigned char* p, size_t size)
{
    for (size_t i = 0; i < size && c.valid; ++i) {
        if (c.pending == 0 && (i += ascii_run(p + i, size - i)) == size)
            break;
        const unsigned char b = p[i];
        if (c.pending > 0) {
            c.valid = b >= c.low && b <= c.high;
            c.low = 0x80;
            c.high = 0xbf;
            --c.pending;
        } else if (b < 0x80) {
        } else if (b >= 0xc2 && b <= 0xdf) {
            c.pending = 1;
        } else if (b >= 0xe0 && b <= 0xef) {
            c.pending = 2;
            c.low = b == 0xe0 ? 0xa0 : 0x80;
            c.high = b == 0xed ? 0x9f : 0xbf;
        } else if (b >= 0xf0 && b <= 0xf4) {
            c.pending = 3;
            c.low = b == 0xf0 ? 0x90 : 0x80;
            c.high = b == 0xf4 ? 0x8f : 0xbf;
        } else {
            c.valid = false;
        }
    }
}

// How a table file's text is kept: UTF-8 when the whole file, up to its
// end, its 0x1A byte or the byte limit, is UTF-8 and it starts with a
// byte-order mark or holds a byte above 0x7F; else Shift-JIS, which plain
// ASCII is too.  A character cut by the limit is no fault, since the reader
// drops it.  Leaves the file at its start again, or says it cannot.
enum class Encoding { shift_jis, utf8, unrewound };

Encoding file_encoding(LimitedFile& file, char (&buffer)[sizeof ReadBuffer::raw])
{
    Utf8Check check;
    LimitedFile f{file.fd};
    bool ended = false;
    bool beyond_ascii = false;
    bool mark = false;
    for (bool first = true; !ended && check.valid; first = false) {
        size_t n = read_some(f, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (const void* eof = std::memchr(buffer, 0x1a, n)) {
            n = static_cast<size_t>(static_cast<const char*>(eof) - buffer);
            ended = true;
        }
        mark = mark || (first && n >= 3 && std::memcmp(buffer, "\xef\xbb\xbf", 3) == 0);
        beyond_ascii = beyond_ascii || ascii_run(reinterpret_cast<const unsigned char*>(buffer), n) < n;
        check_utf8(check, reinterpret_cast<const unsigned char*>(buffer), n);
    }
    file.error = f.error;
    if (::lseek(file.fd, 0, SEEK_SET) != 0) {
        file.error = errno;
        return Encoding::unrewound;
    }
    const bool whole = check.valid && (check.pending == 0 || (f.cut && !ended));
    return f.error == 0 && whole && (mark || beyond_ascii) ? Encoding::utf8 : Encoding::shift_jis;
}

size_t sequence_length(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
}

// Reads a UTF-8 file as Shift-JIS text.  A character with no Shift-JIS form
// becomes the byte 0xFF, which Shift-JIS never uses, so that the reader can
// report its line.  Shift-JIS never takes more bytes than UTF-8, so the
// converted text fits where the raw text was read.
struct Utf8Source {
    LimitedFile& file;
    iconv_t cd;
    char (&raw)[sizeof ReadBuffer::raw];
    bool at_start = true;
    char carry[4];  // an incomplete sequence at the end of the last read
    size_t carried = 0;
};

// One read's worth of text; 0 with `n` > 0 when the read only began a
// character that the next read completes.
size_t convert_some(Utf8Source& s, char* buffer, size_t capacity, size_t& n)
{
    char* raw = s.raw;
    const size_t room = capacity < sizeof s.raw ? capacity : sizeof s.raw;
    std::memcpy(raw, s.carry, s.carried);
    n = read_some(s.file, raw + s.carried, room - s.carried);
    size_t size = s.carried + n;
    s.carried = 0;
    char* from = raw;
    if (s.at_start && size >= 3 && std::memcmp(raw, "\xef\xbb\xbf", 3) == 0) {
        from += 3;  // a byte-order mark is no part of the text
        size -= 3;
    }
    if (size >= 3 || n == 0)
        s.at_start = false;

    char* to = buffer;
    size_t to_left = capacity;
    while (size > 0) {
        if (iconv(s.cd, &from, &size, &to, &to_left) != static_cast<size_t>(-1))
            break;
        if (errno == EINVAL && size < sizeof s.carry) {
            // A character the next read completes; at the end only the
            // byte limit can have cut one, and it is dropped.
            if (n > 0) {
                std::memcpy(s.carry, from, size);
                s.carried = size;
            }
            break;
        }
        if (to_left == 0)
            break;
        *to++ = '\xff';
        --to_left;
        const size_t length = sequence_length(static_cast<unsigned char>(*from));
        const size_t skip = length < size ? length : size;
        from += skip;
        size -= skip;
    }
    return capacity - to_left;
}

size_t fill_from_utf8(void* context, char* buffer, size_t capacity)
{
    auto& s = *static_cast<Utf8Source*>(context);
    for (;;) {
        size_t n = 0;
        const size_t produced = convert_some(s, buffer, capacity, n);
        if (produced > 0 || n == 0)
            return produced;
    }
}

// DIR + "/" + TAIL, when it fits.
bool join(const char* dir, const char* tail, char (&path)[table_path_capacity])
{
    const size_t dir_length = std::strlen(dir);
    const size_t tail_length = std::strlen(tail);
    if (dir_length + 1 + tail_length >= sizeof path)
        return false;
    std::memcpy(path, dir, dir_length);
    path[dir_length] = '/';
    std::memcpy(path + dir_length + 1, tail, tail_length + 1);
    return true;
}

// The user's own table: under XDG_CONFIG_HOME when that is an absolute
// path, else under HOME's .config; none without either.
bool user_table_path(const TablePlaces& places, char (&path)[table_path_capacity])
{
    if (places.config_home != nullptr && places.config_home[0] == '/')
        return join(places.config_home, "rovi/rovitab", path);
    if (places.home != nullptr && places.home[0] != '\0')
        return join(places.home, ".config/rovi/rovitab", path);
    return false;
}

}  // namespace

bool table_path(const TableDir& given, char* path, size_t capacity)
{
    static constexpr char file_name[] = "rovitab";
    const char* dir = given.text;
    size_t dir_length = given.length;
    if (dir_length == 0) {
        dir = ".";
        dir_length = 1;
    }
    const bool separator = dir[dir_length - 1] != ':';
    if (dir_length + separator + sizeof file_name > capacity)
        return false;
    for (size_t i = 0; i < dir_length; ++i)
        path[i] = given.folded ? fold_byte(dir[i]) : dir[i];
    char* p = path + dir_length;
    if (separator)
        *p++ = '/';
    std::memcpy(p, file_name, sizeof file_name);
    return true;
}

namespace {

// A name longer than the system takes names nothing that could be there,
// like a path too long to build.
constexpr bool is_absent(int error) { return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG; }

// The same file as `seen`: still a regular file, on the same device and
// inode, so that nothing swapped in between the look and the open is read.
bool same_regular_file(int fd, const struct stat& seen)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == seen.st_dev && st.st_ino == seen.st_ino;
}

// One place of the lookup: the descriptor of its table, or -1 when it has
// none; one that cannot be opened is reported and marks the load.
int try_place(const char* path, TableDiagnostics& d, TableStatus& status)
{
    int error = 0;
    const int fd = open_table(path, error);
    if (fd < 0 && error != 0) {
        report_unreadable_table(d, path, error);
        status = TableStatus::unreadable;
    }
    return fd;
}

}  // namespace

int open_table(const char* path, int& error)
{
    error = 0;
    struct stat seen;
    if (::stat(path, &seen) != 0) {
        error = is_absent(errno) ? 0 : errno;
        return -1;
    }
    if (!S_ISREG(seen.st_mode))
        return -1;
    int fd;
    do
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = is_absent(errno) ? 0 : errno;
        return -1;
    }
    if (!same_regular_file(fd, seen)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void report_unreadable_table(TableDiagnostics& d, const char* path, int error)
{
    if (d.muted)
        return;
    constexpr size_t line_width = 80;
    constexpr size_t frame = sizeof "rovi: " - 1 + sizeof ": " - 1;
    constexpr size_t path_width_min = 20;
    const char* reason = std::strerror(error);
    const size_t reason_length = std::strlen(reason);
    const size_t reason_width = reason_length < line_width - frame - path_width_min ? reason_length
                                                                                    : line_width - frame - path_width_min;
    err_put(d.err, "rovi: ");
    err_put_fitted(d.err, path, line_width - frame - reason_width);
    err_put(d.err, ": ");
    err_put_fitted(d.err, reason, reason_width);
    err_put(d.err, "\n");
}

int open_first_table(const TablePlaces& places, char (&path)[table_path_capacity], TableDiagnostics& d,
                     TableStatus& status)
{
    if (places.dir_given)
        return table_path(places.dir, path, sizeof path) ? try_place(path, d, status) : -1;
    if (table_path(TableDir{}, path, sizeof path)) {
        if (const int fd = try_place(path, d, status); fd >= 0)
            return fd;
    }
    if (user_table_path(places, path)) {
        if (const int fd = try_place(path, d, status); fd >= 0)
            return fd;
    }
    if (places.system_dir != nullptr && join(places.system_dir, "rovitab", path))
        return try_place(path, d, status);
    return -1;
}

bool find_table(const TablePlaces& places, char (&path)[table_path_capacity], TableDiagnostics& d,
                TableStatus& status)
{
    const int fd = open_first_table(places, path, d, status);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

namespace {

// Reads an open table to its end, as UTF-8 or as Shift-JIS by its text;
// returns the number the next line would have.
long long read_table_file(LimitedFile& file, const MonthWindow& window, TableDiagnostics& d, ReadBuffer& buffer,
                          Holidays& out)
{
    const Encoding encoding = file_encoding(file, buffer.raw);
    if (encoding == Encoding::unrewound)
        return 1;
    // A read error while the text was looked at is tried again, as
    // Shift-JIS; what can be read then is kept.
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    if (encoding == Encoding::utf8)
        cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        const TableInput in{table_window(window), d, buffer, false};
        return read_table(in, ByteSource{fill_from_file, &file}, out);
    }
    Utf8Source source{file, cd, buffer.raw, true, {}, 0};
    const TableInput in{table_window(window), d, buffer, true};
    const long long next_line = read_table(in, ByteSource{fill_from_utf8, &source}, out);
    iconv_close(cd);
    return next_line;
}

}  // namespace

TableStatus load_holiday_table(const TableSettings& settings, const MonthWindow& window, TableDiagnostics& d,
                               ReadBuffer& buffer, Holidays& out)
{
    begin_table(out);
    TableStatus status = TableStatus::ok;
    char path[table_path_capacity];
    const int fd = open_first_table(settings.places, path, d, status);
    if (fd < 0)
        return status;
    LimitedFile file{fd};
    const long long next_line = read_table_file(file, window, d, buffer, out);
    ::close(fd);
    if (file.cut && out.table.count < HolidayTable::capacity)
        report_table_note(d, next_line, "table too long; the rest is not read");
    if (file.error != 0) {
        report_unreadable_table(d, path, file.error);
        status = TableStatus::unreadable;
    }
    return status;
}
