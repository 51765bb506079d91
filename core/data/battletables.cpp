#include "core/data/battletables.h"

#include "core/base/sbuffer.h"
#include "core/data/rawfield.h"

#include <algorithm>
#include <cstring>

using namespace omra::raw;

namespace {

uint32_t left(const SBUFFER &source, uint32_t cursor)
{
    return cursor < source.len() ? source.len() - cursor : 0;
}

// Reads what is left of a block that the buffer cannot hold whole: the buffer reports the
// short read once and the cursor ends at the end of the buffer.
void skiprest(const SBUFFER &source, uint32_t &cursor, uint32_t wanted)
{
    std::vector<uint8_t> sink(wanted);
    source.readdata2(sink.data(), wanted, cursor);
}

} // namespace

void SDMGLABELROW::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    puttext(p, 0, label, 24);
    puti16(p, 26, life);
    puti16(p, 28, action);
    puti16(p, 30, loops);
    puti16(p, 32, time);
}

void SDMGLABELROW::fromraw(const uint8_t *p)
{
    gettext(p, 0, label, 24);
    life = geti16(p, 26);
    action = geti16(p, 28);
    loops = geti16(p, 30);
    time = geti16(p, 32);
}

const SDMGLABELROW *SDMGLABELS::row(int level) const
{
    if (level < 1 || level > rowcount())
        return nullptr;
    return &rows[level - 1];
}

void SDMGLABELS::clear()
{
    *this = SDMGLABELS();
}

void SDMGLABELS::write(SBUFFER &target) const
{
    uint8_t head[headsize] = {};
    size_t n = std::min(rows.size(), maxrows);
    puttext(head, 0, name1, 24);
    puttext(head, 25, name2, 24);
    puti32(head, 52, value);
    putu8(head, 56, (uint8_t)n);
    putu8(head, 57, levelbyte);
    for (int i = 0; i < 3; ++i)
        putreal(head, 64 + 8 * i, values[i]);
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
    gettext(head, 0, name1, 24);
    gettext(head, 25, name2, 24);
    value = geti32(head, 52);
    uint32_t n = getu8(head, 56);
    levelbyte = getu8(head, 57);
    for (int i = 0; i < 3; ++i)
        values[i] = getreal(head, 64 + 8 * i);

    // Rows the section cannot hold are not made.
    uint32_t fit = std::min<uint32_t>(n, left(source, cursor) / SDMGLABELROW::size);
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
    n.fill(0);
    if (text)
        std::memcpy(n.data(), text, strnlen(text, 24));
}

void SSTANDPOS::resize(int n)
{
    names.resize(std::clamp(n, 0, 32767), NAME{});
}

void SSTANDPOS::clear()
{
    *this = SSTANDPOS();
}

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
    int16_t n = (int16_t)source.readdata(2, cursor);
    rate1 = (int16_t)source.readdata(2, cursor);
    rate2 = (int16_t)source.readdata(2, cursor);
    spacingx = (int16_t)source.readdata(2, cursor);
    spacingy = (int16_t)source.readdata(2, cursor);
    // Names are read while the section has bytes for them, so a bad count allocates nothing.
    names.clear();
    for (int i = 0; i < n; ++i) {
        if (left(source, cursor) == 0) {
            skiprest(source, cursor, 1);
            break;
        }
        const char *t = source.readstring(cursor);
        NAME name{};
        std::memcpy(name.data(), t, strnlen(t, 24));
        names.push_back(name);
    }
}
