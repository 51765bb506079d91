// What the field gives the events beyond its characters: damage pop-ups over characters, the
// conditions that forbid saving, the party's return map, and the view position and map name.
#include "fieldcmdfixture.h"

#include <algorithm>
#include <iterator>

#include "core/data/battler.h"
#include "runtime/events/evcommands.h"
#include "runtime/host/sceneobjects.h"

namespace {

// A pop-up that only remembers where it was put.
struct SPOINTOBJ : SOBJECT {
    int32_t x, y;
    SPOINTOBJ(int32_t ax, int32_t ay) : x(ax), y(ay) {}
    int step() override { return 1; }
    void draw(int32_t, int32_t, const SWINSTYLE &) override {}
};

SOBJECT *pointpopup(const SDMG &, int32_t x, int32_t y) { return new SPOINTOBJ(x, y); }

} // namespace

TEST_F(FIELDCMDTEST, DamagePopUpsOverTheMembersCharacters)
{
    SFIELDHOOKS saved = fieldhooks;
    fieldhooks.damagepopup = pointpopup;
    c(1).chara.member = 4;
    c(2).chara.member = 4;
    c(2).chara.subx = 40;
    c(2).chara.suby = 8;
    c(2).chara.z = 16;
    c(2).chara.visible = 0;
    SDMG result;
    fieldtask.showmemberdamage(result, 4);
    ASSERT_EQ(fieldtask.frontobjects.count(), 1);
    auto *p = static_cast<SPOINTOBJ *>(fieldtask.frontobjects.get(0));
    EXPECT_EQ(p->x, 3 * 32);
    EXPECT_EQ(p->y, 3 * 32);
    showdamage(c(2), result);
    p = static_cast<SPOINTOBJ *>(fieldtask.frontobjects.get(1));
    EXPECT_EQ(p->x, 4 * 32 + 10);
    EXPECT_EQ(p->y, 3 * 32 - 2);
    // Less than one whole hit still shows; an effect marked "nddm" (a quiet recovery too) does not.
    result.dmgc.set16(SDMG::FLAGS, 0x200);
    showdamage(c(1), result);
    EXPECT_EQ(fieldtask.frontobjects.count(), 3);
    result.dmgc.set16(SDMG::FLAGS, 0);
    result.dmgc.set16(SDMG::FLAGS2, 0x600);
    showdamage(c(1), result);
    EXPECT_EQ(fieldtask.frontobjects.count(), 3);
    // Every other bit of the second word shows it.
    result.dmgc.set16(SDMG::FLAGS2, int16_t(~0x200));
    showdamage(c(1), result);
    EXPECT_EQ(fieldtask.frontobjects.count(), 4);
    fieldhooks = saved;
}

TEST_F(PARTYCMDTEST, ConditionsThatForbidSaving)
{
    gamedb.conds.atgrow(3)->condc.set32(SCONDINFO::FLAGS, 0x100);
    // Condition 2 carries every flag but that one.
    gamedb.conds.atgrow(2)->condc.set32(SCONDINFO::FLAGS, ~0x100);
    ASSERT_NE(evworld.savelocked, nullptr);
    EXPECT_EQ(evworld.savelocked(&fieldtask), 0);
    fieldtask.mapinfo.damageconds.add(2);
    EXPECT_EQ(evworld.savelocked(&fieldtask), 0);
    // Under the player (hero stands at 2, 3).
    fieldtask.grid.setcell(2, 3, 0, 1);
    fieldtask.cellkind(1)->conds.add(3);
    EXPECT_EQ(evworld.savelocked(&fieldtask), 1);
    fieldtask.cellkind(1)->conds.clear();
    fieldtask.mapinfo.damageconds.add(3);
    EXPECT_EQ(evworld.savelocked(&fieldtask), 1);
    // On a member of the current party, with nothing on the map or under the player.
    fieldtask.mapinfo.damageconds.clear();
    EXPECT_EQ(evworld.savelocked(&fieldtask), 0);
    members.at(party(0).slotmember(0))->conds.set(3, 1);
    EXPECT_EQ(evworld.savelocked(&fieldtask), 1);
    members.at(party(0).slotmember(0))->conds.clear();
    gamedb.conds.clear();
}

TEST_F(PARTYCMDTEST, ReturnMapOfTheCurrentParty)
{
    ASSERT_NE(evworld.returnmap, nullptr);
    // No return position yet: the party's stored map, -1.
    EXPECT_EQ(evworld.returnmap(), -1);
    once("fc(npc, map, =, *ret);");
    EXPECT_EQ(c(1).chara.map, -1);
    once("retpos(set, m2, 4, 5);");
    EXPECT_EQ(evworld.returnmap(), 2);
    once("fc(npc, map, =, *ret);");
    EXPECT_EQ(c(1).chara.map, 2);
    // Without a current party there is no return map either.
    gamestate.party = -1;
    EXPECT_EQ(evworld.returnmap(), -1);
}

// The view placed at a position stops following its character and stays within the map; the
// map's name shows for the steps given, or for the base settings' time when the count is
// negative; the event goes on in the same step.
TEST_F(FIELDCMDTEST, ViewPositionAndMapNameOnTheField)
{
    EVCOMMAND saved[256];
    std::copy(std::begin(evcommands), std::end(evcommands), saved);
    installscreencommands();
    int16_t savedtime = gamedb.base.mapnametimes[0];
    gamedb.base.mapnametimes[0] = 150;
    fieldtask.grid = CMAP(40, 30, 1, 0); // 1280 x 960 pixels
    const struct {
        const char *script;
        int32_t x, y;
    } views[] = {
        {"scrpos(100, 64); evflag(w2, =, 1);", 100, 64},
        {"scrpos(0, 0); evflag(w2, =, 1);", 0, 0},
        {"scrpos(-40, 9000); evflag(w2, =, 1);", fieldtask.clampscrollx(-40), fieldtask.clampscrolly(9000)},
    };
    for (const auto &v : views) {
        fieldtask.cameraindex = 1;
        gamestate.flags.set(2, 0);
        run(v.script);
        EXPECT_EQ(fieldtask.cameraindex, -1) << v.script;
        EXPECT_EQ(fieldtask.view.viewx, v.x) << v.script;
        EXPECT_EQ(fieldtask.view.viewy, v.y) << v.script;
        EXPECT_EQ(flag(2), 1) << v.script;
    }
    const struct {
        const char *script;
        int16_t balloon;
    } names[] = {{"mapname(60);", 60}, {"mapname(1);", 1}, {"mapname(0);", 0}, {"mapname(-1);", 150}};
    for (const auto &n : names) {
        fieldtask.balloon = 7;
        run(n.script);
        EXPECT_EQ(fieldtask.balloon, n.balloon) << n.script;
    }
    gamedb.base.mapnametimes[0] = savedtime;
    std::copy(std::begin(saved), std::end(saved), evcommands);
}
