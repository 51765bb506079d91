// Battler records: the enemy and member record SBCHLOAD, a battler in battle (CBCHARA), a
// party member (CMEMBER) with its own data (SMEMVARIA), points with conditions (SPCOND) and
// the result of one effect on one battler (SDMG).
#pragma once

#include <cstdint>
#include <memory>

#include "core/data/namedrecords.h"
#include "core/data/statblock.h"

// 40 plain bytes: rewards and the action pattern.
class SBCHLOAD_C : public omra::ser::SRAWBLOCK<40> {
public:
    enum : size_t {
        EXP = 0,           // i64 experience given when defeated
        EXPSPREAD = 8,     // i64
        MONEY = 16,        // i64
        MONEYSPREAD = 24,  // i64
        PATTERNFLAGS = 32, // u8
        PATTERNVALUE = 34, // i16
        PATTERNVALUE2 = 36 // u8
    };
    SBCHLOAD_C() { reset(); }
    void reset()
    {
        zero();
        set16(PATTERNVALUE, 75);
        set8(PATTERNVALUE2, 3);
    }
    void read(const SBUFFER &src, uint32_t &cursor) { readblock(src, cursor, {{33, 1}, {37, 3}}); }
};

// An item an enemy may drop: id, amount, chance in 1/600.
struct SDROP {
    static constexpr size_t SIZE = 6;
    int16_t item = -1;
    int16_t amount = 0;
    int16_t chance = 0;
    void put(uint8_t *p) const;
    void get(const uint8_t *p);
    bool operator==(const SDROP &) const = default;
};
class SDROPLIST : public SFLATARRAY<SDROP> {
public:
    void copy(const SDROPLIST &o) { items = o.items; }
    void append(const SDROPLIST &o)
    {
        for (const SDROP &d : std::vector<SDROP>(o.items))
            add(d);
    }
};

// An enemy (section 5) or the stored part of a member.
class SBCHLOAD : public SNMICEX {
public:
    SBCHLOAD_C bchc;
    SDROPLIST drops;
    SJSKSTAT stats;

    SBCHLOAD();
    SBCHLOAD(const SBCHLOAD &) = default;
    SBCHLOAD &operator=(const SBCHLOAD &) = default;
    // The default record, then enemy `id` of the data file (section 5).
    explicit SBCHLOAD(int id);
    void copyrecord(const SBCHLOAD &o);
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
    void writebattler(SBUFFER &dst) const { SBCHLOAD::write(dst); }
    void readbattler(const SBUFFER &src, uint32_t &cursor) { SBCHLOAD::read(src, cursor); }
};

// Point values and conditions.
class SPCOND {
public:
    SCDPOINT points;
    SCOND conds;
    void write(SBUFFER &dst) const;
    // Conditions the loaded data no longer has are dropped.
    void read(const SBUFFER &src, uint32_t &cursor);
};

// The result of one effect on one battler. Not serialised.
// points: the change per point value (negative = loss); conds: the condition changes.
class SDMG : public SPCOND {
public:
    // The scalars in dmgc.
    enum : size_t {
        CONDPOWER = 0,     // i32 rolled power of the condition part
        HITCHANCE = 4,     // i32 in 1/10,000
        CRITCHANCE = 8,    // i32 in 1/10,000
        NONBLOCK = 12,     // i32 in 1/10,000
        HITS = 16,         // i16 hits landed
        TRIES = 18,        // i16 hit tries
        FLAGS = 20,        // u16
        ESCAPE = 22,       // u8
        COUNTERMARKS = 23, // u8: 0x01 countered, 0x02 followed up
        FLAGS2 = 24,       // u16: 0x100 point lower bounds bind, 0x400 no field-damage sound
        SUCCESSLEVEL = 26, // i8 critical levels minus block levels
    };
    omra::ser::SRAWBLOCK<28> dmgc;
    SCDPOINT points2; // per point value the largest result rate in 1/3600 (0 = 3600)
    SJSKSTAT stats;   // stat changes granted by the effects
    SCOND conds2;     // the condition changes to announce
    void clear();
    void copy(const SDMG &o) { *this = o; }
};

struct S_POINT {
    int32_t x = 0;
    int32_t y = 0;
};
struct SBCHPOS : S_POINT {};

class CMEMBER;
class SBATTLERSET;

// A battler in battle. Only the stored record part is serialised; the battle state belongs to
// the battle rules, which give its fields their meaning.
class CBCHARA : public SBCHLOAD, public SPCOND, public SBCHPOS {
public:
    int16_t membervalue1 = 0;
    int16_t membervalue2 = 0;
    // Battle state, in its order and with its construction defaults.
    SBATTLERSET *battle = nullptr; // the battle it fights in (the rules' view of it); null on the field
    CMEMBER *owner = nullptr;
    int16_t state1 = -1;
    int16_t state2 = -2;
    int16_t state3 = 0;
    int32_t state4 = 0;
    int32_t state5 = 0;
    uint8_t state6 = 0;
    int32_t state7 = 0;
    int16_t state8 = -1;
    int32_t state9 = 0;
    double state10 = 1.0;
    int16_t ismember = 0;
    int16_t state12 = -1;
    int16_t state13 = -1;
    std::unique_ptr<SVOID> action;
    int16_t state14 = 0;
    SDMG result;
    SCDPOINT points2; // the point values on display
    SCOND conds2;     // the conditions at the start of the turn, kept by the display
    int32_t state15 = 0;
    SJSKSTAT current;
    // What the rules read of a battler's place in a fight. A battler counts as present until a
    // battle says otherwise, so members on the field pass the state tests.
    uint8_t present = 1;
    uint8_t side = 0;     // 0 the party
    int16_t standpos = 0; // index into the standing positions
    int16_t group = 0;    // the battle group that targeting and counting compare

    CBCHARA() = default;
    CBCHARA(const CBCHARA &) = delete;
    CBCHARA &operator=(const CBCHARA &) = delete;
    ~CBCHARA() override = default;
    void copy(const SVOID &) override {}
    using SBCHLOAD::read;
    using SBCHLOAD::write;
};

// 24 plain bytes of a member: experience and levels.
class SMEMVARIA_C : public omra::ser::SRAWBLOCK<24> {
public:
    enum : size_t {
        EXP = 0,          // i64
        LEVEL = 8,        // i16
        MAXLEVEL = 10,    // i16
        REFLEVEL = 12,    // i16 reference level of the experience curve
        DEFVALUE = 14,    // u8
        SKILL = 16,       // i16 selected skill, -1 none
        VALUE18 = 18,     // i16
        VALUE20 = 20,     // i16
        LASTCOMMAND = 22, // i16 the battle command menu's last command; 0 (the first) in old saves
    };
    void read(const SBUFFER &src, uint32_t &cursor) { readblock(src, cursor, {{15, 1}}); }
};

class SMEMVARIA {
public:
    SMEMVARIA_C memc;
    SSRCINDARRAY jobs;      // {job-type id, job id}
    SSRCINDARRAY equipment; // {equipment-type id, item id}

    virtual ~SMEMVARIA() = default;
    void write(SBUFFER &dst) const;
    // Ids the loaded data no longer has become -1.
    void read(const SBUFFER &src, uint32_t &cursor);
};

// A party member (section 1 and the save files).
class CMEMBER : public SMEMVARIA, public CBCHARA {
public:
    CMEMBER();
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};
