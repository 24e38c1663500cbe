/*
 * Forks one child per online processor, at most 16, then waits for them all. Results come back
 * through memory mapped before the fork, success through exit statuses.
 */
#include "processes.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>

// mmap refuses a length of zero, so an empty block still maps one byte.
SharedBlock::SharedBlock(size_t bytes) : bytes_(std::max<size_t>(bytes, 1))
{
    data_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (data_ == MAP_FAILED)
        throw std::bad_alloc();
}

SharedBlock::~SharedBlock() { munmap(data_, bytes_); }

bool in_processes(int count, const std::function<void(int)>& work, void (*start)(), bool (*ok)())
{
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    const int children = static_cast<int>(std::clamp<long>(cpus, 1, 16));
    std::fflush(nullptr);  // so that no child writes out what the parent buffered
    int started = 0;
    bool all_ok = true;
    for (; started < children; ++started) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("mkkoyomi: fork");
            all_ok = false;
            break;
        }
        if (pid == 0) {
            start();
            // With 4 children, child 1 takes items 1, 5, 9 and so on, so no two write the same
            // result.
            for (int i = started; i < count; i += children)
                work(i);
            std::fflush(nullptr);
            // _exit skips the exit handlers and static destructors inherited from the parent,
            // hence the explicit flush.
            _exit(ok() ? 0 : 1);
        }
    }
    // Children already running are reaped even after a failed fork.
    for (int i = 0; i < started; ++i) {
        int status = 0;
        if (wait(&status) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            all_ok = false;
    }
    // A child that could not be started leaves its items undone.
    return all_ok && started == children;
}
