// Helpers of the record tests: buffers from byte lists and back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/base/sbuffer.h"

using BYTES = std::vector<uint8_t>;

inline BYTES bytesof(const SBUFFER& b)
{
    return b.len() ? BYTES(b.data(), b.data() + b.len()) : BYTES();
}

inline SBUFFER bufferof(const BYTES& v)
{
    SBUFFER b;
    if (!v.empty()) b.addbytes(v.data(), uint32_t(v.size()));
    return b;
}

// Expected bytes are built piece by piece from the layouts.
struct BYTEWRITER {
    BYTES out;
    BYTEWRITER& u8(uint32_t v) { out.push_back(uint8_t(v)); return *this; }
    BYTEWRITER& i16(int32_t v) { u8(uint32_t(v)); u8(uint32_t(v) >> 8); return *this; }
    BYTEWRITER& i32(int32_t v) { i16(v); i16(int32_t(uint32_t(v) >> 16)); return *this; }
    BYTEWRITER& i64(int64_t v) { i32(int32_t(uint64_t(v))); i32(int32_t(uint64_t(v) >> 32)); return *this; }
    BYTEWRITER& zeros(size_t n) { out.insert(out.end(), n, 0); return *this; }
    BYTEWRITER& raw(std::initializer_list<uint8_t> v) { out.insert(out.end(), v); return *this; }
    BYTEWRITER& text(const char* s) { while (*s) u8(uint8_t(*s++)); u8(0); return *this; }
    // An empty named record: no names, icon -1, empty text, empty value code.
    BYTEWRITER& emptynamed() { return i16(0).i16(-1).u8(0).i32(0); }
};
