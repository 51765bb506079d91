/*
 * Reads event code operands from a byte buffer and moves the caller's cursor past them. Reads that
 * run over the end leave the cursor at the buffer's length, so later reads give 0 or an empty text
 * instead of going outside.
 */
#include "runtime/events/codereader.h"

#include <cstring>

namespace {

// The low byte comes first: 34 12 in hex reads as 0x1234. A value cut off by the end gives 0, not
// its partial bytes. Testing cursor against len first keeps the unsigned subtraction from
// wrapping.
uint64_t readle(const SBUFFER &code, uint32_t &cursor, uint32_t n)
{
    uint32_t len = code.len();
    if (cursor >= len || len - cursor < n) {
        cursor = len;
        return 0;
    }
    const uint8_t *p = code.data() + cursor;
    uint64_t v = 0;
    for (uint32_t i = 0; i < n; i++)
        v |= uint64_t(p[i]) << (8 * i);
    cursor += n;
    return v;
}

} // namespace

uint8_t codeu8(const SBUFFER &code, uint32_t &cursor) { return uint8_t(readle(code, cursor, 1)); }
int16_t codes16(const SBUFFER &code, uint32_t &cursor) { return int16_t(readle(code, cursor, 2)); }
uint16_t codeu16(const SBUFFER &code, uint32_t &cursor) { return uint16_t(readle(code, cursor, 2)); }
int32_t codes32(const SBUFFER &code, uint32_t &cursor) { return int32_t(readle(code, cursor, 4)); }
uint32_t codeu32(const SBUFFER &code, uint32_t &cursor) { return uint32_t(readle(code, cursor, 4)); }
int64_t codes64(const SBUFFER &code, uint32_t &cursor) { return int64_t(readle(code, cursor, 8)); }

// The result points into the buffer and is not a copy, so it holds only while the buffer's data
// stays in place.
const char *codetext(const SBUFFER &code, uint32_t &cursor)
{
    uint32_t len = code.len();
    if (cursor >= len) {
        cursor = len;
        return "";
    }
    const char *text = reinterpret_cast<const char *>(code.data()) + cursor;
    const void *nul = std::memchr(text, 0, len - cursor);
    cursor = nul ? uint32_t(static_cast<const char *>(nul) - reinterpret_cast<const char *>(code.data())) + 1 : len;
    return text; // the buffer keeps a NUL after its end
}

// A length beyond the end is cut to the bytes that are left. The output must not be the code
// buffer itself, as it is cleared before the length is read.
void codeblock(const SBUFFER &code, uint32_t &cursor, SBUFFER &out)
{
    out.clear();
    uint32_t n = codeu32(code, cursor);
    uint32_t left = code.len() - cursor;
    if (n > left)
        n = left;
    if (n)
        out.addbytes(code.data() + cursor, n);
    cursor += n;
}

void codeskip(const SBUFFER &code, uint32_t &cursor, uint32_t n)
{
    // Comparing n with the bytes left avoids the overflow that cursor + n could have.
    uint32_t len = code.len();
    cursor = cursor >= len || len - cursor < n ? len : cursor + n;
}
