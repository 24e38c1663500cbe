#include "holidays/lookup.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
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

// File systems whose files are the kernel's own interfaces rather than
// kept bytes, by their f_type: a read of one may consume what it shows
// (/proc/kmsg), hand out the process's secrets (/proc/self/environ) or
// never end.
constexpr uint32_t pseudo_file_systems[] = {
    0x00009fa0,  // proc
    0x62656572,  // sysfs
    0x00001cd1,  // devpts
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0xf97cff8c,  // selinuxfs
    0x43415d53,  // smackfs
    0x5a3c69f0,  // apparmorfs
    0x0027e0eb,  // cgroup
    0x63677270,  // cgroup2
    0x62656570,  // configfs
    0xcafe4a11,  // bpf
    0x6165676c,  // pstore
    0xde5e81e4,  // efivarfs
    0x42494e4d,  // binfmt_misc
    0x65735543,  // fusectl
    0x19800202,  // mqueue
    0x67596969,  // rpc_pipefs
    0x6e667364,  // nfsd
    0x00009fa1,  // openpromfs
    0x00009fa2,  // usbdevfs
    0xabba1974,  // xenfs
    0x6c6f6f70,  // binderfs
    0x6e736673,  // nsfs
    0x09041934,  // anon_inodefs
};

bool on_pseudo_file_system(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return true;  // what cannot be told is not read
    const auto type = static_cast<uint32_t>(fs.f_type);
    for (const uint32_t pseudo : pseudo_file_systems) {
        if (type == pseudo)
            return true;
    }
    return false;
}

int open_retrying(const char* path, int flags)
{
    int fd;
    do
        fd = ::open(path, flags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// "/proc/self/fd/N", through which the file a descriptor opened as a path
// holds is opened again for reading, whatever its name now leads to.
void descriptor_path(int fd, char (&path)[32])
{
    static constexpr char prefix[] = "/proc/self/fd/";
    std::memcpy(path, prefix, sizeof prefix - 1);
    char digits[12];
    int n = 0;
    auto value = static_cast<unsigned>(fd);
    do
        digits[n++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    char* p = path + sizeof prefix - 1;
    while (n > 0)
        *p++ = digits[--n];
    *p = '\0';
}

// The same file as `seen`: still a regular file, on the same device and
// inode, so that nothing swapped in between the look and the open is read.
bool same_regular_file(int fd, const struct stat& seen, struct stat& now)
{
    return ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino;
}

constexpr int read_flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Opens for reading the regular file that `place`, a descriptor opened as
// a path, holds.  Without /proc the path is opened again instead, which a
// swap could redirect: what it opens is then looked at before any read.
Opened open_for_reading(int place, const char* path, const struct stat& seen)
{
    char again[32];
    descriptor_path(place, again);
    int fd = open_retrying(again, read_flags);
    const bool through_path = fd < 0 && errno == ENOENT;
    if (through_path)
        fd = open_retrying(path, read_flags);
    if (fd < 0)
        return failed(errno);
    struct stat now;
    if (!same_regular_file(fd, seen, now) || (through_path && on_pseudo_file_system(fd))) {
        ::close(fd);
        return Opened{};
    }
    return Opened{Opened::What::table, fd, 0, static_cast<long long>(now.st_size)};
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
    next.size = opened.size;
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
    const int place = open_retrying(path, O_PATH | O_CLOEXEC);
    if (place < 0)
        return failed(errno);
    struct stat seen;
    Opened opened;
    if (::fstat(place, &seen) == 0 && S_ISREG(seen.st_mode) && !on_pseudo_file_system(place))
        opened = open_for_reading(place, path, seen);
    ::close(place);
    return opened;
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
