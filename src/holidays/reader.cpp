#include "holidays/reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#include "holidays/text.h"

namespace {

constexpr size_t piece_max = 255;
constexpr char end_of_file_byte = 0x1a;
constexpr char bad_character_mark = '\xff';

void report_table_error(TableContext& ctx, long long line, const char* message)
{
    char text[96];
    const int n = std::snprintf(text, sizeof text, "rovitab, line %lld : %s.\n", line, message);
    if (n > 0)
        err_put(ctx.err, text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
}

bool starts_with(const char* token, size_t length, const char* word)
{
    const size_t n = std::strlen(word);
    return length >= n && std::memcmp(token, word, n) == 0;
}

// @era YEAR MONTH NAME: the name is read from the line as written, since
// folding would alter the second byte of some Shift-JIS characters.
void era_directive(TableContext& ctx, const char* lowered, const char* original, const char* rest, long long line)
{
    const char* p = rest;
    size_t n = next_token(p);
    const int year = n ? read_number(p) : 0;
    p += n;
    n = n ? next_token(p) : 0;
    const int month = n ? read_number(p) : 0;
    p += n;
    n = n ? next_token(p) : 0;
    const char* name = original + (p - lowered);
    if (n == 0 || month < 1 || month > 12 || !add_era(ctx.eras, year, month, name, static_cast<int>(n)))
        report_table_error(ctx, line, "bad @era");
}

void directive(TableContext& ctx, const char* text, size_t length, const char* at, long long line)
{
    char lowered[piece_max + 1];
    for (size_t i = 0; i <= length; ++i)
        lowered[i] = fold_byte(text[i]);

    const char* p = lowered + (at - text);
    const size_t token = next_token(p);
    const char* keyword = p + 1;
    const size_t keyword_length = token - 1;
    p += token;
    if (keyword_length == 3 && std::memcmp(keyword, "era", 3) == 0) {
        era_directive(ctx, lowered, text, p, line);
        return;
    }

    const size_t value_length = next_token(p);
    const int16_t value = value_length ? read_number(p) : 0;
    if (value < 1 || value > 7) {
        report_table_error(ctx, line, "bad @colour");
        return;
    }
    ColourSettings& c = ctx.colours;
    if (starts_with(keyword, keyword_length, "sun")) {
        c.sunday = value;
    } else if (starts_with(keyword, keyword_length, "hol")) {
        c.holiday = value;
    } else if (starts_with(keyword, keyword_length, "sat")) {
        if (value == c.sunday || value == c.holiday)
            report_table_error(ctx, line, "@sat must not be same as @sun or @hol");
        else
            c.saturday = value;
    }
}

// SUSPEND kinds by a token's first byte, either case; 0 for anything else.
struct SuspendKinds {
    char of[256];
};

constexpr SuspendKinds make_suspend_kinds()
{
    SuspendKinds k{};
    for (const char c : "sna") {
        if (c != '\0') {
            k.of[static_cast<unsigned char>(c)] = c;
            k.of[static_cast<unsigned char>(c - ('a' - 'A'))] = c;
        }
    }
    return k;
}

constexpr SuspendKinds suspend_kinds = make_suspend_kinds();

// Tokens of a line's text, taken by scanning it byte by byte.
struct TextTokens {
    const char* p;
    size_t last = 0;

    bool next(const char*& token)
    {
        last = next_token(p);
        token = p;
        p += last;
        return last != 0;
    }
    // The length of the token `next` gave last.
    size_t length() const { return last; }
};

// MONTH DATE [YEAR [NAME [SUSPEND [COLOUR]]]]; each field may be left off
// only together with all the fields after it.  Returns the diagnostic, or
// nullptr when the entry was handed to admission.  `t` is the first token,
// already taken from `tokens`.
template <class Tokens>
const char* holiday_entry(TableContext& ctx, const KeyRange& window, Tokens& tokens, const char* t)
{
    int16_t month = every_month;
    if (*t != '*' && (month = token_number(t)) < 1)
        return "bad month";

    if (!tokens.next(t))
        return "missing date";
    // The date is read only for an entry that may enter; here it is only
    // checked, and one of one to four bytes that starts with 1-9 reads as
    // 1-9999 whatever follows.
    const char* date = t;
    if (*t != '$' && (static_cast<unsigned char>(*t - '1') > 8 || tokens.length() > 4) && token_number(t) < 1)
        return "bad date";

    int16_t year = every_year;
    bool more = tokens.next(t);
    if (more) {
        if (*t != '*' && (year = token_number(t)) < 1)
            return "bad year";
        more = tokens.next(t);
    }
    const char* name = t;
    size_t name_length = 0;
    if (more) {
        name_length = tokens.length();
        if (name_length > name_capacity)
            return "name too long";
        more = tokens.next(t);
    }
    char kind = 's';
    if (more) {
        if ((kind = suspend_kinds.of[static_cast<unsigned char>(*t)]) == 0)
            return "unknown SUSPEND";
        more = tokens.next(t);
    }
    int16_t colour = 0;  // none given: the holiday colour in force
    if (more) {
        colour = token_number(t);
        if (colour < 1 || colour > 7 || colour == ctx.colours.saturday)
            return "bad colour";
    }

    // Most lines of a long table name a year not on display.
    if (may_enter(window, year, month)) {
        HolidayEntry e;
        e.year = year;
        e.month = month;
        e.day = *date == '$' ? last_day : token_number(date);
        e.colour = colour != 0 ? colour : ctx.colours.holiday;
        e.kind = kind;
        std::memcpy(e.name, name, name_length);
        e.name[name_length] = '\0';
        add_holiday(ctx.table, ctx.window, e);
    }
    return nullptr;
}

const char* holiday_entry(TableContext& ctx, const KeyRange& window, const char* first)
{
    TextTokens tokens{first};
    const char* t;
    tokens.next(t);
    return holiday_entry(ctx, window, tokens, t);
}

// The text of a line ends at its first "#", newline or NUL byte.
size_t text_length(const char* text)
{
    size_t n = 0;
    while (byte_class(text[n]) != byte_end)
        ++n;
    return n;
}

// Directives and lines converted from UTF-8 want the line's text cut and
// measured; holiday entries, nearly every line of a long table, are
// tokenised straight from the piece, since tokens stop where the text ends.
void handle_text(TableContext& ctx, const KeyRange& window, char* text, const char* first, long long line)
{
    if (byte_class(*first) == byte_end)
        return;
    if (ctx.marks_bad_characters || *first == '@') {
        const size_t length = text_length(text);
        const char saved = text[length];
        text[length] = '\0';
        if (ctx.marks_bad_characters && std::memchr(text, bad_character_mark, length) != nullptr)
            report_table_error(ctx, line, "bad character");
        else if (*first == '@')
            directive(ctx, text, length, first, line);
        else if (const char* message = holiday_entry(ctx, window, first))
            report_table_error(ctx, line, message);
        text[length] = saved;
        return;
    }
    if (const char* message = holiday_entry(ctx, window, first))
        report_table_error(ctx, line, message);
}

// `piece` is followed by the next piece's first byte or by the buffer's
// padding; that byte is borrowed for a terminator and given back.
void handle_piece(TableContext& ctx, const KeyRange& window, char* piece, size_t length, long long line)
{
    const char saved = piece[length];
    piece[length] = '\0';
    const char* first = piece;
    while (byte_class(*first) == byte_blank)
        ++first;
    handle_text(ctx, window, piece, first, line);
    piece[length] = saved;
}

// Drops CR bytes and cuts at the first 0x1A; returns the length kept and sets
// `ended` when the cut was made.
size_t filter_text_mode(char* data, size_t size, bool& ended)
{
    if (const void* eof = std::memchr(data, end_of_file_byte, size)) {
        size = static_cast<size_t>(static_cast<const char*>(eof) - data);
        ended = true;
    }
    char* cr = static_cast<char*>(std::memchr(data, '\r', size));
    if (cr == nullptr)
        return size;
    char* to = cr;
    for (const char* from = cr; from < data + size; ++from) {
        if (*from != '\r')
            *to++ = *from;
    }
    return static_cast<size_t>(to - data);
}

#if defined(__SSE2__)
// Lines, taken whole from the bits of two masks over 64 bytes of text: where
// they hold blanks, and where a line's text may end.  Nearly every line of a
// long table is short and plain, and this way several of them are classified
// at once, 16 bytes at a time.
struct BlockMasks {
    uint64_t blank;
    uint64_t end;  // every byte up to "#" that is not a blank: NUL, newline and "#" among them
};

BlockMasks classify(const char* p)
{
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i top = _mm_set1_epi8('#');
    const __m128i zero = _mm_setzero_si128();
    uint64_t blank = 0;
    uint64_t low = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab));
        const __m128i lows = _mm_cmpeq_epi8(_mm_subs_epu8(v, top), zero);
        blank |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(blanks))) << (16 * i);
        low |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(lows))) << (16 * i);
    }
    return BlockMasks{blank, low & ~blank};
}

