// What the event commands read from and write to a real field through the scene table: the map
// name, the map's transitions, the battle's cell, groups, layers and conditions, its outcome
// events with the game's defaults, the layer commands, member faces and member choices.
#include "fieldcmdfixture.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "converter/baseloaders.h"
#include "core/data/namedrecords.h"
#include "runtime/dialogs/campdialog.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/events/evcommands.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/slclist.h"

namespace {

SBTLPARAM startedparam;
int startedcount = 0;

class FIELDSEAMSTEST : public PARTYCMDTEST {
protected:
    void SetUp() override
    {
        PARTYCMDTEST::SetUp();
        std::copy(std::begin(evcommands), std::end(evcommands), savedcommands);
        installeventinterpreter();
        installdialogs();
        installmessagecommands();
        installscreencommands();
        installbattlecommands();
        // The member hooks go back to what they were: other tests run without them.
        savedhooks = fieldhooks;
        savedseams = dialogseams;
        installmembers();
        consttable.entries[27].keys = "b0,b1,b2,b3,b4,";
        // The battle commands here start from no flag words, whatever game an earlier test converted.
        savedbtlflags = initbtlflags;
        initbtlflags.clear();
        startedcount = 0;
        startedparam = SBTLPARAM();
        savedgeneral.assign(std::begin(gamedb.generalevents), std::end(gamedb.generalevents));
        savedmapname = gamedb.base.mapnametimes[0];
        evworld.startbattle = [](CFIELD *f, const SBTLPARAM &param) {
            startedcount++;
            startedparam = param;
            f->attachchild(std::make_unique<CEVTESTTASK>(), CHILD_BATTLE);
            return true;
        };
    }
    void TearDown() override
    {
        fieldtask.deletechildren();
        hostdeleteevents(fieldtask.evchain);
        fieldtask.evchain = nullptr;
        std::copy(std::begin(savedcommands), std::end(savedcommands), evcommands);
        std::copy(savedgeneral.begin(), savedgeneral.end(), gamedb.generalevents);
        gamedb.base.mapnametimes[0] = savedmapname;
        fieldhooks = savedhooks;
        dialogseams = savedseams;
        initbtlflags = savedbtlflags;
        PARTYCMDTEST::TearDown();
    }
    // Starts a script on the field's chain and steps it once.
    void start(const char *script)
    {
        SBUFFER code = ev(script);
        int n = gamedb.commonevents.add(code);
        startevent(&fieldtask.evchain, SEVSCENE{&fieldtask, &fieldtask}, SEVREF(0, int16_t(n)), -1, -1, nullptr);
        stepevent(&fieldtask.evchain);
    }
    // The battle ends with an outcome; the chain runs on to its end.
    void finish(int16_t outcome)
    {
        fieldtask.childresult = outcome;
        fieldtask.resultpending = 1;
        fieldtask.child.reset();
        for (int i = 0; i < 10 && fieldtask.evchain; i++)
            stepevent(&fieldtask.evchain);
        EXPECT_EQ(fieldtask.evchain, nullptr);
    }
    SMAPCELL &kind(int k) { return *fieldtask.mapinfo.cells.get(k); }

    EVCOMMAND savedcommands[256] = {};
    SFIELDHOOKS savedhooks;
    SDIALOGSEAMS savedseams;
    SLONGVECTOR savedbtlflags;
    std::vector<SEVREF> savedgeneral;
    int16_t savedmapname = 0;
};

} // namespace

TEST_F(FIELDSEAMSTEST, MapNameShowsForTheCount)
{
    gamedb.base.mapnametimes[0] = 90;
    run("mapname(60);");
    EXPECT_EQ(fieldtask.balloon, 60);
    run("mapname(-1);");
    EXPECT_EQ(fieldtask.balloon, 90);
}

TEST_F(FIELDSEAMSTEST, FadesTakeTheMapsOwnTransition)
{
    SFADES0 own;
    own.kind = 2;
    own.colour = 0x123456;
    own.duration = 17;
    fieldtask.mapinfo.settings.battlefadeout = own;
    // The battle fade-out settings are the game's with the map's own over them.
    run("fade(out, (type=btdefo, color=btdefo, wait=btdefo));");
    EXPECT_EQ(fieldtask.fadestate, FADE_OUT);
    EXPECT_EQ(fieldtask.fadeset.kind, 2);
    EXPECT_EQ(fieldtask.fadeset.colour, 0x123456);
    EXPECT_EQ(fieldtask.fadeset.duration, 17);
}

