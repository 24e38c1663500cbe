// Where rovi's bytes go: a sink supplied by the caller, and standard error
// buffered in front of one.
#pragma once

#include <cstddef>

// Writes all `size` bytes or fails; returns 0, or an errno value on failure.
struct Writer {
    int (*write)(void* context, const char* data, size_t size) = nullptr;
    void* context = nullptr;
};

// Standard error, buffered so that a table with many bad lines does not cost
// a system call a line.  Write failures on it are ignored: there is nowhere
// left to report them.
struct ErrorStream {
    Writer writer;
    char data[4096] = {};
    size_t length = 0;
};

void err_put(ErrorStream& err, const char* text, size_t size);
void err_put(ErrorStream& err, const char* text);
// One line of BEFORE, VALUE and AFTER, VALUE cut to fit, as fit_line
// (text/bytes.h) formats it.
void err_put_line(ErrorStream& err, const char* before, const char* value, const char* after);
void err_flush(ErrorStream& err);
