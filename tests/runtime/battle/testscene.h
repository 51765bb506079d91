#pragma once
// A battle for the presentation tests: battlers at given positions with their display state,
// the chosen-target list, and a preview that a test fills in.
#include <memory>
#include <vector>

#include "core/data/battler.h"
#include "core/data/containers.h"
#include "core/data/gamedb.h"
#include "runtime/battle/battlerview.h"
#include "runtime/battle/battlescene.h"
#include "runtime/host/task.h"

// A condition that puts its holder in the states of its flags and does nothing else: no point
// value, cost or control loss of its own and no level bounds.
inline SCONDINFO &flagcond(int16_t id, int32_t flags)
{
    SCONDINFO *c = gamedb.conds.atgrow(id);
    c->condc.set32(SCONDINFO::FLAGS, flags);
    for (size_t f : {SCONDINFO::REQCDP, SCONDINFO::COSTCDP, SCONDINFO::CONTROLLOSS})
        c->condc.set16(f, -1);
    c->condc.set32(SCONDINFO::REQUPPER, -1);
    c->condc.set32(SCONDINFO::REQLOWER, -1);
    return *c;
}

class TESTSCENE : public SBATTLESCENE {
public:
    std::vector<std::unique_ptr<CBCHARA>> battlers;
    std::vector<SBCHARAVIEW> views;
    SINDEXCOMBI chosen;
    int16_t acting = -1;
    bool haspreview = false;
    SDMG preview;
    int16_t previewhits = 1;
    double defence = 1;
    int32_t vx = 0, vy = 0;
    int32_t targetx = 0, targety = 0;
    SSTR action;
    bool mapshows = false;

    CBCHARA &add(int32_t x, int32_t y, uint8_t side = 0, int16_t group = 0)
    {
        auto b = std::make_unique<CBCHARA>();
        b->x = x;
        b->y = y;
        b->side = side;
        b->group = group;
        battlers.push_back(std::move(b));
        views.emplace_back();
        return *battlers.back();
    }

    int battlercount() const override { return int(battlers.size()); }
    CBCHARA *battlerat(int i) const override
    {
        return i >= 0 && size_t(i) < battlers.size() ? battlers[size_t(i)].get() : nullptr;
    }
    SBCHARAVIEW *battlerview(int i) override { return i >= 0 && size_t(i) < views.size() ? &views[size_t(i)] : nullptr; }
    SINDEXCOMBI &chosentargets() override { return chosen; }
    int16_t actingbattler() const override { return acting; }
    bool previewaction(int, SDMG &result, SACTIONPREVIEW &p) override
    {
        if (!haspreview)
            return false;
        result = preview;
        p.hitcount = previewhits;
        p.conddefence = defence;
        return true;
    }
    SSTR actionname() const override { return action; }
    bool mapshowsvalues() const override { return mapshows; }
    int32_t viewx() const override { return vx; }
    int32_t viewy() const override { return vy; }
    void setviewtarget(int32_t x, int32_t y) override
    {
        targetx = x;
        targety = y;
    }
};

// A task standing in for the battle task as the selection's parent.
class TESTBATTLETASK : public CESSENCE {
public:
    int step() override { return 1; }
    void draw() override {}
};
