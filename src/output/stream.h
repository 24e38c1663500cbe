// Where output goes: a byte sink supplied by the caller, and the fixed
// buffers the program formats into.
#pragma once

#include <cstddef>
#include <cstring>

// Writes all `size` bytes or fails; returns 0, or an errno value on failure.
struct Writer {
    int (*write)(void* context, const char* data, size_t size);
    void* context;
};

// The calendar is formatted here and written once at the end.  The capacity
// holds the largest calendar rovi can print (a year with 100 listed holidays
// takes under 30 KiB); past it bytes are dropped and `overflow` is set rather
// than written out of bounds.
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

// Standard error, buffered so that a table with many bad lines does not cost
// a system call a line.  Write failures on it are ignored: there is nowhere
// left to report them.
struct ErrorStream {
    Writer writer;
    char data[4096];
    size_t length = 0;
};

void err_put(ErrorStream& err, const char* text, size_t size);
void err_put(ErrorStream& err, const char* text);
void err_flush(ErrorStream& err);
