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

void err_put_shown(ErrorStream& err, const char* text)
{
    for (; *text != '\0'; ++text) {
        const char c = shown_byte(*text);
        err_put(err, &c, 1);
    }
}
