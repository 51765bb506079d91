// The player's commands in a battle of the converted demo game: the command menu, the target
// cursor with its preview, cancelling, inspecting, the battle menu under the command menu, the
// event commands' view of the scene, results with their poses, and golden frames of the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/members.h"
#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/battletables.h"
#include "core/data/datatypes.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "platform/gldevice.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battlehost.h"
#include "runtime/battle/battleseams.h"
#include "runtime/battle/enemyaction.h"
#include "runtime/battle/popups.h"
#include "runtime/battle/presentation.h"
#include "runtime/battle/targetselect.h"
#include "runtime/battle/visualeffects.h"
#include "runtime/dialogs/btlcmddialog.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/events/evcommands.h"
#include "runtime/host/display.h"
#include "runtime/host/glyph.h"
#include "runtime/host/keys.h"
#include "runtime/host/keyscript.h"
#include "runtime/host/picture.h"
#include "runtime/host/picturesource.h"
#include "runtime/host/sound.h"
#include "runtime/host/texture.h"
#include "runtime/host/pictureskin.h"
#include "runtime/host/winstyle.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/text/msgtemplate.h"
#include "tests/runtime/battle/scenariofixture.h"
#include "tests/support/files.h"
#include "tests/support/fixturegame.h"
#include "tests/support/goldenframe.h"

using namespace battlefights;


namespace {

// The demo's battle command menu, which has no cells of its own: the attack (skill 0), the party
// command and the inspection.
const char *COMMANDMENU = "<btlmenu>\nselect(+攻撃(id=0));\nselect(+作戦(id=-23));\nselect(+調べる(id=-20));\n";

// Plays a key script into the battle through the keyboard path (keys, first presses and repeats),
// one battle step per scripted step.
void playinto(CBATTLE &battle, const std::string &text)
{
    SKEYSCRIPT script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error;
    openinput(&script);
    while (!script.finished()) {
        pollkeyboard();
        keystate.update();
        battle.tick();
    }
    closeinput();
    keystate.clear();
}

// Steps the battle without keys until the test holds; false when it never did.
template <class TEST> bool until(CBATTLE &battle, TEST test, int limit = 3000)
{
    keystate.clear();
    for (int k = 0; k < limit; ++k) {
        if (test())
            return true;
        battle.tick();
    }
    return test();
}

} // namespace

class PlayerCommands : public BattleScenario {
protected:
    void SetUp() override
    {
        savedworld = evworld;
        std::copy(std::begin(evcommands), std::end(evcommands), savedcommands);
        makegame({{"t_info/base.txt", withmenu(fightbase())}, {"t_info/commonev.txt", demofile("commonev.txt") + menu()}});
        installeventinterpreter();
        installselectcommands();
        installbattlecommands();
        installbattlepresentation();
        presentationshowresult = battleseams.showresult;
        battleseams.showresult = recordshown;
        shown.clear();
    }
    // The common events that build the battle menu.
    virtual std::string menu() const { return COMMANDMENU; }
    void TearDown() override
    {
        eventinterpreter = SEVENTINTERPRETER();
        std::copy(std::begin(savedcommands), std::end(savedcommands), evcommands);
        BattleScenario::TearDown();
        // What the frame test set up.
        releasedevice();
        gauge = SGAUGE();
        picturesource = nullptr;
        pictureseen = nullptr;
        actionblock = nullptr;
        piccategories.clear();
        glyphcache.clear();
        picturecache.clear();
    }
    // The base settings with the battle menu's build event.
    static std::string withmenu(std::string text)
    {
        const std::string from = "\n,,0,0,0";
        size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), "\nbtlmenu,,0,0,0");
        return text;
    }
    // A dialog that reads keys: its opening done, its build event run, not closing.
    template <class DIALOG> static DIALOG *ready(CESSENCE *task)
    {
        auto *d = dynamic_cast<DIALOG *>(task);
        return d && !d->evchain && d->framecounter >= d->frames && !d->closeflag ? d : nullptr;
    }
    static CBTLBASESLCDIALOG *commandmenu(CBATTLE &battle) { return ready<CBTLBASESLCDIALOG>(battle.child.get()); }
    // The battlers whose results were shown, in order.
    static inline std::vector<int> shown;
    static void recordshown(CBATTLE &battle, CBCHARA &b, const SDMG &r)
    {
        shown.push_back(battle.indexof(&b));
        presentationshowresult(battle, b, r);
    }
    static inline void (*presentationshowresult)(CBATTLE &, CBCHARA &, const SDMG &) = nullptr;
    static CSELECTTARGET *selection(CBATTLE &battle) { return dynamic_cast<CSELECTTARGET *>(battle.child.get()); }
    EVCOMMAND savedcommands[256] = {};
};

