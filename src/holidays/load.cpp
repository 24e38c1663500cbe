#include <cerrno>
#include <climits>
#include <unistd.h>

#include "holidays/reader.h"

namespace {

// A read error (a directory named rovitab, a device gone away) ends the table
// where it stands, like the end of the file.
size_t fill_from_file(void* context, char* buffer, size_t capacity)
{
    const int fd = *static_cast<int*>(context);
    for (;;) {
        const ssize_t n = ::read(fd, buffer, capacity);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            return 0;
    }
}

}  // namespace

void load_holiday_table(TableContext& ctx, const char* dir, size_t dir_length, bool fold_dir)
{
    begin_table(ctx);
    char path[PATH_MAX];
    if (!table_path(dir, dir_length, fold_dir, path, sizeof path))
        return;
    int fd = open_table(path);
    if (fd < 0)
        return;
    read_table(ctx, ByteSource{fill_from_file, &fd});
    ::close(fd);
}
