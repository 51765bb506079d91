#pragma once
// The action a battler is performing (its name, its prepared effect, who casts it, on whom and
// from where each hit starts) and the entries of the battle's action queue.
#include <cstdint>

#include "core/data/namedrecords.h"
#include "core/data/skillrecords.h"

class CBCHARA;

class SBTLKOUKA : public SNMIC, public SKOUKA2 {
public:
    SBTLKOUKA() = default;
    // The action of a battler with a skill or item record and its effect definition: the
    // record's names and icon, the definition's effect, prepared for the actor.
    SBTLKOUKA(const SNMIC &record, const SSKILLINFO0 &definition, CBCHARA *actor);
    SBTLKOUKA(const SBTLKOUKA &o);
    SBTLKOUKA &operator=(const SBTLKOUKA &) = delete;
    ~SBTLKOUKA() override = default;
    void copy(const SVOID &) override {}

    // What the action sequence reads of the effect's head.
    int8_t targetkind() const { return int8_t(head().kind); }
    uint8_t targetflags() const { return head().targets; }
    int8_t targetcount() const { return int8_t(head().count); }
    int16_t visual() const { return head().visual; }
    int16_t posekind() const { return head().action; }
    bool showname() const { return head().last != 0; }
    int16_t damagetype() const { return k0c.get16(SKOUKA0_C::KEY); }
    uint16_t effectflags() const { return k0c.getu16(SKOUKA0_C::FLAGS); }
    // The escape values of an escape: the first and the money-keeping test's.
    int32_t escapevalue(bool second) const { return basic[second ? 1 : 0]; }

    CBCHARA *caster = nullptr; // not owned
    SINDEXCOMBI targets;
    SINDEXCOMBI sources;
    SEVREF followup;
    SINT64VECTOR followupargs;
};

// An action waiting for its turn outside the turn order (counters, follow-ups, event commands).
struct SBTLQUEUE {
    int16_t battler = -1;
    int16_t skill = -1;
    int16_t target = -1;
    uint8_t flaga = 0; // the copy's effect gets flag 0x10 (no counters)
    uint8_t flagb = 0; // the copy costs nothing
};

// Effect flag bits the battle reads.
enum : uint16_t {
    EFFECTNOCOUNTER = 0x0010,
    EFFECTNODAMAGEPOPUP = 0x0200,
    EFFECTNOPOSE = 0x0400,
};