TEST_F(FIELDSEAMSTEST, BattleTakesTheCellUnderThePlayer)
{
    kind(0).enemygroups.set(4, 1);
    kind(0).battlefields.add(7);
    kind(0).battlefieldref.add(8);
    kind(0).conds.add(2);
    fieldtask.mapinfo.damageconds.add(1);
    start("battle();");
    ASSERT_EQ(startedcount, 1);
    EXPECT_EQ(startedparam.block.get16(SBTLPARAM_C::GROUP), 4);
    EXPECT_EQ(startedparam.backlayers.ids(), (std::vector<int16_t>{7}));
    EXPECT_EQ(startedparam.frontlayers.ids(), (std::vector<int16_t>{8}));
    EXPECT_EQ(startedparam.condlist.ids(), (std::vector<int16_t>{1, 2}));
    finish(4);
}

TEST_F(FIELDSEAMSTEST, CellGroupsIncludeTheCellsTheyReferTo)
{
    kind(0).groupref.add(1);
    kind(1).enemygroups.set(6, 3);
    start("battle();");
    ASSERT_EQ(startedcount, 1);
    EXPECT_EQ(startedparam.block.get16(SBTLPARAM_C::GROUP), 6);
    finish(4);
    // A cell without groups starts no battle.
    kind(1).enemygroups.clear();
    start("battle(); evflag(w3, =, 1);");
    EXPECT_EQ(startedcount, 1);
    EXPECT_EQ(flag(3), 1);
}

TEST_F(FIELDSEAMSTEST, OutcomeEventsOfTheMapOrTheGame)
{
    fieldtask.mapinfo.wonevent = SEVREF(0, int16_t(common("evflag(w5, =, 11);")));
    gamedb.generalevents[CFIELD::DEFAULT_LOST] = SEVREF(0, int16_t(common("evflag(w5, =, 22);")));
    gamedb.generalevents[CFIELD::DEFAULT_WON] = SEVREF(0, int16_t(common("evflag(w5, =, 99);")));
    start("battle((enegr=*1)); evflag(w6, =, evf(*selected));");
    finish(1);
    EXPECT_EQ(flag(5), 11);
    EXPECT_EQ(flag(6), 1);
    start("battle((enegr=*1));");
    finish(2);
    EXPECT_EQ(flag(5), 22);
    // No escape event anywhere: nothing runs.
    gamestate.flags.set(5, 0);
    start("battle((enegr=*1));");
    finish(3);
    EXPECT_EQ(flag(5), 0);
    // The block's flag word 1 bit 0 keeps the won event away.
    start("battle((enegr=*1, btm=ie|ns, dg=0));");
    EXPECT_EQ(startedparam.battleflags.get(1) & 1, 0);
}

TEST_F(FIELDSEAMSTEST, OnlyANegativeFlagWordZeroTakesTheMapsFlagWordOne)
{
    fieldtask.mapinfo.flags.set(1, 5);
    const struct {
        const char *command;
        int32_t count, word0;
    } cases[] = {
        {"battle((enegr=*1));", 0, 0},         // no words: left as it is
        {"battle((enegr=*1, dg=-1));", 1, 5},  // negative: the map's word 1
        {"battle((enegr=*1, dg=3));", 1, 3},   // set: kept
    };
    for (const auto &c : cases) {
        start(c.command);
        EXPECT_EQ(startedparam.battleflags.count(), c.count) << c.command;
        EXPECT_EQ(startedparam.battleflags.get(0), c.word0) << c.command;
        finish(1);
    }
}

TEST_F(FIELDSEAMSTEST, LayerCommandsStoreTheMapsLists)
{
    run("btfield((b2, b3)); frontefc((b4));");
    EXPECT_EQ(fieldtask.mapinfo.backlayers.ids(), (std::vector<int16_t>{2, 3}));
    EXPECT_EQ(fieldtask.mapinfo.frontlayers.ids(), (std::vector<int16_t>{4}));
}

