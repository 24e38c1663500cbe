#include "text/utf8.h"

#include "text/bytes.h"

namespace {

// What a lead byte 0xC0-0xFF begins: the length of its sequence (0: none)
// and the range of the byte after it, which keeps out overlong forms,
// surrogates and code points above U+10FFFF.  Every later byte is 0x80-0xBF.
struct Lead {
    unsigned char length;
    unsigned char low;
    unsigned char high;
};

struct LeadRange {
    unsigned char first;
    unsigned char last;
    Lead lead;
};

constexpr LeadRange lead_ranges[] = {
    {0xc2, 0xdf, {2, 0x80, 0xbf}},
    {0xe0, 0xe0, {3, 0xa0, 0xbf}},  // U+0800 and up
    {0xe1, 0xec, {3, 0x80, 0xbf}},
    {0xed, 0xed, {3, 0x80, 0x9f}},  // below the surrogates
    {0xee, 0xef, {3, 0x80, 0xbf}},
    {0xf0, 0xf0, {4, 0x90, 0xbf}},  // U+10000 and up
    {0xf1, 0xf3, {4, 0x80, 0xbf}},
    {0xf4, 0xf4, {4, 0x80, 0x8f}},  // up to U+10FFFF
};

struct LeadTable {
    Lead of[64];  // by lead byte - 0xC0
};

constexpr LeadTable make_lead_table()
{
    LeadTable t{};
    for (const LeadRange& r : lead_ranges) {
        for (unsigned b = r.first; b <= r.last; ++b)
            t.of[b - 0xc0] = r.lead;
    }
    return t;
}

constexpr LeadTable leads = make_lead_table();

}  // namespace

bool is_utf8(const char* text, size_t size, bool may_end_cut)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; (i += ascii_run(p + i, size - i)) < size;) {
        if (p[i] < 0xc0)
            return false;
        const Lead lead = leads.of[p[i] - 0xc0];
        if (lead.length == 0)
            return false;
        const size_t have = size - i < lead.length ? size - i : lead.length;
        if (have > 1 && (p[i + 1] < lead.low || p[i + 1] > lead.high))
            return false;
        for (size_t k = 2; k < have; ++k) {
            if ((p[i + k] & 0xc0) != 0x80)
                return false;
        }
        if (have < lead.length)
            return may_end_cut;
        i += lead.length;
    }
    return true;
}
