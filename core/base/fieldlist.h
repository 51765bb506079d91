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
// and writefields / readfields run the list over a block of SIZE (or size) bytes. The writer
// clears the block first, so bytes no field names (padding, reserved) are always 0. The forms:
// integers of 1, 2, 4 and 8 bytes and doubles (io(off, v)), arrays of them (io.array), raw
// bytes (io.bytes), NUL-terminated text fields (io.text, io.texts) and nested records by their
// own field lists (io.sub, io.subs). A field that would not fit in the block is never touched.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace omra {

// A record's block size: its SIZE (or size) constant.
template <class REC> constexpr size_t blocksize()
{
    if constexpr (requires { REC::SIZE; })
        return REC::SIZE;
    else
        return REC::size;
}

// One number at an offset of a block of size bytes, little-endian: the step every field list
// takes. A number that would not fit is never written, and reads as 0.
template <class T> void putnumber(uint8_t *p, size_t size, size_t off, const T &v)
{
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "a field is a number");
    if (off > size || sizeof(T) > size - off)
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

template <class T> T getnumber(const uint8_t *p, size_t size, size_t off)
{
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "a field is a number");
    if (off > size || sizeof(T) > size - off)
        return T{};
    uint64_t u = 0;
    for (size_t i = 0; i < sizeof(T); i++)
        u |= uint64_t(p[off + i]) << (8 * i);
    if constexpr (std::is_floating_point_v<T>) {
        static_assert(sizeof(T) == 8, "doubles only");
        T v;
        std::memcpy(&v, &u, 8);
        return v;
    } else {
        return T(u);
    }
}

class FIELDWRITER {
public:
    FIELDWRITER(uint8_t *block, size_t size) : p(block), n(size) { std::memset(p, 0, n); }
    template <class T> void operator()(size_t off, const T &v) { putnumber(p, n, off, v); }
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

    // Numbers of an array, stride bytes apart (their own size unless given).
    template <class T, size_t N> void array(size_t off, const T (&v)[N], size_t stride = sizeof(T))
    {
        for (size_t i = 0; i < N; i++)
            (*this)(off + i * stride, v[i]);
    }
    // Texts of an array of text fields, each count bytes.
    template <size_t N, size_t M> void texts(size_t off, const char (&v)[N][M], size_t count = M)
    {
        for (size_t i = 0; i < N; i++)
            text(off + i * count, v[i], count);
    }
    // A nested record (or an array of them, one after another) by its own field list.
    template <class REC> void sub(size_t off, const REC &r)
    {
        if (!fits(off, blocksize<REC>()))
            return;
        FIELDWRITER w(p + off, blocksize<REC>());
        REC::fields(r, w);
    }
    template <class REC, size_t N> void subs(size_t off, const REC (&v)[N])
    {
        for (size_t i = 0; i < N; i++)
            sub(off + i * blocksize<REC>(), v[i]);
    }

private:
    bool fits(size_t off, size_t count) const { return off <= n && count <= n - off; }
    uint8_t *p;
    size_t n;
};

class FIELDREADER {
public:
    FIELDREADER(const uint8_t *block, size_t size) : p(block), n(size) {}
    // A field that does not fit keeps its value.
    template <class T> void operator()(size_t off, T &v)
    {
        if (fits(off, sizeof(T)))
            v = getnumber<T>(p, n, off);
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

    template <class T, size_t N> void array(size_t off, T (&v)[N], size_t stride = sizeof(T))
    {
        for (size_t i = 0; i < N; i++)
            (*this)(off + i * stride, v[i]);
    }
    template <size_t N, size_t M> void texts(size_t off, char (&v)[N][M], size_t count = M)
    {
        for (size_t i = 0; i < N; i++)
            text(off + i * count, v[i], count);
    }
    template <class REC> void sub(size_t off, REC &r)
    {
        if (!fits(off, blocksize<REC>()))
            return;
        FIELDREADER rd(p + off, blocksize<REC>());
        REC::fields(r, rd);
    }
    template <class REC, size_t N> void subs(size_t off, REC (&v)[N])
    {
        for (size_t i = 0; i < N; i++)
            sub(off + i * blocksize<REC>(), v[i]);
    }

private:
    bool fits(size_t off, size_t count) const { return off <= n && count <= n - off; }
    const uint8_t *p;
    size_t n;
};

// The record's fields into a block of its size (unnamed bytes 0).
template <class REC> void writefields(const REC &r, uint8_t *block)
{
    FIELDWRITER w(block, blocksize<REC>());
    REC::fields(r, w);
}
// The record's fields from a block of its size.
template <class REC> void readfields(REC &r, const uint8_t *block)
{
    FIELDREADER rd(block, blocksize<REC>());
    REC::fields(r, rd);
}

} // namespace omra