TEST_F(PlayerCommands, AttackTheSecondEnemyAfterACancelThenEndThroughTheBattleMenu)
{
    // The two slimes of the village; the party strikes first.
    // The hero knows the attack.
    ::members.at(0)->current.skills.add(0);
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = 1, .seed = 7});
    ASSERT_EQ(battle->battlercount(), 4);
    ASSERT_TRUE(battle->playercontrolled(0));
    CBCHARA &first = *battle->battlerat(2), &second = *battle->battlerat(3);
    ASSERT_LT(first.x, second.x);

    // The hero's command menu opens as the battle's child, with the attack and the party command.
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    EXPECT_EQ(battle->acting, 0);
    EXPECT_EQ(battle->state(0).actionstate, 1);
    ASSERT_EQ(commandmenu(*battle)->cells.count(), 3);
    EXPECT_EQ(commandmenu(*battle)->cells.at(0)->id, 0);
    EXPECT_EQ(commandmenu(*battle)->cells.at(1)->id, -23);

    // Attack: the target cursor starts on the first slime; right moves it to the second.
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    EXPECT_EQ(battle->state(0).actionstate, 4);
    EXPECT_EQ(selection(*battle)->cursor, 2);
    playinto(*battle, "1 right\n1 -\n");
    ASSERT_NE(selection(*battle), nullptr);
    EXPECT_EQ(selection(*battle)->cursor, 3);
    // The preview of the attack on the slime under the cursor; none on an empty place.
    SDMG preview;
    SACTIONPREVIEW p;
    EXPECT_TRUE(battlehost(*battle).previewaction(3, preview, p));
    EXPECT_EQ(p.result, &preview);
    EXPECT_EQ(p.hitcount, effecthitcount(*battle->state(0).action));
    // The attack reckons by the first equation set, "std", whose condition defence is "def":
    // the slime's 2.
    EXPECT_DOUBLE_EQ(p.conddefence, 2);
    // The preview reckons the expected result, which draws no success level; its hit count is the
    // action's own. An action whose damage type names no equation set has no condition defence,
    // as when it hits.
    EXPECT_EQ(preview.dmgc.getu16(SDMG::FLAGS) & RESULTLEVELLED, 0);
    EXPECT_EQ(preview.dmgc.get8(SDMG::SUCCESSLEVEL), 0);
    {
        SBTLKOUKA &attack = *battle->state(0).action;
        const int8_t hits = attack.k0c.get8(SKOUKA0_C::VALUE14);
        const int16_t type = attack.k0c.get16(SKOUKA0_C::KEY);
        attack.k0c.set8(SKOUKA0_C::VALUE14, 3);
        for (int16_t none : {int16_t(-1), int16_t(gamedb.dmgeqsets.count())}) {
            attack.k0c.set16(SKOUKA0_C::KEY, none);
            SDMG other;
            SACTIONPREVIEW q;
            EXPECT_TRUE(battlehost(*battle).previewaction(3, other, q));
            EXPECT_EQ(q.hitcount, 3);
            EXPECT_DOUBLE_EQ(q.conddefence, 0) << none;
        }
        attack.k0c.set8(SKOUKA0_C::VALUE14, hits);
        attack.k0c.set16(SKOUKA0_C::KEY, type);
    }
    EXPECT_FALSE(battlehost(*battle).previewaction(9, preview, p));
    EXPECT_TRUE(battlehost(*battle).choosing(0));
    EXPECT_FALSE(battlehost(*battle).choosing(3));

    // Cancel: back to the command menu, nobody hit.
    playinto(*battle, "1 cancel\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    EXPECT_EQ(battle->state(0).actionstate, 1);
    EXPECT_TRUE(shown.empty());

    // Attack again, the second slime.
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    EXPECT_EQ(selection(*battle)->cursor, 2);
    playinto(*battle, "1 right\n1 -\n1 decide\n1 -\n");
    EXPECT_EQ(selection(*battle), nullptr);
    ASSERT_EQ(battle->chosentargets.count(), 1);
    EXPECT_EQ(battle->chosentargets[0], 3);
    // The turn ends with the result shown on the second slime alone, its pop-up over it.
    ASSERT_TRUE(until(*battle, [&] { return battle->acting != 0; }));
    EXPECT_EQ(shown, std::vector<int>{3});
    EXPECT_EQ(battle->state(0).lasttarget, 3);
    bool overit = false;
    for (int o = 0; o < battle->frontobjects.count(); ++o)
        if (const auto *p = dynamic_cast<const SDMGOBJ *>(battle->frontobjects.get(o)))
            overit = overit || p->anchorx == scenex(second, battle->state(3).view);
    EXPECT_TRUE(overit);

    // The hero's next command: the party command opens the battle menu under the command
    // menu; its first entry ends the battle as lost.
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr || battle->outcome != 0; }));
    ASSERT_EQ(battle->outcome, 0);
    playinto(*battle, "1 down\n1 -\n1 decide\n1 -\n");
    ASSERT_NE(commandmenu(*battle), nullptr);
    EXPECT_EQ(commandmenu(*battle)->childkind, CHILD_PARTYCOMMAND);
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) && ready<CSELECTBOX>(commandmenu(*battle)->child.get()); }));
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return battle->outcome != 0; }));
    EXPECT_EQ(battle->menustate, 2);
    EXPECT_EQ(battle->outcome, 2);
    EXPECT_EQ(battle->child, nullptr);
}

