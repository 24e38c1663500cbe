/*
 * Formats padding and right-aligned numbers into the calendar buffer, and gathers error text in a
 * fixed buffer that goes to its writer when more arrives than it can hold. The last part stays
 * there until err_flush is called.
 */
#include "output/stream.h"

#include <cstdio>
#include <cstring>

void put_spaces(OutBuf& out, int count)
{
    static constexpr char blanks[] = "                                ";
    while (count > 0) {
        const int n = count < 32 ? count : 32;
        put(out, blanks, static_cast<size_t>(n));
        count -= n;
    }
}

void put_number(OutBuf& out, int value, int width)
{
    // Day and month numbers take this path; it is the one a calendar runs most.
    if (width == 2 && value >= 0 && value < 100) {
        // 7 gives a blank and "7", 12 gives "12"; 100 needs a third digit and is left to snprintf
        // below.
        const char two[2] = {value < 10 ? ' ' : static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
        put(out, two, 2);
        return;
    }
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%*d", width, value);
    if (n > 0)
        put(out, digits, static_cast<size_t>(n) < sizeof digits ? static_cast<size_t>(n) : sizeof digits - 1);
}

void err_flush(ErrorStream& err)
{
    if (err.length > 0 && err.writer.write != nullptr)
        err.writer.write(err.writer.context, err.data, err.length);
    // Emptied even when nothing could be written, so that err_put finds room again and its loop
    // ends.
    err.length = 0;
}

void err_put(ErrorStream& err, const char* text, size_t size)
{
    while (size > 0) {
        if (err.length == sizeof err.data)
            err_flush(err);
        size_t n = sizeof err.data - err.length;
        if (n > size)
            n = size;
        std::memcpy(err.data + err.length, text, n);
        err.length += n;
        text += n;
        size -= n;
    }
}

void err_put(ErrorStream& err, const char* text) { err_put(err, text, std::strlen(text)); }
