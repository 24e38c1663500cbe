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

Opened failed(int error)
{
    return is_absent(error) ? Opened{Opened::What::none, 0, error} : Opened{Opened::What::unreadable, 0, error};
}

// The same file as `seen`: still a regular file, on the same device and
// inode, so that nothing swapped in between the look and the open is read.
bool same_regular_file(int fd, const struct stat& seen)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == seen.st_dev && st.st_ino == seen.st_ino;
}

// One place of the lookup: true when it holds a table, now open and
// counted; one that cannot be opened is reported and marks the lookup.
bool try_place(const char* path, TableDiagnostics& d, TableLookup& lookup)
{
    FoundTable& next = lookup.found[lookup.count];
    if (path != next.path)
        std::memcpy(next.path, path, std::strlen(path) + 1);
    const Opened opened = open_table(next.path);
    if (lookup.named)
        lookup.named_place = opened;
    if (opened.what == Opened::What::unreadable) {
        report_unreadable_table(d, next.path, opened.error);
        lookup.unreadable = true;
    }
    if (opened.what != Opened::What::table)
        return false;
    next.fd = opened.fd;
    next.open = true;
    ++lookup.count;
    return true;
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
    std::memcpy(path, dir, dir_length);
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

namespace {

void report_place(TableDiagnostics& d, const char* path, const char* reason)
{
    // The reason is cut first, so that at least this much of the path shows.
    constexpr size_t path_width_min = 20;
    constexpr size_t reason_width = line_width - (sizeof "rovi: : " - 1) - path_width_min;
    char after[reason_width + 4] = ": ";
    const size_t n = 2 + copy_fitted(after + 2, reason, reason_width);
    std::memcpy(after + n, "\n", 2);
    err_put_line(d.err, "rovi: ", path, after);
}

}  // namespace

void report_unreadable_table(TableDiagnostics& d, const char* path, int error)
{
    if (!d.muted)
        report_place(d, path, std::strerror(error));
}

void report_absent_table(TableDiagnostics& d, const char* path, const Opened& opened)
{
    if (!d.muted)
        report_place(d, path, opened.error != 0 ? std::strerror(opened.error) : "not a regular file");
}

void find_tables(const TablePlaces& places, TableDiagnostics& d, TableLookup& lookup)
{
    lookup.count = 0;
    lookup.unreadable = false;
    lookup.named = places.dir_given;
    lookup.named_place = Opened{};
    char* path = lookup.found[0].path;
    if (places.dir_given) {
        if (table_path(places.dir, path, table_path_capacity)) {
            try_place(path, d, lookup);
        } else {
            // What is said of it names as much of the directory as fits.
            const size_t kept = places.dir.length < table_path_capacity - 1 ? places.dir.length : table_path_capacity - 1;
            std::memcpy(path, places.dir.text, kept);
            path[kept] = '\0';
            lookup.named_place = Opened{Opened::What::none, 0, ENAMETOOLONG};
        }
        return;
    }
    if (table_path(TableDir{}, path, table_path_capacity) && try_place(path, d, lookup))
        return;
    char user[table_path_capacity];
    const bool has_user = user_table_path(places, user);
    // The system's table first, so that the user's own days meet Japan's
    // as later lines of one table would.
    if (places.system_dir != nullptr && join(places.system_dir, "rovitab", lookup.found[0].path))
        try_place(lookup.found[0].path, d, lookup);
    if (has_user)
        try_place(user, d, lookup);
}

void close_table(FoundTable& found)
{
    if (found.open)
        ::close(found.fd);
    found.open = false;
}
