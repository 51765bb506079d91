/*
 * Stores bytes in one owned block and reads them back through a cursor held by the caller.
 * Appending goes through reserve, which may move the block, and each change of length writes the
 * closing NUL again. Reads of integers and raw bytes meet in readdata2, which cuts a request to
 * what is left and reports it. Blocks and records build on these: a length, the bytes, and for
 * records the XOR pass.
 */
#include "core/base/sbuffer.h"

#include <cstring>

#include "core/base/report.h"

SBUFFER::SBUFFER(const SBUFFER &other) { addbytes(other.data(), other.len()); }

SBUFFER::SBUFFER(SBUFFER &&other) noexcept
    : store(std::move(other.store)), length(other.length), capacity(other.capacity)
{
    // The moved store is null, so the old length must go too, or a reader would follow a null
    // pointer.
    other.length = other.capacity = 0;
}

SBUFFER &SBUFFER::operator=(const SBUFFER &other)
{
    if (this != &other) {
        clear();
        addbytes(other.data(), other.len());
    }
    return *this;
}

SBUFFER &SBUFFER::operator=(SBUFFER &&other) noexcept
{
    if (this != &other) {
        store = std::move(other.store);
        length = other.length;
        capacity = other.capacity;
        other.length = other.capacity = 0;
    }
    return *this;
}

void SBUFFER::clear()
{
    store.reset();
    length = capacity = 0;
}

// Grows geometrically: the converter appends a whole data file to one buffer.
void SBUFFER::reserve(uint32_t n)
{
    // Without a store even a request for 0 bytes allocates, so the store exists after any reserve.
    if (store && n <= capacity)
        return;
    // A new buffer starts with room for a typical record or expression code in one piece.
    uint64_t want = capacity ? (uint64_t)capacity * 2 : 64;
    // A doubling that falls short gives way to the request: from 64, a need of 100 gives 128, a
    // need of 200 gives 200.
    if (want < n)
        want = n;
    if (want > UINT32_MAX - 1)
        want = UINT32_MAX - 1;
    std::unique_ptr<uint8_t[]> grown(new uint8_t[want + 1]);
    if (length)
        std::memcpy(grown.get(), store.get(), length);
    // The new array is not zeroed and only the content was copied, so the NUL is set here.
    grown[length] = 0;
    store = std::move(grown);
    capacity = (uint32_t)want;
}

void SBUFFER::resize(uint32_t n)
{
    if (n > length) {
        reserve(n);
        // Shrinking leaves old bytes behind the new end, so growing again has to clear them.
        std::memset(store.get() + length, 0, n - length);
    }
    length = n;
    if (store)
        store[length] = 0;
}

// adddata when the buffer must grow first (or the size is wrong).
void SBUFFER::growdata(uint32_t value, uint8_t size)
{
    if (size > 4) {
        report("adddata：sizeが4を超えています。", "本体の不具合");
        size = 4;
    }
    if (size == 0)
        return;
    // Must come before the pointer is taken, as it may replace the store. Value 0x1234 with size 2
    // is then stored as 34 12.
    reserve(length + size);
    uint8_t *to = store.get() + length;
    for (int i = 0; i < size; ++i)
        to[i] = (uint8_t)(value >> (8 * i));
    length += size;
    store[length] = 0;
}

void SBUFFER::addbytes(const void *source, uint32_t n)
{
    if (n == 0)
        return;
    // source must lie outside this buffer, since growing frees the old store before the copy.
    reserve(length + n);
    std::memcpy(store.get() + length, source, n);
    length += n;
    store[length] = 0;
}

void SBUFFER::addstring(const char *text)
{
    if (!text)
        text = "";
    addbytes(text, (uint32_t)std::strlen(text) + 1);
}

void SBUFFER::write(SBUFFER &target) const
{
    // Three bytes become 03 00 00 00 and the bytes; an empty buffer becomes four zero bytes.
    target.adddata(length, 4);
    target.addbytes(data(), length);
}

void SBUFFER::readdata2(void *destination, uint32_t n, uint32_t &cursor) const
{
    // A cursor past the end counts as nothing left; a plain subtraction would wrap round to a huge
    // number.
    uint32_t left = cursor < length ? length - cursor : 0;
    if (n > left) {
        report("readdata2：sizeがcountを超えています。", "本体の不具合");
        n = left;
    }
    if (n) {
        std::memcpy(destination, store.get() + cursor, n);
        cursor += n;
    }
}

uint32_t SBUFFER::readdata(uint8_t size, uint32_t &cursor) const
{
    if (size > 4) {
        report("readdata：sizeが4を超えています。", "本体の不具合");
        size = 4;
    }
    // Zeroed so that a short read leaves the missing high bytes 0: with only 34 12 left, a read of
    // 4 reports and returns 0x1234.
    uint8_t bytes[4] = {0, 0, 0, 0};
    readdata2(bytes, size, cursor);
    return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) | ((uint32_t)bytes[3] << 24);
}

void SBUFFER::read(const SBUFFER &source, uint32_t &cursor)
{
    uint32_t n = source.readdata(4, cursor);
    // A stored length is trusted only as far as the source holds bytes.
    uint32_t left = cursor < source.length ? source.length - cursor : 0;
    // Filled apart and moved in last, so source may be this very buffer.
    SBUFFER block;
    if (n > left) {
        report("readdata2：sizeがcountを超えています。", "本体の不具合");
        n = left;
    }
    block.addbytes(source.data() + (n ? cursor : 0), n);
    cursor += n;
    *this = std::move(block);
}

const char *SBUFFER::readstring(uint32_t &cursor) const
{
    if (cursor >= length)
        return "";
    const char *text = (const char *)store.get() + cursor;
    // The search stops at the content's end. A text found at cursor 5 with its NUL at 7 moves the
    // cursor to 8.
    const void *nul = std::memchr(text, 0, length - cursor);
    cursor = nul ? (uint32_t)((const uint8_t *)nul - store.get()) + 1 : length;
    return text;
}

void SBUFFER::readrecord(const SBUFFER &source, uint32_t &cursor)
{
    // The XOR index starts at 0 in every record, so each has to be unscrambled on its own.
    read(source, cursor);
    scramble();
}

SBUFFER &SBUFFER::scramble()
{
    scramblebytes(data(), length);
    return *this;
}

void scramblebytes(uint8_t *bytes, uint32_t n)
{
    // The key byte repeats every 256 bytes: byte 257 is XORed with 1.
    for (uint32_t i = 0; i < n; ++i)
        bytes[i] ^= (uint8_t)i;
}