// "*selected" (-3) and "*def" (-5) are read as lists: the selected value, or the current lists:
// the battle's own in a battle, else the map's.
TEST_F(FIELDSEAMSTEST, LayerCommandsReadSelectedAndDefaultLists)
{
    static const SINDEXCOMBI battleback{9, 10}, battlefront{11, 12, 13};
    evworld.battlelayers = [](CBATTLE *, bool front) { return front ? &battlefront : &battleback; };
    usebattle();
    auto runwith = [&](const char *script, CBATTLE *fight, int16_t selected) {
        SBUFFER code = ev(script);
        SEVRUNNER *chain = new SEVRUNNER(SEVSCENE{fight ? &battle.task : static_cast<CESSENCE *>(&fieldtask),
                                                  &fieldtask, fight},
                                         &code, nullptr, nullptr, false, -1, nullptr);
        chain->selected = selected; // as a choice box would have set it
        stepevent(&chain);
        hostdeleteevents(chain);
    };
    fieldtask.mapinfo.backlayers = SINDEXCOMBI{2, 3};
    fieldtask.mapinfo.frontlayers = SINDEXCOMBI{4};
    runwith("btfield(*def); frontefc(*def);", nullptr, -1);
    EXPECT_EQ(fieldtask.mapinfo.backlayers.ids(), (std::vector<int16_t>{2, 3}));
    EXPECT_EQ(fieldtask.mapinfo.frontlayers.ids(), (std::vector<int16_t>{4}));
    EXPECT_EQ(fieldtask.backlayers.count(), 2);
    runwith("btfield(*selected);", nullptr, 6);
    EXPECT_EQ(fieldtask.mapinfo.backlayers.ids(), (std::vector<int16_t>{6}));
    // -3 with the selected value -5 takes the current list as -5 does.
    runwith("frontefc(*selected);", nullptr, -5);
    EXPECT_EQ(fieldtask.mapinfo.frontlayers.ids(), (std::vector<int16_t>{4}));
    // In a battle the battle's lists; the map's stay as they are.
    runwith("btfield(*def); frontefc(*def);", battleptr(), -1);
    EXPECT_EQ(battle.task.backlayers.count(), 2);
    EXPECT_EQ(battle.task.frontlayers.count(), 3);
    EXPECT_EQ(fieldtask.mapinfo.backlayers.ids(), (std::vector<int16_t>{6}));
}

TEST_F(FIELDSEAMSTEST, MessageFacesOfMembers)
{
    members.at(1)->current.pictures.facepics.items = {SSRCIND{0, 30}, SSRCIND{2, 32}};
    SBUFFER none;
    SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask}, &none, nullptr, nullptr, false, -1, nullptr);
    EXPECT_EQ(messageface(context, 1, 1, 2), 32);
    EXPECT_EQ(messageface(context, 1, 1, 0), 30);
    EXPECT_EQ(messageface(context, 1, 7, 0), 7);
}

TEST_F(FIELDSEAMSTEST, MemberCellsShowOneAttribute)
{
    CMEMBER &a = *members.at(0);
    a.names.add("Ann");
    a.names.add("Annie");
    a.memc.set8(SMEMVARIA_C::DEFVALUE, 1 | 4);
    a.memc.set64(SMEMVARIA_C::EXP, 1234567);
    // Slot 1 (the index asked for) holds the sword and the knight, slot 0 other records, and
    // items and jobs have names of their own: the attribute and the slot both show.
    const char *items[] = {"Stick", "Sword", "Shield"};
    for (int i = 0; i < 3; i++)
        gamedb.items.atgrow(i)->names.add(items[i]);
    gamedb.jobs.atgrow(0)->names.add("Page");
    gamedb.jobs.atgrow(1)->names.add("Knight");
    wear(0, 0, 0);
    wear(0, 1, 1);
    a.jobs.add(SSRCIND{0, 0});
    a.jobs.add(SSRCIND{1, 1});
    gamestate.flags.set(7, 3);
    SSLCLIST list;
    for (int attribute = 0; attribute <= 6; attribute++)
        list.addmemberinfo(0, int16_t(attribute), 1);
    list.addmemberinfo(9, 4, 0);
    ASSERT_EQ(list.count(), 7);
    std::vector<std::string> subs;
    for (int i = 0; i < 7; i++) {
        const SSLCCELL *cell = list.at(i);
        EXPECT_STREQ(cell->getname().c_str(), "Ann");
        EXPECT_EQ(cell->id, 0);
        subs.push_back(cell->sub.getname().c_str());
    }
    EXPECT_EQ(subs, (std::vector<std::string>{"", "Sword", "Knight", "Annie", "ON", "OFF", "1,234,567"}));
    gamedb.jobs.clear();
}