TEST_F(PlayerCommands, EventCommandsReachTheBattleScene)
{
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .seed = 3});
    CBATTLE *b = battle.get();
    EXPECT_EQ(evworld.battlerat(b, 2), battle->battlerat(2));
    EXPECT_EQ(evworld.battlerchara(b, 3), battle->battlerat(3));
    EXPECT_EQ(evworld.battlerat(b, 9), nullptr);
    EXPECT_EQ(evworld.chosentargets(b), &battle->chosentargets);

    // A selection for an event: one battler from the selected one, the kind as the state filter.
    battle->chosentargets.add(2);
    ASSERT_TRUE(evworld.targetselect(b, 3, 1, 5));
    const auto *select = dynamic_cast<const CSELECTTARGET *>(battle->child.get());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(battle->childkind, CHILD_ASK);
    EXPECT_EQ(select->cursor, 3);
    EXPECT_EQ(select->statefilter, 1);
    EXPECT_EQ(select->count, 1);
    EXPECT_EQ(select->keymode, 5);
    EXPECT_EQ(select->inspection, 0);
    EXPECT_EQ(select->targetflags, 0); // the selected battler alone is marked
    EXPECT_EQ(battle->chosentargets.count(), 0);
    // Only one child at a time.
    EXPECT_FALSE(evworld.targetselect(b, 2, 1, 5));
    battle->deletechildren();

    // A pose: the battler's picture of the kind plays once; a kind it lacks plays nothing.
    CBCHARA &hero = *battle->battlerat(0);
    const int16_t stand = findpicture(hero.current.pictures.battlepics, gamedb.base.startaction[0], false);
    evworld.setpose(&hero, gamedb.base.startaction[0], 2);
    if (stand >= 0) {
        EXPECT_EQ(battle->state(0).view.sprite.oneshot, uint16_t(stand));
        EXPECT_EQ(battle->state(0).view.sprite.loopcount, 2);
    } else {
        EXPECT_EQ(battle->state(0).view.sprite.oneshot, 0xFFFE);
    }
    battle->state(0).view.sprite.oneshot = 0xFFFE;
    evworld.setpose(&hero, 30000, 1);
    EXPECT_EQ(battle->state(0).view.sprite.oneshot, 0xFFFE);
    // Kinds as far as 16 bits reach: 32767 plays its picture; 32768, and a kind whose low 16 bits
    // are 32767, play nothing.
    hero.current.pictures.battlepics.add(SSRCIND{32767, 33});
    for (auto [kind, oneshot] : {std::pair<int64_t, uint16_t>{32767, 33}, {32768, 0xFFFE}, {32767 + 65536, 0xFFFE}}) {
        battle->state(0).view.sprite.oneshot = 0xFFFE;
        evworld.setpose(&hero, kind, 1);
        EXPECT_EQ(battle->state(0).view.sprite.oneshot, oneshot) << kind;
    }
    battle->state(0).view.sprite.oneshot = 0xFFFE;

    // A line of the top display, and a visual effect in the back objects.
    SNMIC name;
    name.names.add("Slime");
    evworld.topdisplay(b, name);
    EXPECT_EQ(battle->topdsp.slot[0].life, gamedb.base.namedisplay[0]);
    const int before = battle->backobjects.count();
    evworld.battleeffect(b, 0, 1, SINDEXARRAY{2}, SINDEXARRAY{2}, 0, 3, 1);
    EXPECT_EQ(battle->backobjects.count(), before + 1);
    // The effect plays its count of targets, each over its listed battler within the area of the
    // area battler, and holds the battle only when it is busy.
    const auto *effect = dynamic_cast<const CEFFECT *>(battle->backobjects.get(before));
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->targets.size(), 1u);
    ASSERT_EQ(effect->targets[0].elements.size(), 1u);
    EXPECT_EQ(effect->targets[0].elements[0].rect, picrect(*battle->battlerat(2), battle->state(2).view));
    EXPECT_TRUE(effect->busy());
    evworld.battleeffect(b, 0, 2, SINDEXARRAY{2, 3}, SINDEXARRAY{0, 0}, 0, 3, 0);
    ASSERT_EQ(battle->backobjects.count(), before + 2);
    const auto *two = dynamic_cast<const CEFFECT *>(battle->backobjects.get(before + 1));
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->targets.size(), 2u);
    for (int j = 0; j < 2; j++) {
        ASSERT_EQ(two->targets[size_t(j)].elements.size(), 1u) << j;
        EXPECT_EQ(two->targets[size_t(j)].elements[0].rect, picrect(*battle->battlerat(2 + j), battle->state(2 + j).view))
            << j;
        EXPECT_EQ(two->targets[size_t(j)].area, picrect(*battle->battlerat(0), battle->state(0).view)) << j;
    }
    EXPECT_FALSE(two->busy());
    evworld.battleeffect(b, -1, 1, SINDEXARRAY{2}, SINDEXARRAY{2}, 0, 3, 1);
    EXPECT_EQ(battle->backobjects.count(), before + 2);
}

namespace {

// The task above the battle in the frame test: it only lends the battle the game's window style.
class CSTYLEROOT : public CESSENCE {
public:
    CSTYLEROOT() { winstyle = defaultwinstyle(); }
    int step() override { return 1; }
    void draw() override {}
};

const std::string BATTLEGOLDEN = std::string(OMRA_SOURCE_DIR) + "/tests/runtime/battle/golden";

// The battle as the frame shows it, against a stored frame (OMRA_WRITE_GOLDEN=1 writes it).
void expectbattleframe(CBATTLE &battle, const std::string &name)
{
    displaydevice()->settarget(omra::TARGET_RENDER);
    displaydevice()->clear(0xFF000000u, true);
    battle.drawtree();
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(readgamearea(pixels, w, h));
    expectgolden(BATTLEGOLDEN + "/" + name, w, h, pixels, 2);
}

} // namespace

// The scene the battle task draws: the field behind, the slimes and the hero in their standing
// pictures, the hero's values and gauge, the target cursor with its mark and the action's name;
// then the attack's visual effect and its pop-up over the second slime.
TEST_F(PlayerCommands, TheBattleDrawsItsScene)
{
    std::filesystem::copy(demogamepath() + "/image", "image", std::filesystem::copy_options::recursive);
    if (!createheadlessdisplay(640, 480))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    usegamedatapictures();
    piccategories.clear();
    // The game's gauge, as the program's root sets it up, beside the hero's values.
    gauge.init();
    CSTYLEROOT root;
    ::members.at(0)->current.skills.add(0);
    std::unique_ptr<CBATTLE> battle =
        begin({.group = 0, .strike = 1, .seed = 7, .backlayers = SINDEXCOMBI{0}, .parent = &root});
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    expectbattleframe(*battle, "commandmenu.png");
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    playinto(*battle, "1 right\n1 -\n");
    for (int k = 0; k < 8; ++k)
        battle->tick();
    expectbattleframe(*battle, "targetcursor.png");
    playinto(*battle, "1 decide\n1 -\n");
    // A few steps into the attack's effect, then into its pop-up.
    ASSERT_TRUE(until(*battle, [&] { return battle->backobjects.count() > 0; }));
    for (int k = 0; k < 6; ++k)
        battle->tick();
    expectbattleframe(*battle, "attackeffect.png");
    ASSERT_TRUE(until(*battle, [&] { return battle->frontobjects.count() > 0; }));
    for (int k = 0; k < 6; ++k)
        battle->tick();
    expectbattleframe(*battle, "attackpopup.png");
}

