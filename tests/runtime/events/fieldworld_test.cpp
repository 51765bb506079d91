// Events on a real field task: its map flags, map events and characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "evfixture.h"
#include "runtime/events/evcommands.h"
#include "runtime/field/field.h"
#include "runtime/field/fieldworld.h"
#include "runtime/host/fades.h"
#include "runtime/host/screengeometry.h"
#include "runtime/script/expreval.h"
#include "runtime/script/flagref.h"

namespace {

class FIELDWORLDTEST : public EVENTTEST {
protected:
    void SetUp() override
    {
        EVENTTEST::SetUp();
        installfieldworld();
        fieldtask.mapnumber = 2;
        for (int i = 0; i < 3; i++) {
            CFCHARA *c = new CFCHARA;
            c->chara.id = int16_t(10 + i);
            c->chara.x = int16_t(5 + i);
            c->index = int16_t(i);
            fieldtask.charas.push_back(c);
        }
        fieldtask.charas[0]->chara.carrier = 2;
        fieldtask.playerindex = 0;
    }
    void TearDown() override
    {
        for (CFCHARA *c : fieldtask.charas)
            delete c;
        fieldtask.charas.clear();
        EVENTTEST::TearDown();
    }
    void run(const char *script)
    {
        SBUFFER code = ev(script);
        SEVRUNNER *chain = new SEVRUNNER(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
        stepevent(&chain);
        hostdeleteevents(chain);
    }
    CFIELD fieldtask;
};

} // namespace

TEST_F(FIELDWORLDTEST, MapFlagsNumberAndRiding)
{
    run("evflag(*inmap:w3, =, 9); evflag(w2, =, map); evflag(w4, =, evf(*riding)); evflag(w5, =, evf(*phase));");
    EXPECT_EQ(fieldtask.mapinfo.flags.get(3), 9);
    EXPECT_EQ(flag(2), 2);
    EXPECT_EQ(flag(4), 1);
    EXPECT_EQ(flag(5), 1);
}

TEST_F(FIELDWORLDTEST, MapEventsRunAsSubEvents)
{
    fieldtask.mapinfo.events.add(ev("evflag(w6, =, 4);"));
    SBUFFER code = ev("subevent(@gate);", "gate,");
    SEVRUNNER *chain = new SEVRUNNER(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
    stepevent(&chain);
    EXPECT_EQ(flag(6), 4);
}

// An event reserved for a character is queued with that character, the reserving event's actor
// and the map it started on. A sub-event runs for the character it names, with the caller's
// actor, selected member and selected field character.
TEST_F(FIELDWORLDTEST, ReservedAndSubEventsKeepTheirCallers)
{
    consttable.entries[37].keys = "c0,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,";
    common("resevent(E1, *target); resevent(E1, *select); evflag(w2, =, evf(*slcmem));");
    SBUFFER code = ev("resevent(E1, c11); subevent(E0, c12);");
    SEVCALLER caller(1, 5, 4, 0, 7);
    SEVRUNNER *chain = new SEVRUNNER(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, &caller, false, -1, nullptr);
    stepevent(&chain);
    hostdeleteevents(chain);
    ASSERT_EQ(fieldtask.evqueue.count(), 3);
    const struct {
        int16_t chara, member;
    } queued[] = {{1, 5}, {2, 5}, {0, 5}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(fieldtask.evqueue.get(i)->callerchara, queued[i].chara) << i;
        EXPECT_EQ(fieldtask.evqueue.get(i)->callermember, queued[i].member) << i;
        EXPECT_EQ(fieldtask.evqueue.get(i)->mapnumber, 2) << i;
    }
    EXPECT_EQ(flag(2), 4);
}

// The field's battle transitions: "out" sets the fade-out, "in" the fade-in, to the settings
// given or, with "*reset", to the map's own; the other one stays as it is.
TEST_F(FIELDWORLDTEST, BattleTransitionsOutAndInEachTheirOwn)
{
    STRANSITION loadedout, loadedin, before;
    loadedout.kind = 7;
    loadedin.kind = 8;
    before.kind = 1;
    fieldtask.loadedsettings.battlefadeout = loadedout;
    fieldtask.loadedsettings.battlefadein = loadedin;
    EVCOMMAND saved[256];
    std::copy(std::begin(evcommands), std::end(evcommands), saved);
    installscreencommands();
    const struct {
        const char *script;
        bool out, reset;
    } rows[] = {
        {"setbtfade(out, (type=zoom));", true, false},
        {"setbtfade(in, (type=zoom));", false, false},
        {"setbtfade(out, *reset);", true, true},
        {"setbtfade(in, *reset);", false, true},
    };
    for (const auto &r : rows) {
        CFLDMAPINFO_C &now = fieldtask.mapinfo.settings;
        now.battlefadeout = before;
        now.battlefadein = before;
        run(r.script);
        const STRANSITION &changed = r.out ? now.battlefadeout : now.battlefadein;
        const STRANSITION &kept = r.out ? now.battlefadein : now.battlefadeout;
        EXPECT_EQ(kept, before) << r.script;
        if (r.reset) {
            EXPECT_EQ(changed, r.out ? loadedout : loadedin) << r.script;
        } else {
            EXPECT_NE(changed, before) << r.script;
            EXPECT_NE(changed.kind, r.out ? 7 : 8) << r.script;
        }
    }
    std::copy(std::begin(saved), std::end(saved), evcommands);
}

TEST_F(FIELDWORLDTEST, CharacterAttributes)
{
    consttable.entries[37].keys = "c0,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,";
    run("evflag(w2, =, fc(c12, x)); evflag(w3, =, fc(c11, x) * 10 + fc(c9, x));");
    EXPECT_EQ(flag(2), 7);
    EXPECT_EQ(flag(3), 60);
}

// The animation frame and time and the character's own music, by the words the compiler writes.
TEST_F(FIELDWORLDTEST, CharacterAnimationAndMusicAttributes)
{
    consttable.entries[37].keys = "c0,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,";
    fieldtask.charas[1]->chara.baseframe = 3;
    fieldtask.charas[1]->chara.basetime = 200;
    fieldtask.charas[1]->chara.music = SMUSICSET{6, 0};
    run("evflag(w2, =, fc(c11, ani)); evflag(w3, =, fc(c11, anw)); evflag(w4, =, fc(c11, bgm));");
    EXPECT_EQ(flag(2), 3);
    EXPECT_EQ(flag(3), 200);
    EXPECT_EQ(flag(4), 6);
}

// Every attribute word of a field character in an expression, each read from its own field.
TEST_F(FIELDWORLDTEST, EveryCharacterAttributeWord)
{
    consttable.entries[37].keys = "c0,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,";
    CFCHARA &c = *fieldtask.charas[1];
    c.chara.visible = 1;
    c.chara.x = 6;
    c.chara.y = 17;
    c.chara.dir = 200; // a signed byte: -56
    c.chara.map = 4;
    c.chara.z = -12;
    c.chara.vspeed = -3;
    c.chara.gravity = 2;
    c.chara.speed = 48;
    c.pictures.walkspeed = 5;
    c.chara.baseframe = 9;
    c.chara.basetime = 300;
    c.pos.height = -7;
    c.chara.music = SMUSICSET{21, 0};
    const struct {
        const char *word;
        int64_t value;
    } rows[] = {
        {"apr", 1},   {"x", 6},    {"y", 17}, {"dir", -56}, {"map", 4},   {"float", -12},  {"jump", -3},
        {"g", 2},     {"spd", 48}, {"ans", 5}, {"ani", 9},   {"anw", 300}, {"height", -7}, {"bgm", 21},
    };
    for (const auto &r : rows) {
        std::string script = std::string("evflag(w2, =, fc(c11, ") + r.word + "));";
        run(script.c_str());
        EXPECT_EQ(flag(2), r.value) << r.word;
    }
    EXPECT_TRUE(capture.reports.empty());
}

// Every attribute word of a map event cell in an expression; the id lists give their first id.
TEST_F(FIELDWORLDTEST, EveryCellAttributeWord)
{
    fieldtask.mapinfo.cells.resize(2);
    SMAPCELL &cell = *fieldtask.mapinfo.cells.get(1);
    cell.cell.ani = 11;
    cell.cell.ans = 12;
    cell.cell.anw = -13;
    cell.cell.encount = 30;
    cell.battlefields.add(4);
    cell.battlefields.add(8);
    cell.battlefieldref.add(6);
    cell.pos.height = -3;
    const struct {
        const char *word;
        int64_t value;
    } rows[] = {
        {"ani", 11}, {"ans", 12}, {"anw", -13}, {"btf", 4}, {"btfrefc", 6}, {"enc", 30}, {"height", -3},
    };
    for (const auto &r : rows) {
        std::string script = std::string("evflag(w2, =, mc(1, ") + r.word + "));";
        run(script.c_str());
        EXPECT_EQ(flag(2), r.value) << r.word;
        script = std::string("evflag(w3, =, mc(0, ") + r.word + "));"; // a cell with empty lists
        run(script.c_str());
        EXPECT_EQ(flag(3), r.value == 4 || r.value == 6 ? -1 : 0) << r.word;
    }
    EXPECT_TRUE(capture.reports.empty());
}

// The map references: a map number as it stands, -2 the field's current map, -4 an expression,
// -6 the map of the given character; and map-cell references, which stand as they are when not
// negative.
TEST_F(FIELDWORLDTEST, MapAndCellReferenceCodes)
{
    fieldtask.charas[1]->chara.map = 9;
    const struct {
        int16_t code;
        const char *expr;
        int16_t character;
        bool withfield;
        int16_t map;
    } rows[] = {
        {7, nullptr, -1, true, 7},      {0, nullptr, -1, true, 0},     {-1, nullptr, -1, true, -1},
        {-7, nullptr, -1, true, -7},    {-2, nullptr, -1, true, 2},    {-2, nullptr, -1, false, -2},
        {-4, "3 + 4", -1, true, 7},     {-4, "0", -1, false, 0},       {-6, nullptr, 1, true, 9},
        {-6, nullptr, 0, true, 0},      {-6, nullptr, -1, true, -6},   {-6, nullptr, 1, false, -6},
    };
    fieldtask.charas[0]->chara.map = 0;
    for (const auto &r : rows) {
        SBUFFER code;
        code.adddata(uint16_t(r.code), 2);
        if (r.expr) {
            SBUFFER e = ex(r.expr);
            code.adddata(e.len(), 4);
            code.addbytes(e.data(), e.len());
        }
        uint32_t at = 0;
        CFIELD *f = r.withfield ? &fieldtask : nullptr;
        EXPECT_EQ(readmapref(code, at, r.character, nullptr, f, nullptr, nullptr), r.map) << r.code;
        EXPECT_EQ(at, code.len()) << r.code;
    }
    for (int16_t cell : {0, 1, 3}) {
        SBUFFER code;
        code.adddata(uint16_t(cell), 2);
        uint32_t at = 0;
        EXPECT_EQ(readmapcellref(code, at, &fieldtask), cell);
        at = 0;
        EXPECT_EQ(readmapcellref(code, at, nullptr), cell); // a cell number needs no field
    }
    SBUFFER under;
    under.adddata(uint16_t(-1), 2);
    uint32_t at = 0;
    EXPECT_EQ(readmapcellref(under, at, nullptr), -1); // no field, no player: no cell
}

TEST_F(FIELDWORLDTEST, CellAttributes)
{
    fieldtask.mapinfo.cells.resize(2);
    fieldtask.mapinfo.cells.get(1)->cell.encount = 30;
    fieldtask.mapinfo.cells.get(1)->battlefields.add(4);
    fieldtask.mapinfo.cells.get(1)->pos.height = -3;
    SBUFFER b;
    for (int attr : {7, 5, 6, 12, 99}) {
        b.clear();
        b.adddata(27, 2); // mc: cell 1, attribute
        b.adddata(1, 2);
        b.adddata(uint32_t(attr), 1);
        int64_t v = evalexpr(b, nullptr, &fieldtask, nullptr, nullptr);
        EXPECT_EQ(v, attr == 7 ? 30 : attr == 5 ? 4 : attr == 6 ? -1 : attr == 12 ? -3 : 0) << attr;
    }
    b.clear();
    b.adddata(27, 2);
    b.adddata(5, 2); // no such cell
    b.adddata(7, 1);
    EXPECT_EQ(evalexpr(b, nullptr, &fieldtask, nullptr, nullptr), 0);
}

// A message placed by the player's height compares it with heights inside the game area, so the
// player's screen y counts from the game area's top wherever that area lies in the texture.
// The fade and spotlight values as expressions read them: the colour whole, the depth signed.
TEST_F(FIELDWORLDTEST, FadeAndSpotlightValues)
{
    fieldtask.view.mainfadecolour = 0xFF102030;
    fieldtask.view.mainfade = uint16_t(-5);
    fieldtask.view.spotcolour = 0x80000001;
    fieldtask.view.spotradius = 30;
    run("evflag(w2, =, mfade(1, col) == 4279246896); evflag(w3, =, mfade(0, dep)); evflag(w4, =, holcircle(r));"
        "evflag(w5, =, holcircle(col) > 0);");
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(3), -5);
    EXPECT_EQ(flag(4), 30);
    EXPECT_EQ(flag(5), 1);
}

// The fade and spotlight nodes read their own operand bytes whatever they name; an attribute
// other than 0 and 1, or the field asked for without one, gives 0.
TEST_F(FIELDWORLDTEST, FadeAndSpotlightNodesByAttribute)
{
    fieldtask.view.mainfadecolour = 0x00102030;
    fieldtask.view.mainfade = uint16_t(-5);
    fieldtask.view.spotcolour = 0x00405060;
    fieldtask.view.spotradius = 30;
    const struct {
        int kind;
        std::vector<uint8_t> operands;
        bool withfield;
        int64_t value;
    } rows[] = {
        {32, {1, 0}, true, 0x102030}, {32, {1, 1}, true, -5}, {32, {0, 1}, true, -5}, {32, {1, 2}, true, 0},
        {32, {0, 255}, true, 0},      {32, {1, 1}, false, 0}, {33, {0}, true, 0x405060}, {33, {1}, true, 30},
        {33, {2}, true, 0},           {33, {255}, true, 0},
    };
    for (const auto &r : rows) {
        SBUFFER b;
        b.adddata(4, 2); // the node plus the literal 1000 behind it
        b.adddata(uint32_t(r.kind), 2);
        b.addbytes(r.operands.data(), uint32_t(r.operands.size()));
        b.adddata(0, 2);
        b.adddata(1000, 4);
        b.adddata(0, 4);
        EXPECT_EQ(evalexpr(b, nullptr, r.withfield ? &fieldtask : nullptr, nullptr, nullptr), r.value + 1000)
            << r.kind << " " << int(r.operands.back()) << (r.withfield ? "" : " without a field");
    }
}

TEST_F(FIELDWORLDTEST, ThePlayersScreenYCountsFromTheGameAreasTop)
{
    const SRECT saved = screenrect;
    screenrect = SRECT{192, 272, 832, 752};
    CFCHARA &p = *fieldtask.charas[0];
    p.chara.visible = 1;
    p.chara.y = 10;
    fieldtask.view.viewy = 64;
    int32_t y = -1;
    ASSERT_TRUE(evworld.playerscreeny(&fieldtask, &y));
    EXPECT_EQ(y, 10 * 32 - 64);
    // The sub-cell offset counts down the screen and the height up it, both in quarters.
    const struct {
        int16_t suby, z;
        int32_t y;
    } rows[] = {{64, 0, 10 * 32 + 16 - 64}, {-64, 0, 10 * 32 - 16 - 64}, {0, 40, 10 * 32 - 10 - 64},
                {64, 32, 10 * 32 + 8 - 64}, {-32, 32, 10 * 32 - 16 - 64}};
    for (const auto &r : rows) {
        p.chara.suby = r.suby;
        p.chara.z = r.z;
        ASSERT_TRUE(evworld.playerscreeny(&fieldtask, &y));
        EXPECT_EQ(y, r.y) << r.suby << " " << r.z;
    }
    p.chara.suby = 0;
    p.chara.z = 0;
    p.chara.visible = 0;
    EXPECT_FALSE(evworld.playerscreeny(&fieldtask, &y));
    screenrect = saved;
}

// Start-up installs the field's entries before any field exists: without a field each answers
// "not there", so events on the title read nothing and change nothing.
TEST_F(FIELDWORLDTEST, WithoutAFieldEveryEntryAnswersNotThere)
{
    CFIELD *none = nullptr;
    int16_t id = 7, member = 7;
    int32_t y = 7;
    SFADEMAP fades;
    EXPECT_EQ(evworld.fieldtask(none), nullptr);
    EXPECT_EQ(evworld.mapnumber(none), -1);
    EXPECT_EQ(evworld.mapflags(none), nullptr);
    EXPECT_EQ(evworld.mapevents(none), nullptr);
    EXPECT_EQ(evworld.riding(none), 0);
    EXPECT_EQ(evworld.savelocked(none), 0);
    EXPECT_EQ(evworld.charcount(none), 0);
    EXPECT_FALSE(evworld.chara(none, 0, &id, &member));
    EXPECT_EQ(evworld.player(none), -1);
    EXPECT_EQ(evworld.carrier(none, 0), -1);
    EXPECT_EQ(evworld.charattr(none, 0, 2), 0);
    EXPECT_EQ(evworld.cellattr(none, 0, 1), 0);
    EXPECT_EQ(evworld.charamap(none, 0), -6);
    EXPECT_EQ(evworld.cellunderplayer(none), -1);
    EXPECT_EQ(evworld.charapictures(none, 0), nullptr);
    EXPECT_FALSE(evworld.playerscreeny(none, &y));
    EXPECT_EQ(evworld.mapsettings(none), nullptr);
    EXPECT_EQ(evworld.maploaded(none), nullptr);
    EXPECT_EQ(evworld.fieldmusic(none), nullptr);
    evworld.freecamera(none);
    evworld.placeview(none, 1, 2);
    evworld.showmapname(none, 3);
    EXPECT_FALSE(evworld.fademap(none, &fades));
    EXPECT_FALSE(evworld.outcomeevent(none, 1).isset());
    EXPECT_EQ(evworld.mapcell(none, 0), nullptr);
    EXPECT_EQ(evworld.cellgroups(none, 0).count(), 0);
    EXPECT_EQ(evworld.mapconditions(none), nullptr);
    EXPECT_EQ(evworld.maplayers(none, false), nullptr);
    EXPECT_EQ(evworld.maplayers(none, true), nullptr);
}
