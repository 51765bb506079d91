#pragma once
// Field access by offset inside the raw blocks of the data file. The blocks are the memory
// images of a 32-bit Windows program, so every field is stored at its own offset instead of
// copying a struct whose layout the compiler is free to choose. The byte order itself is
// that of the shared serial helpers.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/data/serial.h"

namespace omra::raw {

inline void putu8(uint8_t *p, size_t off, uint8_t v) { ser::put8(p + off, v); }
inline void puti8(uint8_t *p, size_t off, int8_t v) { ser::put8(p + off, (uint8_t)v); }
inline void putu16(uint8_t *p, size_t off, uint16_t v) { ser::put16(p + off, v); }
inline void puti16(uint8_t *p, size_t off, int16_t v) { ser::put16(p + off, (uint16_t)v); }
inline void putu32(uint8_t *p, size_t off, uint32_t v) { ser::put32(p + off, v); }
inline void puti32(uint8_t *p, size_t off, int32_t v) { ser::put32(p + off, (uint32_t)v); }
inline void puti64(uint8_t *p, size_t off, int64_t v) { ser::put64(p + off, (uint64_t)v); }
inline void putreal(uint8_t *p, size_t off, double v) { ser::putreal(p + off, v); }

inline uint8_t getu8(const uint8_t *p, size_t off) { return ser::getu8(p + off); }
inline int8_t geti8(const uint8_t *p, size_t off) { return ser::get8(p + off); }
inline uint16_t getu16(const uint8_t *p, size_t off) { return ser::getu16(p + off); }
inline int16_t geti16(const uint8_t *p, size_t off) { return ser::get16(p + off); }
inline uint32_t getu32(const uint8_t *p, size_t off) { return ser::getu32(p + off); }
inline int32_t geti32(const uint8_t *p, size_t off) { return ser::get32(p + off); }
inline int64_t geti64(const uint8_t *p, size_t off) { return ser::get64(p + off); }
inline double getreal(const uint8_t *p, size_t off) { return ser::getreal(p + off); }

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
