// The buffer the calendar is formatted into and written from once.
#pragma once

#include <cstddef>
#include <cstring>

// The capacity holds the largest output rovi can print: the events of a
// table's 1000 entries, some 350 bytes each, take the most.  Past it bytes
// are dropped and `overflow` is set rather than written out of bounds.
// Only the part a run writes is ever touched.
struct OutBuf {
    static constexpr size_t capacity = 512 * 1024;
    char data[capacity] = {};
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
