/*
 * Decodes operands from a code buffer, moving the caller's cursor past each one. Number reads
 * share one helper that sends the cursor to the end on a short read, so later reads fail too and
 * the counted loops stop.
 */
#include "runtime/script/codereader.h"

#include "core/code/opcursor.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"

namespace {

// The core cursor reads; the interpreter's rule on top: a short read leaves the cursor at the end.
uint64_t readle(const SBUFFER &code, uint32_t &cursor, uint32_t n)
{
    SOPCURSOR c(code, cursor);
    uint64_t v = c.take(n);
    cursor = c.ok() ? c.pos() : code.len();
    return v;
}

} // namespace

uint8_t codeu8(const SBUFFER &code, uint32_t &cursor) { return uint8_t(readle(code, cursor, 1)); }
// Narrowing restores the sign: bytes FF FF read as 65535 and become -1.
int16_t codes16(const SBUFFER &code, uint32_t &cursor) { return int16_t(readle(code, cursor, 2)); }
uint16_t codeu16(const SBUFFER &code, uint32_t &cursor) { return uint16_t(readle(code, cursor, 2)); }
int32_t codes32(const SBUFFER &code, uint32_t &cursor) { return int32_t(readle(code, cursor, 4)); }
uint32_t codeu32(const SBUFFER &code, uint32_t &cursor) { return uint32_t(readle(code, cursor, 4)); }
int64_t codes64(const SBUFFER &code, uint32_t &cursor) { return int64_t(readle(code, cursor, 8)); }

// The returned pointer refers to the code buffer itself, so it must not outlive or survive a
// change of that buffer.
const char *codetext(const SBUFFER &code, uint32_t &cursor)
{
    SOPCURSOR c(code, cursor);
    const char *text = c.text();
    if (c.ok()) {
        cursor = c.pos();
        return text;
    }
    // A text cut by the end runs to it (the buffer keeps a NUL after its end).
    text = cursor < code.len() ? reinterpret_cast<const char *>(code.data()) + cursor : "";
    cursor = code.len();
    return text;
}

void codeblock(const SBUFFER &code, uint32_t &cursor, SBUFFER &out)
{
    out.clear();
    uint32_t n = codeu32(code, cursor);
    // Comparing with the bytes left avoids a 32-bit wrap in cursor + n; a length of 10 with 6
    // bytes left copies 6.
    uint32_t left = code.len() - cursor;
    if (n > left)
        n = left;
    if (n)
        out.addbytes(code.data() + cursor, n);
    cursor += n;
}

void codeskip(const SBUFFER &code, uint32_t &cursor, uint32_t n)
{
    SOPCURSOR c(code, cursor);
    cursor = c.skip(n) ? c.pos() : code.len();
}

void codeevref(const SBUFFER &code, uint32_t &cursor, SEVREF &ref)
{
    // Drops arguments left from an earlier use of ref.
    ref = SEVREF();
    ref.kind = codes16(code, cursor);
    ref.index = codes16(code, cursor);
    uint16_t n = codeu16(code, cursor);
    // With 20 bytes left and a count of 5, two arguments are read, the third is cut short and
    // stored as 0, and the loop ends.
    for (uint16_t i = 0; i < n && cursor < code.len(); i++)
        ref.args.set(i, codes64(code, cursor));
}

// Appends to the list without clearing it, unlike codeblock and codeevref.
void codeidlist(const SBUFFER &code, uint32_t &cursor, SINDEXARRAY &list)
{
    uint16_t n = codeu16(code, cursor);
    for (uint16_t i = 0; i < n && cursor < code.len(); i++)
        list.add(codes16(code, cursor));
}
