// Little helpers shared by every record class: counts that are checked against what the
// buffer still holds, little-endian field access inside raw blocks, and raw blocks with
// explicit offsets (never a host struct layout).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/base/sbuffer.h"

namespace omra::ser {

// Little-endian field access inside a byte block.
inline void put8(uint8_t* p, uint32_t v) { p[0] = uint8_t(v); }
inline void put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
inline void put64(uint8_t* p, uint64_t v) { put32(p, uint32_t(v)); put32(p + 4, uint32_t(v >> 32)); }
inline void putreal(uint8_t* p, double v) { uint64_t u; std::memcpy(&u, &v, 8); put64(p, u); }
inline uint8_t getu8(const uint8_t* p) { return p[0]; }
inline int8_t get8(const uint8_t* p) { return int8_t(p[0]); }
inline uint16_t getu16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t get16(const uint8_t* p) { return int16_t(getu16(p)); }
inline uint32_t getu32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t get32(const uint8_t* p) { return int32_t(getu32(p)); }
inline int64_t get64(const uint8_t* p) { return int64_t(uint64_t(getu32(p)) | (uint64_t(getu32(p + 4)) << 32)); }
inline double getreal(const uint8_t* p) { uint64_t u = uint64_t(get64(p)); double v; std::memcpy(&v, &u, 8); return v; }

// Bytes left in src after the cursor.
uint32_t remaining(const SBUFFER& src, uint32_t cursor);

// Integer writers and readers of explicit width.
void write16(SBUFFER& dst, int32_t v);
void write32(SBUFFER& dst, int32_t v);
void write64(SBUFFER& dst, int64_t v);
void writebytes(SBUFFER& dst, const void* p, uint32_t n);
int16_t read16(const SBUFFER& src, uint32_t& cursor);
int32_t read32(const SBUFFER& src, uint32_t& cursor);
int64_t read64(const SBUFFER& src, uint32_t& cursor);
uint8_t read8(const SBUFFER& src, uint32_t& cursor);
// Copies n bytes at the cursor; a short buffer is reported by the buffer and the rest of
// dst stays as it was.
void readbytes(const SBUFFER& src, uint32_t& cursor, void* dst, uint32_t n);

// Counts. A stored count is a signed 16-bit value; one with the sign bit set means no entries.
// A count larger than the entries the rest of the buffer could hold (each at least minsize
// bytes) is cut to what fits, reported once, and `finish` then moves the cursor to the end of
// the buffer, as a plain short read would have left it.
class COUNTREADER {
public:
    COUNTREADER(const SBUFFER& src, uint32_t& cursor, uint32_t minsize);
    int16_t count() const { return n; }
    void finish();

private:
    const SBUFFER& src;
    uint32_t& cursor;
    int16_t n = 0;
    bool cut = false;
};
void writecount(SBUFFER& dst, size_t n);

// Largest count a container may hold: it must serialise as a signed 16-bit count.
constexpr size_t MAXCOUNT = 32767;

// A plain block of N bytes written and read as it stands. Fields live at explicit offsets in
// little-endian order; reserved bytes are named by the owner and kept at 0.
template <size_t N>
class SRAWBLOCK {
public:
    static constexpr size_t SIZE = N;
    uint8_t bytes[N] = {};

    int8_t get8(size_t off) const { return ser::get8(bytes + off); }
    uint8_t getu8(size_t off) const { return bytes[off]; }
    int16_t get16(size_t off) const { return ser::get16(bytes + off); }
    uint16_t getu16(size_t off) const { return ser::getu16(bytes + off); }
    int32_t get32(size_t off) const { return ser::get32(bytes + off); }
    uint32_t getu32(size_t off) const { return ser::getu32(bytes + off); }
    int64_t get64(size_t off) const { return ser::get64(bytes + off); }
    double getreal(size_t off) const { return ser::getreal(bytes + off); }
    void set8(size_t off, int32_t v) { ser::put8(bytes + off, uint32_t(v)); }
    void set16(size_t off, int32_t v) { ser::put16(bytes + off, uint32_t(v)); }
    void set32(size_t off, int32_t v) { ser::put32(bytes + off, uint32_t(v)); }
    void set64(size_t off, int64_t v) { ser::put64(bytes + off, uint64_t(v)); }
    void setreal(size_t off, double v) { ser::putreal(bytes + off, v); }
    void zero() { std::memset(bytes, 0, N); }
    void zero(size_t off, size_t n) { std::memset(bytes + off, 0, n); }

    void writeblock(SBUFFER& dst) const { writebytes(dst, bytes, N); }
    // Reads the block; the reserved ranges given are cleared again, since they carry nothing.
    void readblock(const SBUFFER& src, uint32_t& cursor, std::initializer_list<std::pair<size_t, size_t>> reserved = {})
    {
        readbytes(src, cursor, bytes, N);
        for (auto& r : reserved) zero(r.first, r.second);
    }
    bool operator==(const SRAWBLOCK& o) const { return std::memcmp(bytes, o.bytes, N) == 0; }
};

}  // namespace omra::ser