// Tokens of a line whose text ends at bit `limit` of the masks: a bit where
// each token begins.  Only a name needs its length, so a token's end is
// looked for only when asked.
struct MaskTokens {
    const char* text;
    uint64_t firsts;
    uint64_t stops;  // blanks, and the end of the text
    unsigned limit;
    unsigned last = 0;

    MaskTokens(const char* line, uint64_t text_bits, uint64_t blank, unsigned end)
        : text(line), firsts(text_bits & ~(text_bits << 1)), stops(blank | uint64_t{1} << end), limit(end)
    {
    }

    bool next(const char*& token)
    {
        if (firsts == 0) {
            token = text + limit;
            return false;
        }
        last = static_cast<unsigned>(__builtin_ctzll(firsts));
        firsts &= firsts - 1;
        token = text + last;
        return true;
    }
    size_t length() const { return static_cast<size_t>(__builtin_ctzll(stops >> last)); }
};

// Handles the lines at `piece` that end with a newline within its first 64
// bytes and hold no comment, directive or other byte up to "#" but blanks;
// returns the bytes taken (0 when the first line needs the general reader)
// and counts the lines in `line`.  Stops once the table is full.  The text
// at `piece` is followed by a NUL and at least 63 readable bytes.
size_t handle_short_lines(TableContext& ctx, const KeyRange& window, const char* piece, long long& line)
{
    const BlockMasks m = classify(piece);
    uint64_t ends = m.end;
    uint64_t before = 0;  // a bit for every byte of the lines taken
    size_t taken = 0;
    while (ends != 0) {
        const unsigned limit = static_cast<unsigned>(__builtin_ctzll(ends));
        if (piece[limit] != '\n')
            break;
        const uint64_t upto = (uint64_t{1} << limit) - 1;
        const uint64_t bits = ~m.blank & upto & ~before;
        if (bits != 0) {
            MaskTokens tokens(piece, bits, m.blank, limit);
            const char* t;
            tokens.next(t);
            if (*t == '@')
                break;
            if (const char* message = holiday_entry(ctx, window, tokens, t))
                report_table_error(ctx, line + 1, message);
        }
        ++line;
        before = upto << 1 | 1;
        taken = limit + 1;
        ends &= ends - 1;
        if (ctx.table.count >= HolidayTable::capacity)
            break;
    }
    return taken;
}
#endif

