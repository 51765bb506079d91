/*
 * Builds and writes blocks made of a 4-byte length and that many bytes. Records are appended to a
 * sequence of blocks, offsettable walks the lengths to find where each one starts, and the table
 * goes in front of the sequence, either in memory or straight to a file handle. The remaining
 * functions patch values at a position or read and take them back at the end; a size that is too
 * large is reported and cut down.
 */
#include "converter/bufferops.h"

#include <cstring>

#include "converter/cvreport.h"
#include "core/base/filewrite.h"

void appendscrambled(const SBUFFER &source, SBUFFER &target)
{
    // Scrambled in place behind its length: a record is copied once.
    const uint32_t n = source.len();
    target.adddata(n, 4);
    // Taken after the length is added, so the length stays readable and just the n copied bytes
    // are scrambled.
    const uint32_t at = target.len();
    target.addbytes(source.data(), n);
    if (n)
        scramblebytes(target.data() + at, n);
}

SBUFFER offsettable(const SBUFFER &sequence)
{
    // Blocks of 3 and 5 bytes give the offsets 0 and 7: 0 + 4 + 3 = 7, and 7 + 4 + 5 = 16 ends the
    // walk.
    SBUFFER table;
    uint32_t pos = 0;
    const uint32_t n = sequence.len();
    while (pos < n) {
        table.adddata(pos, 4);
        if (n - pos < 4)
            break;
        uint32_t cursor = pos;
        uint32_t blocklen = sequence.readdata(4, cursor);
        // Compared by subtraction because pos + 4 + blocklen could wrap round for a damaged
        // length; the check above keeps n - pos - 4 from going below zero.
        if (blocklen > n - pos - 4)
            break;
        pos += 4 + blocklen;
    }
    return table;
}

void appendwithoffsets(const SBUFFER &sequence, SBUFFER &target)
{
    SBUFFER table = offsettable(sequence);
    target.reserve(target.len() + 4 + table.len() + sequence.len());
    table.write(target);
    if (sequence.len())
        target.addbytes(sequence.data(), sequence.len());
}

SBUFFER withoffsets(const SBUFFER &sequence)
{
    SBUFFER result;
    appendwithoffsets(sequence, result);
    return result;
}

void wrapoffsets(SBUFFER &sequence) { sequence = withoffsets(sequence); }

namespace {

bool writeblocklength(int handle, uint32_t n)
{
    const unsigned char head[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    return writeall(handle, head, 4);
}

bool writebytes(int handle, const SBUFFER &buffer)
{
    return buffer.empty() || writeall(handle, buffer.data(), buffer.len());
}

} // namespace

bool writefile(const SBUFFER &buffer, int handle)
{
    return writeblocklength(handle, buffer.len()) && writebytes(handle, buffer);
}

bool writefilewithoffsets(const SBUFFER &sequence, int handle)
{
    // The same bytes as writefile(withoffsets(sequence)), written piece by piece: the whole
    // data file is never copied once more.
    const SBUFFER table = offsettable(sequence);
    // The 4 is the table's own length field, which writefile puts before the table. A 16-byte
    // sequence of two blocks has an 8-byte table, so n is 28.
    const uint32_t n = uint32_t(4 + table.len() + sequence.len());
    return writeblocklength(handle, n) && writefile(table, handle) && writebytes(handle, sequence);
}

void setdata(SBUFFER &buffer, uint32_t position, uint32_t value, uint8_t size)
{
    if (size > 4) {
        report("setdata：sizeが4を超えています。", CAPTION_INTERNAL);
        size = 4;
    }
    if (size == 0)
        return;
    // Grown before data() is taken, as resizing may move the bytes.
    if (buffer.len() < position + size)
        buffer.resize(position + size);
    uint8_t *d = buffer.data();
    for (uint8_t i = 0; i < size; i++)
        d[position + i] = uint8_t(value >> (8 * i));
}

uint32_t lastdata(const SBUFFER &buffer, uint8_t size)
{
    if (size > 4) {
        report("lastdata：sizeが4を超えています。", CAPTION_INTERNAL);
        size = 4;
    }
    if (size > buffer.len()) {
        report("lastdata：sizeがcountを超えています。", CAPTION_INTERNAL);
        size = uint8_t(buffer.len());
    }
    uint32_t value = 0;
    const uint8_t *d = buffer.data();
    for (uint8_t i = 0; i < size; i++)
        value |= uint32_t(d[buffer.len() - size + i]) << (8 * i);
    return value;
}

void popdata2(SBUFFER &buffer, void *destination, uint32_t n)
{
    if (n > buffer.len()) {
        report("popdata2：sizeがcountを超えています。", CAPTION_INTERNAL);
        n = buffer.len();
    }
    if (n == 0)
        return;
    std::memcpy(destination, buffer.data() + buffer.len() - n, n);
    buffer.resize(buffer.len() - n);
}

uint32_t popdata(SBUFFER &buffer, uint8_t size)
{
    if (size > 4) {
        report("popdata：sizeが4を超えています。", CAPTION_INTERNAL);
        size = 4;
    }
    // Zeroed so that a shortened read leaves the missing high bytes 0.
    uint8_t bytes[4] = {0, 0, 0, 0};
    popdata2(buffer, bytes, size);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
