#pragma once
// Little-endian field access inside the raw blocks of the data file. The blocks are
// the memory images of a 32-bit Windows program, so every field is stored at its own
// offset instead of copying a struct whose layout the compiler is free to choose.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace omra::raw {

inline void putu8(uint8_t *p, size_t off, uint8_t v) { p[off] = v; }
inline void puti8(uint8_t *p, size_t off, int8_t v) { p[off] = (uint8_t)v; }

inline void putu16(uint8_t *p, size_t off, uint16_t v)
{
    p[off] = (uint8_t)v;
    p[off + 1] = (uint8_t)(v >> 8);
}
inline void puti16(uint8_t *p, size_t off, int16_t v) { putu16(p, off, (uint16_t)v); }

inline void putu32(uint8_t *p, size_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[off + i] = (uint8_t)(v >> (8 * i));
}
inline void puti32(uint8_t *p, size_t off, int32_t v) { putu32(p, off, (uint32_t)v); }

inline void putu64(uint8_t *p, size_t off, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[off + i] = (uint8_t)(v >> (8 * i));
}
inline void puti64(uint8_t *p, size_t off, int64_t v) { putu64(p, off, (uint64_t)v); }

// Reals are IEEE doubles in the data file, as on the host.
inline void putreal(uint8_t *p, size_t off, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putu64(p, off, bits);
}

inline uint8_t getu8(const uint8_t *p, size_t off) { return p[off]; }
inline int8_t geti8(const uint8_t *p, size_t off) { return (int8_t)p[off]; }
inline uint16_t getu16(const uint8_t *p, size_t off) { return (uint16_t)(p[off] | (p[off + 1] << 8)); }
inline int16_t geti16(const uint8_t *p, size_t off) { return (int16_t)getu16(p, off); }

inline uint32_t getu32(const uint8_t *p, size_t off)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[off + i];
    return v;
}
inline int32_t geti32(const uint8_t *p, size_t off) { return (int32_t)getu32(p, off); }

inline uint64_t getu64(const uint8_t *p, size_t off)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[off + i];
    return v;
}
inline int64_t geti64(const uint8_t *p, size_t off) { return (int64_t)getu64(p, off); }

inline double getreal(const uint8_t *p, size_t off)
{
    uint64_t bits = getu64(p, off);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A text field of n + 1 bytes: at most n bytes of text, always NUL-terminated.
inline void puttext(uint8_t *p, size_t off, const char *field, size_t n)
{
    size_t len = strnlen(field, n);
    std::memcpy(p + off, field, len);
    std::memset(p + off + len, 0, n + 1 - len);
}
inline void gettext(const uint8_t *p, size_t off, char *field, size_t n)
{
    size_t len = strnlen((const char *)p + off, n);
    std::memcpy(field, p + off, len);
    std::memset(field + len, 0, n + 1 - len);
}

} // namespace omra::raw
