/*
 * Moves integers and byte runs between buffers and records, and guards the reading of counted
 * lists. COUNTREADER cuts a stored count to what the buffer can hold, has reads past the end noted
 * while the list is read, and reports a damaged list once in finish, which its destructor also
 * calls.
 */
#include "core/data/serial.h"

#include "core/base/report.h"

namespace omra::ser {

uint32_t remaining(const SBUFFER &src, uint32_t cursor) { return cursor < src.len() ? src.len() - cursor : 0; }

void write16(SBUFFER &dst, int32_t v) { dst.adddata(uint32_t(v), 2); }
void write32(SBUFFER &dst, int32_t v) { dst.adddata(uint32_t(v), 4); }
void write64(SBUFFER &dst, int64_t v)
{
    uint8_t b[8];
    put64(b, uint64_t(v));
    dst.addbytes(b, 8);
}
void writebytes(SBUFFER &dst, const void *p, uint32_t n) { dst.addbytes(p, n); }

uint8_t read8(const SBUFFER &src, uint32_t &cursor) { return uint8_t(src.readdata(1, cursor)); }
int16_t read16(const SBUFFER &src, uint32_t &cursor) { return int16_t(src.readdata(2, cursor)); }
int32_t read32(const SBUFFER &src, uint32_t &cursor) { return int32_t(src.readdata(4, cursor)); }
int64_t read64(const SBUFFER &src, uint32_t &cursor)
{
    uint8_t b[8] = {};
    src.readdata2(b, 8, cursor);
    return get64(b);
}
void readbytes(const SBUFFER &src, uint32_t &cursor, void *dst, uint32_t n) { src.readdata2(dst, n, cursor); }

COUNTREADER::COUNTREADER(const SBUFFER &s, uint32_t &c, uint32_t minsize) : src(s), cursor(c)
{
    // Set up before the count is read, so that a buffer too short for the count itself is noted as
    // well.
    reads.emplace();
    int16_t stored = read16(src, cursor);
    if (stored <= 0)
        return;
    // A count of 5 with 30 bytes left and a minsize of 14 is cut to 2. A minsize of 0 is taken as
    // 1, which avoids a division by zero.
    uint32_t fits = remaining(src, cursor) / (minsize ? minsize : 1);
    if (uint32_t(stored) > fits) {
        n = int16_t(fits);
        cut = true;
    } else {
        n = stored;
    }
}

bool COUNTREADER::next()
{
    if (!reads || done >= n || reads->damaged())
        return false;
    if (remaining(src, cursor) == 0) {
        // Every element takes at least a byte: the count promised more than is there.
        cut = true;
        return false;
    }
    ++done;
    return true;
}

bool COUNTREADER::damaged() const { return cut || (reads && reads->damaged()); }

void COUNTREADER::finish()
{
    if (!reads)
        return;
    bool bad = damaged();
    // Emptied so that a second call, such as the destructor's, returns at once and reports nothing
    // again.
    reads.reset();
    if (!bad)
        return;
    report("readdata2：sizeがcountを超えています。", "本体の不具合");
    cursor = src.len();
}

void writecount(SBUFFER &dst, size_t n) { dst.adddata(uint32_t(n > MAXCOUNT ? MAXCOUNT : n), 2); }

} // namespace omra::ser
