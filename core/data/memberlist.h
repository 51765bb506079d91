#pragma once
// The game's member table: every party member, addressed by its index. Formation slots hold
// these indices; the table lives as long as the game that loaded it.
#include <memory>
#include <vector>

#include "core/data/battler.h"

class SMEMBERLIST {
public:
    int16_t count() const { return int16_t(table.size()); }
    // Null outside the table.
    CMEMBER *at(int i) const { return i >= 0 && i < count() ? table[size_t(i)].get() : nullptr; }
    // n below 0 counts as 0; new entries are fresh members.
    void resize(int n);
    void clear() { table.clear(); }
    // The stored form of data section 1: the 16-bit count, then each member. Reading replaces
    // the table and stops where the buffer ends.
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
    // Replaces the table by the members of the data file; false when the section could not be
    // loaded (the table is left as it was).
    bool load();
    // Member n of the data file as first defined; false when there is no such member.
    static bool loadinitial(CMEMBER &member, int n);

private:
    std::vector<std::unique_ptr<CMEMBER>> table;
};

extern SMEMBERLIST members;
