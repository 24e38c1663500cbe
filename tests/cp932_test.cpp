// rovi's own Shift-JIS and UTF-8 conversion (text/cp932.h) against the
// system's CP932 converter, for every input it can meet, and the UTF-8
// check of table text (text/utf8.h).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "text/cp932.h"
#include "text/cp932_tables.h"
#include "text/utf8.h"
#include "text_helpers.h"

namespace {

// The seven characters rovi writes as JIS X 0208 maps them, where the
// system's CP932 converter gives another code point; the last has two
// more codes, 0xEEF9 and 0xFA54, and is written so there too.
struct JisForm {
    const char* code;
    const char* cp932;  // as the system gives it
    const char* jis;    // as rovi writes it
};

constexpr JisForm jis_forms[] = {
    {"\x81\x5c", "―", "—"},  // U+2015, U+2014
    {"\x81\x60", "～", "〜"},  // U+FF5E, U+301C
    {"\x81\x61", "∥", "‖"},  // U+2225, U+2016
    {"\x81\x7c", "－", "−"},  // U+FF0D, U+2212
    {"\x81\x91", "￠", "¢"},  // U+FFE0, U+00A2
    {"\x81\x92", "￡", "£"},  // U+FFE1, U+00A3
    {"\x81\xca", "￢", "¬"},  // U+FFE2, U+00AC
};

const SystemConverter& system_to_utf8()
{
    static const SystemConverter c("UTF-8", "CP932");
    return c;
}

const SystemConverter& system_to_sjis()
{
    static const SystemConverter c("CP932", "UTF-8");
    return c;
}

// What rovi should write for Shift-JIS text: the system's conversion, a
// character at a time, where a byte that begins no character is "?" and
// conversion goes on at the byte after it, and the seven characters take
// their JIS forms wherever they stand.
std::string expected_utf8(const std::string& sjis)
{
    std::string out;
    for (size_t i = 0; i < sjis.size();) {
        std::string c;
        size_t length = 1;
        if (!system_to_utf8().convert(sjis.substr(i, 1), c)) {
            length = 2;
            if (i + 1 == sjis.size() || !system_to_utf8().convert(sjis.substr(i, 2), c)) {
                c = "?";
                length = 1;
            }
        }
        for (const JisForm& f : jis_forms)
            c = c == f.cp932 ? f.jis : c;
        out += c;
        i += length;
    }
    return out;
}

// What rovi should read for one UTF-8 character: the system's conversion,
// or the byte 0xFF where it has none.
std::string expected_sjis(const std::string& character)
{
    std::string out;
    return system_to_sjis().convert(character, out) ? out : "\xff";
}

std::string to_utf8(const std::string& sjis)
{
    std::string out(sjis.size() * 3 + 8, '\0');
    const char* from = sjis.data();
    size_t size = sjis.size();
    out.resize(sjis_to_utf8(from, size, out.data(), out.size()));
    EXPECT_EQ(size, 0u) << visible(sjis);
    return out;
}

// Converted in place, as the table reader does.
std::string to_sjis(std::string utf8)
{
    utf8.resize(utf8_to_sjis(utf8.data(), utf8.size(), utf8.data()));
    return utf8;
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

// Every Unicode scalar value, surrogates left out.
std::vector<uint32_t> scalar_values()
{
    std::vector<uint32_t> all;
    for (uint32_t cp = 0; cp < 0x110000; cp = cp == 0xd7ff ? 0xe000 : cp + 1)
        all.push_back(cp);
    return all;
}

// Every Shift-JIS character as the system's converter knows it.
std::vector<std::string> cp932_characters()
{
    std::vector<std::string> all;
    std::string unused;
    for (int lead = 0; lead < 256; ++lead) {
        const std::string one(1, static_cast<char>(lead));
        if (system_to_utf8().convert(one, unused)) {
            all.push_back(one);
            continue;
        }
        for (int trail = 0; trail < 256; ++trail) {
            const std::string two = one + static_cast<char>(trail);
            if (system_to_utf8().convert(two, unused))
                all.push_back(two);
        }
    }
    return all;
}

// Reports the first few of many mismatches, and how many there were.
class Mismatches {
public:
    explicit Mismatches(const char* what) : what_(what) {}
    ~Mismatches() { EXPECT_EQ(count_, 0) << what_ << ": mismatches in all"; }
    void check(const std::string& input, const std::string& expected, const std::string& actual)
    {
        if (expected == actual || ++count_ > 10)
            return;
        ADD_FAILURE() << what_ << " of \"" << visible(input) << "\": expected \"" << visible(expected)
                      << "\", got \"" << visible(actual) << '"';
    }

private:
    const char* what_;
    int count_ = 0;
};

// Random Shift-JIS text of every kind of byte: ASCII runs (which the
// converter copies eight bytes at a time), pairs with good and bad trails,
// half-width kana, bytes that begin nothing and lone leads.
std::string random_sjis(std::mt19937& rng, size_t max_length)
{
    std::uniform_int_distribution<size_t> length(0, max_length);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> ascii(0x20, 0x7e);
    static const std::string leads = "\x81\x82\x83\x84\x85\x87\x88\x89\x93\x9f\xe0\xea\xeb\xed\xee\xef\xf0\xf9\xfa\xfc";
    static const std::string odd = "\x80\xa0\xfd\xfe\xff\x7f\n\t";
    std::string s;
    const size_t n = length(rng);
    while (s.size() < n) {
        const int k = kind(rng);
        if (k < 3) {
            for (int i = std::uniform_int_distribution<int>(1, 12)(rng); i > 0; --i)
                s += static_cast<char>(ascii(rng));
        } else if (k < 7) {
            s += leads[std::uniform_int_distribution<size_t>(0, leads.size() - 1)(rng)];
            s += static_cast<char>(k < 6 ? std::uniform_int_distribution<int>(0x40, 0xfc)(rng) : byte(rng));
        } else if (k < 8) {
            s += static_cast<char>(std::uniform_int_distribution<int>(0xa1, 0xdf)(rng));
        } else if (k < 9) {
            s += odd[std::uniform_int_distribution<size_t>(0, odd.size() - 1)(rng)];
        } else {
            s += static_cast<char>(byte(rng));
        }
    }
    return s;
}

// Converts into exactly `capacity` bytes, and fails the test when the
// converter writes past them.
std::string into_capacity(const char*& from, size_t& size, size_t capacity)
{
    constexpr size_t guard = 16;
    std::string out(capacity + guard, '\xee');
    const size_t n = sjis_to_utf8(from, size, out.data(), capacity);
    EXPECT_LE(n, capacity);
    EXPECT_EQ(out.substr(capacity), std::string(guard, '\xee')) << "written past a capacity of " << capacity;
    out.resize(n);
    return out;
}

// Where the last character of UTF-8 text starts.
size_t last_character(const std::string& utf8)
{
    size_t i = utf8.size();
    while (i > 0 && (static_cast<unsigned char>(utf8[i - 1]) & 0xc0) == 0x80)
        --i;
    return i == 0 ? 0 : i - 1;
}

class Cp932Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(system_to_utf8().opened() && system_to_sjis().opened()) << "the system has no CP932 converter";
    }
};

}  // namespace

