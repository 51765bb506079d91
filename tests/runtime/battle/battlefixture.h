#pragma once
// A battle over the small rules game: a battle task with no enemy group, into which each test
// puts the battlers it needs. The seams start at their defaults; a test may replace any.
#include <memory>
#include <vector>

#include "core/data/memberlist.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "tests/runtime/rules/rulesfixture.h"

// A skill-use rule with the converter's defaults for an entry without keywords.
inline SSKILLUSE plainrule(int16_t skill)
{
    SSKILLUSE r;
    r.skill = skill;
    r.priority1 = 1;
    r.priority2 = 0;
    r.frequency = 1;
    r.target1 = 1;
    r.target2 = 0;
    r.flags = 0x03;
    r.turn1 = 1;
    r.turn2 = 0;
    r.turnrange1 = 0;
    r.turnrange2 = 12252240;
    r.count = 1;
    r.pointkind = -1;
    return r;
}

// A battle with no enemy group and no members, into which a test puts its battlers, with the
// battle's seams and scene-table entries as start-up installs them. No opening transition: the
// tests step the battle themselves.
inline std::unique_ptr<CBATTLE> emptybattle()
{
    battleseams = defaultbattleseams();
    installbattleworld();
    members.clear();
    gamestate.party = -1;
    SBTLPARAM param;
    param.block.set16(SBTLPARAM_C::GROUP, -1);
    param.backlayers = SINDEXCOMBI{};
    param.frontlayers = SINDEXCOMBI{};
    auto battle = std::make_unique<CBATTLE>(nullptr, nullptr, param);
    battle->fadestate = FADE_NONE;
    battle->counter = 0;
    return battle;
}

class BATTLEGAME : public RULESGAME {
protected:
    void SetUp() override
    {
        RULESGAME::SetUp();
        battle = emptybattle();
    }
    void TearDown() override
    {
        battle.reset();
        own.clear();
        battleseams = defaultbattleseams();
        RULESGAME::TearDown();
    }

    // A present battler of a side and group, appended to the battle.
    CBCHARA &add(uint8_t side, int16_t group = 0)
    {
        own.push_back(std::make_unique<CBCHARA>());
        CBCHARA &b = *own.back();
        b.side = side;
        b.group = group;
        b.present = 1;
        b.battle = battle.get();
        battle->battlers.push_back(&b);
        battle->states.emplace_back();
        return b;
    }
    // A party member under the player's control, appended to the battle.
    CMEMBER &addmember()
    {
        auto m = std::make_unique<CMEMBER>();
        CMEMBER &b = *m;
        own.push_back(std::move(m));
        b.side = 0;
        b.present = 1;
        b.battle = battle.get();
        battle->battlers.push_back(&b);
        battle->states.emplace_back();
        return b;
    }
    // A skill record with a head (target kind, flags, count) appended to the database.
    static int16_t addskill(uint8_t kind, uint8_t flags = 0, uint8_t count = 1)
    {
        int16_t id = gamedb.skills.count();
        SSKILLINFO *s = gamedb.skills.atgrow(id);
        SKOUKA1::HEAD h;
        h.kind = kind;
        h.targets = flags;
        h.count = count;
        s->skill.sethead(h);
        return id;
    }
    // The action of a skill of the database by an actor, as a battler's turn holds it.
    static std::unique_ptr<SBTLKOUKA> skillaction(int16_t skill, CBCHARA *actor)
    {
        return std::make_unique<SBTLKOUKA>(*gamedb.skills.at(skill), gamedb.skills.at(skill)->skill, actor);
    }
    static SSKILLUSE rule(int16_t skill) { return plainrule(skill); }

    std::unique_ptr<CBATTLE> battle;
    std::vector<std::unique_ptr<CBCHARA>> own;
};
