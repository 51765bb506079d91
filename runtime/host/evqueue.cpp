/*
 * Keeps a first-in, first-out list of events and turns it to and from bytes in a buffer. Entries
 * join at the back through push and leave at the front through removefirst. The read and write
 * methods must handle the fields in the same order and widths.
 */
#include "runtime/host/evqueue.h"

#include "core/base/sbuffer.h"

void SEVQUEUE::push(const SEVREF &ref, int16_t callerchara, int16_t callermember, int16_t mapnumber)
{
    // The count is saved in 16 bits and read back signed, so 0x7FFF is the longest queue that
    // survives a save; a push beyond that is dropped.
    if (count() >= 0x7FFF)
        return;
    auto e = std::make_unique<SEVQUEUEENTRY>();
    e->callerchara = callerchara;
    e->callermember = callermember;
    e->mapnumber = mapnumber;
    e->ref = ref;
    entries.push_back(std::move(e));
}

void SEVQUEUE::resize(int n)
{
    // Only the low 16 bits matter: 0x10003 gives 3, while -1 becomes 0xFFFF and so 0.
    n &= 0xFFFF;
    if (n & 0x8000)
        n = 0;
    size_t old = entries.size();
    entries.resize(static_cast<size_t>(n));
    // The vector's own resize leaves null pointers in the new slots, and both read and write
    // dereference every entry.
    for (size_t i = old; i < entries.size(); ++i)
        entries[i] = std::make_unique<SEVQUEUEENTRY>();
}

void SEVQUEUE::removefirst()
{
    if (!entries.empty())
        entries.erase(entries.begin());
}

void SEVQUEUE::write(SBUFFER &target) const
{
    target.adddata(static_cast<uint32_t>(count()), 2);
    for (const auto &e : entries) {
        target.adddata(static_cast<uint16_t>(e->callerchara), 2);
        target.adddata(static_cast<uint16_t>(e->callermember), 2);
        target.adddata(static_cast<uint16_t>(e->mapnumber), 2);
        e->ref.write(target);
    }
}

void SEVQUEUE::read(const SBUFFER &source, uint32_t &cursor)
{
    resize(0);
    if (cursor > source.len() || source.len() - cursor < 2)
        return;
    // With 30 bytes left after the count, 2 entries (24 bytes) are accepted, but 3 (36 bytes)
    // leave the queue empty.
    int n = static_cast<int16_t>(source.readdata(2, cursor));
    // Each entry takes at least its 10 fixed bytes and a 2-byte argument count.
    if (n < 0 || static_cast<uint64_t>(n) * 12 > source.len() - cursor)
        n = 0;
    resize(n);
    for (auto &e : entries) {
        e->callerchara = static_cast<int16_t>(source.readdata(2, cursor));
        e->callermember = static_cast<int16_t>(source.readdata(2, cursor));
        e->mapnumber = static_cast<int16_t>(source.readdata(2, cursor));
        e->ref.read(source, cursor);
    }
}
