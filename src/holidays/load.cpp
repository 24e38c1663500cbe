#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <unistd.h>

#include "holidays/reader.h"

namespace {

// A read error (a directory named rovitab, a device gone away) ends the table
// where it stands, like the end of the file.
size_t read_some(int fd, char* buffer, size_t capacity)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, capacity);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            return 0;
    }
}

size_t fill_from_file(void* context, char* buffer, size_t capacity)
{
    return read_some(*static_cast<int*>(context), buffer, capacity);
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

// Whether the file, up to its end or its 0x1A byte, is UTF-8; leaves the
// file at its start again.  A file that cannot be rewound is not UTF-8.
bool file_is_utf8(int fd)
{
    Utf8Check check;
    char buffer[16 * 1024];
    bool ended = false;
    while (!ended && check.valid) {
        size_t n = read_some(fd, buffer, sizeof buffer);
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
    int fd;
    iconv_t cd;
    bool at_start = true;
    char carry[4];  // an incomplete sequence at the end of the last read
    size_t carried = 0;
};

// One read's worth of text; 0 with `n` > 0 when the read only began a
// character that the next read completes.
size_t convert_some(Utf8Source& s, char* buffer, size_t capacity, size_t& n)
{
    char raw[16 * 1024];
    const size_t room = capacity < sizeof raw ? capacity : sizeof raw;
    std::memcpy(raw, s.carry, s.carried);
    n = read_some(s.fd, raw + s.carried, room - s.carried);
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

}  // namespace

void load_holiday_table(TableContext& ctx, const TableFile& file)
{
    begin_table(ctx);
    char path[PATH_MAX];
    if (!table_path(file.dir, file.dir_length, file.fold_dir, path, sizeof path))
        return;
    int fd = open_table(path);
    if (fd < 0)
        return;
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    if (file.utf8 && file_is_utf8(fd))
        cd = iconv_open("CP932", "UTF-8");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        Utf8Source source{fd, cd, true, {}, 0};
        ctx.marks_bad_characters = true;
        read_table(ctx, ByteSource{fill_from_utf8, &source});
        ctx.marks_bad_characters = false;
        iconv_close(cd);
    } else {
        read_table(ctx, ByteSource{fill_from_file, &fd});
    }
    ::close(fd);
}
