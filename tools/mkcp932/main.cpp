// mkcp932: writes src/text/cp932_data.inc, the tables rovi converts between
// Shift-JIS (code page 932) and UTF-8 with, from what the system's own CP932
// converter (iconv) gives for every byte, every lead and trail byte pair and
// every Unicode code point.  rovi itself does without iconv.
//
//     mkcp932            the tables on standard output
//     mkcp932 FILE       the tables in FILE, replacing what it held
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

// Seven characters that code page 932 and JIS X 0208 as Unicode maps it
// give different code points.  rovi writes the JIS form, which is what a
// Linux or macOS user types, wherever the character stands (¬ has two more
// codes among the NEC and IBM extensions, 0xEEF9 and 0xFA54); read back,
// either form is the character.
struct JisForm {
    uint16_t code;
    uint16_t cp932;  // as the system's CP932 converter gives it
    uint16_t jis;
};

constexpr JisForm jis_forms[] = {
    {0x815c, 0x2015, 0x2014},  // ― HORIZONTAL BAR, — EM DASH
    {0x8160, 0xff5e, 0x301c},  // ～ FULLWIDTH TILDE, 〜 WAVE DASH
    {0x8161, 0x2225, 0x2016},  // ∥ PARALLEL TO, ‖ DOUBLE VERTICAL LINE
    {0x817c, 0xff0d, 0x2212},  // － FULLWIDTH HYPHEN-MINUS, − MINUS SIGN
    {0x8191, 0xffe0, 0x00a2},  // ￠ FULLWIDTH CENT SIGN, ¢ CENT SIGN
    {0x8192, 0xffe1, 0x00a3},  // ￡ FULLWIDTH POUND SIGN, £ POUND SIGN
    {0x81ca, 0xffe2, 0x00ac},  // ￢ FULLWIDTH NOT SIGN, ¬ NOT SIGN
};

constexpr unsigned first_trail = 0x40;
constexpr unsigned trail_count = 0xfc - first_trail + 1;
constexpr uint16_t no_form = 0x00ff;  // the byte rovi writes for a character with no Shift-JIS form

[[noreturn]] void fail(const char* what, unsigned value)
{
    std::fprintf(stderr, "mkcp932: %s: 0x%04X\n", what, value);
    std::exit(1);
}

// The whole of `in` converted, or false when the converter takes less.
bool convert(iconv_t cd, const std::string& in, std::string& out)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* from = const_cast<char*>(in.data());
    size_t from_left = in.size();
    char* to = buffer;
    size_t to_left = sizeof buffer;
    const bool done = iconv(cd, &from, &from_left, &to, &to_left) != static_cast<size_t>(-1) && from_left == 0;
    out.assign(buffer, sizeof buffer - to_left);
    return done;
}

std::string utf8_of(uint32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xc0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xe0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        s += static_cast<char>(0xf0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3f));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return s;
}

uint16_t decoded(const std::string& utf8, unsigned code)
{
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(utf8[i])); };
    uint32_t cp = 0;
    if (utf8.size() == 1 && b(0) < 0x80)
        cp = b(0);
    else if (utf8.size() == 2)
        cp = (b(0) & 0x1f) << 6 | (b(1) & 0x3f);
    else if (utf8.size() == 3)
        cp = (b(0) & 0x0f) << 12 | (b(1) & 0x3f) << 6 | (b(2) & 0x3f);
    if (cp == 0 || utf8_of(cp) != utf8)
        fail("a Shift-JIS character gives other than one character of the BMP", code);
    return static_cast<uint16_t>(cp);
}

struct Tables {
    uint16_t single[256] = {};                // each byte alone: its code point, 0 for none
    std::vector<unsigned> leads;              // the lead bytes that begin a character
    std::vector<std::vector<uint16_t>> rows;  // a lead's code points by trail from 0x40, 0 for none
    std::vector<uint16_t> reverse;            // the code of each BMP code point, no_form for none
    uint32_t ignored_first = 1, ignored_last = 0;  // code points the converter drops
};

void read_shift_jis(iconv_t to_utf8, Tables& t)
{
    std::string out;
    for (unsigned b = 0; b < 256; ++b) {
        if (convert(to_utf8, std::string(1, static_cast<char>(b)), out))
            t.single[b] = b == 0 ? 0 : decoded(out, b);
        // The text's ASCII runs are copied as they stand.
        if (b < 0x80 && (out.size() != 1 || static_cast<unsigned char>(out[0]) != b))
            fail("an ASCII byte is not its own character", b);
    }
    for (unsigned lead = 0x80; lead < 256; ++lead) {
        if (t.single[lead] != 0)
            continue;
        std::vector<uint16_t> row(trail_count, 0);
        bool any = false;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const unsigned code = lead << 8 | trail;
            if (!convert(to_utf8, std::string{static_cast<char>(lead), static_cast<char>(trail)}, out))
                continue;
            if (trail < first_trail || trail >= first_trail + trail_count)
                fail("a character whose trail byte is outside 0x40-0xFC", code);
            row[trail - first_trail] = decoded(out, code);
            any = true;
        }
        if (any) {
            t.leads.push_back(lead);
            t.rows.push_back(row);
        }
    }
}

