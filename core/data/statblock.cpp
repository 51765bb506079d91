/*
 * Holds the working code of the stat block: skill-use rules, picture sets and the block that joins
 * them with the status tables. Rules are merged by skill id with their level as rank, and picture
 * sets by action key. Storing runs through the parts in a fixed order, which each read repeats.
 */
#include "core/data/statblock.h"

#include <utility>

using namespace omra;

// Sets the fields at fixed offsets that get() shares. Bytes 26-27, 30-31 and 42-43 lie between or
// after fields and are not written, so they hold whatever the caller's buffer held.
void SSKILLUSE::put(uint8_t *p) const
{
    ser::put16(p + 0, uint16_t(skill));
    ser::put8(p + 2, priority1);
    ser::put8(p + 3, priority2);
    ser::put8(p + 4, frequency);
    ser::put8(p + 5, target1);
    ser::put8(p + 6, target2);
    ser::put8(p + 7, flags);
    ser::put32(p + 8, uint32_t(turn1));
    ser::put32(p + 12, uint32_t(turn2));
    ser::put32(p + 16, uint32_t(turnrange1));
    ser::put32(p + 20, uint32_t(turnrange2));
    ser::put16(p + 24, uint16_t(count));
    ser::put16(p + 28, uint16_t(pointkind));
    ser::put32(p + 32, uint32_t(pointbound1));
    ser::put32(p + 36, uint32_t(pointbound2));
    ser::put16(p + 40, uint16_t(level));
}

void SSKILLUSE::get(const uint8_t *p)
{
    skill = ser::get16(p + 0);
    priority1 = p[2];
    priority2 = p[3];
    frequency = p[4];
    target1 = p[5];
    target2 = p[6];
    flags = p[7];
    turn1 = ser::get32(p + 8);
    turn2 = ser::get32(p + 12);
    turnrange1 = ser::get32(p + 16);
    turnrange2 = ser::get32(p + 20);
    count = ser::get16(p + 24);
    pointkind = ser::get16(p + 28);
    pointbound1 = ser::get32(p + 32);
    pointbound2 = ser::get32(p + 36);
    level = ser::get16(p + 40);
}

SINDEXCOMBI SJSKILLLIST::idset() const
{
    SINDEXCOMBI out;
    for (auto &e : items)
        if (e.skill >= 0)
            out.addunique(e.skill);
    return out;
}

// The first entry with the same skill decides in modes 0 and 1, and the search ends there. A new
// level 3 replaces an old level 5; an equal or higher level changes nothing. Mode 2 skips the
// search, so one skill can then have several entries.
bool SJSKILLLIST::addskill(const SSKILLUSE &entry, int mode, bool keepblocks)
{
    if (entry.skill < 0)
        return false;
    if (!keepblocks && entry.count < 0)
        return removeskill(entry.skill, mode);
    if (mode == 0 || mode == 1) {
        for (auto &e : items) {
            if (e.skill != entry.skill)
                continue;
            bool replaces = entry.level < e.level;
            if (replaces && mode == 1)
                e = entry;
            return replaces;
        }
    }
    if (mode == 0)
        return true;
    if (items.size() >= omra::ser::MAXCOUNT)
        return false;
    items.push_back(entry);
    return true;
}

// A result of 0 can also come from an entry whose count is 0; find() tells the two cases apart.
int16_t SJSKILLLIST::findskill(int16_t skill) const
{
    int16_t i = find(skill);
    return i >= 0 ? items[size_t(i)].count : int16_t(0);
}

bool SJSKILLLIST::removeskill(int16_t skill, int mode)
{
    for (size_t i = 0; i < items.size(); i++) {
        if (items[i].skill != skill)
            continue;
        if (mode != 0)
            items.erase(items.begin() + long(i));
        // Returning at once leaves later entries of the same skill in place, and the index is not
        // used after the erase has moved the entries.
        return true;
    }
    return false;
}

