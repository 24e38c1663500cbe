#include "holidays/lookup.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/bytes.h"

namespace {

// DIR + "/" + TAIL, when it fits.
bool join(const char* dir, const char* tail, char (&path)[table_path_capacity])
{
    const size_t dir_length = std::strlen(dir);
    const size_t tail_length = std::strlen(tail);
    if (dir_length + 1 + tail_length >= sizeof path)
        return false;
    std::memcpy(path, dir, dir_length);
    path[dir_length] = '/';
    std::memcpy(path + dir_length + 1, tail, tail_length + 1);
    return true;
}

// The user's own table: under XDG_CONFIG_HOME when that is an absolute
// path, else under HOME's .config; none without either.
bool user_table_path(const TablePlaces& places, char (&path)[table_path_capacity])
{
    if (places.config_home != nullptr && places.config_home[0] == '/')
        return join(places.config_home, "rovi/rovitab", path);
    if (places.home != nullptr && places.home[0] != '\0')
        return join(places.home, ".config/rovi/rovitab", path);
    return false;
}

// A name longer than the system takes names nothing that could be there,
// like a path too long to build.
constexpr bool is_absent(int error) { return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG; }

Opened failed(int error) { return is_absent(error) ? Opened{} : Opened{Opened::What::unreadable, -1, error}; }

// The same file as `seen`: still a regular file, on the same device and
// inode, so that nothing swapped in between the look and the open is read.
bool same_regular_file(int fd, const struct stat& seen)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == seen.st_dev && st.st_ino == seen.st_ino;
}

// One place of the lookup: true when it holds a table, now open; one that
// cannot be opened is reported and marks the lookup.
bool try_place(TableDiagnostics& d, FoundTable& found)
{
    const Opened opened = open_table(found.path);
    if (opened.what == Opened::What::unreadable) {
        report_unreadable_table(d, found.path, opened.error);
        found.unreadable = true;
    }
    found.fd = opened.fd;
    found.found = opened.what == Opened::What::table;
    return found.found;
}

}  // namespace

bool table_path(const TableDir& given, char* path, size_t capacity)
{
    static constexpr char file_name[] = "rovitab";
    const char* dir = given.text;
    size_t dir_length = given.length;
    if (dir_length == 0) {
        dir = ".";
        dir_length = 1;
    }
    const bool separator = dir[dir_length - 1] != ':';
    if (dir_length + separator + sizeof file_name > capacity)
        return false;
    for (size_t i = 0; i < dir_length; ++i)
        path[i] = given.folded ? fold_byte(dir[i]) : dir[i];
    char* p = path + dir_length;
    if (separator)
        *p++ = '/';
    std::memcpy(p, file_name, sizeof file_name);
    return true;
}

Opened open_table(const char* path)
{
    struct stat seen;
    if (::stat(path, &seen) != 0)
        return failed(errno);
    if (!S_ISREG(seen.st_mode))
        return Opened{};
    int fd;
    do
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failed(errno);
    if (!same_regular_file(fd, seen)) {
        ::close(fd);
        return Opened{};
    }
    return Opened{Opened::What::table, fd, 0};
}

void report_unreadable_table(TableDiagnostics& d, const char* path, int error)
{
    if (d.muted)
        return;
    // The reason is cut first, so that at least this much of the path shows.
    constexpr size_t path_width_min = 20;
    constexpr size_t reason_width = line_width - (sizeof "rovi: : " - 1) - path_width_min;
    char after[reason_width + 4] = ": ";
    const size_t n = 2 + copy_fitted(after + 2, std::strerror(error), reason_width);
    std::memcpy(after + n, "\n", 2);
    err_put_line(d.err, "rovi: ", path, after);
}

void find_table(const TablePlaces& places, TableDiagnostics& d, FoundTable& found)
{
    found.found = false;
    found.fd = -1;
    found.unreadable = false;
    if (places.dir_given) {
        if (table_path(places.dir, found.path, sizeof found.path))
            try_place(d, found);
        return;
    }
    if (table_path(TableDir{}, found.path, sizeof found.path) && try_place(d, found))
        return;
    if (user_table_path(places, found.path) && try_place(d, found))
        return;
    if (places.system_dir != nullptr && join(places.system_dir, "rovitab", found.path))
        try_place(d, found);
}

void close_table(FoundTable& found)
{
    if (found.fd >= 0)
        ::close(found.fd);
    found.fd = -1;
}
