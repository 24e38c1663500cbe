// Fuzz target for the table reader and admission.  The input is the bytes of
// a rovitab file.  It is read for a three-month window and for a whole-year
// window, twice from one text (a run reads its table once and that text for
// every window it asks about, so reading must leave the text as it was),
// and the table is then printed plain and in colour.  The third byte picks
// today's day, Izumo October and list suppression.
//
// The whole-year window also reads the input as the run's table file: a
// file kept in Shift-JIS (or plain ASCII) must read as the same bytes from
// memory do, and one kept in UTF-8 as its Shift-JIS conversion does.
//
// For the three-month window, -b's walk reads the input once too, and must
// find in the middle month the days off that reading finds.
//
// The first byte picks the year (1901-2099) and the second the month, so the
// fuzzer reaches every window, the turn of the year and the range's ends;
// both bytes are also part of the table, like any others.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "../string_writer.h"
#include "../text_helpers.h"
#include "calendar/era.h"
#include "checks.h"
#include "holidays/reader.h"
#include "holidays/load.h"
#include "output/print.h"

namespace {

// What reading gives, with its diagnostics.
struct Read : Holidays {
    std::string err;
};

// Reads the bytes once, or with `twice` a second time from the same text.
void read_into(Read& r, const MonthWindow& window, const uint8_t* data, size_t size, bool twice)
{
    static std::vector<char> text, converted;
    text.assign(size + text_padding, '\0');
    converted.assign(size + text_padding, '\0');
    std::memcpy(text.data(), data, size);
    const TableText t = table_text_of(text.data(), size, false, converted.data());
    ErrorStream err;
    err.writer = string_writer(r.err);
    TableDiagnostics diagnostics{err};
    const TableInput in{table_window(window), diagnostics};
    begin_holidays(r);
    begin_table(r);
    report_encoding(diagnostics, t);
    read_table(in, t, r);
    settle_conventions(r.table);  // as a load of the run's tables does
    if (twice) {
        r.err.clear();
        err.length = 0;
        TableDiagnostics again{err};
        const TableInput second{table_window(window), again};
        begin_holidays(r);
        begin_table(r);
        report_encoding(again, t);
        read_table(second, t, r);
        settle_conventions(r.table);
    }
    // Marked days of kind p, f and m move once the table is read, as every
    // reading of the run's tables moves them.
    settle_conventions(r.table);
    err_flush(err);
}

bool same_entry(const HolidayEntry& a, const HolidayEntry& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.colour == b.colour &&
           a.day_off == b.day_off && std::strcmp(a.name, b.name) == 0;
}

// `how` tells how `b` was read, for the message.
void require_same_reading(const Read& a, const Read& b, const char* how)
{
    const char* differs = nullptr;
    if (a.err != b.err)
        differs = "diagnostics";
    else if (a.table.count != b.table.count)
        differs = "number of entries";
    else if (a.colours.sunday != b.colours.sunday || a.colours.holiday != b.colours.holiday ||
             a.colours.saturday != b.colours.saturday)
        differs = "colours";
    else if (a.eras.count != b.eras.count)
        differs = "eras";
    for (int i = 0; differs == nullptr && i < a.table.count; ++i) {
        if (!same_entry(a.table.entries[i], b.table.entries[i]))
            differs = "entries";
    }
    if (differs != nullptr)
        broken((std::string(how) + " gives other " + differs).c_str());
}

// The conversion of UTF-8 text to Shift-JIS; false when the text is no
// UTF-8 (`valid` false) or holds a character Shift-JIS lacks.
bool shift_jis_of(const std::string& text, std::string& converted, bool& valid)
{
    std::string unused;
    valid = convert_text(text, "UTF-32LE", "UTF-8", unused);
    return valid && convert_text(text, "CP932", "UTF-8", converted);
}

// Made once and removed at exit; kept in plain arrays, which outlive every
// exit handler.
char table_dir[4096];
char table_file[4096 + 8];

void make_table_dir()
{
    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(table_dir, sizeof table_dir, "%s/rovi-fuzz-XXXXXX", tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
    require(mkdtemp(table_dir) != nullptr, "cannot make a directory for the table file");
    std::snprintf(table_file, sizeof table_file, "%s/rovitab", table_dir);
    std::atexit([] {
        ::unlink(table_file);
        ::rmdir(table_dir);
    });
}

void write_file(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    require(fd >= 0, "cannot write the table file");
    require(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "cannot write the table file");
    ::close(fd);
}

void check_file_reading(const MonthWindow& window, const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (table_dir[0] == '\0')
        make_table_dir();
    write_file(table_file, input);

    Read from_file;
    ErrorStream err;
    err.writer = string_writer(from_file.err);
    TablePlaces places;
    places.dir_given = true;
    places.dir = TableDir{table_dir, std::strlen(table_dir)};
    TableDiagnostics diagnostics{err};
    static RunTables table;
    read_run_tables(places, diagnostics, table);
    require(table.status == TableStatus::ok && table.lookup.count == 1, "the table file could not be read");
    load_holidays(table, window, diagnostics, from_file);
    release_run_tables(table);
    err_flush(err);
    check_table(from_file.table);
    check_table_diagnostics(from_file.err);

    // Only the text before a 0x1A byte counts, for the UTF-8 test too.  The
    // file is UTF-8 when all of that is and it starts with a byte-order mark
    // (no part of the text) or holds a byte above 0x7F; else Shift-JIS.
    std::string text = input.substr(0, input.find('\x1a'));
    const bool mark = text.compare(0, 3, "\xef\xbb\xbf") == 0;
    if (mark)
        text.erase(0, 3);
    const bool beyond_ascii =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7f; });
    std::string converted;
    bool valid = false;
    const bool convertible = shift_jis_of(text, converted, valid);
    const bool utf8 = valid && (mark || beyond_ascii);
    if (utf8 && !convertible)
        return;  // lines with such characters are reported; nothing to compare with
    const std::string expected_bytes = utf8 ? converted : input;
    Read expected;
    read_into(expected, window, reinterpret_cast<const uint8_t*>(expected_bytes.data()), expected_bytes.size(), false);
    require_same_reading(expected, from_file, utf8 ? "reading the UTF-8 file" : "reading the file");
}

