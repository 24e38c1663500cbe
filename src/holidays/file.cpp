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
// error (a directory named rovitab, a device gone away) ends the table
// where it stands, like the end of the file.
struct LimitedFile {
    int fd;
    size_t left = table_byte_limit;
    bool cut = false;  // the file went on past the limit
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
        if (errno != EINTR)
            return 0;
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

// Whether the file, up to its end, its 0x1A byte or the byte limit, is
// UTF-8; leaves the file at its start again.  A file that cannot be rewound
// is not UTF-8.
bool file_is_utf8(int fd, char (&buffer)[sizeof ReadBuffer::raw])
{
    Utf8Check check;
    LimitedFile f{fd};
    bool ended = false;
    while (!ended && check.valid) {
        size_t n = read_some(f, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (const void* eof = std::memchr(buffer, 0x1a, n)) {
            n = static_cast<size_t>(static_cast<const char*>(eof) - buffer);
            ended = true;
        }
        check_utf8(check, reinterpret_cast<const unsigned char*>(buffer), n);
    }
    return ::lseek(fd, 0, SEEK_SET) == 0 && check.valid && check.pending == 0;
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
        if (errno == EINVAL && n > 0 && size < sizeof s.carry) {
            std::memcpy(s.carry, from, size);
            s.carried = size;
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

int open_table(const char* path)
{
    int fd;
    do
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int open_first_table(const TablePlaces& places, char (&path)[table_path_capacity])
{
    if (places.dir_given) {
        if (!table_path(places.dir, path, sizeof path))
            return -1;
        return open_table(path);
    }
    if (table_path(TableDir{}, path, sizeof path)) {
        if (const int fd = open_table(path); fd >= 0)
            return fd;
    }
    if (user_table_path(places, path)) {
        if (const int fd = open_table(path); fd >= 0)
            return fd;
    }
    if (places.system_dir != nullptr && join(places.system_dir, "rovitab", path))
        return open_table(path);
    return -1;
}

bool find_table(const TablePlaces& places, char (&path)[table_path_capacity])
{
    const int fd = open_first_table(places, path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void load_holiday_table(const TableSettings& settings, const MonthWindow& window, ErrorStream& err,
                        ReadBuffer& buffer, Holidays& out)
{
    begin_table(out);
    char path[table_path_capacity];
    const int fd = open_first_table(settings.places, path);
    if (fd < 0)
        return;
    LimitedFile file{fd};
    long long next_line;
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    if (settings.utf8 && file_is_utf8(fd, buffer.raw))
        cd = iconv_open("CP932", "UTF-8");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        Utf8Source source{file, cd, buffer.raw, true, {}, 0};
        const TableInput in{table_window(window), err, buffer, true};
        next_line = read_table(in, ByteSource{fill_from_utf8, &source}, out);
        iconv_close(cd);
    } else {
        const TableInput in{table_window(window), err, buffer, false};
        next_line = read_table(in, ByteSource{fill_from_file, &file}, out);
    }
    ::close(fd);
    if (file.cut && out.table.count < HolidayTable::capacity)
        report_table_error(err, next_line, "table too long; the rest is not read");
}