// Every attribute word of a member and of a party in an expression, on the game's own tables.
TEST_F(FIELDSEAMSTEST, EveryMemberAndPartyAttributeWord)
{
    consttable.entries[15].keys = "Rank,Class,";
    consttable.entries[14].keys = "Hand,Armor,";
    CMEMBER &b = *members.at(1);
    b.memc.set64(SMEMVARIA_C::EXP, 777);
    members.at(0)->memc.set64(SMEMVARIA_C::EXP, 55);
    members.at(0)->icon = 3;
    b.icon = 9;
    b.jobs.add(SSRCIND{0, 5});
    b.jobs.add(SSRCIND{1, 3});
    wear(1, 0, 6);
    wear(1, 1, 2);
    party(0).icon = 4;
    party(0).addmoney(1500);
    party(1).icon = 8;
    const struct {
        const char *expr;
        int64_t value;
    } rows[] = {
        {"mem(*B, exp)", 777},
        {"mem(*A, exp)", 55}, // member 0
        {"mem(*A, icon)", 3},
        {"mem(*B, job, Rank)", 5},
        {"mem(*B, job, Class)", 3},
        {"mem(*C, job, Class)", -1}, // no job in that slot
        {"mem(*B, equip, Hand)", 6},
        {"mem(*B, equip, Armor)", 2},
        {"mem(*C, equip, Armor)", -1},
        {"mem(*B, icon)", 9},
        {"party(P0, count)", 2}, // two of its three slots hold a member
        {"party(P0, mxcount)", 3},
        {"party(P0, icon)", 4},
        {"party(P0, gold)", 1500},
        {"party(P1, count)", 1},
        {"party(P1, mxcount)", 1},
        {"party(P1, icon)", 8},
        {"party(P1, gold)", 0},
        {"party(P2, count)", 0}, // no such party
    };
    for (const auto &r : rows) {
        std::string script = std::string("evflag(w2, =, ") + r.expr + ");";
        run(script.c_str());
        EXPECT_EQ(flag(2), r.value) << r.expr;
    }
    EXPECT_TRUE(capture.reports.empty());
}

