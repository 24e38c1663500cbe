// The buffer the calendar is formatted into and written from once.
#pragma once

#include <cstddef>
#include <cstring>

// The capacity holds the largest calendar rovi can print (a year with 100
// listed holidays takes under 30 KiB); past it bytes are dropped and
// `overflow` is set rather than written out of bounds.
struct OutBuf {
    static constexpr size_t capacity = 64 * 1024;
    char data[capacity];
    size_t length = 0;
    bool overflow = false;
};

// The calendar is appended a line at a time.
inline void put(OutBuf& out, const char* text, size_t size)
{
    if (size > OutBuf::capacity - out.length) {
        out.overflow = true;
        return;
    }
    std::memcpy(out.data + out.length, text, size);
    out.length += size;
}
