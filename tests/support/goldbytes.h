#pragma once
// Expected bytes composed by hand, little-endian, field by field (GOLD) or piece by piece
// (le, u8 ... and +), to compare with what a writer wrote; and the ways back and forth between
// SBUFFER, byte lists and hex text for failure messages.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/base/sbuffer.h"

using BYTES = std::vector<uint8_t>;

inline BYTES bytesof(const SBUFFER &b)
{
    return b.len() ? BYTES(b.data(), b.data() + b.len()) : BYTES();
}
inline std::string bufferbytes(const SBUFFER &b)
{
    return b.empty() ? std::string() : std::string(reinterpret_cast<const char *>(b.data()), b.len());
}
inline SBUFFER bufferof(const BYTES &v)
{
    SBUFFER b;
    if (!v.empty())
        b.addbytes(v.data(), uint32_t(v.size()));
    return b;
}

// Hex text: bytes separated by spaces.
inline std::string hex(const BYTES &b)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t c : b) {
        if (!s.empty())
            s += ' ';
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}
inline std::string hex(const SBUFFER &b) { return hex(bytesof(b)); }
// Hex dump of a byte string, sixteen bytes a line.
inline std::string hexof(const std::string &s)
{
    static const char *digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        uint8_t c = uint8_t(s[i]);
        out += digits[c >> 4];
        out += digits[c & 15];
        out += (i % 16 == 15) ? '\n' : ' ';
    }
    return out;
}

// A record's expected bytes, field by field.
class GOLD {
public:
    std::string bytes;

    GOLD &u8(int64_t v) { return put(uint64_t(v), 1); }
    GOLD &i16(int64_t v) { return put(uint64_t(v), 2); }
    GOLD &i32(int64_t v) { return put(uint64_t(v), 4); }
    GOLD &i64(int64_t v) { return put(uint64_t(v), 8); }
    GOLD &real(double v)
    {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        return put(u, 8);
    }
    GOLD &zeros(size_t n)
    {
        bytes.append(n, '\0');
        return *this;
    }
    // A text with its NUL.
    GOLD &str(const std::string &s)
    {
        bytes += s;
        bytes.push_back('\0');
        return *this;
    }
    GOLD &text(const char *s) { return str(s); }
    // A block: 4-byte length and the bytes.
    GOLD &block(const std::string &s)
    {
        i32(int64_t(s.size()));
        bytes += s;
        return *this;
    }
    GOLD &raw(const std::string &s)
    {
        bytes += s;
        return *this;
    }
    GOLD &raw(std::initializer_list<uint8_t> v)
    {
        for (uint8_t c : v)
            bytes.push_back(char(c));
        return *this;
    }
    GOLD &raw(const BYTES &v)
    {
        bytes.append(v.begin(), v.end());
        return *this;
    }
    // A 16-bit count and that many 16-bit ids.
    GOLD &ids(std::initializer_list<int> list)
    {
        i16(int64_t(list.size()));
        for (int v : list)
            i16(v);
        return *this;
    }
    // A 16-bit count and 32-bit values.
    GOLD &longs(std::initializer_list<int64_t> list)
    {
        i16(int64_t(list.size()));
        for (int64_t v : list)
            i32(v);
        return *this;
    }
    // A 16-bit count and 4-byte pairs of two 16-bit halves.
    GOLD &pairs(std::initializer_list<std::pair<int, int>> list)
    {
        i16(int64_t(list.size()));
        for (auto &p : list)
            i16(p.first).i16(p.second);
        return *this;
    }
    // A 16-bit count and 8-byte entries: 16-bit key, 2 zero bytes, 32-bit value.
    GOLD &keyvalues(std::initializer_list<std::pair<int, int64_t>> list)
    {
        i16(int64_t(list.size()));
        for (auto &p : list)
            i16(p.first).zeros(2).i32(p.second);
        return *this;
    }
    // The named part: names, icon, description, value code.
    GOLD &named(std::initializer_list<const char *> names, int icon, const std::string &text, const std::string &code)
    {
        i16(int64_t(names.size()));
        for (const char *n : names)
            str(n);
        i16(icon);
        str(text);
        return block(code);
    }
    // An empty named part: no names, icon -1, empty text, empty value code.
    GOLD &emptynamed() { return i16(0).i16(-1).u8(0).i32(0); }

    BYTES list() const { return BYTES(bytes.begin(), bytes.end()); }
    SBUFFER buffer() const { return bufferof(list()); }

private:
    GOLD &put(uint64_t v, int n)
    {
        for (int i = 0; i < n; i++)
            bytes.push_back(char(uint8_t(v >> (8 * i))));
        return *this;
    }
};

// Piece by piece: le(v, n) is v in n little-endian bytes; pieces join with +.
inline BYTES operator+(BYTES a, const BYTES &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline BYTES le(uint64_t v, int n)
{
    BYTES b;
    for (int i = 0; i < n; i++)
        b.push_back(uint8_t(v >> (8 * i)));
    return b;
}
