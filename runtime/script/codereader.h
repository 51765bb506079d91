#pragma once
// Reading operands of event and expression code at a position, through the core cursor. Code
// comes from the data file or a save, so nothing here reads past the buffer: a read that would
// leaves the cursor at the end and gives 0 (an empty text, an empty block), and the command or
// event then ends there.
#include <cstdint>

#include "core/base/readoverruns.h"
#include "core/base/sbuffer.h"

uint8_t codeu8(const SBUFFER &code, uint32_t &cursor);
int16_t codes16(const SBUFFER &code, uint32_t &cursor);
uint16_t codeu16(const SBUFFER &code, uint32_t &cursor);
int32_t codes32(const SBUFFER &code, uint32_t &cursor);
uint32_t codeu32(const SBUFFER &code, uint32_t &cursor);
int64_t codes64(const SBUFFER &code, uint32_t &cursor);
// The NUL-terminated text at the cursor (inside the buffer; a text cut by the end runs to it).
const char *codetext(const SBUFFER &code, uint32_t &cursor);
// A block: 32-bit length, then its bytes copied into out (cut to what the buffer holds).
void codeblock(const SBUFFER &code, uint32_t &cursor, SBUFFER &out);
// An event reference as stored: kind and index, a 16-bit count and that many 64-bit arguments.
class SEVREF;
void codeevref(const SBUFFER &code, uint32_t &cursor, SEVREF &ref);
// An id list as stored: a 16-bit count and that many ids (a count beyond the code stops at its end).
class SINDEXARRAY;
void codeidlist(const SBUFFER &code, uint32_t &cursor, SINDEXARRAY &list);
// Skips n bytes (to the end at most).
void codeskip(const SBUFFER &code, uint32_t &cursor, uint32_t n);
// Reads a record operand through its class's own read. False when it ran past the end of the
// code: damage in the data file that the event's run says once; the command then leaves the
// record unused.
template <class T> bool coderecord(T &record, const SBUFFER &code, uint32_t &cursor)
{
    READOVERRUNS reads;
    record.read(code, cursor);
    return !reads.damaged();
}
