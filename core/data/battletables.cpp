/*
 * Moves two kinds of battle table between memory and their stored bytes: a fixed head followed by
 * a counted list of rows or names. The label tables route head and row through one shared field
 * list for both directions, while the position table reads and writes its fields in the same fixed
 * order. Readers check how many bytes remain before building entries, so a count larger than the
 * data yields a shorter list. Stored counts come from the list sizes when writing.
 */
#include "core/data/battletables.h"

#include "core/base/fieldlist.h"
#include "core/base/sbuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// A cursor at or past the end gives 0; a plain unsigned subtraction would wrap to a huge number.
uint32_t left(const SBUFFER &source, uint32_t cursor) { return cursor < source.len() ? source.len() - cursor : 0; }

// Reads what is left of a block that the buffer cannot hold whole: the buffer reports the
// short read once and the cursor ends at the end of the buffer.
void skiprest(const SBUFFER &source, uint32_t &cursor, uint32_t wanted)
{
    std::vector<uint8_t> sink(wanted);
    source.readdata2(sink.data(), wanted, cursor);
}

} // namespace

// toraw passes a const row with a writer and fromraw a mutable row with a reader, so an offset
// changed here changes both directions together. Byte 25, just after the label, belongs to no
// field.
template <class SELF, class IO> void SDMGLABELROW::fields(SELF &r, IO &io)
{
    io.text(0, r.label, sizeof r.label);
    io(26, r.life);
    io(28, r.action);
    io(30, r.loops);
    io(32, r.time);
}

void SDMGLABELROW::toraw(uint8_t *p) const { omra::writefields(*this, p); }

void SDMGLABELROW::fromraw(const uint8_t *p) { omra::readfields(*this, p); }

const SDMGLABELROW *SDMGLABELS::row(int level) const
{
    if (level < 1 || level > rowcount())
        return nullptr;
    // Level 1 is rows[0]. The pointer is valid only until rows is resized or reassigned.
    return &rows[level - 1];
}

void SDMGLABELS::clear() { *this = SDMGLABELS(); }

namespace {

// The table's head; its row count is the caller's.
template <class SELF, class IO, class COUNT> void labelhead(SELF &t, IO &io, COUNT &rows)
{
    io.text(0, t.name1, sizeof t.name1);
    io.text(25, t.name2, sizeof t.name2);
    io(52, t.value);
    io(56, rows);
    io(57, t.levelbyte);
    io.array(64, t.values);
}

} // namespace

void SDMGLABELS::write(SBUFFER &target) const
{
    uint8_t head[headsize];
    // The cap must come before the narrowing to one byte: 300 rows are written as 255, whereas
    // uint8_t(300) would store 44 and disagree with the rows that follow.
    size_t n = std::min(rows.size(), maxrows);
    const uint8_t count = uint8_t(n);
    omra::FIELDWRITER io(head, headsize);
    labelhead(*this, io, count);
    target.addbytes(head, headsize);
    uint8_t raw[SDMGLABELROW::size];
    for (size_t i = 0; i < n; ++i) {
        rows[i].toraw(raw);
        target.addbytes(raw, SDMGLABELROW::size);
    }
}

void SDMGLABELS::read(const SBUFFER &source, uint32_t &cursor)
{
    uint8_t head[headsize] = {};
    source.readdata2(head, headsize, cursor);
    uint8_t count = 0;
    omra::FIELDREADER io(head, headsize);
    labelhead(*this, io, count);
    uint32_t n = count;

    // Rows the section cannot hold are not made.
    uint32_t fit = std::min<uint32_t>(n, left(source, cursor) / SDMGLABELROW::size);
    // With a count of 5 and 100 bytes left, 100 / 34 gives 2 rows; the other 3 are requested below
    // as one 102-byte skip.
    rows.assign(fit, SDMGLABELROW());
    uint8_t raw[SDMGLABELROW::size];
    for (SDMGLABELROW &r : rows) {
        source.readdata2(raw, SDMGLABELROW::size, cursor);
        r.fromraw(raw);
    }
    if (fit < n)
        skiprest(source, cursor, (n - fit) * SDMGLABELROW::size);
}

const char *SSTANDPOS::name(int i) const
{
    if (i < 0 || i >= (int)names.size())
        return "";
    return names[i].data();
}

void SSTANDPOS::setname(int i, const char *text)
{
    if (i < 0 || i >= 32767)
        return;
    if (i >= (int)names.size())
        resize(i + 1);
    NAME &n = names[i];
    // Clearing first removes the tail of a longer old name and leaves byte 24 as the NUL, since at
    // most 24 bytes are copied. A null text therefore gives an empty name.
    n.fill(0);
    if (text)
        std::memcpy(n.data(), text, strnlen(text, 24));
}

void SSTANDPOS::resize(int n) { names.resize(std::clamp(n, 0, 32767), NAME{}); }

void SSTANDPOS::clear() { *this = SSTANDPOS(); }

void SSTANDPOS::write(SBUFFER &target) const
{
    target.adddata((uint32_t)names.size(), 2);
    target.adddata((uint32_t)rate1, 2);
    target.adddata((uint32_t)rate2, 2);
    target.adddata((uint32_t)spacingx, 2);
    target.adddata((uint32_t)spacingy, 2);
    for (const NAME &n : names)
        target.addstring(n.data());
}

void SSTANDPOS::read(const SBUFFER &source, uint32_t &cursor)
{
    // The count is signed, so a negative one skips the loop and leaves the list empty.
    int16_t n = (int16_t)source.readdata(2, cursor);
    rate1 = (int16_t)source.readdata(2, cursor);
    rate2 = (int16_t)source.readdata(2, cursor);
    spacingx = (int16_t)source.readdata(2, cursor);
    spacingy = (int16_t)source.readdata(2, cursor);
    // Names are read while the section has bytes for them, so a bad count allocates nothing.
    names.clear();
    for (int i = 0; i < n; ++i) {
        if (left(source, cursor) == 0) {
            // Asking for one byte that is not there makes the buffer report the missing names.
            skiprest(source, cursor, 1);
            break;
        }
        const char *t = source.readstring(cursor);
        NAME name{};
        std::memcpy(name.data(), t, strnlen(t, 24));
        names.push_back(name);
    }
}