// -b's walk, reading the text once for every month, finds in the month
// picked the days off that -q finds reading it for the three months around
// that month (`around`, read so), unless either left holidays out.
void check_walk(const Read& around, YearMonth month, const uint8_t* data, size_t size)
{
    static std::vector<char> text, converted;
    text.assign(size + text_padding, '\0');
    converted.assign(size + text_padding, '\0');
    std::memcpy(text.data(), data, size);
    static RunTables tables;
    tables.lookup.count = 1;
    tables.files[0] = TableFile{table_text_of(text.data(), size, false, converted.data()), false, {}, {}};
    static Holidays reading;
    static WalkTable walk;
    std::string err;
    ErrorStream stream;
    stream.writer = string_writer(err);
    TableDiagnostics diagnostics{stream};
    load_walk(tables, diagnostics, reading, walk);
    err_flush(stream);
    // Which it follows with the count of the bad lines not shown.
    require(err.compare(0, around.err.size(), around.err) == 0, "the walk's reading says other things of the table than a view's");
    bool left_out = false;
    const uint32_t walked = walk_days_off(walk, month, left_out);
    if (left_out || around.table.left_out > 0)
        return;
    uint32_t asked = 0;
    for (int i = 0; i < around.table.count; ++i) {
        const HolidayEntry& e = around.table.entries[i];
        if (e.day_off && e.year == month.year && e.month == month.month && is_real_date(e.year, e.month, e.day))
            asked |= uint32_t{1} << e.day;
    }
    require(walked == asked, "the walk finds other days off in a month than -q");
}

struct Shown {
    int first_year;
    int first_month;
    int months;
};

bool is_shown(const Shown& shown, const HolidayEntry& e)
{
    const int index = (e.year * 12 + e.month - 1) - (shown.first_year * 12 + shown.first_month - 1);
    return e.month >= 1 && e.month <= 12 && index >= 0 && index < shown.months;
}

// The first entries the calendar of the months shown takes.
int kept_entries(const Read& r, const Shown& shown)
{
    bool all = true;
    return calendar_kept_entries(r.table, View{MonthWindow{}, YearMonth{shown.first_year, shown.first_month}, shown.months, 3},
                                 all);
}

