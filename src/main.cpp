// Wires the real clock, environment and standard streams into the program.
#include <cerrno>
#include <cstdlib>
#include <new>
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

// The run's buffers, some megabytes, stay off the stack so that rovi runs
// in a small one.  They are zero bytes as the loader maps them and never
// constructed, which is only speed: run() sets up every part it uses, and
// constructing them (the defaults of a thousand table entries) would cost
// some 32,000 instructions, a sixth of a whole run.  RunBuffers is an
// aggregate, so the array of bytes holds one without a constructor.
alignas(RunBuffers) unsigned char buffer_bytes[sizeof(RunBuffers)];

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
               *std::launder(reinterpret_cast<RunBuffers*>(buffer_bytes)));
}