// A result shows its pop-up at the foot of the battler's picture and its damaged or healed pose;
// the second result flags leave either out; a damage look without a picture hides the battler.
TEST_F(PlayerCommands, ResultsShowTheirPopUpAndPose)
{
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .seed = 3});
    CBCHARA &slime = *battle->battlerat(2);
    SANIPLAYER &sprite = battle->state(2).view.sprite;
    // No pictures of these kinds: the looks hide, and the healed pose plays nothing.
    gamedb.base.damageaction[0] = 30000;
    gamedb.base.damageaction[1] = 2;
    gamedb.base.damageaction[2] = 7;
    gamedb.base.recoveraction[0] = 30001;
    SDMGLABELROW row;
    row.action = -1;
    row.loops = -1;
    row.time = 11;
    gamedb.critical.rows.assign(1, row);
    SDMGLABELROW blockrow;
    blockrow.action = -1;
    blockrow.loops = -1;
    blockrow.time = 13;
    gamedb.block.rows.assign(1, blockrow);
    struct CASE {
        const char *name;
        int32_t change;
        uint16_t flags, flags2;
        int8_t level;
        bool popup;
        uint16_t oneshot;
        int16_t hide, loops;
    };
    for (const CASE &c : {
             CASE{"damage", -5, 0, 0, 0, true, 0xFFFE, 7, 2},
             CASE{"critical damage takes its row's hide time", -5, 0, 0, 1, true, 0xFFFE, 11, 2},
             CASE{"blocked damage takes the block row's", -5, 0, 0, -1, true, 0xFFFE, 13, 2},
             CASE{"a critical level without a row takes the base look", -5, 0, 0, 2, true, 0xFFFE, 7, 2},
             CASE{"a block level without a row takes the base look", -5, 0, 0, -2, true, 0xFFFE, 7, 2},
             CASE{"hurt without a change", 0, 0x20, 0, 0, true, 0xFFFE, 7, 2},
             CASE{"no pop-up", -5, 0, 0x200, 0, false, 0xFFFE, 7, 2},
             CASE{"no pose", -5, 0, 0x400, 0, true, 5, 3, 4},
             // Each of the two is its own bit among the others.
             CASE{"every other second flag", -5, 0, 0xF9FF, 0, true, 0xFFFE, 7, 2},
             CASE{"no pop-up among the other second flags", -5, 0, 0xFBFF, 0, false, 0xFFFE, 7, 2},
             CASE{"no pose among the other second flags", -5, 0, 0xFDFF, 0, true, 5, 3, 4},
             CASE{"healing", 5, 0, 0, 0, true, 0xFFFE, 3, 4},
             CASE{"healed without a change", 0, 0x10, 0, 0, true, 0xFFFE, 3, 4},
             CASE{"neither hurt nor healed", 0, 0x0F, 0, 0, true, 5, 3, 4},
         }) {
        battle->frontobjects.clear();
        sprite.oneshot = 5;
        sprite.oneshottime = 3;
        sprite.loopcount = 4;
        SDMG r;
        r.points.set(hitpoints, c.change);
        r.dmgc.set16(SDMG::FLAGS, c.flags);
        r.dmgc.set16(SDMG::FLAGS2, c.flags2);
        r.dmgc.set8(SDMG::SUCCESSLEVEL, c.level);
        presentationshowresult(*battle, slime, r);
        ASSERT_EQ(battle->frontobjects.count(), c.popup ? 1 : 0) << c.name;
        if (c.popup) {
            const auto *p = dynamic_cast<const SDMGOBJ *>(battle->frontobjects.get(0));
            ASSERT_NE(p, nullptr) << c.name;
            const SBCHARAVIEW &v = battle->state(2).view;
            EXPECT_EQ(p->anchorx, scenex(slime, v)) << c.name;
            EXPECT_EQ(p->anchory, sceney(slime, v) + picheight(v) / 2) << c.name;
        }
        EXPECT_EQ(sprite.oneshot, c.oneshot) << c.name;
        EXPECT_EQ(sprite.oneshottime, c.hide) << c.name;
        EXPECT_EQ(sprite.loopcount, c.loops) << c.name;
    }
    // A row's loop count and hide time of 0 are its own; only a negative one takes the base look's.
    for (int8_t level : {1, -1}) {
        SDMGLABELROW zero;
        zero.action = -1;
        zero.loops = 0;
        zero.time = 0;
        (level > 0 ? gamedb.critical : gamedb.block).rows.assign(1, zero);
        sprite.oneshottime = 3;
        sprite.loopcount = 4;
        SDMG r;
        r.points.set(hitpoints, -5);
        r.dmgc.set8(SDMG::SUCCESSLEVEL, level);
        presentationshowresult(*battle, slime, r);
        EXPECT_EQ(sprite.oneshottime, 0) << int(level);
        EXPECT_EQ(sprite.loopcount, 0) << int(level);
    }
    // With pictures for both looks the damaged and the healed pose play (a pose clears the hide
    // time). A battler that holds "nra" (condition flag 8) both before and after its result plays
    // neither: a damaged one stays hidden for the look's time. Losing or gaining it with the
    // result is not holding it throughout.
    const int16_t nra = gamedb.conds.count();
    gamedb.conds.atgrow(nra)->condc.set32(SCONDINFO::FLAGS, CONDNOPOSE);
    gamedb.critical.rows.clear();
    gamedb.block.rows.clear();
    slime.current.pictures.battlepics.add(SSRCIND{40, 21});
    slime.current.pictures.battlepics.add(SSRCIND{41, 22});
    gamedb.base.damageaction[0] = 40;
    gamedb.base.recoveraction[0] = 41;
    gamedb.base.recoveraction[1] = 3;
    slime.conds2.clear();
    struct POSECASE {
        const char *name;
        int32_t change;
        int16_t held, gained; // nra before the result; its change in the result
        uint16_t oneshot;
        int16_t hide, loops;
    };
    for (const POSECASE &c : {
             POSECASE{"damaged pose", -5, 0, 0, 21, 0, 2},
             POSECASE{"healed pose", 5, 0, 0, 22, 0, 3},
             POSECASE{"damaged under nra", -5, 1, 0, 0xFFFE, 7, 2},
             POSECASE{"healed under nra", 5, 1, 0, 0xFFFE, 3, 4},
             POSECASE{"damaged, nra lifted", -5, 1, -1, 21, 0, 2},
             POSECASE{"healed, nra lifted", 5, 1, -1, 22, 0, 3},
             POSECASE{"damaged, nra gained", -5, 0, 1, 21, 0, 2},
             POSECASE{"healed, nra gained", 5, 0, 1, 22, 0, 3},
         }) {
        slime.conds.clear();
        if (c.held)
            slime.conds.set(nra, c.held);
        sprite.oneshot = 5;
        sprite.oneshottime = 3;
        sprite.loopcount = 4;
        SDMG r;
        r.points.set(hitpoints, c.change);
        if (c.gained)
            r.conds.set(nra, c.gained);
        presentationshowresult(*battle, slime, r);
        EXPECT_EQ(sprite.oneshot, c.oneshot) << c.name;
        EXPECT_EQ(sprite.oneshottime, c.hide) << c.name;
        EXPECT_EQ(sprite.loopcount, c.loops) << c.name;
    }
    slime.conds.clear();
    // A row's pose kind 0 is its own as well: critical damage plays the slime's standing picture
    // (kind 0), not the base look's damaged pose.
    const int16_t stand = findpicture(slime.current.pictures.battlepics, 0, false);
    ASSERT_GE(stand, 0);
    ASSERT_NE(stand, 21);
    SDMGLABELROW standrow;
    standrow.action = 0;
    standrow.loops = -1;
    standrow.time = -1;
    gamedb.critical.rows.assign(1, standrow);
    sprite.oneshot = 5;
    SDMG r;
    r.points.set(hitpoints, -5);
    r.dmgc.set8(SDMG::SUCCESSLEVEL, 1);
    presentationshowresult(*battle, slime, r);
    EXPECT_EQ(sprite.oneshot, uint16_t(stand));
    EXPECT_EQ(sprite.loopcount, 2);
}

