// A Writer that appends to a string: how the tests and the fuzz targets
// catch what rovi writes.
#pragma once

#include <cstddef>
#include <string>

#include "text/stream.h"

inline int append_to_string(void* context, const char* data, size_t size)
{
    static_cast<std::string*>(context)->append(data, size);
    return 0;
}

inline Writer string_writer(std::string& text) { return Writer{append_to_string, &text}; }