// Every text of one and of two bytes converts as the system converts it,
// but for the seven characters.
TEST_F(Cp932Test, EveryTextOfOneOrTwoBytesAsTheSystemConvertsIt)
{
    Mismatches mismatches("sjis_to_utf8");
    for (int first = 0; first < 256; ++first) {
        const std::string one(1, static_cast<char>(first));
        mismatches.check(one, expected_utf8(one), to_utf8(one));
        for (int second = 0; second < 256; ++second) {
            const std::string two = one + static_cast<char>(second);
            mismatches.check(two, expected_utf8(two), to_utf8(two));
        }
    }
}

// What the compiler converts of text fixed in the source is what the
// converter writes, for every text of one and of two bytes and for random
// texts of every kind of byte.
TEST_F(Cp932Test, FixedTextConvertsAsTheConverterConvertsIt)
{
    const auto fixed = [](const std::string& sjis) {
        std::string out(3 * sjis.size(), '\0');
        out.resize(fixed_sjis_to_utf8(sjis.data(), sjis.size(), out.data()));
        return out;
    };
    Mismatches mismatches("fixed_sjis_to_utf8");
    for (int first = 0; first < 256; ++first) {
        const std::string one(1, static_cast<char>(first));
        mismatches.check(one, to_utf8(one), fixed(one));
        for (int second = 0; second < 256; ++second) {
            const std::string two = one + static_cast<char>(second);
            mismatches.check(two, to_utf8(two), fixed(two));
        }
    }
    std::mt19937 rng(20261220);
    for (int i = 0; i < 2000; ++i) {
        const std::string text = random_sjis(rng, 40);
        mismatches.check(text, to_utf8(text), fixed(text));
    }
    constexpr auto day = [] {
        struct {
            char text[3];
            size_t size;
        } r{};
        r.size = fixed_sjis_to_utf8("\x93\xfa", 2, r.text);  // 日
        return r;
    }();
    static_assert(day.size == 3 && day.text[0] == '\xe6' && day.text[1] == '\x97' && day.text[2] == '\xa5');
}

