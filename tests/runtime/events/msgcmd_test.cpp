// The message command (face, placement, choice) and the dialogs that events open.
#include <gtest/gtest.h>

#include "cmdfamily.h"
#include "converter/consttable.h"
#include "core/data/battler.h"
#include "core/data/memberlist.h"
#include "runtime/battle/battle.h"
#include "runtime/members/fieldhooks.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/battlerset.h"
#include "runtime/script/dialogseams.h"
#include "runtime/text/msgexpand.h"
#include "runtime/dialogs/campdialog.h"
#include "runtime/dialogs/filedialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/events/caproll.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"

namespace {

class MSGCMD : public CMDFAMILYTEST {
protected:
    void SetUp() override
    {
        CMDFAMILYTEST::SetUp();
        consttable.entries[19].keys = "F0,F1,F2,F3,";
        gamedb.base.margins[0] = 8;
        gamedb.base.margins[1] = 4;
    }
    void TearDown() override
    {
        gamedb.base.margins[0] = 0;
        gamedb.base.margins[1] = 0;
        CMDFAMILYTEST::TearDown();
    }
    // The message box a one-command event opens.
    CMESSAGEBOX *message(const std::string &script)
    {
        start(common(script.c_str()));
        return childas<CMESSAGEBOX>();
    }
};

// What the fake dialogs were asked for.
struct SASKED {
    int mode = -1, flag = -1;
    int16_t count = 0, param = 0;
    int32_t x = 0, y = 0;
    SNUMBERENTRY entry;
    std::string prompt;
} asked;

std::unique_ptr<CESSENCE> fakeitemdialog(CESSENCE *, CFIELD *, CBATTLE *, int32_t x, int32_t y, int16_t count,
                                         int mode, int flag, int16_t param)
{
    asked.mode = mode;
    asked.flag = flag;
    asked.count = count;
    asked.param = param;
    asked.x = x;
    asked.y = y;
    return std::make_unique<CEVTESTTASK>();
}

std::unique_ptr<CESSENCE> fakenumberdialog(CESSENCE *, CFIELD *, CBATTLE *, const SNUMBERENTRY &entry)
{
    asked.entry = entry;
    asked.prompt = entry.prompt;
    return std::make_unique<CEVTESTTASK>();
}

} // namespace

TEST_F(MSGCMD, AMessageWithAFaceAndAChoiceTakesTheChosenLine)
{
    CMESSAGEBOX *box = message("text(1, (xm=l, x=100, y=10, ym=t, w=20, face=F2, select=Yes), Hello);"
                               "evflag(w2, =, evf(*selected));");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(task.childkind, CHILD_ASK);
    EXPECT_EQ(box->face.base, 2);
    EXPECT_STREQ(box->choice.c_str(), "Yes");
    EXPECT_STREQ(box->text.c_str(), "Hello");
    EXPECT_EQ(box->columns, 20);
    EXPECT_EQ(box->linesperpage, 6); // the preset's minimum
    // With a face the window moves left by half of the margin and the face.
    EXPECT_EQ(box->rect.left, 100 - (8 + 64) / 2);
    EXPECT_EQ(box->rect.top, 64 + 10);
    closechild(0);
    stepevent(&task.evchain);
    EXPECT_EQ(task.evchain, nullptr);
    EXPECT_EQ(flag(2), 0);
}

// Taking a choice clears the owner's pending result: the message with a choice that follows
// opens its own box and waits for its own answer.
TEST_F(MSGCMD, TheNextChoiceAfterATakenOneOpensItsOwnBox)
{
    CMESSAGEBOX *box = message("text(1, (select=Yes), One); text(1, (select=No), Two);"
                               "evflag(w2, =, evf(*selected));");
    ASSERT_NE(box, nullptr);
    closechild(1);
    stepevent(&task.evchain);
    EXPECT_EQ(task.resultpending, 0);
    CMESSAGEBOX *second = childas<CMESSAGEBOX>();
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->text.c_str(), "Two");
    EXPECT_EQ(flag(2), 0);
    closechild(2);
    stepevent(&task.evchain);
    EXPECT_EQ(task.evchain, nullptr);
    EXPECT_EQ(flag(2), 2);
}

TEST_F(MSGCMD, AMessageWithoutAChoiceLeavesTheSelectedValue)
{
    CMESSAGEBOX *box = message("select2(/7); text(0, Hi); evflag(w2, =, evf(*selected));");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(task.childkind, CHILD_NONE);
    EXPECT_EQ(box->face.base, uint16_t(0xFFFF));
    task.child.reset();
    stepevent(&task.evchain);
    EXPECT_EQ(task.evchain, nullptr);
    EXPECT_EQ(flag(2), 7);
}

// The message box's own values each in their place: the speed factor, the close time, the
// opening frames, the alignment of the text, the style and key flags and the choice's first line.
TEST_F(MSGCMD, TheMessageBoxTakesEachOfItsValues)
{
    CMESSAGEBOX *box = message("text(1, (xm=l, ym=t, w=0, h=1, cwait=3, lwait=40, swait=5, inneralign=2, dsp=5, "
                               "keyok=1, islc=2, select=Yes), Hello);");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->speedfactor, 3);
    EXPECT_EQ(box->closetime, 40);
    EXPECT_EQ(box->frames, 5);
    EXPECT_EQ(box->alignment, 2);
    EXPECT_EQ(box->styleflags, 5);
    EXPECT_EQ(box->boxflags, 1);
    EXPECT_EQ(box->initialchoice, 2);
}