// Inspecting: the cursor starts on the hero and moves over every battler on screen; the decide
// key opens the battler's description, the cancel key ends the inspection back at the menu.
TEST_F(PlayerCommands, InspectionDescribesTheBattlerUnderTheCursor)
{
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = 1, .seed = 7});
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    playinto(*battle, "1 up\n1 -\n1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    EXPECT_EQ(battle->state(0).actionstate, 2);
    const CSELECTTARGET &inspect = *selection(*battle);
    EXPECT_EQ(inspect.cursor, 0);
    EXPECT_EQ(inspect.inspection, 1);
    EXPECT_EQ(inspect.keymode, 6);
    EXPECT_EQ(inspect.statefilter, 3);
    // The switch key (extra 1) goes over to the enemies.
    playinto(*battle, "1 extra1\n1 -\n");
    ASSERT_NE(selection(*battle), nullptr);
    EXPECT_EQ(selection(*battle)->cursor, 2);
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_NE(selection(*battle), nullptr);
    const auto *description = dynamic_cast<const CITEMDIALOG *>(selection(*battle)->child.get());
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->battler, battle->battlerat(2));
    EXPECT_EQ(description->mode, ITEMDLG_READONLY);
    // The battler's conditions: at most 16 rows in 2 columns of at least 32, the detail on, about
    // the battler under the cursor.
    EXPECT_EQ(description->datatype, 10);
    EXPECT_EQ(description->maxrows, 16);
    EXPECT_EQ(description->givenmincolumns, 2);
    EXPECT_EQ(description->mincolwidth, 32);
    EXPECT_EQ(description->detailon, 1);
    EXPECT_EQ(std::vector<int16_t>(description->caller, description->caller + 5),
              (std::vector<int16_t>{-1, 2, -1, -1, -1}));
    // Its cancel closes the description; the next ends the inspection.
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) && ready<CITEMDIALOG>(selection(*battle)->child.get()); }));
    playinto(*battle, "1 cancel\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) && !selection(*battle)->child; }));
    playinto(*battle, "1 cancel\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    EXPECT_EQ(battle->state(0).actionstate, 1);
    EXPECT_EQ(battle->acting, 0);
}

// Under switch 0x1000 the command menu opens on the member's last command. A recalculation in
// between (as after each battle's experience or an equipment change) keeps it, and the command
// leaves the member's selected skill, on which the skill lists open, alone.
TEST_F(PlayerCommands, TheLastCommandOutlivesARecalculation)
{
    CMEMBER &hero = *::members.at(0);
    const int16_t selected = hero.memc.get16(SMEMVARIA_C::SKILL);
    gamestate.flags.set(4, 0x1000);
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = 1, .seed = 7});
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    // The inspection, the last of the three cells.
    playinto(*battle, "1 up\n1 -\n1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    EXPECT_EQ(hero.memc.get16(SMEMVARIA_C::SKILL), selected);
    recalc(hero);
    playinto(*battle, "1 cancel\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    CBTLBASESLCDIALOG &menu = *commandmenu(*battle);
    ASSERT_EQ(menu.cells.count(), 3);
    EXPECT_EQ(menu.cells.at(menu.cursorindex())->id, BTLCMD_INSPECT);
}

// The demo's menu with the skill and item lists and the fire skill as its own cell.
class PlayerLists : public PlayerCommands {
protected:
    void SetUp() override
    {
        savedworld = evworld;
        std::copy(std::begin(evcommands), std::end(evcommands), savedcommands);
        makegame({{"t_info/base.txt", withmenu(fightbase())},
                  {"t_info/commonev.txt",
                   demofile("commonev.txt") +
                       "<btlmenu>\nselect(+技(id=-16));\nselect(+道具(id=-17));\nselect(+炎(id=1));\n"}});
        installeventinterpreter();
        installselectcommands();
        installbattlecommands();
        installbattlepresentation();
        presentationshowresult = battleseams.showresult;
        battleseams.showresult = recordshown;
        shown.clear();
    }
    // The list the command menu opened over itself, ready for keys.
    static CITEMDIALOG *list(CBATTLE &battle)
    {
        CBTLBASESLCDIALOG *menu = commandmenu(battle);
        return menu ? ready<CITEMDIALOG>(menu->child.get()) : nullptr;
    }
};

TEST_F(PlayerLists, ASkillAndAnItemChosenFromTheListsAndAFireWithoutMagicRefused)
{
    const int16_t fire = int16_t(findrecord(gamedb.skills, "ファイア"));
    const int16_t heal = int16_t(findrecord(gamedb.skills, "ヒール"));
    const int16_t herb = int16_t(findrecord(gamedb.items, "薬草"));
    const int16_t mp = int16_t(findrecord(gamedb.cdps, "ＭＰ"));
    ASSERT_GE(fire, 0);
    ASSERT_GE(heal, 0);
    ASSERT_GE(herb, 0);
    ASSERT_GE(mp, 0);
    CMEMBER &hero = *::members.at(0);
    // Both in the hero's skill-use list, after its attack.
    for (int16_t skill : {fire, heal}) {
        hero.current.skills.add(skill);
        SSKILLUSE use = hero.current.skilluse[0];
        use.skill = skill;
        hero.current.skilluse.add(use);
    }
    hero.points.set(mp, 3);
    // A dictionary of skills.
    if (SEVVARIA::zukslot(8) < 0)
        gamedb.datatypes.at(8)->dictslot = 48;
    parties.at(0)->bag.additem(herb, 2);
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = 1, .seed = 7});
    ASSERT_TRUE(battle->playercontrolled(0));
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    ASSERT_EQ(commandmenu(*battle)->cells.count(), 3);

    // The fire cell costs 4 and the hero has 3: greyed, and chosen it is refused with the
    // test's text over the menu, the hero still choosing.
    EXPECT_EQ(commandmenu(*battle)->cells.at(2)->flags, 1);
    SSTR refusal;
    EXPECT_FALSE(battlehost(*battle).startskill(0, fire, true, refusal, nullptr));
    EXPECT_TRUE(refusal.notempty());
    EXPECT_EQ(battle->state(0).action, nullptr);
    EXPECT_EQ(battle->state(0).actionstate, 1);
    // Chosen with the keys it starts nothing and the menu stays.
    playinto(*battle, "1 down\n1 -\n1 down\n1 -\n1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    EXPECT_EQ(battle->state(0).action, nullptr);
    EXPECT_EQ(battle->state(0).actionstate, 1);
    // The refusal shows in a message box over the menu; a key closes it.
    EXPECT_NE(dynamic_cast<CMESSAGEBOX *>(commandmenu(*battle)->child.get()), nullptr);
    for (int k = 0; k < 5 && commandmenu(*battle) && commandmenu(*battle)->child; ++k) {
        until(*battle, [] { return false; }, 30);
        playinto(*battle, "1 decide\n1 -\n");
    }
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) && !commandmenu(*battle)->child; }));
    EXPECT_EQ(battle->state(0).action, nullptr);
    playinto(*battle, "1 up\n1 -\n1 up\n1 -\n");
    ASSERT_EQ(commandmenu(*battle)->cursorindex(), 0);

    // The skill list: heal is usable, fire not.
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return list(*battle) != nullptr; }));
    CITEMDIALOG &skills = *list(*battle);
    // Both lists open with 16 rows.
    EXPECT_EQ(skills.maxrows, 16);
    int usable = 0;
    for (int c = 0; c < skills.cells.count(); ++c) {
        // Bit 1: the cell may be chosen.
        if (skills.cells.at(c)->id == heal) {
            EXPECT_TRUE(skills.cells.at(c)->flags & 2);
        }
        if (skills.cells.at(c)->id == fire) {
            EXPECT_FALSE(skills.cells.at(c)->flags & 2);
        }
        usable += skills.cells.at(c)->id == heal || skills.cells.at(c)->id == fire;
    }
    EXPECT_EQ(usable, 2);
    for (int k = 0; k < 4 && cursorcellid(&skills) != heal; ++k)
        playinto(*battle, "1 down\n1 -\n");
    ASSERT_EQ(cursorcellid(&skills), heal);
    playinto(*battle, "1 decide\n1 -\n");
    // The heal is the hero's action, remembered as its last skill, and known.
    ASSERT_NE(battle->state(0).action, nullptr);
    EXPECT_EQ(battle->state(0).action->getname(), gamedb.skills.at(heal)->getname());
    EXPECT_EQ(lastbattlechoice(&hero, DATATYPE_SKILL), heal);
    EXPECT_TRUE(gamestate.inzuk(8, heal));

    // Back out of the target choice to the menu, then the item list: the herb.
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    playinto(*battle, "1 cancel\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    playinto(*battle, "1 down\n1 -\n1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return list(*battle) != nullptr; }));
    ASSERT_EQ(cursorcellid(list(*battle)), herb);
    EXPECT_EQ(list(*battle)->maxrows, 16);
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_NE(battle->state(0).action, nullptr);
    EXPECT_EQ(battle->state(0).action->getname(), gamedb.items.at(herb)->getname());
    EXPECT_EQ(lastbattlechoice(&hero, DATATYPE_ITEM), herb);
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
}

