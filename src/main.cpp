// Wires the real clock, environment and standard streams into the program.
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "calendar/today.h"
#include "driver/run.h"

#ifndef ROVI_DATADIR
#error "ROVI_DATADIR must name the data directory rovi is installed with"
#endif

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

// The run's buffers stay off the stack so that rovi runs in a small one.
// Every default of theirs is zero, so the compiler makes them the zero
// bytes the loader maps, and constructing them costs nothing.
constinit RunBuffers buffers;

}  // namespace

int main(int argc, char** argv)
{
    Environment env;
    env.rovi = std::getenv("ROVI");
    env.rovi_charset = std::getenv("ROVI_CHARSET");
    env.no_color = std::getenv("NO_COLOR");
    env.home = std::getenv("HOME");
    env.xdg_config_home = std::getenv("XDG_CONFIG_HOME");
    env.lc_all = std::getenv("LC_ALL");
    env.lc_ctype = std::getenv("LC_CTYPE");
    env.lc_messages = std::getenv("LC_MESSAGES");
    env.lang = std::getenv("LANG");
    env.term = std::getenv("TERM");
    env.system_dir = ROVI_DATADIR "/rovi";
    env.stdout_terminal = isatty(STDOUT_FILENO) == 1;
    int stdout_fd = STDOUT_FILENO;
    int stderr_fd = STDERR_FILENO;
    return run(argc, argv, env, get_today(), Writer{write_to_fd, &stdout_fd}, Writer{write_to_fd, &stderr_fd},
               buffers);
}
