// Little helpers shared by every record class: counts that are checked against what the
// buffer still holds, little-endian field access inside raw blocks, and raw blocks with
// explicit offsets (never a host struct layout).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>

#include "core/base/fieldlist.h"
#include "core/base/readoverruns.h"
#include "core/base/sbuffer.h"

namespace omra::ser {

using omra::getnumber;
using omra::putnumber;

// Little-endian field access inside a byte block (the field lists' own number steps).
inline void put8(uint8_t *p, uint32_t v) { putnumber(p, 1, 0, uint8_t(v)); }
inline void put16(uint8_t *p, uint32_t v) { putnumber(p, 2, 0, uint16_t(v)); }
inline void put32(uint8_t *p, uint32_t v) { putnumber(p, 4, 0, v); }
inline void put64(uint8_t *p, uint64_t v) { putnumber(p, 8, 0, v); }
inline void putreal(uint8_t *p, double v) { putnumber(p, 8, 0, v); }
inline uint8_t getu8(const uint8_t *p) { return p[0]; }
inline int8_t get8(const uint8_t *p) { return int8_t(p[0]); }
inline uint16_t getu16(const uint8_t *p) { return getnumber<uint16_t>(p, 2, 0); }
inline int16_t get16(const uint8_t *p) { return getnumber<int16_t>(p, 2, 0); }
inline uint32_t getu32(const uint8_t *p) { return getnumber<uint32_t>(p, 4, 0); }
inline int32_t get32(const uint8_t *p) { return getnumber<int32_t>(p, 4, 0); }
inline int64_t get64(const uint8_t *p) { return getnumber<int64_t>(p, 8, 0); }
inline double getreal(const uint8_t *p) { return getnumber<double>(p, 8, 0); }

// Bytes left in src after the cursor.
uint32_t remaining(const SBUFFER &src, uint32_t cursor);

// Integer writers and readers of explicit width.
void write16(SBUFFER &dst, int32_t v);
void write32(SBUFFER &dst, int32_t v);
void write64(SBUFFER &dst, int64_t v);
void writebytes(SBUFFER &dst, const void *p, uint32_t n);
int16_t read16(const SBUFFER &src, uint32_t &cursor);
int32_t read32(const SBUFFER &src, uint32_t &cursor);
int64_t read64(const SBUFFER &src, uint32_t &cursor);
uint8_t read8(const SBUFFER &src, uint32_t &cursor);
// Copies n bytes at the cursor; a short buffer is reported by the buffer and the rest of
// dst stays as it was.
void readbytes(const SBUFFER &src, uint32_t &cursor, void *dst, uint32_t n);

// Counts. A stored count is a signed 16-bit value; one with the sign bit set means no entries.
// A count larger than the entries the rest of the buffer could hold (each at least minsize
// bytes) is cut to what fits before anything is allocated. While the reader lives, reads past
// the end of the buffer are only noted, however deep in the list's elements they happen: a
// damaged list is reported once, when it is finished (at the latest when the reader goes), and
// the cursor then stands at the end of the buffer, as a plain short read would have left it.
class COUNTREADER {
public:
    COUNTREADER(const SBUFFER &src, uint32_t &cursor, uint32_t minsize);
    ~COUNTREADER() { finish(); }
    COUNTREADER(const COUNTREADER &) = delete;
    COUNTREADER &operator=(const COUNTREADER &) = delete;
    int16_t count() const { return n; }
    // Whether one more element is to be read: false after the count, after an element that ran
    // past the end of the buffer, or when no byte is left for the next one. A list read this way
    // allocates only the elements it reads.
    bool next();
    // Whether the list is damaged so far: its count was cut, or a read ran past the end.
    bool damaged() const;
    void finish();

private:
    const SBUFFER &src;
    uint32_t &cursor;
    std::optional<READOVERRUNS> reads;
    int16_t n = 0;
    int16_t done = 0;
    bool cut = false;
};
void writecount(SBUFFER &dst, size_t n);

// Largest count a container may hold: it must serialise as a signed 16-bit count.
constexpr size_t MAXCOUNT = 32767;

// A plain block of N bytes written and read as it stands. Fields live at explicit offsets in
// little-endian order; reserved bytes are named by the owner and kept at 0. The accessors take
// the field lists' number steps, so an offset past the block reads 0 and writes nothing; the
// block is itself a record of the field lists (one run of N bytes), to nest in a larger one.
template <size_t N> class SRAWBLOCK {
public:
    static constexpr size_t SIZE = N;
    uint8_t bytes[N] = {};

    int8_t get8(size_t off) const { return getnumber<int8_t>(bytes, N, off); }
    uint8_t getu8(size_t off) const { return getnumber<uint8_t>(bytes, N, off); }
    int16_t get16(size_t off) const { return getnumber<int16_t>(bytes, N, off); }
    uint16_t getu16(size_t off) const { return getnumber<uint16_t>(bytes, N, off); }
    int32_t get32(size_t off) const { return getnumber<int32_t>(bytes, N, off); }
    uint32_t getu32(size_t off) const { return getnumber<uint32_t>(bytes, N, off); }
    int64_t get64(size_t off) const { return getnumber<int64_t>(bytes, N, off); }
    double getreal(size_t off) const { return getnumber<double>(bytes, N, off); }
    void set8(size_t off, int32_t v) { putnumber(bytes, N, off, uint8_t(v)); }
    void set16(size_t off, int32_t v) { putnumber(bytes, N, off, uint16_t(v)); }
    void set32(size_t off, int32_t v) { putnumber(bytes, N, off, uint32_t(v)); }
    void set64(size_t off, int64_t v) { putnumber(bytes, N, off, uint64_t(v)); }
    void setreal(size_t off, double v) { putnumber(bytes, N, off, v); }
    void zero() { std::memset(bytes, 0, N); }
    void zero(size_t off, size_t n) { std::memset(bytes + off, 0, n); }

    void writeblock(SBUFFER &dst) const { writebytes(dst, bytes, N); }
    // Reads the block; the reserved ranges given are cleared again, since they carry nothing.
    void readblock(const SBUFFER &src, uint32_t &cursor, std::initializer_list<std::pair<size_t, size_t>> reserved = {})
    {
        readbytes(src, cursor, bytes, N);
        for (auto &r : reserved)
            zero(r.first, r.second);
    }
    bool operator==(const SRAWBLOCK &o) const { return std::memcmp(bytes, o.bytes, N) == 0; }

    template <class SELF, class IO> static void fields(SELF &r, IO &io) { io.bytes(0, r.bytes, N); }
};

} // namespace omra::ser
