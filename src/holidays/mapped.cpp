/*
 * Gets private pages straight from the kernel; unmapping needs the size again.
 */
#include "holidays/mapped.h"

#include <sys/mman.h>

void* map_memory(size_t size)
{
    // A size of 0 fails here, so gives nullptr.
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void unmap_memory(void* memory, size_t size)
{
    if (memory != nullptr)
        ::munmap(memory, size);
}