void read_unicode(iconv_t from_utf8, Tables& t)
{
    t.reverse.assign(0x10000, no_form);
    std::string out;
    for (uint32_t cp = 0; cp < 0x110000; cp = cp == 0xd7ff ? 0xe000 : cp + 1) {
        if (!convert(from_utf8, utf8_of(cp), out))
            continue;
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(out[i]); };
        if (cp >= 0x10000) {
            // Beyond the BMP the system converts nothing but what it drops
            // (the tag characters), which is kept as one range.
            if (!out.empty())
                fail("a character beyond the BMP has a Shift-JIS form", cp);
            if (t.ignored_first > t.ignored_last)
                t.ignored_first = cp;
            else if (cp != t.ignored_last + 1)
                fail("the dropped characters are not one range", cp);
            t.ignored_last = cp;
            continue;
        }
        if (out.size() == 1)
            t.reverse[cp] = byte(0);
        else if (out.size() == 2)
            t.reverse[cp] = static_cast<uint16_t>(byte(0) << 8 | byte(1));
        else
            fail("a character of the BMP that converts to neither one nor two bytes", cp);
        if (t.reverse[cp] == no_form)
            fail("a character that converts to the byte 0xFF, which stands for none", cp);
        if (cp < 0x80 && t.reverse[cp] != cp)
            fail("an ASCII character is not its own byte", cp);
    }
}

uint16_t& pair_entry(Tables& t, unsigned code)
{
    for (size_t r = 0; r < t.leads.size(); ++r) {
        if (t.leads[r] == code >> 8 && (code & 0xff) >= first_trail)
            return t.rows[r][(code & 0xff) - first_trail];
    }
    fail("no such lead byte", code);
}

void apply_jis_forms(Tables& t)
{
    for (const JisForm& f : jis_forms) {
        const uint16_t cp = pair_entry(t, f.code);
        if (cp != f.cp932 && cp != f.jis)
            fail("the system gives this character neither of its two forms", f.code);
        for (uint16_t& single : t.single)
            single = single == f.cp932 ? f.jis : single;
        for (std::vector<uint16_t>& row : t.rows) {
            for (uint16_t& pair : row)
                pair = pair == f.cp932 ? f.jis : pair;
        }
        t.reverse[f.jis] = f.code;
    }
}

// The code the reverse table would give each code point without the
// exceptions: the forward tables inverted, the later code winning where two
// give one code point.
std::vector<uint16_t> inverse(const Tables& t)
{
    std::vector<uint16_t> inv(0x10000, no_form);
    for (unsigned b = 0; b < 256; ++b) {
        if (t.single[b] != 0 || b == 0)
            inv[t.single[b]] = static_cast<uint16_t>(b);
    }
    for (size_t r = 0; r < t.leads.size(); ++r) {
        for (unsigned i = 0; i < trail_count; ++i) {
            if (t.rows[r][i] != 0)
                inv[t.rows[r][i]] = static_cast<uint16_t>(t.leads[r] << 8 | (first_trail + i));
        }
    }
    return inv;
}

// A code point as the comments show it: none, controls and the backslash
// (which would join the next line to the comment) as blanks.
std::string shown(uint16_t cp)
{
    return cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || cp == '\\' ? " " : utf8_of(cp);
}

