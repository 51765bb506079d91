// Party, enemy-group and visual-effect records as the data file stores them.
#pragma once

#include <cstdint>

#include "core/data/namedrecords.h"

// 32 plain bytes of a party: leader, last used item, money, position on its map and encounter
// counter.
class SPARTY_C : public omra::ser::SRAWBLOCK<32> {
public:
    enum : size_t {
        LEADER = 0,     // i16 leader slot
        LASTITEM = 2,   // i16 the item last used or chosen from the party's item list
        MONEY = 8,      // i64, 0..9,999,999,999,999,999
        CELLX = 16,     // i16
        CELLY = 18,     // i16
        FACING = 20,    // u8
        MAP = 22,       // i16, -1 none
        ENCOUNTER = 24, // i16 encounter counter
    };
    SPARTY_C() { reset(); }
    void reset()
    {
        zero();
        set16(MAP, -1);
    }
};

// A formation slot (10 bytes): position, two placements (-1 keeps the member's own) and the
// member index (-1 empty).
struct SFORMSLOT {
    static constexpr size_t SIZE = 10;
    int16_t x = 0;
    int16_t y = 0;
    int16_t placea = 0;
    int16_t placeb = 0;
    int16_t member = -1;
    void put(uint8_t *p) const;
    void get(const uint8_t *p);
    bool operator==(const SFORMSLOT &) const = default;
};

class SFORMATION : public SFLATARRAY<SFORMSLOT> {
public:
    // A formation stored without slots reads as one slot of zeros (member 0 at 0, 0).
    void read(const SBUFFER &src, uint32_t &cursor);

    // Slots holding a member.
    int16_t membercount() const;
    // The member of slot n, n taken modulo the slot count (never negative); false when that
    // slot is empty or there are no slots.
    bool getmember(int16_t &out, int n) const;
    // The first slot holding the member; -1 when absent.
    int16_t slotbyid(int16_t member) const;
    // Whether a slot holds the member; false for a negative member.
    bool hasmember(int16_t member) const { return member >= 0 && slotbyid(member) >= 0; }
    // With flag 1 refused while the member stands in this formation and a party holds it; with
    // any other flag refused while any party holds it. Otherwise the first slot holding value
    // (-1: the first empty slot) takes the member and every other party gives it up; true then,
    // also when no slot matched.
    bool putmember(int16_t value, int16_t member, int flag);
    bool addmember(int16_t member, int flag) { return putmember(-1, member, flag); }
    // Empties the first slot holding the member.
    void removemember(int16_t member);
    // Removes this formation's members from every other party's formation.
    void unshare();
    // Puts every member of party n here (flag 1); true when any was put.
    bool takeparty(int n);
    // Slots naming a member past the member table, and later duplicates, become empty.
    void validate();
    // Layout from the other formation; the members stay. When none is left, slot 0 takes the
    // member that slot keep held (when there is a slot 0 and keep was a slot).
    void copyfrom(const SFORMATION &other, int keep);
};

class SPARTY : public SNMICEX {
public:
    SPARTY_C partyc;
    SFORMATION formation;
    SITEMBAG bag;

    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
    // The leader becomes the first slot holding a member, or 0.
    void resetleader();

    static constexpr int64_t MAXMONEY = 9999999999999999LL;
    int64_t money() const { return partyc.get64(SPARTY_C::MONEY); }
    bool canaddmoney(int64_t amount) const;
    // Adds and keeps the money within 0..MAXMONEY; the new money.
    int64_t addmoney(int64_t amount);
    // Member index of slot n; -1 outside the slots.
    int16_t slotmember(int n) const;
    // The leader moves to the next slot after it that holds a member, cyclically.
    void nextleader();
    // Keeps a leader slot in range that holds a member, else resetleader.
    void fixleader();
    // After loading: the formation and the leader checked, the bag normalised.
    void validate();
    void copyformation(const SFORMATION &other) { formation.copyfrom(other, partyc.get16(SPARTY_C::LEADER)); }
    // One step of the encounter counter at rate/1000 per round; true when an encounter starts.
    // stability is the game's encounter stability; below 1 it counts as 1.
    bool encounterstep(int rate, int stability);
    // Reads party n of the game data into this record; false, leaving it unchanged, when there
    // is no such party.
    bool load(int n);
    // The formation's layout again from the game data's record of the current party; the
    // members stay.
    void reloadformation();
};