// Every code of a music reference, on the field and in a battle: the music number and the volume
// offset each name the scene's music by code (-13 lose, -12 win, -5 by the record type); -1, -2
// and the codes that name nothing stay as they are; -8 and a volume of 8 take their expressions.
TEST_F(FIELDSEAMSTEST, EveryMusicReferenceCode)
{
    for (int i = 0; i < 4; i++) {
        fieldtask.loadedsettings.music[i] = SMUSICSET{int16_t(10 + i), -100 - i};
        fieldtask.mapinfo.settings.music[i] = SMUSICSET{int16_t(20 + i), -200 - i};
    }
    // In a battle: its own music (the battle's, win, lose) and what its parameter block gave.
    static SMUSICSET now[3], given[3];
    for (int i = 0; i < 3; i++) {
        now[i] = SMUSICSET{int16_t(30 + i), -300 - i};
        given[i] = SMUSICSET{int16_t(40 + i), -400 - i};
    }
    const auto savedworld = evworld;
    evworld.battlemusic = [](CBATTLE *, int which) -> SMUSICSET * {
        return which >= 0 && which < 3 ? &now[which] : nullptr;
    };
    evworld.battleparammusic = [](CBATTLE *, int which) -> const SMUSICSET * {
        return which >= 0 && which < 3 ? &given[which] : nullptr;
    };
    const struct {
        bool inbattle;
        int16_t number;
        int32_t volume;
        int type;
        const char *numberexpr, *volumeexpr;
        int16_t music;
        int32_t mode;
    } rows[] = {
        // the music number on the field
        {false, -13, 1, 0, nullptr, nullptr, 23, 1},
        {false, -12, 1, 0, nullptr, nullptr, 22, 1},
        {false, -5, 1, 0, nullptr, nullptr, 10, 1},
        {false, -5, 1, 1, nullptr, nullptr, 10, 1},
        {false, -5, 1, 2, nullptr, nullptr, 11, 1},
        {false, -5, 1, 3, nullptr, nullptr, 12, 1},
        {false, -5, 1, 4, nullptr, nullptr, 13, 1},
        {false, -5, 1, 5, nullptr, nullptr, 10, 1},
        {false, -5, 1, 6, nullptr, nullptr, 21, 1},
        {false, -5, 1, 7, nullptr, nullptr, 22, 1},
        {false, -5, 1, 8, nullptr, nullptr, 23, 1},
        {false, -5, 1, 9, nullptr, nullptr, 10, 1},
        {false, -5, 1, 127, nullptr, nullptr, 10, 1},
        {false, -5, 1, 128, nullptr, nullptr, -5, 1},
        {false, -5, 1, -1, nullptr, nullptr, -5, 1},
        {false, -1, 1, 3, nullptr, nullptr, -1, 1},
        {false, -2, 1, 3, nullptr, nullptr, -2, 1},
        {false, -3, 1, 3, nullptr, nullptr, -3, 1},
        {false, -11, 1, 3, nullptr, nullptr, -11, 1},
        {false, -14, 1, 3, nullptr, nullptr, -14, 1},
        {false, 0, 1, 3, nullptr, nullptr, 0, 1},
        {false, 6, 2, 3, nullptr, nullptr, 6, 2},
        {false, -8, 1, 0, "7", nullptr, 7, 1},
        {false, -8, 1, 0, "0 - 12", nullptr, 22, 1},
        {false, -8, 1, 0, nullptr, nullptr, 0, 1},
        // the volume offset on the field
        {false, 6, 13, 0, nullptr, nullptr, 6, -203},
        {false, 6, 12, 0, nullptr, nullptr, 6, -202},
        {false, 6, 5, 3, nullptr, nullptr, 6, -102},
        {false, 6, 5, 7, nullptr, nullptr, 6, -202},
        {false, 6, 3, 0, nullptr, nullptr, 6, 3}, // names no music
        {false, 6, 0, 0, nullptr, nullptr, 6, 0},
        {false, 6, -4, 0, nullptr, nullptr, 6, -4},
        {false, 6, 8, 0, nullptr, "0 - 30", 6, -30},
        {false, 6, 8, 0, nullptr, "12", 6, -202},
        // in a battle
        {true, -13, 1, 0, nullptr, nullptr, 32, 1},
        {true, -12, 1, 0, nullptr, nullptr, 31, 1},
        {true, -5, 1, 0, nullptr, nullptr, 40, 1},
        {true, -5, 1, 2, nullptr, nullptr, 40, 1},
        {true, -5, 1, 3, nullptr, nullptr, 41, 1},
        {true, -5, 1, 4, nullptr, nullptr, 42, 1},
        {true, -5, 1, 5, nullptr, nullptr, 40, 1},
        {true, -5, 1, 6, nullptr, nullptr, 21, 1},
        {true, -5, 1, 8, nullptr, nullptr, 23, 1},
        {true, -5, 1, 128, nullptr, nullptr, -5, 1},
        {true, 6, 13, 0, nullptr, nullptr, 6, -302},
        {true, 6, 12, 0, nullptr, nullptr, 6, -301},
        {true, 6, 5, 4, nullptr, nullptr, 6, -402},
    };
    for (const auto &r : rows) {
        SBUFFER code;
        code.adddata(uint16_t(r.number), 2);
        code.adddata(0, 2);
        code.adddata(uint32_t(r.volume), 4);
        for (const char *e : {r.numberexpr, r.volumeexpr}) {
            SBUFFER block = e ? ex(e) : SBUFFER();
            code.adddata(block.len(), 4);
            if (block.len())
                code.addbytes(block.data(), block.len());
        }
        SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask, r.inbattle ? battleptr() : nullptr}, &code, nullptr,
                          nullptr, false, -1, nullptr);
        SJUDGE judge;
        SMUSICSET m = readmusicref(context, r.type, judge);
        std::string row = std::to_string(r.number) + " volume " + std::to_string(r.volume) + " type " +
                          std::to_string(r.type) + (r.inbattle ? " in a battle" : " on the field");
        EXPECT_EQ(m.music, r.music) << row;
        EXPECT_EQ(m.mode, r.mode) << row;
        EXPECT_EQ(context.pc, code.len()) << row;
    }
    evworld = savedworld;
}