int16_t SJSKILLLIST::find(int16_t skill) const
{
    // Without this test a negative id would match an empty entry.
    if (skill < 0)
        return -1;
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].skill == skill)
            return int16_t(i);
    return -1;
}

// Ids 5, -1, 2 become 2, -1, 5 in the first round, as 2 is below 5, and 2, 5, -1 in the second, as
// a used entry goes before an empty one.
void SJSKILLLIST::sort()
{
    // Pairwise exchange of whole entries keeps equal ids in the order the exchanges leave them.
    for (size_t i = 0; i < items.size(); i++)
        for (size_t j = i + 1; j < items.size(); j++)
            if (items[j].skill >= 0 && (items[i].skill < 0 || items[i].skill > items[j].skill))
                std::swap(items[i], items[j]);
}

void SPICSET::merge(const SPICSET &o)
{
    auto setall = [](SSRCINDARRAY &to, const SSRCINDARRAY &from) {
        // Works on a copy, so a set merged into itself is not walked while it is being written.
        std::vector<SSRCIND> pairs = from.items;
        for (const SSRCIND &p : pairs) {
            if (p.key < 0)
                continue;
            int16_t i = to.findoradd(p.key);
            to.items[size_t(i)] = p;
        }
    };
    setall(walkpics, o.walkpics);
    setall(battlepics, o.battlepics);
    setall(facepics, o.facepics);
    if (o.walkspeed >= 0)
        walkspeed = o.walkspeed;
    if (o.battlespeed >= 0)
        battlespeed = o.battlespeed;
}

// A speed of -1 stands for none: merge() passes over it, so merging a cleared set leaves the
// target's speeds as they are.
void SPICSET::clear()
{
    walkspeed = -1;
    battlespeed = -1;
    walkpics.clear();
    battlepics.clear();
    facepics.clear();
}

void SPICSET::write(SBUFFER &dst) const
{
    ser::write16(dst, walkspeed);
    ser::write16(dst, battlespeed);
    walkpics.write(dst);
    battlepics.write(dst);
    facepics.write(dst);
}

void SPICSET::read(const SBUFFER &src, uint32_t &cursor)
{
    walkspeed = ser::read16(src, cursor);
    battlespeed = ser::read16(src, cursor);
    walkpics.read(src, cursor);
    battlepics.read(src, cursor);
    facepics.read(src, cursor);
}

bool SPICSET::operator==(const SPICSET &o) const
{
    return walkspeed == o.walkspeed && battlespeed == o.battlespeed && walkpics == o.walkpics &&
           battlepics == o.battlepics && facepics == o.facepics;
}

// Assigning a new block brings back the defaults of each part, such as -1 for the down effect,
// where plain zeroing would not.
void SJSKSTAT::clear() { *this = SJSKSTAT(); }

void SJSKSTAT::write(SBUFFER &dst) const
{
    statc.writeblock(dst);
    main.write(dst);
    condtable.write(dst);
    elemtable.write(dst);
    elemtable2.write(dst);
    conds.write(dst);
    skilluse.write(dst);
    skills.write(dst);
    jbtflags.write(dst);
    eqtflags.write(dst);
    skillpairs.write(dst);
    // Pictures are stored before the three event lists, though the class declares them after;
    // read() keeps to this order, not to the declaration.
    pictures.write(dst);
    events1.write(dst);
    events2.write(dst);
    events3.write(dst);
}

void SJSKSTAT::read(const SBUFFER &src, uint32_t &cursor)
{
    statc.read(src, cursor);
    main.read(src, cursor);
    condtable.read(src, cursor);
    elemtable.read(src, cursor);
    elemtable2.read(src, cursor);
    conds.read(src, cursor);
    skilluse.read(src, cursor);
    skills.read(src, cursor);
    jbtflags.read(src, cursor);
    eqtflags.read(src, cursor);
    skillpairs.read(src, cursor);
    pictures.read(src, cursor);
    events1.read(src, cursor);
    events2.read(src, cursor);
    events3.read(src, cursor);
}