// Prints the months shown, and counts in `listed` how often each entry of
// the table stands in a list.
std::string print(const Read& r, const Shown& shown, const Display& d, int (&listed)[HolidayTable::capacity])
{
    const int kept = kept_entries(r, shown);
    static OutBuf out;
    out.length = 0;
    out.overflow = false;
    std::fill(std::begin(listed), std::end(listed), 0);
    print_year_header(out, d, r.eras, YearMonth{shown.first_year, shown.first_month}, 3);
    for (int block = 0; block < shown.months / 3; ++block) {
        const int index = shown.first_month - 1 + 3 * block;
        static BlockLayout layout;
        lay_out_block(d, r.colours, r.table, kept, YearMonth{shown.first_year + index / 12, index % 12 + 1}, 3, layout);
        print_block(out, d, r.colours, layout);
        for (int c = 0; c < layout.column_count; ++c) {
            for (int i = 0; i < layout.columns[c].listed_count; ++i)
                ++listed[layout.columns[c].listed[i] - r.table.entries];
        }
    }
    require(!out.overflow, "the calendar did not fit its buffer");
    return std::string(out.data, out.length);
}

void check_window(const MonthWindow& window, const Shown& shown, Display d, bool no_list, const uint8_t* data,
                  size_t size, const YearMonth* walked)
{
    Read whole;
    read_into(whole, window, data, size, false);
    check_table(whole.table);
    check_table_diagnostics(whole.err);
    if (walked != nullptr)
        check_walk(whole, *walked, data, size);

    Read again;
    read_into(again, window, data, size, true);
    require_same_reading(whole, again, "reading the same text again");

    int listed[HolidayTable::capacity];
    d.plain = true;
    const std::string plain = print(whole, shown, d, listed);
    require(plain.find('\x1b') == std::string::npos, "plain mode wrote an escape sequence");
    check_terminal_safe(plain);
    require(check_calendar_shape(plain) == shown.months / 3, "the calendar has the wrong number of blocks");
    // The calendar shows the first entries of the months shown only.
    const int kept_count = kept_entries(whole, shown);
    for (int i = 0; i < whole.table.count; ++i) {
        const HolidayEntry& e = whole.table.entries[i];
        const bool kept = i < kept_count;
        require(listed[i] == (kept && is_shown(shown, e) && e.day < 99 ? 1 : 0),
                "a holiday on display was not listed once");
    }

    // Printing is where the time goes, so the list suppression is tried in
    // colour mode only, on the inputs that ask for it.
    d.plain = false;
    d.no_list = no_list;
    const std::string colour = print(whole, shown, d, listed);
    check_terminal_safe(colour);
    require(check_calendar_shape(without_attributes(colour)) == shown.months / 3,
            "the calendar in colour has the wrong number of blocks");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int year = 1 + (size > 0 ? data[0] : 88) % 199;
    const int month = 1 + (size > 1 ? data[1] : 4) % 12;

    Display d;
    d.izumo = size > 2 && (data[2] & 1) != 0;
    const bool no_list = size > 2 && (data[2] & 2) != 0;
    d.today = Date{static_cast<int16_t>(year), static_cast<int16_t>(month),
                         static_cast<int16_t>(1 + (size > 2 ? data[2] : 0) % 31)};

    // The three months around the month picked, as the driver forms them.
    const int first = year * 12 + month - 2;
    const int last = year * 12 + month;
    const MonthWindow around{static_cast<int16_t>(first / 12), static_cast<int16_t>(first % 12 + 1),
                             static_cast<int16_t>(last / 12), static_cast<int16_t>(last % 12 + 1)};
    const YearMonth picked{year, month};
    check_window(around, Shown{first / 12, first % 12 + 1, 3}, d, no_list, data, size, &picked);

    const MonthWindow whole_year{static_cast<int16_t>(year), 1, static_cast<int16_t>(year), 12};
    check_window(whole_year, Shown{year, 1, 12}, d, no_list, data, size, nullptr);
    check_file_reading(whole_year, data, size);
    return 0;
}