struct MemorySource {
    const char* data;
    size_t size;
};

size_t fill_from_memory(void* context, char* buffer, size_t capacity)
{
    auto& m = *static_cast<MemorySource*>(context);
    const size_t n = m.size < capacity ? m.size : capacity;
    std::memcpy(buffer, m.data, n);
    m.data += n;
    m.size -= n;
    return n;
}

}  // namespace

void begin_table(TableContext& ctx)
{
    ctx.table.count = 0;
    ctx.colours = ColourSettings{};
}

void read_table(TableContext& ctx, ByteSource source)
{
    static constexpr size_t capacity = 64 * 1024;
    static constexpr size_t padding = 64;  // a terminator, and room to look 64 bytes ahead
    char buffer[capacity + padding];
    size_t start = 0;
    size_t end = 0;
    bool ended = false;
    long long line = 0;
    const KeyRange window = key_range(ctx.window);
    std::memset(buffer, 0, padding);

    while (ctx.table.count < HolidayTable::capacity) {
        const size_t available = end - start;
        char* piece = buffer + start;
#if defined(__SSE2__)
        if (!ctx.marks_bad_characters) {
            if (const size_t length = handle_short_lines(ctx, window, piece, line)) {
                start += length;
                continue;
            }
        }
#endif
        const void* newline = std::memchr(piece, '\n', available < piece_max ? available : piece_max);
        size_t length;
        if (newline != nullptr) {
            length = static_cast<size_t>(static_cast<const char*>(newline) - piece) + 1;
        } else if (available >= piece_max) {
            length = piece_max;
        } else if (!ended) {
            std::memmove(buffer, piece, available);
            start = 0;
            end = available;
            const size_t n = source.fill(source.context, buffer + end, capacity - end);
            if (n == 0)
                ended = true;
            end += filter_text_mode(buffer + end, n, ended);
            std::memset(buffer + end, 0, padding);
            continue;
        } else if (available == 0) {
            break;
        } else {
            length = available;
        }
        handle_piece(ctx, window, piece, length, ++line);
        start += length;
    }
}

void read_table_bytes(TableContext& ctx, const char* data, size_t size)
{
    MemorySource memory{data, size};
    read_table(ctx, ByteSource{fill_from_memory, &memory});
}

bool table_path(const char* dir, size_t dir_length, bool fold, char* path, size_t capacity)
{
    static constexpr char file_name[] = "rovitab";
    if (dir_length == 0) {
        dir = ".";
        dir_length = 1;
    }
    const bool separator = dir[dir_length - 1] != ':';
    if (dir_length + separator + sizeof file_name > capacity)
        return false;
    for (size_t i = 0; i < dir_length; ++i)
        path[i] = fold ? fold_byte(dir[i]) : dir[i];
    char* p = path + dir_length;
    if (separator)
        *p++ = '/';
    std::memcpy(p, file_name, sizeof file_name);
    return true;
}

int open_table(const char* path)
{
    int fd;
    do
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}
