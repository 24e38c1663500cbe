// Memory of one use, mapped for it and given back whole: the allocator
// would do no better for sizes like these, and costs more to start and to
// bind.  Zero bytes when mapped.
#pragma once

#include <cstddef>

// nullptr when there is no memory to be had.
void* map_memory(size_t size);
void unmap_memory(void* memory, size_t size);
