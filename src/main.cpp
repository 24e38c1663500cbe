// Wires the real clock, environment and standard streams into the program.
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "driver/run.h"

namespace {

int write_to_fd(void* context, const char* data, size_t size)
{
    const int fd = *static_cast<const int*>(context);
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Environment env;
    env.rovi = std::getenv("ROVI");
    env.rovi_charset = std::getenv("ROVI_CHARSET");
    env.no_color = std::getenv("NO_COLOR");
    int stdout_fd = STDOUT_FILENO;
    int stderr_fd = STDERR_FILENO;
    return run(argc, argv, env, get_today(), Writer{write_to_fd, &stdout_fd}, Writer{write_to_fd, &stderr_fd});
}