// The policy for what is no character, by example.
TEST_F(Cp932Test, ByteThatBeginsNoCharacterIsQuestionMarkAndConversionGoesOnAtTheNext)
{
    const struct {
        std::string sjis;
        std::string utf8;
    } cases[] = {
        {"\x82\xa0" "a", "あa"},
        {"\x81", "?"},                    // a lead at the end
        {"a\x88", "a?"},
        {"\x81\x7f", "?\x7f"},            // 0x7F is no trail
        {"\x81\x20\x82\xa0", "? あ"},
        {"\x85\x40", "?@"},               // a lead of no character
        {"\x80\xa0\xfd\xfe\xff", "?????"},
        {"\x81\x81\x82", "＝?"},
        {"\x81\x82\xa0", "≠?"},           // the trail of one, not the lead of the next
        {"\xb1\xdd\x82\xa0", "ｱﾝあ"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(same_bytes(c.utf8, to_utf8(c.sjis))) << visible(c.sjis);
}

TEST_F(Cp932Test, SevenCharactersAreWrittenInTheirJisFormsAndReadInEither)
{
    for (const JisForm& f : jis_forms) {
        SCOPED_TRACE(visible(f.code));
        std::string systems;
        ASSERT_TRUE(system_to_utf8().convert(f.code, systems));
        EXPECT_EQ(systems, f.cp932) << "the system's converter no longer gives this form";
        EXPECT_TRUE(same_bytes(f.jis, to_utf8(f.code)));
        EXPECT_TRUE(same_bytes(f.code, to_sjis(f.jis)));
        EXPECT_TRUE(same_bytes(f.code, to_sjis(f.cp932)));
    }
    // ¬ by its other codes.
    EXPECT_TRUE(same_bytes("¬¬", to_utf8("\xee\xf9\xfa\x54")));
}

// Long texts of every kind of byte, in one piece and with the capacity
// exactly what they take, or a byte less: then all but the last character
// is written, and the input stops before it.
TEST_F(Cp932Test, LongerTextsAsTheSystemConvertsThem)
{
    std::mt19937 rng(932);
    Mismatches whole("sjis_to_utf8");
    for (int n = 0; n < 10000; ++n) {
        const std::string sjis = random_sjis(rng, 80);
        const std::string expected = expected_utf8(sjis);
        whole.check(sjis, expected, to_utf8(sjis));

        const char* from = sjis.data();
        size_t size = sjis.size();
        whole.check(sjis, expected, into_capacity(from, size, expected.size()));
        ASSERT_EQ(size, 0u) << visible(sjis);
        if (expected.empty())
            continue;

        from = sjis.data();
        size = sjis.size();
        const size_t cut = last_character(expected);
        whole.check(sjis, expected.substr(0, cut), into_capacity(from, size, expected.size() - 1));
        ASSERT_EQ(from + size, sjis.data() + sjis.size());
        whole.check(sjis, expected.substr(cut), to_utf8(std::string(from, size)));
    }
}

// Converted a small piece at a time, a text comes out whole, and every
// piece ends between characters: random text, and long runs of kanji,
// which take half as many bytes again in UTF-8.
TEST_F(Cp932Test, PiecesNeverSplitACharacter)
{
    std::mt19937 rng(1);
    std::string mixed;
    while (mixed.size() < 2000)
        mixed += random_sjis(rng, 80);
    std::string kanji;
    while (kanji.size() < 500)
        kanji += sjis("勤労感謝の日振替休日建国記念の日") + "\x83\xbf\x83\xc0";  // and αβ
    for (const std::string& text : {mixed, kanji}) {
        const std::string expected = expected_utf8(text);
        for (size_t capacity = 3; capacity <= 64; ++capacity) {
            SCOPED_TRACE("capacity " + std::to_string(capacity));
            std::string joined;
            const char* from = text.data();
            size_t size = text.size();
            while (size > 0) {
                const std::string piece = into_capacity(from, size, capacity);
                ASSERT_FALSE(piece.empty()) << "no progress at byte " << text.size() - size;
                joined += piece;
                if (joined.size() < expected.size()) {
                    ASSERT_NE(static_cast<unsigned char>(expected[joined.size()]) & 0xc0, 0x80)
                        << "a piece ends inside a character at byte " << joined.size();
                }
            }
            EXPECT_TRUE(same_bytes(expected, joined));
        }
    }
}

// A capacity too small for the next character takes nothing of it.
TEST_F(Cp932Test, CharacterThatDoesNotFitIsLeftForTheNextCall)
{
    const struct {
        std::string sjis;
        size_t capacity;
        size_t written;
        size_t left;
    } cases[] = {
        {"\x8a\xbf", 2, 0, 2},          // 漢, three bytes in UTF-8
        {"a\x8a\xbf", 3, 1, 2},
        {"\xb1", 2, 0, 1},              // ｱ, three bytes too
        {"\x83\xbf", 1, 0, 2},          // α, two
        {"\x83\xbf", 2, 2, 0},
        {"abc", 0, 0, 3},
        {"abcdefghijk", 4, 4, 7},
        {"\x81", 1, 1, 0},              // "?"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(visible(c.sjis) + " into " + std::to_string(c.capacity));
        char out[16];
        const char* from = c.sjis.data();
        size_t size = c.sjis.size();
        EXPECT_EQ(sjis_to_utf8(from, size, out, c.capacity), c.written);
        EXPECT_EQ(size, c.left);
        EXPECT_EQ(from, c.sjis.data() + c.sjis.size() - c.left);
    }
}

// Every scalar value converts as the system converts it, one at a time and
// all of them in one text, in place.
TEST_F(Cp932Test, EveryUnicodeCharacterAsTheSystemConvertsIt)
{
    Mismatches mismatches("utf8_to_sjis");
    std::string all;
    std::string expected_all;
    for (const uint32_t cp : scalar_values()) {
        const std::string character = utf8_of(cp);
        const std::string expected = expected_sjis(character);
        mismatches.check(character, expected, to_sjis(character));
        all += character;
        expected_all += expected;
    }
    EXPECT_TRUE(same_bytes(expected_all, to_sjis(all)));
}

// Random mixes of ASCII runs and characters of every length, converted in
// place, where a careless copy would overwrite what is still to be read.
TEST_F(Cp932Test, MixedTextConvertsInPlace)
{
    const std::string pool[] = {"a", "0123456789", "   ", "\n", "元", "ｱ", "α", "¥", "‾", "〜", "～", "©",
                                "丂", "😀", "\xf3\xa0\x81\x81" /* U+E0041, a tag */, "\xef\xbb\xbf"};
    std::mt19937 rng(8);
    Mismatches mismatches("utf8_to_sjis in place");
    for (int n = 0; n < 5000; ++n) {
        std::string text;
        std::string expected;
        for (int k = std::uniform_int_distribution<int>(0, 30)(rng); k > 0; --k) {
            const std::string& piece = pool[std::uniform_int_distribution<size_t>(0, std::size(pool) - 1)(rng)];
            text += piece;
            for (size_t i = 0; i < piece.size();) {
                const size_t length = static_cast<unsigned char>(piece[i]) < 0x80 ? 1 : piece.size() - i;
                expected += expected_sjis(piece.substr(i, length));
                i += length;
            }
        }
        mismatches.check(text, expected, to_sjis(text));
        std::string apart(text.size(), '\0');
        apart.resize(utf8_to_sjis(text.data(), text.size(), apart.data()));
        mismatches.check(text, expected, apart);
    }
}

// A character cut off at the end of the text (by the table's byte limit)
// is dropped.
TEST_F(Cp932Test, CharacterCutOffAtTheEndIsDropped)
{
    const std::string whole = sjis("a元");
    for (const std::string character : {"α", "元", "😀"}) {
        for (size_t kept = 1; kept < character.size(); ++kept) {
            std::string text = "a元";
            text.append(character, 0, kept);
            SCOPED_TRACE(visible(text));
            EXPECT_TRUE(same_bytes(whole, to_sjis(text)));
        }
    }
}

// Every character rovi writes reads back as the same character: as the
// same code, or as the code the system prefers for it where two codes are
// one character (the NEC and IBM selections of CP932).
TEST_F(Cp932Test, EveryCharacterReadsBackAsItself)
{
    const std::vector<std::string> characters = cp932_characters();
    ASSERT_GT(characters.size(), 9000u) << "the system knows too few characters for this test to mean much";
    for (const std::string& code : characters) {
        const std::string written = to_utf8(code);
        const std::string read = to_sjis(written);
        ASSERT_NE(read, "\xff") << visible(code) << " reads back as no character";
        ASSERT_TRUE(same_bytes(written, to_utf8(read))) << visible(code) << " reads back as " << visible(read);
    }
}

TEST(Utf8Check, GoodAndBadSequences)
{
    const struct {
        std::string text;
        bool whole;  // is_utf8 without a cut end
        bool cut;    // with one
    } cases[] = {
        {"", true, true},
        {"plain ASCII text, longer than a word", true, true},
        {"\xc2\x80", true, true},              // U+0080
        {"\xdf\xbf", true, true},              // U+07FF
        {"\xe0\xa0\x80", true, true},          // U+0800
        {"\xed\x9f\xbf", true, true},          // U+D7FF
        {"\xee\x80\x80", true, true},          // U+E000
        {"\xef\xbb\xbf", true, true},          // the byte-order mark
        {"\xf0\x90\x80\x80", true, true},      // U+10000
        {"\xf4\x8f\xbf\xbf", true, true},      // U+10FFFF
        {"元日 振替休日", true, true},
        {"\xc0\x80", false, false},            // overlong U+0000
        {"\xc1\xbf", false, false},            // overlong U+007F
        {"\xe0\x9f\xbf", false, false},        // overlong U+07FF
        {"\xf0\x8f\xbf\xbf", false, false},    // overlong U+FFFF
        {"\xed\xa0\x80", false, false},        // U+D800, a surrogate
        {"\xed\xbf\xbf", false, false},        // U+DFFF
        {"\xf4\x90\x80\x80", false, false},    // U+110000
        {"\xf5\x80\x80\x80", false, false},
        {"\xf8\x88\x80\x80\x80", false, false},
        {"\xff", false, false},
        {"\x80", false, false},                // a continuation byte alone
        {"a\xbf", false, false},
        {"\xc2\x41", false, false},            // a character broken off
        {"\xe5\x85\x41", false, false},
        {"\xf0\x9f\x98\x41", false, false},
        {"\xe5\x85" "a", false, false},        // cut, but not at the end
        {"\xc2", false, true},                 // cut at the end
        {"a\xe5", false, true},
        {"a\xe5\x85", false, true},
        {"\xf0\x9f", false, true},
        {"\xf0\x9f\x98", false, true},
        {"\xe0\x80", false, false},            // cut, and overlong already
        {"\xed\xa0", false, false},            // cut, and a surrogate already
        {"\xf4\x90", false, false},            // cut, and too high already
        {"\xf0\x80", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(visible(c.text));
        EXPECT_EQ(is_utf8(c.text.data(), c.text.size(), false), c.whole);
        EXPECT_EQ(is_utf8(c.text.data(), c.text.size(), true), c.cut);
    }
}

// ASCII is looked at eight bytes at a time: a bad byte anywhere in or
// after a run is still seen.
TEST(Utf8Check, BadByteAfterAnyLengthOfAscii)
{
    for (size_t run = 0; run < 40; ++run) {
        for (const std::string bad : {"\x80", "\xc0\x80", "\xed\xa0\x80"}) {
            const std::string text = std::string(run, 'x') + bad + "yyyyyyyyyy";
            EXPECT_FALSE(is_utf8(text.data(), text.size(), true)) << run;
            const std::string good = std::string(run, 'x') + "元" + "yyyyyyyyyy";
            EXPECT_TRUE(is_utf8(good.data(), good.size(), false)) << run;
        }
    }
}

TEST(Utf8Check, ByteOrderMark)
{
    const struct {
        std::string text;
        size_t size;
        bool mark;
    } cases[] = {
        {"\xef\xbb\xbf", 3, true},
        {"\xef\xbb\xbf" "1 1 * 元日", 15, true},
        {"\xef\xbb\xbf", 2, false},  // only its first two bytes read
        {"\xef\xbb", 2, false},
        {"\xef\xbb\xbe", 3, false},
        {"1 1 * \xef\xbb\xbf", 9, false},
        {"", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(starts_with_byte_order_mark(c.text.data(), c.size), c.mark) << visible(c.text);
}

namespace {

// What checked_utf8_to_sjis must give: is_utf8's verdict, then
// utf8_to_sjis's bytes.
std::string checked_by_rules(const std::string& text, bool may_end_cut)
{
    if (!is_utf8(text.data(), text.size(), may_end_cut))
        return "(no UTF-8)";
    std::string out(text.size(), '\0');
    out.resize(utf8_to_sjis(text.data(), text.size(), out.data()));
    return out;
}

std::string checked_in_one_pass(const std::string& text, bool may_end_cut)
{
    std::string out(text.size(), '\0');
    const size_t n = checked_utf8_to_sjis(text.data(), text.size(), may_end_cut, out.data());
    if (n == not_utf8)
        return "(no UTF-8)";
    out.resize(n);
    return out;
}

// Random table-like text: lines of ASCII fields and names, most of them of
// kanji and kana drawn from a small set, so that the same six bytes come
// back again and again, more of them than the one pass keeps; now and then
// a character of another length, a bad byte, an overlong form or a
// surrogate.
std::string random_table_text(std::mt19937& rng, const std::vector<std::string>& names)
{
    static const std::string odd[] = {"α", "¥", "😀", "\xf3\xa0\x81\x81", "\x80", "\xc0\xaf", "\xe0\x9f\xbf",
                                      "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe5\x85", "\xff", "ｱ", "〜", "\xef\xbb\xbf"};
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text;
    for (int line = std::uniform_int_distribution<int>(0, 40)(rng); line > 0; --line) {
        text += std::to_string(percent(rng) % 12 + 1) + " " + std::to_string(percent(rng) % 31 + 1) + " ";
        text += names[std::uniform_int_distribution<size_t>(0, names.size() - 1)(rng)];
        if (percent(rng) < 3)
            text += odd[std::uniform_int_distribution<size_t>(0, std::size(odd) - 1)(rng)];
        text += percent(rng) < 50 ? " n\n" : "\n";
    }
    return text;
}

}  // namespace

// The one pass that checks and converts a table gives what the check and
// then the conversion give, for every text of one or two bytes, for table
// text that takes its quick loop and its cache (with more distinct six
// bytes than the cache holds), and for every cut of such text.
TEST(Utf8Check, OnePassIsTheCheckThenTheConversion)
{
    Mismatches mismatches("checked_utf8_to_sjis");
    for (const bool cut : {false, true}) {
        for (int first = 0; first < 256; ++first) {
            const std::string one(1, static_cast<char>(first));
            mismatches.check(one, checked_by_rules(one, cut), checked_in_one_pass(one, cut));
            for (int second = 0; second < 256; ++second) {
                const std::string two = one + static_cast<char>(second);
                mismatches.check(two, checked_by_rules(two, cut), checked_in_one_pass(two, cut));
            }
        }
    }
    std::mt19937 rng(1226);
    std::vector<std::string> names;
    // Kanji and kana, with ASCII among them: every mix of a character and
    // the three bytes after it.
    const std::string kanji[] = {"元", "始", "祭", "新", "年", "宴", "会", "春", "分", "の",
                                 "日", "カ", "ナ", "ー", "x", "ab", " ", "3 c"};
    for (int i = 0; i < 300; ++i) {
        std::string name;
        for (int k = std::uniform_int_distribution<int>(1, 6)(rng); k > 0; --k)
            name += kanji[std::uniform_int_distribution<size_t>(0, std::size(kanji) - 1)(rng)];
        names.push_back(name);
    }
    for (int n = 0; n < 3000; ++n) {
        const std::string text = random_table_text(rng, names);
        for (const bool cut : {false, true})
            mismatches.check(text, checked_by_rules(text, cut), checked_in_one_pass(text, cut));
        // Cut anywhere: near its end the pass goes a character at a time.
        const size_t at = std::uniform_int_distribution<size_t>(0, text.size())(rng);
        const std::string head = text.substr(0, at);
        mismatches.check(head, checked_by_rules(head, true), checked_in_one_pass(head, true));
        mismatches.check(head, checked_by_rules(head, false), checked_in_one_pass(head, false));
    }
}