TEST_F(FIELDSEAMSTEST, AllMembersChoiceListsOnlyListedMembers)
{
    members.at(0)->memc.set8(SMEMVARIA_C::DEFVALUE, 1);
    members.at(2)->memc.set8(SMEMVARIA_C::DEFVALUE, 3);
    start("memslcbox(all, Who, , , );");
    CSELECTBOX *box = dynamic_cast<CSELECTBOX *>(fieldtask.child.get());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->cells.count(), 2);
    EXPECT_EQ(box->cells.at(0)->id, 0);
    EXPECT_EQ(box->cells.at(1)->id, 2);
}

// The map's damage conditions and those of the cell join the battle's list unless the command
// replaces the party's conditions ("chdmg" without "+").
TEST_F(FIELDSEAMSTEST, MapConditionsJoinUnlessTheCommandReplacesThem)
{
    kind(0).enemygroups.set(4, 1);
    kind(0).conds.add(2);
    fieldtask.mapinfo.damageconds.add(0);
    const struct {
        const char *script;
        std::vector<int16_t> conds; // in id order
    } rows[] = {
        {"battle();", {0, 2}},
        {"battle((chdmg=+Stun));", {0, 1, 2}},
        {"battle((chdmg=Stun));", {1}},
    };
    for (const auto &r : rows) {
        startedparam = SBTLPARAM();
        start(r.script);
        ASSERT_EQ(startedcount, 1) << r.script;
        std::vector<int16_t> want = r.conds;
        std::vector<int16_t> got = startedparam.condlist.ids();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << r.script;
        finish(4);
        startedcount = 0;
    }
}

// The camp menu opens as the field's child (kind 8) when the field shows nothing else and no
// battle runs; the event yields once either way.
TEST_F(FIELDSEAMSTEST, TheCampMenuOpensOnAFieldWithoutABattle)
{
    start("campbox; evflag(w2, =, 1);");
    EXPECT_NE(dynamic_cast<CCAMPDIALOG *>(fieldtask.child.get()), nullptr);
    EXPECT_EQ(fieldtask.childkind, CHILD_CAMP);
    EXPECT_EQ(flag(2), 0);
    fieldtask.deletechildren();
    stepevent(&fieldtask.evchain);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(fieldtask.evchain, nullptr);
    // Another child already showing: nothing opens.
    fieldtask.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_NONE);
    CESSENCE *other = fieldtask.child.get();
    start("campbox;");
    EXPECT_EQ(fieldtask.child.get(), other);
    fieldtask.deletechildren();
    hostdeleteevents(fieldtask.evchain);
    fieldtask.evchain = nullptr;
    // In a battle nothing opens.
    usebattle();
    SBUFFER code = ev("campbox;");
    SEVRUNNER *chain =
        new SEVRUNNER(SEVSCENE{&fieldtask, &fieldtask, battleptr()}, &code, nullptr, nullptr, false, -1, nullptr);
    stepevent(&chain);
    EXPECT_EQ(fieldtask.child, nullptr);
    hostdeleteevents(chain);
}

// On the field the screen commands that set the field's settings go on in the same step.
TEST_F(FIELDSEAMSTEST, FieldScreenCommandsGoOnInTheSameStep)
{
    for (const char *script : {"setbtfade(in, *reset);", "setbtfade(out, (type=zoom));", "scrbend(def, def, def, def);",
                               "scrbend(5, 6, 7, 8);", "scrpos(0, 0);", "mapname(1);", "mfade(0, 10FF10, 40);",
                               "mfade(1, 10FF10, 40);", "holcircle(FF0000, 30);", "scroll(-5, 6, 7);"}) {
        gamestate.flags.set(3, 0);
        start((std::string(script) + " evflag(w3, =, 1); return;").c_str());
        EXPECT_EQ(flag(3), 1) << script;
        hostdeleteevents(fieldtask.evchain);
        fieldtask.evchain = nullptr;
    }
}