// The game's parties; the current one is at the game state's party index.
class SPARTYLIST : public SNMICEXARRAY {
public:
    SVOID *newitem() const override { return new SPARTY; }
    SPARTY *at(int i) const { return static_cast<SPARTY *>(get(i)); }
    SPARTY *atgrow(int i) { return static_cast<SPARTY *>(SVOIDARRAY::atgrow(i)); }
    // Replaces the list by the parties of the game data; false when they could not be loaded.
    bool load();
    // The first party, other than the one ignored (-1: none), whose formation holds the member;
    // -1 when none.
    int16_t findparty(int16_t member, int16_t ignore = -1) const;
};

extern SPARTYLIST parties;

// A member of an enemy group (16 bytes).
struct SENEMYENTRY {
    static constexpr size_t SIZE = 16;
    int16_t x = 0;
    int16_t y = 0;
    int16_t gdpos = 0;
    int16_t subgrp = 0;
    int16_t kind = 0; // 0 an enemy, 1 a party member
    int16_t id = -1;
    uint8_t q = 0;
    int16_t downefc = 0;
    void put(uint8_t *p) const;
    void get(const uint8_t *p);
    bool operator==(const SENEMYENTRY &) const = default;
};

class SENEMYGROUP : public SNMICEX {
public:
    SFLATARRAY<SENEMYENTRY> enemies;
    SEVREF event1;
    SEVREF event2;

    SENEMYGROUP() = default;
    SENEMYGROUP(const SENEMYGROUP &) = default;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// 68 plain bytes of a visual effect (fields as the effect definitions fill them).
class SEFCLOAD_C : public omra::ser::SRAWBLOCK<68> {
public:
    enum : size_t {
        PICTURE = 0,      // i16, -1 none
        PICVALUE = 2,     // i16
        KIND = 4,         // u8
        MODE = 5,         // u8
        LASTVALUE = 6,    // u8
        LENGTH = 8,       // i16
        SOUND = 10,       // i16, -1 none
        SOUNDVALUE = 12,  // u8
        SOUNDVALUE2 = 14, // i16
        PARAMS = 16,      // ten i16
        COLOUR1 = 36,     // i32
        COLOUR2 = 40,     // i32
        FLASHCOLOUR = 44, // i32
        FLASH1 = 48,      // i16
        FLASH3 = 50,      // i16
        FLASH4 = 52,      // u8
        SHAKE2 = 56,      // i16
        SHAKE3 = 58,
        SHAKE4 = 60,
        SHAKE5 = 62,
        SHAKE1 = 64,
    };
    SEFCLOAD_C() { reset(); }
    void reset()
    {
        zero();
        set16(PICTURE, -1);
        set16(SOUND, -1);
    }
    void read(const SBUFFER &src, uint32_t &cursor) { readblock(src, cursor, {{7, 1}, {13, 1}, {53, 3}, {66, 2}}); }
};

// A sub-effect that starts another effect (8 bytes).
struct SSUBEFFECT {
    static constexpr size_t SIZE = 8;
    int16_t effect = -1;
    int16_t start = 0;
    int16_t end = 0;
    int16_t layer = 0;
    void put(uint8_t *p) const;
    void get(const uint8_t *p);
    bool operator==(const SSUBEFFECT &) const = default;
};

class SEFCLOAD : public SNMICEX {
public:
    SEFCLOAD_C efcc;
    SFLATARRAY<SSUBEFFECT> subeffects;

    SEFCLOAD() = default;
    SEFCLOAD(const SEFCLOAD &) = default;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};
