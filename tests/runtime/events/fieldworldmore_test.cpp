// What the field gives the events beyond its characters: damage pop-ups over characters, the
// conditions that forbid saving and the party's return map.
#include "fieldcmdfixture.h"

#include "core/data/battler.h"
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
    fieldhooks = saved;
}

TEST_F(PARTYCMDTEST, ConditionsThatForbidSaving)
{
    gamedb.conds.atgrow(3)->condc.set32(SCONDINFO::FLAGS, 0x100);
    gamedb.conds.atgrow(2);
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
}
