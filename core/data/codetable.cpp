/*
 * Keeps code buffers in a vector and stores them as a count followed by each buffer in index
 * order. Reading replaces the whole table, sizing it from the checked count before each entry
 * loads itself.
 */
#include "core/data/codetable.h"

#include "core/data/serial.h"

#include <algorithm>
#include <cstring>

const SBUFFER *SCODETABLE::get(int i) const { return i >= 0 && i < (int)codes.size() ? &codes[i] : nullptr; }

// The pointer refers into the vector, so an add, resize or read can leave it dangling.
SBUFFER *SCODETABLE::get(int i) { return i >= 0 && i < (int)codes.size() ? &codes[i] : nullptr; }

int SCODETABLE::add(const SBUFFER &code)
{
    if (codes.size() >= omra::ser::MAXCOUNT)
        return -1;
    codes.push_back(code);
    return (int)codes.size() - 1;
}

void SCODETABLE::resize(int n) { codes.resize((size_t)std::clamp<int>(n, 0, (int)omra::ser::MAXCOUNT)); }

void SCODETABLE::write(SBUFFER &target) const
{
    omra::ser::writecount(target, codes.size());
    for (const SBUFFER &c : codes)
        c.write(target);
}

void SCODETABLE::read(const SBUFFER &source, uint32_t &cursor)
{
    // Each entry takes at least its 4-byte length.
    omra::ser::COUNTREADER c(source, cursor, 4);
    codes.assign((size_t)c.count(), SBUFFER());
    for (SBUFFER &code : codes)
        code.read(source, cursor);
    c.finish();
}

bool SCODETABLE::operator==(const SCODETABLE &other) const
{
    if (codes.size() != other.codes.size())
        return false;
    for (size_t i = 0; i < codes.size(); ++i) {
        const SBUFFER &a = codes[i], &b = other.codes[i];
        // Lengths are compared first so that memcmp stays inside both buffers; two empty entries
        // are equal without their data pointers being used.
        if (a.len() != b.len() || (a.len() && std::memcmp(a.data(), b.data(), a.len()) != 0))
            return false;
    }
    return true;
}