TEST_F(PlayerLists, AnItemWithoutAUseIsRefusedWithItsLine)
{
    const int16_t herb = int16_t(findrecord(gamedb.items, "薬草"));
    int16_t useless = -1;
    for (int i = 0; i < gamedb.items.count() && useless < 0; ++i)
        if (gamedb.items.at(i) && !gamedb.items.at(i)->effect)
            useless = int16_t(i);
    ASSERT_GE(useless, 0);
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = 1, .seed = 7});
    SSTR refusal;
    EXPECT_FALSE(battlehost(*battle).useitem(0, useless, refusal, nullptr));
    MSGTEMPLATE t;
    t.text = gamedb.systexts[25];
    t.second = gamedb.items.at(useless);
    t.actor = battle->battlerat(0);
    EXPECT_STREQ(refusal.c_str(), filltemplate(t).c_str());
    EXPECT_EQ(battle->state(0).action, nullptr);
    // Ids outside the table start nothing.
    EXPECT_FALSE(battlehost(*battle).useitem(0, -1, refusal, nullptr));
    EXPECT_FALSE(battlehost(*battle).useitem(0, 999, refusal, nullptr));
    EXPECT_FALSE(battlehost(*battle).useitem(9, herb, refusal, nullptr));
    EXPECT_FALSE(battlehost(*battle).itemescapetext(0, herb).notempty());
}

