// TEMPORARY stand-in until the table converter lands.
#pragma once

#include <cstddef>

bool is_utf8(const char* p, size_t size, bool may_end_cut);
bool has_utf8_bom(const char* p, size_t size);
size_t utf8_to_sjis(const char* from, size_t size, char* to);