void put_code_points(FILE* f, const char* indent, const uint16_t* cps, size_t count)
{
    constexpr size_t per_line = 12;
    for (size_t i = 0; i < count; i += per_line) {
        std::string text;  // the characters beside their numbers
        std::fprintf(f, "%s", indent);
        for (size_t k = i; k < i + per_line && k < count; ++k) {
            std::fprintf(f, "%s0x%04x,", k == i ? "" : " ", cps[k]);
            text += shown(cps[k]);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        std::fprintf(f, "%s%s\n", text.empty() ? "" : "  // ", text.c_str());
    }
}

constexpr const char* header =
    "// Generated by tools/mkcp932 from the system's CP932 converter (iconv\n"
    "// \"CP932\" <-> \"UTF-8\"), with the seven characters whose JIS X 0208 form\n"
    "// differs (0x815C 0x8160 0x8161 0x817C 0x8191 0x8192 0x81CA, and 0xEEF9 and\n"
    "// 0xFA54, which are 0x81CA again) written in that form; do not edit.  To\n"
    "// regenerate it:\n"
    "//     cmake --build BUILD --target cp932_data\n"
    "// or  BUILD/tools/mkcp932/mkcp932 src/text/cp932_data.inc\n"
    "// Code points are of the BMP; 0 is no character (but for the byte 0x00).\n";

bool write_tables(FILE* f, const Tables& t, const std::vector<uint16_t>& inv)
{
    std::fprintf(f, "%s\n", header);
    std::fprintf(f, "// Each byte 0x80-0xFF alone (0x00-0x7F are ASCII).\n");
    std::fprintf(f, "constexpr uint16_t cp932_single[128] = {\n");
    put_code_points(f, "    ", t.single + 0x80, 128);
    std::fprintf(f, "};\n\n");

    std::fprintf(f, "// The row of cp932_pairs of each lead byte 0x80-0xFF; row 0 holds none.\n");
    std::fprintf(f, "constexpr uint8_t cp932_lead_row[128] = {");
    for (unsigned b = 0x80; b < 256; ++b) {
        unsigned row = 0;
        for (size_t r = 0; r < t.leads.size(); ++r)
            row = t.leads[r] == b ? static_cast<unsigned>(r + 1) : row;
        std::fprintf(f, "%s%u,", (b & 15) == 0 ? "\n   " : " ", row);
    }
    std::fprintf(f, "\n};\n\n");

    std::fprintf(f, "// A lead byte and its trail 0x40-0xFC.\n");
    std::fprintf(f, "constexpr unsigned cp932_first_trail = 0x%02x;\n", first_trail);
    std::fprintf(f, "constexpr unsigned cp932_trail_count = %u;\n", trail_count);
    std::fprintf(f, "constexpr uint16_t cp932_pairs[%zu][cp932_trail_count] = {\n    {},\n", t.rows.size() + 1);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        std::fprintf(f, "    {   // 0x%02X\n", t.leads[r]);
        put_code_points(f, "        ", t.rows[r].data(), trail_count);
        std::fprintf(f, "    },\n");
    }
    std::fprintf(f, "};\n\n");

    std::fprintf(f, "// Unicode to Shift-JIS is these tables inverted, the later code winning where\n"
                    "// two give one code point, but for these code points (0x00FF: none).\n");
    std::fprintf(f, "struct Cp932Exception {\n    uint16_t code_point;\n    uint16_t code;\n};\n\n");
    std::fprintf(f, "constexpr Cp932Exception cp932_exceptions[] = {\n");
    for (uint32_t cp = 0; cp < 0x10000; ++cp) {
        if (t.reverse[cp] != inv[cp]) {
            std::fprintf(f, "    {0x%04x, 0x%04x},  // %s\n", cp, t.reverse[cp],
                         shown(static_cast<uint16_t>(cp)).c_str());
        }
    }
    std::fprintf(f, "};\n\n");

    std::fprintf(f, "// Code points beyond the BMP that convert to nothing at all, not to 0xFF.\n");
    std::fprintf(f, "constexpr uint32_t cp932_dropped_first = 0x%x;\n", t.ignored_first);
    std::fprintf(f, "constexpr uint32_t cp932_dropped_last = 0x%x;\n", t.ignored_last);
    return std::ferror(f) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: mkcp932 [FILE]\n");
        return 2;
    }
    const iconv_t to_utf8 = iconv_open("UTF-8", "CP932");
    const iconv_t from_utf8 = iconv_open("CP932", "UTF-8");
    if (to_utf8 == reinterpret_cast<iconv_t>(-1) || from_utf8 == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "mkcp932: the system has no CP932 converter: %s\n", std::strerror(errno));
        return 1;
    }
    Tables t;
    read_shift_jis(to_utf8, t);
    read_unicode(from_utf8, t);
    iconv_close(to_utf8);
    iconv_close(from_utf8);
    apply_jis_forms(t);
    const std::vector<uint16_t> inv = inverse(t);

    const char* path = argc == 2 ? argv[1] : nullptr;
    FILE* f = path != nullptr ? std::fopen(path, "wb") : stdout;
    if (f == nullptr) {
        std::fprintf(stderr, "mkcp932: cannot open %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    const bool written = write_tables(f, t, inv);
    if (std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "mkcp932: cannot write %s: %s\n", path != nullptr ? path : "standard output",
                     std::strerror(errno));
        return 1;
    }
    return 0;
}