TEST_F(PlayerLists, AnEscapeShowsItsChancesWhenTheSwitchesAskForThem)
{
    const int16_t flee = int16_t(findrecord(gamedb.skills, "Flee"));
    const int16_t heal = int16_t(findrecord(gamedb.skills, "ヒール"));
    ASSERT_GE(flee, 0);
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .seed = 7});
    SBATTLEHOST &host = battlehost(*battle);
    EXPECT_FALSE(host.escapetext(0, flee).notempty());
    // Each chance behind its label, the two words apart by a space.
    const std::string first = std::string(gamedb.base.navtexts[4]) + "：";
    const std::string second = std::string(gamedb.base.navtexts[5]) + "：";
    gamestate.flags.set(4, 0x10);
    const std::string one = host.escapetext(0, flee).c_str();
    EXPECT_EQ(one.rfind(first, 0), 0u) << one;
    EXPECT_GT(one.size(), first.size());
    EXPECT_EQ(one.find(second), std::string::npos) << one;
    gamestate.flags.set(4, 0x30);
    const std::string both = host.escapetext(0, flee).c_str();
    EXPECT_EQ(both.rfind(one + " " + second, 0), 0u) << both;
    EXPECT_GT(both.size(), one.size() + 1 + second.size());
    // Other effects and unknown ids show none.
    EXPECT_FALSE(host.escapetext(0, heal).notempty());
    EXPECT_FALSE(host.escapetext(0, -1).notempty());
    EXPECT_FALSE(host.escapetext(9, flee).notempty());
}

// Each chance shows under its own switch bit of flag word 4, whatever the other bits: 0x10 the
// first test's (in 1/10,000), 0x20 the money-keeping test's. In a battle of certain escape both
// chances are whole: "∞%".
TEST_F(PlayerLists, EachEscapeChanceShowsUnderItsOwnSwitchBit)
{
    const int16_t flee = int16_t(findrecord(gamedb.skills, "Flee"));
    ASSERT_GE(flee, 0);
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .flags = BATTLESUREESCAPE, .seed = 7});
    SBATTLEHOST &host = battlehost(*battle);
    const std::string first = std::string(gamedb.base.navtexts[4]) + "：∞%";
    const std::string second = std::string(gamedb.base.navtexts[5]) + "：∞%";
    const struct {
        int32_t switches;
        std::string line;
    } cases[] = {
        {0x10, first}, {0x20, second}, {0x30, first + " " + second}, {0x1F, first}, {0x21, second},
        {0x0F, ""},    {0x40, ""},     {int32_t(0xFFFFFFCF), ""},
    };
    for (const auto &c : cases) {
        gamestate.flags.set(4, c.switches);
        EXPECT_EQ(std::string(host.escapetext(0, flee).c_str()), c.line) << std::hex << c.switches;
    }
    gamestate.flags.set(4, 0);
}

// A menu of the common skills alone: the attack and the test game's escape.
class PlayerCommonSkills : public PlayerCommands {
protected:
    std::string menu() const override
    {
        // The escape is the line the fixture adds after the demo's skills.
        const std::string skills = demofile("skill.txt");
        const int flee = int(std::count(skills.begin(), skills.end(), '\n'));
        return "<btlmenu>\nselect(+攻撃(id=0));\nselect(+逃げる(id=" + std::to_string(flee) + "));\n";
    }
};

