#pragma once
// The one writer of code bytes. Event code, expression nodes and movement patterns are written
// through these calls only, so every width, byte order and jump is written one way. Integers
// are little-endian and cut to their width; a jump is a 32-bit position in the same code.
#include <cstdint>

#include "core/base/sbuffer.h"

inline void add8(SBUFFER &code, int32_t value) { code.adddata(uint32_t(value) & 0xFF, 1); }
inline void add16(SBUFFER &code, int32_t value) { code.adddata(uint32_t(value) & 0xFFFF, 2); }
inline void add32(SBUFFER &code, int32_t value) { code.adddata(uint32_t(value), 4); }
inline void add64(SBUFFER &code, int64_t value)
{
    code.adddata(uint32_t(uint64_t(value)), 4);
    code.adddata(uint32_t(uint64_t(value) >> 32), 4);
}

// A command id, an expression node kind or a movement command: 16 bits.
inline void addid(SBUFFER &code, uint16_t id) { add16(code, id); }

// A jump to a place already written.
inline void addjumpto(SBUFFER &code, uint32_t target) { code.adddata(target, 4); }
// A jump whose target is not written yet: its placeholder, whose position patchjump takes.
uint32_t addjump(SBUFFER &code);
// Points the jump written at position to target.
void patchjump(SBUFFER &code, uint32_t position, uint32_t target);

// A block of code after its 32-bit length, written in place: a zero length, whose position
// patchblock takes once the block is written, and sets to the bytes written behind it.
uint32_t addblock(SBUFFER &code);
void patchblock(SBUFFER &code, uint32_t position);

// A 16-bit count written before its entries: a zero, whose position patchcount takes.
uint32_t addcount(SBUFFER &code);
void patchcount(SBUFFER &code, uint32_t position, int32_t count);
