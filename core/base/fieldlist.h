#pragma once
// Fixed-layout blocks (the memory images of a 32-bit little-endian program) are spelled out
// once, as a field list that serves both directions. A record names each field's offset and
// member in one static template:
//
//     struct SREC {
//         static constexpr size_t SIZE = 8;
//         int16_t a = 0; int32_t b = 0; uint8_t pad[2] = {};
//         template <class SELF, class IO> static void fields(SELF &r, IO &io)
//         {
//             io(0, r.a);
//             io(4, r.b);
//         }
//     };
//
// and writefields / readfields run the list over a block of SIZE bytes. The writer clears the
// block first, so bytes no field names (padding, reserved) are always 0. Integers of 1, 2, 4
// and 8 bytes, doubles, byte arrays (io.bytes) and NUL-terminated text fields (io.text) are
// the forms; a field that would not fit in the block is never touched.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace omra {

class FIELDWRITER {
public:
    FIELDWRITER(uint8_t *block, size_t size) : p(block), n(size) { std::memset(p, 0, n); }
    template <class T> void operator()(size_t off, const T &v)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "a field is a number");
        if (!fits(off, sizeof(T)))
            return;
        uint64_t u = 0;
        if constexpr (std::is_floating_point_v<T>) {
            static_assert(sizeof(T) == 8, "doubles only");
            std::memcpy(&u, &v, 8);
        } else {
            u = uint64_t(v);
        }
        for (size_t i = 0; i < sizeof(T); i++)
            p[off + i] = uint8_t(u >> (8 * i));
    }
    void bytes(size_t off, const uint8_t *v, size_t count)
    {
        if (fits(off, count))
            std::memcpy(p + off, v, count);
    }
    // A text of at most count - 1 bytes and its NUL in count bytes.
    void text(size_t off, const char *v, size_t count)
    {
        if (!fits(off, count) || count == 0)
            return;
        size_t len = strnlen(v, count - 1);
        std::memcpy(p + off, v, len);
    }

private:
    bool fits(size_t off, size_t count) const { return off <= n && count <= n - off; }
    uint8_t *p;
    size_t n;
};

class FIELDREADER {
public:
    FIELDREADER(const uint8_t *block, size_t size) : p(block), n(size) {}
    template <class T> void operator()(size_t off, T &v)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "a field is a number");
        if (!fits(off, sizeof(T)))
            return;
        uint64_t u = 0;
        for (size_t i = 0; i < sizeof(T); i++)
            u |= uint64_t(p[off + i]) << (8 * i);
        if constexpr (std::is_floating_point_v<T>) {
            static_assert(sizeof(T) == 8, "doubles only");
            std::memcpy(&v, &u, 8);
        } else {
            v = T(u);
        }
    }
    void bytes(size_t off, uint8_t *v, size_t count)
    {
        if (fits(off, count))
            std::memcpy(v, p + off, count);
    }
    // The text up to its NUL (at most count - 1 bytes); the rest of the field is cleared.
    void text(size_t off, char *v, size_t count)
    {
        if (!fits(off, count) || count == 0)
            return;
        size_t len = strnlen(reinterpret_cast<const char *>(p) + off, count - 1);
        std::memcpy(v, p + off, len);
        std::memset(v + len, 0, count - len);
    }

private:
    bool fits(size_t off, size_t count) const { return off <= n && count <= n - off; }
    const uint8_t *p;
    size_t n;
};

// The record's fields into a block of REC::SIZE bytes (unnamed bytes 0).
template <class REC> void writefields(const REC &r, uint8_t *block)
{
    FIELDWRITER w(block, REC::SIZE);
    REC::fields(r, w);
}
// The record's fields from a block of REC::SIZE bytes.
template <class REC> void readfields(REC &r, const uint8_t *block)
{
    FIELDREADER rd(block, REC::SIZE);
    REC::fields(r, rd);
}

} // namespace omra
