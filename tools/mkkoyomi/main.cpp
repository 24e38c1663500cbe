// mkkoyomi: the astronomy behind rovi's almanac, done once.  It finds every
// instant twice, with the Swiss Ephemeris reading its JPL-derived data files
// and with VSOP87 and ELP 2000-82 (libnova) reduced here to apparent
// positions of date; what it writes comes from the first, and where the
// second gives another date or minute it says so on standard error.
//
//     mkkoyomi [FILE]          the almanac's table, koyomi_data.inc, on
//                              standard output or in FILE
//     mkkoyomi [FILE] --sky SKY [--instants TEXT] [--place NAME LAT LON]...
//              [--years YEAR,...]
//
// --sky writes sky_data.inc (the phases of the Moon, Tokyo's sunrise and
// sunset); --instants the exact instants the tests compare rovi with, and
// the sunrise and sunset of each --place (degrees north and east) in the
// --years given (all of 1901-2099 without them).  Without FILE, --sky or
// --instants leave the almanac's table unwritten.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ephemeris.h"
#include "koyomi_table.h"
#include "sky_table.h"

namespace {

struct Options {
    const char* koyomi = nullptr;
    const char* sky = nullptr;
    const char* instants = nullptr;
    std::vector<NamedPlace> places;  // Tokyo first
    bool koyomi_to_stdout = true;
};

int usage()
{
    std::fprintf(stderr,
                 "usage: mkkoyomi [FILE] [--sky FILE] [--instants FILE] [--place NAME LATITUDE LONGITUDE]... "
                 "[--years YEAR,...]\n");
    return 2;
}

bool parse_degrees(const char* text, double low, double high, int32_t& microdegrees)
{
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || d < low || d > high)
        return false;
    microdegrees = static_cast<int32_t>(std::lround(d * 1e6));
    return true;
}

bool parse_years(const char* text, std::vector<int>& years)
{
    years.clear();
    for (const char* p = text;;) {
        char* end = nullptr;
        const long y = std::strtol(p, &end, 10);
        if (end == p || y < 1900 + first_year || y > 1900 + last_year)
            return false;
        years.push_back(static_cast<int>(y));
        if (*end == '\0')
            return true;
        if (*end != ',')
            return false;
        p = end + 1;
    }
}

std::vector<int> every_year()
{
    std::vector<int> years;
    for (int y = first_year; y <= last_year; ++y)
        years.push_back(1900 + y);
    return years;
}

bool parse(int argc, char** argv, Options& o)
{
    NamedPlace tokyo_place{"tokyo", tokyo, every_year()};
    o.places.push_back(tokyo_place);
    std::vector<int> years = every_year();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--sky" && has_value) {
            o.sky = argv[++i];
        } else if (a == "--instants" && has_value) {
            o.instants = argv[++i];
        } else if (a == "--years" && has_value) {
            if (!parse_years(argv[++i], years))
                return false;
        } else if (a == "--place" && i + 3 < argc) {
            NamedPlace p{};
            if (std::strlen(argv[i + 1]) >= sizeof p.name || std::strchr(argv[i + 1], ' ') != nullptr)
                return false;
            std::snprintf(p.name, sizeof p.name, "%s", argv[i + 1]);
            if (!parse_degrees(argv[i + 2], 20.0, 46.0, p.place.latitude) ||
                !parse_degrees(argv[i + 3], 122.0, 154.0, p.place.longitude))
                return false;
            o.places.push_back(p);
            i += 3;
        } else if (a[0] != '-' && o.koyomi == nullptr) {
            o.koyomi = argv[i];
        } else {
            return false;
        }
    }
    for (size_t p = 1; p < o.places.size(); ++p)
        o.places[p].years = years;
    o.koyomi_to_stdout = o.koyomi == nullptr && o.sky == nullptr && o.instants == nullptr;
    return true;
}

// Writes one output through `write`, to standard output when path is null;
// the file is opened only once the whole text has been made, so that a
// failure leaves what it held.
template <typename F>
bool write_file(const char* path, F write)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&text, &size);
    if (memory == nullptr)
        return false;
    const bool made = write(memory);
    const bool closed = std::fclose(memory) == 0;
    bool written = false;
    if (made && closed) {
        FILE* f = path != nullptr ? std::fopen(path, "wb") : stdout;
        if (f == nullptr)
            std::fprintf(stderr, "mkkoyomi: cannot open %s: %s\n", path, std::strerror(errno));
        else
            written = std::fwrite(text, 1, size, f) == size && (path != nullptr ? std::fclose(f) : std::fflush(f)) == 0;
        if (f != nullptr && !written)
            std::fprintf(stderr, "mkkoyomi: cannot write %s\n", path != nullptr ? path : "standard output");
    }
    std::free(text);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o))
        return usage();

    Phases phases;
    if (!lunar_phases(phases))
        return 1;
    if (o.koyomi != nullptr || o.koyomi_to_stdout) {
        if (!write_file(o.koyomi, [&](FILE* f) { return write_koyomi_table(f, phases); }))
            return 1;
    }
    if (o.sky == nullptr && o.instants == nullptr)
        return 0;

    // Tokyo alone unless the instants ask for more.
    if (o.instants == nullptr)
        o.places.resize(1);
    std::vector<PlaceDays> places;
    if (!sun_times(o.places, places))
        return 1;
    if (o.sky != nullptr && !write_file(o.sky, [&](FILE* f) { return write_sky_table(f, phases, places[0]); }))
        return 1;
    if (o.instants != nullptr && !write_file(o.instants, [&](FILE* f) { return write_instants(f, phases, places); }))
        return 1;
    return 0;
}