// A member whose own records name no skill fights with what every member takes from the common
// skills: its skill id list is empty, its skill-use list holds the attack and the escape. Both
// cells are annotated as usable, the attack opens the target selection and the escape escapes;
// no refusal shows.
TEST_F(PlayerCommonSkills, AMemberWithoutSkillIdsAttacksAndEscapesWithTheCommonSkills)
{
    const int16_t attack = int16_t(findrecord(gamedb.skills, "攻撃"));
    const int16_t flee = int16_t(findrecord(gamedb.skills, "Flee"));
    ASSERT_EQ(attack, 0);
    ASSERT_GE(flee, 0);
    CMEMBER &hero = *::members.at(0);
    hero.current.skills = SINDEXCOMBI{};
    SSKILLUSE escape = hero.current.skilluse[0];
    escape.skill = flee;
    hero.current.skilluse.add(escape);
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .flags = BATTLESUREESCAPE, .strike = 1, .seed = 7});
    ASSERT_TRUE(battle->playercontrolled(0));
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    CBTLBASESLCDIALOG &menu = *commandmenu(*battle);
    ASSERT_EQ(menu.cells.count(), 2);
    EXPECT_EQ(menu.cells.at(0)->flags, 3);
    EXPECT_EQ(menu.cells.at(1)->flags, 3);
    // An escape in a battle whose escape is certain.
    EXPECT_EQ(menu.cells.at(1)->colour, COLOUR_T2);

    // The attack: the target selection, the first slime hit.
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    EXPECT_EQ(battle->state(0).actionstate, 4);
    ASSERT_NE(battle->state(0).action, nullptr);
    EXPECT_EQ(battle->state(0).action->getname(), gamedb.skills.at(attack)->getname());
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return battle->acting != 0; }));
    EXPECT_EQ(shown, std::vector<int>{2});

    // The next turn: the escape, and the party is away.
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr || battle->outcome != 0; }));
    ASSERT_EQ(battle->outcome, 0);
    playinto(*battle, "1 down\n1 -\n1 decide\n1 -\n");
    // Only the escape, started from the menu, ends the battle so.
    ASSERT_TRUE(until(*battle, [&] { return battle->outcome != 0; }));
    EXPECT_EQ(battle->outcome, 3);
    EXPECT_EQ(battle->escaped, 3);
}

// A skill whose effect opens an event, chosen from the battle skill list: the event starts on the
// list's own chain, after a context already running there, and the choice sounds as decided, not
// refused; the battle's chain stays empty and the list stays open.
TEST_F(PlayerLists, ASkillThatOpensAnEventStartsItOnTheListAndSoundsAsDecided)
{
    const int16_t heal = int16_t(findrecord(gamedb.skills, "ヒール"));
    const int16_t mp = int16_t(findrecord(gamedb.cdps, "ＭＰ"));
    ASSERT_GE(heal, 0);
    SSKILLINFO &talk = *gamedb.skills.at(heal);
    SKOUKA1::HEAD h = talk.skill.head();
    h.kind = EFFECTDLGEV;
    talk.skill.sethead(h);
    talk.skill.value1 = 0;
    talk.skill.value2 = 0;
    CMEMBER &hero = *::members.at(0);
    SSKILLUSE use = hero.current.skilluse[0];
    use.skill = heal;
    hero.current.skilluse.add(use);
    hero.points.set(mp, 20);
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = 1, .seed = 7});
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return list(*battle) != nullptr; }));
    CITEMDIALOG &skills = *list(*battle);
    int cell = -1;
    for (int c = 0; c < skills.cells.count(); ++c)
        if (skills.cells.at(c)->id == heal)
            cell = c;
    ASSERT_GE(cell, 0);
    const int16_t decide = gamedb.base.systemsounds[DLGSOUND_DECIDE];
    const int16_t buzzer = gamedb.base.systemsounds[DLGSOUND_BUZZER];
    ASSERT_NE(decide, buzzer);

    // A context the list already runs.
    ASSERT_EQ(skills.evchain, nullptr);
    startevent(&skills.evchain, SEVSCENE{&skills, battle->field, battle.get(), nullptr}, SEVREF(0, 1), -1, -1,
               nullptr);
    ASSERT_NE(skills.evchain, nullptr);
    soundqueue.clear();
    skills.selected(cell, heal);
    ASSERT_NE(skills.evchain->nested, nullptr);
    EXPECT_EQ(skills.evchain->nested->caller.actor, 0);
    EXPECT_EQ(battle->evchain, nullptr);
    EXPECT_EQ(soundqueue.ids(), std::vector<int16_t>{decide});
    EXPECT_FALSE(skills.closeflag);
    EXPECT_EQ(battle->state(0).action, nullptr);
}

// The battle skill list tests a skill by its entry in the battler's skill-use list, the entry its
// choice starts from: a skill the list lacks is unusable there, while the command menu's test of
// the record itself lets it through.
TEST_F(PlayerLists, TheSkillListTestsTheBattlersEntryOfTheSkill)
{
    const int16_t heal = int16_t(findrecord(gamedb.skills, "ヒール"));
    const int16_t mp = int16_t(findrecord(gamedb.cdps, "ＭＰ"));
    ASSERT_GE(heal, 0);
    CMEMBER &hero = *::members.at(0);
    hero.points.set(mp, 20);
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = 1, .seed = 7});
    CBCHARA &b = *battle->battlerat(0);
    ASSERT_LT(b.current.skilluse.find(heal), 0);
    SBATTLEHOST &host = battlehost(*battle);
    EXPECT_EQ(host.testskill(0, heal, false), 1);
    EXPECT_EQ(host.testskill(0, heal, true), 0);
    SSKILLUSE use = b.current.skilluse[0];
    use.skill = heal;
    b.current.skilluse.add(use);
    EXPECT_EQ(host.testskill(0, heal, true), 1);
    EXPECT_EQ(host.testskill(9, heal, true), 0);
}