// The message window's style is the owner's with the command's window options merged in: a
// colour the options give as the default one comes from the base settings, a colour they leave
// out stays the owner's; without options the window has the owner's colours.
TEST_F(MSGCMD, TheMessageWindowTakesTheOwnersStyleWithItsOptions)
{
    const SWINSTYLEHEAD savedbase = gamedb.base.winstyle;
    gamedb.base.winstyle.colours[0] = 0x303030;
    gamedb.base.winstyle.colours[1] = 0x404040;
    task.winstyle.head.colours[0] = 0x101010;
    task.winstyle.head.colours[1] = 0x202020;
    const struct {
        const char *options;
        int32_t first, second;
    } rows[] = {
        {"", 0x101010, 0x202020},
        {", boxcol=(,def,,,,,,,)", 0x303030, 0x202020},
        {", boxcol=(,,def,,,,,,)", 0x101010, 0x404040},
    };
    for (const auto &r : rows) {
        CMESSAGEBOX *box = message(std::string("text(1, (xm=l, ym=t, w=0, h=1") + r.options + "), Hello);");
        ASSERT_NE(box, nullptr) << r.options;
        EXPECT_EQ(box->winstyle.head.colours[0], r.first) << r.options;
        EXPECT_EQ(box->winstyle.head.colours[1], r.second) << r.options;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    gamedb.base.winstyle = savedbase;
}

TEST_F(MSGCMD, MessagePlacementByVerticalModeAndCentring)
{
    // "Hello" is 5 cells wide; one line of 16 pixels (line spacing 4 from the base settings).
    // Messages are centred unless the script says otherwise.
    struct CASE {
        const char *options;
        int32_t left, top, columns;
    } cases[] = {
        {"xm=l, w=0, h=1, ym=t, y=3", 0, 64 + 3, 5},
        {"xm=l, w=0, h=1, ym=c, y=0", 0, 240 - 8, 5},
        {"xm=l, w=0, h=1, ym=b, y=-2", 0, 480 - 16 - 64 - 2, 5},
        {"xm=l, w=0, h=1, ym=a", 0, 480 - 16 - 64, 5},
        {"w=0, h=1, xm=c, x=4, ym=t", 4 + 320 - 20, 64, 5},
        {"w=10, h=1, xm=c, ym=t", 320 - 40, 64, 10},
    };
    for (const CASE &c : cases) {
        CMESSAGEBOX *box = message(std::string("text(1, (") + c.options + "), Hello);");
        ASSERT_NE(box, nullptr) << c.options;
        EXPECT_EQ(box->rect.left, c.left) << c.options;
        EXPECT_EQ(box->rect.top, c.top) << c.options;
        EXPECT_EQ(box->columns, c.columns) << c.options;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
}

// The window's size and margins by the options: a width of 1 or more is the width, 0 the widest
// line; the minimum of lines holds unless a maximum of 1 or more is smaller; a face, id 0 as any
// other, moves the window left by half of margin and face; a margin or line spacing given is
// used, one left out takes the base settings' (8 and 4 here). "Hello" is one line of 5 cells.
TEST_F(MSGCMD, MessageSizeAndMarginsByTheOptions)
{
    struct CASE {
        const char *options;
        int32_t left, top, columns, lines;
    } cases[] = {
        {"xm=l, x=100, ym=t, w=1, h=0", 100, 64, 1, 5},
        {"xm=l, x=100, ym=t, w=2, h=0", 100, 64, 2, 3},
        {"xm=l, x=100, ym=t, w=0, mxh=0, mnh=3", 100, 64, 5, 3},
        {"xm=l, x=100, ym=t, w=0, mxh=-1, mnh=3", 100, 64, 5, 3},
        {"xm=l, x=100, ym=t, w=0, mxh=1, mnh=3", 100, 64, 5, 1},
        {"xm=l, x=100, ym=t, w=0, mxh=2, mnh=3", 100, 64, 5, 2},
        {"xm=l, x=100, ym=t, w=0, mxh=4, mnh=0", 100, 64, 5, 1},
        {"xm=l, x=100, ym=t, w=0, h=1, face=F0", 100 - (8 + 64) / 2, 64, 5, 1},
        {"xm=l, x=100, ym=t, w=0, h=1, face=F0, bxmargin=21", 100 - (21 + 64) / 2, 64, 5, 1},
        {"xm=l, x=100, ym=t, w=0, h=1, face=F0, bxmargin=0", 100 - 64 / 2, 64, 5, 1},
        {"xm=l, x=100, ym=t, w=0, h=1, bxmargin=21", 100, 64, 5, 1},
        // Two lines at the bottom: the text is (spacing + 16) x 2 - spacing high.
        {"xm=l, ym=b, w=0, h=2", 0, 480 - (4 + 32) - 64, 5, 2},
        {"xm=l, ym=b, w=0, h=2, lnmargin=5", 0, 480 - (5 + 32) - 64, 5, 2},
        {"xm=l, ym=b, w=0, h=2, lnmargin=0", 0, 480 - 32 - 64, 5, 2},
    };
    for (const CASE &c : cases) {
        CMESSAGEBOX *box = message(std::string("text(1, (") + c.options + "), Hello);");
        ASSERT_NE(box, nullptr) << c.options;
        EXPECT_EQ(box->rect.left, c.left) << c.options;
        EXPECT_EQ(box->rect.top, c.top) << c.options;
        EXPECT_EQ(box->columns, c.columns) << c.options;
        EXPECT_EQ(box->linesperpage, c.lines) << c.options;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    // A width of 1 stays 1 even where a wide character takes two cells of a line.
    CMESSAGEBOX *box = message("text(1, (xm=l, ym=t, w=1, h=0), あい);");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->columns, 1);
}

// The game area need not start at the texture's corner: every placement counts from it.
TEST_F(MSGCMD, PlacementCountsFromTheGameAreasCorner)
{
    screenrect = SRECT{192, 272, 832, 752};
    struct CASE {
        const char *options;
        int32_t left, top;
    } cases[] = {
        {"xm=l, x=10, w=0, h=1, ym=z, y=5", 192 + 10, 272 + 5},
        {"xm=l, w=0, h=1, ym=t, y=3", 192, 272 + 64 + 3},
        {"xm=l, w=0, h=1, ym=b", 192, 752 - 16 - 64},
        {"w=0, h=1, xm=c, x=4, ym=c", 4 + 512 - 20, 512 - 8},
    };
    for (const CASE &c : cases) {
        CMESSAGEBOX *box = message(std::string("text(1, (") + c.options + "), Hello);");
        ASSERT_NE(box, nullptr) << c.options;
        EXPECT_EQ(box->rect.left, c.left) << c.options;
        EXPECT_EQ(box->rect.top, c.top) << c.options;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
}

// Each face word writes the operands of its kind: an id for a face or a member, a picture index
// for members, characters and battlers, neither for the result register and the selected enemy.
// The options after them are read in their place whatever the word.
TEST_F(MSGCMD, EveryFaceWordReadsTheOperandsOfItsKind)
{
    consttable.entries[3].keys = "A,B,";
    for (const char *face : {"", "F1", "*A", "+head", "+select", "+evfch", "+slcfch", "+evbch", "+slcbch", "+nowval",
                             "+slcenemy"}) {
        CMESSAGEBOX *box =
            message(std::string("text(1, (xm=l, ym=t, w=0, h=1, face=") + face + ", face_cans=5), Hello);");
        ASSERT_NE(box, nullptr) << face;
        EXPECT_STREQ(box->text.c_str(), "Hello") << face;
        EXPECT_EQ(box->faceanimation, 5) << face;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
}

TEST_F(MSGCMD, AutomaticPlacementGoesToTheTopWhenThePlayerStandsLow)
{
    usefield();
    fieldarg = fieldptr();
    static int32_t playery = 0;
    evworld.playerscreeny = [](CFIELD *, int32_t *y) {
        *y = playery;
        return true;
    };
    // The limit is the larger of (bottom - h - margin - top - 64) and half the screen's height;
    // h = (4 + 16) x lines - 4, margin 8.
    struct CASE {
        SRECT rect;
        const char *options;
        int32_t playery, top;
    } cases[] = {
        // One line: 480 - 16 - 8 - 64 = 392 is more than half the screen.
        {{0, 0, 640, 480}, "w=0, h=1, ym=a", 400, 64},
        {{0, 0, 640, 480}, "w=0, h=1, ym=a", 100, 480 - 16 - 64},
        {{0, 0, 640, 480}, "w=0, h=1, ym=a", 391, 480 - 16 - 64},
        {{0, 0, 640, 480}, "w=0, h=1, ym=a", 392, 64},
        // Nine lines (h = 176): 480 - 176 - 8 - 64 = 232 is less than half the screen, 240.
        {{0, 0, 640, 480}, "w=0, h=9, ym=a", 232, 480 - 176 - 64},
        {{0, 0, 640, 480}, "w=0, h=9, ym=a", 239, 480 - 176 - 64},
        {{0, 0, 640, 480}, "w=0, h=9, ym=a", 240, 64},
        // The game area away from the corner: the limit counts from its top, 752 - 16 - 8 - 272 - 64 = 392.
        {{192, 272, 832, 752}, "w=0, h=1, ym=a", 391, 752 - 16 - 64},
        {{192, 272, 832, 752}, "w=0, h=1, ym=a", 392, 272 + 64},
    };
    for (const CASE &c : cases) {
        screenrect = c.rect;
        playery = c.playery;
        CMESSAGEBOX *box = message(std::string("text(1, (") + c.options + "), Hello);");
        ASSERT_NE(box, nullptr) << c.options << " " << c.playery;
        EXPECT_EQ(box->rect.top, c.top) << c.options << " " << c.playery;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
}

// A message or a number entry waits for the step after the owner's other child is gone: it
// neither opens its window over it nor runs itself again in the same step.
TEST_F(MSGCMD, AnOwnerWithAChildMakesTheMessageWait)
{
    task.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_NONE);
    start(common("text(0, Hi); evflag(w2, =, 1);"));
    ASSERT_NE(task.evchain, nullptr);
    EXPECT_EQ(dynamic_cast<CMESSAGEBOX *>(task.child.get()), nullptr);
    EXPECT_TRUE(capture.reports.empty());
    task.child.reset();
    stepevent(&task.evchain);
    EXPECT_NE(childas<CMESSAGEBOX>(), nullptr);
    EXPECT_EQ(flag(2), 0);
    task.deletechildren();
    delete task.evchain;
    task.evchain = nullptr;

    evworld.numberdialog = fakenumberdialog;
    asked = SASKED();
    task.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_NONE);
    CESSENCE *other = task.child.get();
    start(common("inpnum(How many?, 3, (max=99)); evflag(w2, =, 1);"));
    ASSERT_NE(task.evchain, nullptr);
    EXPECT_EQ(task.child.get(), other);
    EXPECT_EQ(asked.entry.digits, 0);
    EXPECT_TRUE(capture.reports.empty());
    task.child.reset();
    stepevent(&task.evchain);
    ASSERT_NE(task.child, nullptr);
    EXPECT_EQ(task.childkind, CHILD_ASK);
    EXPECT_EQ(asked.entry.digits, 3);
    EXPECT_EQ(flag(2), 0);
}

TEST_F(MSGCMD, FacesByKind)
{
    SBUFFER none;
    SEVRUNNER context(SEVSCENE{&task}, &none, nullptr, nullptr, false, -1, nullptr);
    context.selected = 4;
    // The scene table as the runtime's start-up fills it, with the enemy records of a data file
    // in place of its one reader of them.
    const SFIELDHOOKS hooks = fieldhooks;
    const SEXPANDSOURCES sources = expandsources;
    const SDIALOGSEAMS seams = dialogseams;
    installmembers();
    installbattleworld();
    members.resize(2);
    members.at(1)->current.pictures.facepics.items = {SSRCIND{0, 30}, SSRCIND{2, 32}};
    members.at(0)->current.pictures.facepics.items = {SSRCIND{2, 20}};
    static SPICSET enemy, enemy0, enemy5;
    enemy.facepics.items = {SSRCIND{0, 50}};
    enemy0.facepics.items = {SSRCIND{0, 60}};
    enemy5.facepics.items = {SSRCIND{1, 70}};
    evworld.enemypictures = [](int16_t e) -> const SPICSET * {
        return e == 4 ? &enemy : e == 0 ? &enemy0 : e == 5 ? &enemy5 : nullptr;
    };
    gamestate.flags.set(1, 0x10007);
    context.caller.member = 1;
    // A member without a face of kind 6 shows the face of the kind's first fallback it has.
    gamedb.actions.atgrow(6)->ids.add(2);
    struct CASE {
        int kind;
        int16_t id, picture, face;
    } cases[] = {
        {0, 12, -1, 12},  // the id itself
        {1, 1, 2, 32},    // member 1's entry 2
        {1, 0, 2, 20},    // member 0's entry 2
        {1, 1, 5, -2},    // no such entry and no fallback
        {1, 1, 6, 32},    // kind 6 falls back to 2
        {1, 9, 2, 9},     // no member 9: the id operand
        {2, 0, 0, -1},    // the leader needs a field
        {3, 0, 0, 30},    // the selected member
        {4, 0, 0, -1},    // characters need a field
        {6, 0, 0, -1},    // battlers need a battle
        {8, 0, 0, 7},     // low half of flag word 1
        {9, 0, 0, 50},    // the enemy named by the selected value
        {10, 3, 3, -1},
        {-1, 3, 3, -1},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(messageface(context, c.kind, c.id, c.picture), c.face) << c.kind << " " << c.id;
    // Enemy 0 as the selected value.
    context.selected = 0;
    EXPECT_EQ(messageface(context, 9, 0, 0), 60);
    // No enemy record for the selected value, no selected value, or a record without a face of
    // key 0: no face.
    for (int16_t selected : {7, -1, 5}) {
        context.selected = selected;
        EXPECT_EQ(messageface(context, 9, 12, 0), -1) << selected;
    }
    // The result register missing (fewer than two flag words): face 0.
    gamestate.flags.clear();
    EXPECT_EQ(messageface(context, 8, 3, 3), 0);
    gamestate.flags.set(0, 5);
    EXPECT_EQ(messageface(context, 8, 3, 3), 0);
    gamedb.actions.clear();
    members.clear();
    fieldhooks = hooks;
    expandsources = sources;
    dialogseams = seams;
    setcurrentparty(nullptr);
}

// The actor and the selected battler are battlers by their place in the battle's list: the first
// of them (index 0) shows its face like any other.
TEST_F(MSGCMD, BattlerFacesCountFromTheFirstBattler)
{
    static CBCHARA first, second;
    first.current.pictures.facepics.items = {SSRCIND{0, 40}, SSRCIND{2, 42}};
    second.current.pictures.facepics.items = {SSRCIND{0, 50}};
    evworld.battlerchara = [](CBATTLE *, int i) -> const CBCHARA * {
        return i == 0 ? &first : i == 1 ? &second : nullptr;
    };
    SBUFFER none;
    SEVRUNNER context(SEVSCENE{&task, nullptr, battleptr()}, &none, nullptr, nullptr, false, -1, nullptr);
    struct CASE {
        int kind;
        int16_t actor, battler, picture, face;
    } cases[] = {
        {6, 0, -1, 0, 40}, // the actor is the first battler
        {6, 0, -1, 2, 42},
        {6, 1, 0, 0, 50},
        {6, 5, 0, 0, -1},  // no battler 5
        {6, -1, 0, 0, -1}, // no actor
        {7, -1, 0, 0, 40}, // the selected battler is the first one
        {7, 0, 1, 0, 50},
        {7, 0, -1, 0, -1},
    };
    for (const CASE &c : cases) {
        context.caller.actor = c.actor;
        context.caller.battler = c.battler;
        EXPECT_EQ(messageface(context, c.kind, 9, c.picture), c.face) << c.kind << " " << c.actor << " " << c.battler;
    }
}

TEST_F(MSGCMD, ItemDialogsByModeAndTheirResults)
{
    evworld.itemdialog = fakeitemdialog;
    struct CASE {
        const char *script;
        int mode, flag;
        int16_t count;
        bool returns;
    } cases[] = {
        {"item(sell, 30);", 2, 1, 30, false},
        {"item(use);", 0, 0, 100, false},
        {"item(slc);", 6, 0, 100, true},
        {"item(slc2);", 7, 0, 100, true},
        {"item(slc3);", 8, 0, 100, true},
        {"item(bankput);", 9, 0, 100, false},
        {"item(bankputonly);", 9, 1, 100, false},
        {"item(bankget);", 10, 0, 100, false},
        {"item(bankgetonly);", 10, 1, 100, false},
        {"item(bankwatch);", 11, 0, 100, false},
    };
    for (const CASE &c : cases) {
        asked = SASKED();
        int n = common((std::string("select2(/3);") + c.script + "evflag(w2, =, evf(*selected));").c_str());
        start(n);
        ASSERT_NE(task.child, nullptr) << c.script;
        EXPECT_EQ(asked.mode, c.mode) << c.script;
        EXPECT_EQ(asked.flag, c.flag) << c.script;
        EXPECT_EQ(asked.count, c.count) << c.script;
        EXPECT_EQ(asked.x, 64);
        EXPECT_EQ(asked.y, 48);
        EXPECT_EQ(task.childkind, c.returns ? CHILD_ASK : CHILD_NONE) << c.script;
        if (c.returns)
            closechild(5);
        else
            task.child.reset();
        stepevent(&task.evchain);
        EXPECT_EQ(task.evchain, nullptr) << c.script;
        EXPECT_EQ(flag(2), c.returns ? 5 : 3) << c.script;
    }
}

// The item command's bag handler put in after the dialogs hands every dialog word back to them:
// the first and the last open their dialogs as before.
TEST_F(MSGCMD, ItemDialogsOpenWhenTheBagCommandsComeAfter)
{
    evworld.itemdialog = fakeitemdialog;
    installfieldcommands();
    for (auto [script, mode] : {std::pair{"item(sell, 30);", 2}, std::pair{"item(bankwatch);", 11}}) {
        asked = SASKED();
        start(common(script));
        ASSERT_NE(task.child, nullptr) << script;
        EXPECT_EQ(asked.mode, mode) << script;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    itemdialogcommand = nullptr;
}

// Installed as the programs install them (the bag commands first, the dialogs over them), every
// bag word of the item command stays with the bag: none opens a dialog, and the next command
// runs in the same step.
TEST_F(MSGCMD, InTheProgramsOrderEveryBagWordStaysWithTheBag)
{
    const decltype(SCONSTENTRY::keys) savedparties = consttable.entries[4].keys;
    consttable.entries[4].keys = "P0,P1,";
    evworld.itemdialog = fakeitemdialog;
    installfieldcommands();
    installmessagecommands();
    for (const char *script :
         {"item(get, Herb, 1);", "item(lost, Herb, 1);", "item(check, Herb, 1);", "item(print, Herb);",
          "item(change, Herb, Potion, 1);", "item(clear);", "item(reset);", "item(clearbk);",
          "item(mixotherpt, P1);", "item(mixableotherpt, P1);"}) {
        asked = SASKED();
        gamestate.flags.set(2, 0);
        start(common((std::string(script) + " evflag(w2, =, 1);").c_str()));
        EXPECT_EQ(task.child, nullptr) << script;
        EXPECT_EQ(asked.mode, -1) << script;
        EXPECT_EQ(flag(2), 1) << script;
        delete task.evchain;
        task.evchain = nullptr;
    }
    itemdialogcommand = nullptr;
    consttable.entries[4].keys = savedparties;
}

TEST_F(MSGCMD, TheItemCommandsOtherModesStillPassOver)
{
    int n = common("item(clear); evflag(w2, =, 1);");
    runcommon(n);
    EXPECT_EQ(flag(2), 1);
}

TEST_F(MSGCMD, AShopOpensForItsIdAndOnlyYields)
{
    evworld.itemdialog = fakeitemdialog;
    keyshop = "S0,S1,";
    start(common("buy(S1, only); evflag(w2, =, 1);"));
    ASSERT_NE(task.child, nullptr);
    EXPECT_EQ(asked.mode, 13);
    EXPECT_EQ(asked.count, 1);
    EXPECT_EQ(asked.flag, 1);
    EXPECT_EQ(asked.param, -1);
    EXPECT_EQ(flag(2), 0);
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 1);
    keyshop = "";
}

// A shop by its id, shop 0 as any other, with its price rate: a rate (100 when none is given)
// leaves bit 15 clear and sells as well, "only" (-1) sets it and only buys.
TEST_F(MSGCMD, AShopTakesItsIdAndRate)
{
    evworld.itemdialog = fakeitemdialog;
    keyshop = "S0,S1,";
    const struct {
        const char *script;
        int16_t shop, param;
        int flag;
    } rows[] = {
        {"buy(S0, 80);", 0, 80, 0},
        {"buy(S1, );", 1, 100, 0},
        {"buy(S0, only);", 0, -1, 1},
    };
    for (const auto &r : rows) {
        asked = SASKED();
        start(common(r.script));
        ASSERT_NE(task.child, nullptr) << r.script;
        EXPECT_EQ(asked.mode, 13) << r.script;
        EXPECT_EQ(asked.count, r.shop) << r.script;
        EXPECT_EQ(asked.param, r.param) << r.script;
        EXPECT_EQ(asked.flag, r.flag) << r.script;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    keyshop = "";
}

TEST_F(MSGCMD, NumberEntryPassesItsOperandsAndJudgesTheResult)
{
    evworld.numberdialog = fakenumberdialog;
    start(common("select2(/42); inpnum(How many?, 3, (x=5, y=6, min=1, max=99, init=*selected, mode=sell, cable=0));"
                 "evflag(w2, =, nowres);"));
    ASSERT_NE(task.child, nullptr);
    EXPECT_EQ(task.childkind, CHILD_ASK);
    EXPECT_EQ(asked.prompt, "How many?");
    EXPECT_EQ(asked.entry.digits, 3);
    EXPECT_EQ(asked.entry.x, 5);
    EXPECT_EQ(asked.entry.y, 6);
    EXPECT_EQ(asked.entry.minimum, 1);
    EXPECT_EQ(asked.entry.maximum, 99);
    EXPECT_EQ(asked.entry.initial, 42);
    EXPECT_EQ(asked.entry.mode, 2);
    EXPECT_EQ(asked.entry.cancelable, 0);
    closechild(-1);
    stepevent(&task.evchain);
    EXPECT_EQ(task.evchain, nullptr);
    EXPECT_EQ(flag(2), 0);
}

TEST_F(MSGCMD, SaveListAndCaptionRollOpenUnderTheOwner)
{
    start(common("savebox; caproll(The end, FFFFFF, 000000, 16, 0, 3, 2); evflag(w2, =, 1);"));
    auto *files = childas<CFILEDIALOG>();
    ASSERT_NE(files, nullptr);
    task.child.reset();
    stepevent(&task.evchain);
    auto *roll = childas<CCAPROLL>();
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->lines, 3);
    EXPECT_EQ(roll->speed, 2);
    // The roll waits a step: the command after it has not run yet.
    EXPECT_EQ(flag(2), 0);
    task.child.reset();
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 1);
}

TEST_F(MSGCMD, TheCampMenuNeedsAFieldWithoutABattle)
{
    start(common("campbox; evflag(w2, =, 1);"));
    EXPECT_EQ(task.child, nullptr);
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 1);
}

// Run with no owner task, as an expression runs an event: the message, the number entry, the item
// dialogs, the member choice and the caption roll read their operands, open nothing and let the
// event go on in the same run; the shop and the save list give the step back after the command.
TEST_F(MSGCMD, WithoutAnOwnerTheWindowsOpenNothing)
{
    evworld.itemdialog = fakeitemdialog;
    evworld.numberdialog = fakenumberdialog;
    keyshop = "S0,S1,";
    const struct {
        const char *script;
        int waits;
    } rows[] = {
        {"text(0, Hi);", 0},
        {"text(1, (select=Yes), Hi);", 0},
        {"inpnum(How many?, 3, (x=5, y=6, min=1, max=99, mode=sell, cable=0));", 0},
        {"item(sell, 30);", 0},
        {"item(slc);", 0},
        {"memslcbox(party, Who, 0, 0, 1);", 0},
        {"caproll(The end, FFFFFF, 000000, 16, 0, 3, 2);", 0},
        {"buy(S1, 80);", 1},
        {"savebox;", 1},
    };
    for (const auto &r : rows) {
        SBUFFER code = ev(r.script);
        SEVRUNNER context(SEVSCENE{nullptr}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        asked = SASKED();
        EXPECT_EQ(context.command(judge), r.waits) << r.script;
        EXPECT_EQ(context.pc, code.len()) << r.script;
        EXPECT_EQ(judge.value, -1) << r.script;
        EXPECT_EQ(asked.mode, -1) << r.script;
        EXPECT_TRUE(asked.prompt.empty()) << r.script;
        EXPECT_EQ(task.child, nullptr) << r.script;
    }
    keyshop = "";
}

// The caption roll gets every operand in its place: text, the two colours, font size, wait flag,
// lines on screen and speed.
TEST_F(MSGCMD, TheCaptionRollTakesEveryOperand)
{
    start(common("caproll(Fin, 204020, 708070, 18, 1, 3, 2);"));
    auto *roll = childas<CCAPROLL>();
    ASSERT_NE(roll, nullptr);
    ASSERT_EQ(roll->textlines.size(), 1u);
    EXPECT_STREQ(roll->textlines[0].c_str(), "Fin");
    EXPECT_EQ(roll->colour, 0x204020);
    EXPECT_EQ(roll->outline, 0x708070);
    EXPECT_EQ(roll->fontsize, 18);
    EXPECT_EQ(roll->wait, 1);
    EXPECT_EQ(roll->lines, 3);
    EXPECT_EQ(roll->speed, 2);
    EXPECT_EQ(task.childkind, CHILD_NONE);
}

// The number entry's remaining operands, and its initial value: a negative one is an id (the
// result register's low half or the selected value, sign-extended), any other is taken.
TEST_F(MSGCMD, NumberEntryOperandsAndItsInitialValue)
{
    evworld.numberdialog = fakenumberdialog;
    start(common("inpnum(N, 4, (rate=7, max=50, dt=gdbank, mode=bkput));"));
    ASSERT_NE(task.child, nullptr);
    EXPECT_EQ(asked.entry.rate, 7);
    EXPECT_EQ(asked.entry.source, -2);
    EXPECT_EQ(asked.entry.mode, 4);
    EXPECT_EQ(asked.entry.cancelable, 1);
    EXPECT_EQ(asked.entry.digits, 4);
    task.deletechildren();
    delete task.evchain;
    task.evchain = nullptr;
    gamestate.flags.set(1, 0x1FFFE);
    const struct {
        const char *init;
        int64_t initial;
    } rows[] = {{"*nowval", -2}, {"*selected", 6}, {"0", 0}, {"12", 12}};
    for (const auto &r : rows) {
        start(common((std::string("select2(/6); inpnum(N, 3, (max=99, init=") + r.init + "));").c_str()));
        ASSERT_NE(task.child, nullptr) << r.init;
        EXPECT_EQ(asked.entry.initial, r.initial) << r.init;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    gamestate.flags.set(1, 5);
    start(common("inpnum(N, 3, (max=99, init=*nowval));"));
    EXPECT_EQ(asked.entry.initial, 5);
}

// Every dialog an event opens counts its position from the game area's corner: the number entry
// and the choice boxes from the given position, the item lists and the shop 64 and 48 pixels in.
TEST_F(MSGCMD, DialogsArePlacedFromTheGameAreasCorner)
{
    screenrect = SRECT{192, 272, 832, 752};
    evworld.numberdialog = fakenumberdialog;
    evworld.itemdialog = fakeitemdialog;
    keyshop = "S0,S1,";
    start(common("inpnum(N, 3, (x=5, y=6, max=9));"));
    EXPECT_EQ(asked.entry.x, 192 + 5);
    EXPECT_EQ(asked.entry.y, 272 + 6);
    task.deletechildren();
    delete task.evchain;
    task.evchain = nullptr;
    for (const char *script : {"item(use);", "item(slc);", "buy(S1, only);", "buy(S0, 50);"}) {
        asked = SASKED();
        start(common(script));
        ASSERT_NE(task.child, nullptr) << script;
        EXPECT_EQ(asked.x, 192 + 64) << script;
        EXPECT_EQ(asked.y, 272 + 48) << script;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    // Shop 0 is a shop like any other: its rate and no only-flag.
    EXPECT_EQ(asked.count, 0);
    EXPECT_EQ(asked.flag, 0);
    EXPECT_EQ(asked.param, 50);
    for (const char *script : {"select2(*Pick(x=10, y=20));", "memslcbox(party, Who, 10, 20, 1);"}) {
        start(common(script));
        auto *box = childas<CSELECTBOX>();
        ASSERT_NE(box, nullptr) << script;
        EXPECT_EQ(box->anchorx, 192 + 10) << script;
        EXPECT_EQ(box->anchory, 272 + 20) << script;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    keyshop = "";
}

// Texts are expanded with flag 0 (a doubled "%" stays) in messages, prompts and titles, and with
// flag 1 (it becomes one "%") in the cells a choice adds and the literal texts of the string
// command.
TEST_F(MSGCMD, EachTextIsExpandedWithItsFlag)
{
    evworld.numberdialog = fakenumberdialog;
    CMESSAGEBOX *box = message("text(0, 50%%);");
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text.c_str(), "50%%");
    task.deletechildren();
    delete task.evchain;
    task.evchain = nullptr;
    start(common("inpnum(50%%, 3, (max=9));"));
    EXPECT_EQ(asked.prompt, "50%%");
    task.deletechildren();
    delete task.evchain;
    task.evchain = nullptr;
    start(common("select2(+A 5%%(id=1, com=B 6%%, foot=C 7%%)); select2(*T 8%%());"));
    auto *choice = childas<CSELECTBOX>();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->cells.count(), 1);
    EXPECT_STREQ(choice->cells.at(0)->getname().c_str(), "A 5%");
    EXPECT_STREQ(choice->cells.at(0)->text.c_str(), "B 6%");
    EXPECT_STREQ(choice->cells.at(0)->sub.getname().c_str(), "C 7%");
    EXPECT_STREQ(choice->help.c_str(), "T 8%%");
    task.deletechildren();
    delete task.evchain;
    task.evchain = nullptr;
    start(common("memslcbox(party, M 9%%, 0, 0, 1);"));
    auto *members = childas<CSELECTBOX>();
    ASSERT_NE(members, nullptr);
    EXPECT_STREQ(members->help.c_str(), "M 9%%");
    task.deletechildren();
    delete task.evchain;
    task.evchain = nullptr;
    runcommon(common("evtext(s1, =, *10%%); btres(11%%, win);"));
    EXPECT_STREQ(gamestate.strings.getat(1).c_str(), "10%");
    EXPECT_STREQ(gamestate.strings.getat(0).c_str(), "11%%");
    // The text entry's prompt as a title, its initial text as a text that is entered.
    static std::string prompt, initial;
    evworld.textinputdialog = [](CESSENCE *, const char *p, const char *i, const SINDEXARRAY &, uint8_t, int16_t,
                                 uint8_t) -> std::unique_ptr<CESSENCE> {
        prompt = p;
        initial = i;
        return std::make_unique<CEVTESTTASK>();
    };
    start(common("evtext(s1, input, (title=P 12%%, dfstr=I 13%%));"));
    ASSERT_NE(task.child, nullptr);
    EXPECT_EQ(prompt, "P 12%%");
    EXPECT_EQ(initial, "I 13%");
}

// An item dialog or a shop is not opened while the owner shows another child: the item list
// goes on at once, the shop only yields.
TEST_F(MSGCMD, ItemListsAndShopsOpenNothingOverAnotherChild)
{
    evworld.itemdialog = fakeitemdialog;
    keyshop = "S0,S1,";
    for (const char *script : {"item(slc);", "item(use);"}) {
        task.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_NONE);
        CESSENCE *other = task.child.get();
        asked = SASKED();
        gamestate.flags.set(2, 0);
        start(common((std::string(script) + " evflag(w2, =, 1);").c_str()));
        EXPECT_EQ(task.child.get(), other) << script;
        EXPECT_EQ(asked.mode, -1) << script;
        EXPECT_EQ(flag(2), 1) << script;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    for (bool busy : {true, false}) {
        if (busy)
            task.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_NONE);
        asked = SASKED();
        gamestate.flags.set(2, 0);
        // A shop that names none (a negative id) opens nothing either.
        SBUFFER code = ev("buy(S1, only); evflag(w2, =, 1);");
        if (!busy)
            code.data()[2] = code.data()[3] = 0xFF;
        start(gamedb.commonevents.add(code));
        EXPECT_EQ(asked.mode, -1) << busy;
        EXPECT_EQ(flag(2), 0) << busy;
        stepevent(&task.evchain);
        EXPECT_EQ(flag(2), 1) << busy;
        task.deletechildren();
    }
    keyshop = "";
}

// Faces of field characters: the caller character (kind 4) or the selected one (kind 5), the
// entry of the picture index, else that of key 0; nothing without a field or a picture set. The
// leader's face (kind 2) is that of the member in the leader slot.
TEST_F(MSGCMD, FacesOfFieldCharactersAndOfTheLeader)
{
    static SPICSET first, second;
    first.facepics.items = {SSRCIND{0, 10}, SSRCIND{3, 13}};
    second.facepics.items = {SSRCIND{0, 20}, SSRCIND{1, 21}, SSRCIND{2, 0}};
    evworld.charapictures = [](CFIELD *, int i) -> const SPICSET * { return i == 0 ? &first : i == 1 ? &second : nullptr; };
    static CBCHARA leader;
    leader.current.pictures.facepics.items = {SSRCIND{0, 40}, SSRCIND{2, 42}};
    static int16_t slot = 1;
    evworld.leaderslot = [] { return slot; };
    static CBCHARA firstmember;
    firstmember.current.pictures.facepics.items = {SSRCIND{0, 50}};
    evworld.formationmember = [](int s) { return int16_t(s == 0 || s == 1 ? 5 : s == 3 ? 0 : -1); };
    evworld.memberchara = [](int m) -> const CBCHARA * { return m == 5 ? &leader : m == 0 ? &firstmember : nullptr; };
    usefield();
    SBUFFER none;
    SEVRUNNER context(SEVSCENE{&task, fieldptr()}, &none, nullptr, nullptr, false, -1, nullptr);
    struct CASE {
        int kind;
        int16_t character, fchara, picture, slot, face;
    } cases[] = {
        {4, 0, 1, 3, 1, 13},  // the caller's entry 3
        {4, 0, 1, -1, 1, 10}, // a negative index takes key 0
        {4, 0, 1, 2, 1, 10},  // no entry 2: key 0
        {4, 1, 0, 1, 1, 21},
        {4, 1, 0, 2, 1, 0},   // picture 0 is a face like any other
        {4, 2, 0, 1, 1, -1},  // no picture set
        {4, -1, 0, 1, 1, -1}, // no caller character
        {5, 0, 1, 1, 1, 21},  // the selected character's entry 1
        {5, 1, 0, 3, 1, 13},
        {5, 0, -1, 1, 1, -1},
        {2, 0, 0, 2, 1, 42},  // the leader's entry 2
        {2, 0, 0, 0, 1, 40},
        {2, 0, 0, 2, 0, 42},  // the first slot leads
        {2, 0, 0, 2, 2, -1},  // the leader slot holds no member
        {2, 0, 0, 2, -1, -1}, // no leader slot
        {2, 0, 0, 0, 3, 50},  // member 0 leads
    };
    for (const CASE &c : cases) {
        context.caller.character = c.character;
        context.caller.fchara = c.fchara;
        slot = c.slot;
        EXPECT_EQ(messageface(context, c.kind, 9, c.picture), c.face)
            << c.kind << " " << c.character << " " << c.fchara << " " << c.picture << " " << c.slot;
    }
    // The selected member's face (kind 3), member 0 as any other.
    for (int16_t m : {int16_t(0), int16_t(5)}) {
        context.caller.member = m;
        EXPECT_EQ(messageface(context, 3, 9, 0), m == 0 ? 50 : 40) << m;
    }
    // Without a field task neither characters nor the leader show.
    SEVRUNNER nofield(SEVSCENE{&task}, &none, nullptr, nullptr, false, -1, nullptr);
    nofield.caller.character = 0;
    nofield.caller.fchara = 0;
    slot = 1;
    for (int kind : {2, 4, 5})
        EXPECT_EQ(messageface(nofield, kind, 9, 0), -1) << kind;
}

// The result of a number entry, an item list that gives one and a member choice: 0 and above is
// a choice (the judgement true), a negative one none; the item list's result becomes the selected
// value, the member choice's the selected member.
TEST_F(MSGCMD, DialogResultsFromZeroOnAreChoices)
{
    evworld.numberdialog = fakenumberdialog;
    evworld.itemdialog = fakeitemdialog;
    const struct {
        const char *command;
        int16_t result;
        int32_t judged, selected, member;
    } rows[] = {
        {"inpnum(N, 3, (max=9));", 0, 1, 7, 1},   {"inpnum(N, 3, (max=9));", -1, 0, 7, 1},
        {"item(slc);", 0, 1, 0, 1},               {"item(slc);", 2, 1, 2, 1},
        {"item(slc);", -1, 0, -1, 1},             {"memslcbox(party, Who, 0, 0, 1);", 0, 1, 7, 0},
        {"memslcbox(party, Who, 0, 0, 1);", 2, 1, 7, 2}, {"memslcbox(party, Who, 0, 0, 1);", -1, 0, 7, -1},
    };
    for (const auto &r : rows) {
        SBUFFER code = ev((std::string("select2(/7); ") + r.command +
                           " evflag(w2, =, nowres); evflag(w3, =, evf(*selected)); evflag(w4, =, evf(*slcmem));")
                              .c_str());
        SEVCALLER caller(-1, -1, 1, -1, -1);
        SEVRUNNER *context = new SEVRUNNER(SEVSCENE{&task}, &code, nullptr, &caller, false, -1, nullptr);
        task.evchain = context;
        stepevent(&task.evchain);
        ASSERT_NE(task.child, nullptr) << r.command;
        closechild(r.result);
        stepevent(&task.evchain);
        EXPECT_EQ(task.evchain, nullptr) << r.command << " " << r.result;
        EXPECT_EQ(flag(2), r.judged) << r.command << " " << r.result;
        EXPECT_EQ(flag(3), r.selected) << r.command << " " << r.result;
        EXPECT_EQ(flag(4), r.member) << r.command << " " << r.result;
        task.deletechildren();
    }
}

// The message box takes the margin and line spacing as the code gives them, or the base
// settings' when the byte's bit 7 is set.
TEST_F(MSGCMD, TheMessageBoxTakesItsMarginAndLineSpacing)
{
    const struct {
        const char *options;
        int margin, linegap;
    } rows[] = {
        {"xm=l, ym=t, h=1", 8, 4},
        {"xm=l, ym=t, h=1, bxmargin=21", 21, 4},
        {"xm=l, ym=t, h=1, bxmargin=0", 0, 4},
        {"xm=l, ym=t, h=1, lnmargin=5", 8, 5},
        {"xm=l, ym=t, h=1, lnmargin=0", 8, 0},
    };
    for (const auto &r : rows) {
        CMESSAGEBOX *box = message(std::string("text(1, (") + r.options + "), Hello);");
        ASSERT_NE(box, nullptr) << r.options;
        EXPECT_EQ(box->margin, r.margin) << r.options;
        EXPECT_EQ(box->linegap, r.linegap) << r.options;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
}
