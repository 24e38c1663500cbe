/*
 * Gathers error text in the stream's fixed buffer and hands it to the writer when more bytes find
 * it full or when a caller flushes, so what was put last stays unsent until err_flush.
 */
#include "text/stream.h"

#include <cstring>

#include "text/bytes.h"

void err_flush(ErrorStream& err)
{
    if (err.length > 0 && err.writer.write != nullptr)
        err.writer.write(err.writer.context, err.data, err.length);
    // Emptied even with no writer or after a failed write, so that err_put's loop finds room after
    // each flush.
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

void err_put_line(ErrorStream& err, const char* before, const char* value, const char* after)
{
    // The fixed parts are rovi's own, far shorter than a line.
    char line[2 * line_width];
    err_put(err, line, fit_line(line, before, value, after));
}
