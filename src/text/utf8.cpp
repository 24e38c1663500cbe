/*
 * Checks UTF-8 by skipping ASCII runs and testing each other character against the lead-byte
 * table, stopping at the first fault.
 */
#include "text/utf8.h"

#include "text/bytes.h"

bool is_utf8(const char* text, size_t size, bool may_end_cut)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; (i += ascii_run(p + i, size - i)) < size;) {
        if (p[i] < 0xc0)
            return false;
        const Utf8Lead lead = utf8_leads.of[p[i] - 0xc0];
        if (lead.length == 0)
            return false;
        const size_t have = size - i < lead.length ? size - i : lead.length;
        if (have > 1 && (p[i + 1] < lead.low || p[i + 1] > lead.high))
            return false;
        for (size_t k = 2; k < have; ++k) {
            if ((p[i + k] & 0xc0) != 0x80)
                return false;
        }
        // For E3 81 at the end, `have` is 2 of 3: both bytes passed, so only the cut is left to
        // judge.
        if (have < lead.length)
            return may_end_cut;
        i += lead.length;
    }
    return true;
}
