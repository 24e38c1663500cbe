#include "text/stream.h"

#include <cstring>

#include "text/bytes.h"

void err_flush(ErrorStream& err)
{
    if (err.length > 0 && err.writer.write != nullptr)
        err.writer.write(err.writer.context, err.data, err.length);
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

void err_put_fitted(ErrorStream& err, const char* text, size_t width)
{
    // A piece at a time, so that a long text needs no long buffer.
    const size_t size = std::strlen(text);
    const size_t shown = size > width ? width - 3 : size;
    char piece[64];
    for (size_t done = 0; done < shown;) {
        const size_t n = shown - done < sizeof piece ? shown - done : sizeof piece;
        err_put(err, piece, copy_fitted(piece, text + done, n, n));
        done += n;
    }
    if (shown < size)
        err_put(err, "...", 3);
}
