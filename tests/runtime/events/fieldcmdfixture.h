#pragma once
// Field commands on a real field task built by hand: a 10 x 8 map whose cell kind 1 needs
// ability 5, and three map characters named hero (0), npc (1) and box (2) for the scripts.
#include <gtest/gtest.h>

#include "core/code/oplayout.h"
#include "core/data/infoclasses.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "evfixture.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/field.h"
#include "runtime/field/fieldworld.h"
#include "runtime/host/eventchain.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/base/datafile.h"
#include "core/data/pictrecords.h"
#include "core/data/sections.h"
#include "tests/core/data/datafilebuilder.h"
#include "tests/support/tempfolder.h"

// A data file of its own holding one move-point list, the data file in use until the end of the
// scope; saved says whether it could be written.
class MOVEPOINTFILE {
public:
    explicit MOVEPOINTFILE(const std::vector<SWARPENTRY> &entries) : oldpath(getdatafilepath())
    {
        const std::string path = (std::filesystem::path(folder.path()) / "b_info.dat").string();
        SWARPPOS warp;
        warp.entries = entries;
        DATAFILEBUILDER file;
        SBUFFER record;
        warp.write(record);
        file.addrecord(SECTION_MOVEPOINTS, record);
        saved = file.save(path);
        setdatafilepath(path.c_str());
    }
    ~MOVEPOINTFILE() { setdatafilepath(oldpath.c_str()); }
    MOVEPOINTFILE(const MOVEPOINTFILE &) = delete;
    MOVEPOINTFILE &operator=(const MOVEPOINTFILE &) = delete;
    bool saved = false;

private:
    TEMPFOLDER folder;
    std::string oldpath;
};

class FIELDCMDTEST : public EVENTTEST {
protected:
    void SetUp() override
    {
        EVENTTEST::SetUp();
        savedmvpat = keymvpat;
        savedcharas = consttable.entries[37].keys;
        consttable.entries[37].keys = "hero,npc,box,ghost,";
        keymvpat = "still,loop,";
        consttable.entries[28].keys = "m0,m1,m2,m3,";
        consttable.entries[31].keys = "r0,r1,r2,r3,r4,r5,";
        installfieldworld();
        installfieldcommands();
        gamedb.base.screenwidth = 640;
        gamedb.base.screenheight = 480;
        gamedb.mvpatterns.clear();
        fieldcharas.clear();
        fieldtask.grid = CMAP(10, 8, 1, 0);
        fieldtask.mapinfo.cells.resize(2);
        fieldtask.mapinfo.cells.get(1)->regions.add(5);
        fieldtask.mapnumber = 0;
        for (int i = 0; i < 3; i++) {
            CFCHARA c;
            c.chara.id = int16_t(i);
            c.chara.x = int16_t(2 + i);
            c.chara.y = 3;
            c.chara.speed = 32;
            c.chara.visible = 1;
            c.chara.tmpmvpat = -1;
            c.chara.mvpat = -1;
            fieldtask.mapinfo.charas.charas.push_back(c);
        }
        fieldtask.buildcharalist();
        fieldtask.playerindex = 0;
    }
    void TearDown() override
    {
        gamedb.mvpatterns.clear();
        keymvpat = savedmvpat;
        consttable.entries[37].keys = savedcharas;
        EVENTTEST::TearDown();
    }

    // Runs a script on the field to its end or first yield; the judgement afterwards.
    int8_t run(const char *script, const SEVCALLER *caller = nullptr) { return runcode(ev(script), caller); }
    int8_t runcode(const SBUFFER &code, const SEVCALLER *caller = nullptr)
    {
        SEVRUNNER *chain = new SEVRUNNER(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, caller, false, -1, nullptr);
        SJUDGE judge;
        chain->run(judge);
        hostdeleteevents(chain);
        return judge.value;
    }
    // Runs the first command of a script once and checks that it read exactly what the code
    // layout says the command holds. The judgement.
    int8_t once(const char *script, SEVRUNNER **keep = nullptr) { return oncecode(ev(script), keep, script); }
    // The same in an event whose selected value is given.
    int8_t onceselected(const char *script, int16_t selected)
    {
        return oncecode(ev(script), nullptr, script, &selected);
    }
    int8_t oncecode(const SBUFFER &code, SEVRUNNER **keep = nullptr, const char *script = "",
                    const int16_t *selected = nullptr)
    {
        SEVRUNNER *context = new SEVRUNNER(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
        if (selected)
            context->selected = *selected;
        SJUDGE judge;
        int wait = context->command(judge);
        SOPCURSOR walk(code);
        EXPECT_TRUE(walkcommand(walk)) << script << ": " << walk.why();
        if (!wait) {
            EXPECT_EQ(context->pc, walk.pos()) << script;
        }
        if (keep)
            *keep = context;
        else
            delete context;
        return judge.value;
    }
    // The code of a script with a mode word the compiler does not know (it writes 0xFF for it and
    // the operands as usual): the script compiled with a known word, the one byte in which it
    // differs from its twin (the mode byte) set to 0xFF, or to another byte no word writes.
    SBUFFER unknownmode(const char *script, const char *twin, uint8_t mode = 0xFF)
    {
        SBUFFER code = ev(script), other = ev(twin);
        EXPECT_EQ(code.len(), other.len());
        int differ = 0;
        for (uint32_t i = 0; i < code.len() && i < other.len(); i++)
            if (code.data()[i] != other.data()[i]) {
                code.data()[i] = mode;
                differ++;
            }
        EXPECT_EQ(differ, 1);
        return code;
    }
    CFCHARA &c(int i) { return *fieldtask.chara(i); }
    CFIELD *fieldptr() { return &fieldtask; }

    CFIELD fieldtask;

private:
    decltype(keymvpat) savedmvpat;
    decltype(SCONSTENTRY::keys) savedcharas;
};

// Two parties over three members, items with stack limits: Herb 5, Potion 9, Key 1.
class PARTYCMDTEST : public FIELDCMDTEST {
protected:
    void SetUp() override
    {
        FIELDCMDTEST::SetUp();
        consttable.entries[3].keys = "A,B,C,";
        consttable.entries[4].keys = "P0,P1,P2,";
        consttable.entries[5].keys = "Slime,Bat,";
        savedtimers = keytimerflag;
        keytimerflag = "t0,t1,t2,";
        int16_t limits[] = {5, 9, 1};
        for (int i = 0; i < 3; i++)
            gamedb.items.atgrow(i)->itemc.set16(SITEMINFO_C::STACKLIMIT, limits[i]);
        members.resize(3);
        parties.clear();
        for (int p = 0; p < 2; p++) {
            SPARTY *party = parties.atgrow(p);
            for (int16_t m : p == 0 ? std::vector<int16_t>{0, 1, -1} : std::vector<int16_t>{2}) {
                SFORMSLOT s;
                s.member = m;
                party->formation.add(s);
            }
        }
        gamestate.party = 0;
        // Items (7) and parties (4) keep dictionaries in id sets 5 and 6.
        gamedb.datatypes.atgrow(7)->dictslot = 5;
        gamedb.datatypes.atgrow(4)->dictslot = 6;
    }
    void TearDown() override
    {
        gamedb.datatypes.clear();
        keytimerflag = savedtimers;
        parties.clear();
        members.clear();
        gamedb.items.clear();
        FIELDCMDTEST::TearDown();
    }
    SPARTY &party(int p) { return *parties.at(p); }
    // Two equipment slot types, "weapon" and "armor"; the items named are equipment.
    static void twoslots(std::initializer_list<int> equipment = {})
    {
        gamedb.eqtypes.atgrow(1);
        consttable.entries[14].keys = "weapon,armor,";
        for (int i : equipment)
            gamedb.items.at(i)->equip = std::make_unique<SITEMEQUIP>();
    }
    void wear(int member, int16_t type, int16_t item)
    {
        SSRCIND e;
        e.key = type;
        e.value = item;
        members.at(member)->equipment.add(e);
    }
    // A Herb (item 0) in every place a loss can take from: one in party 0's bag, one worn by
    // members A (in the formation) and C (outside it), 2 in the global bag and 3 in party 1's.
    void herbseverywhere()
    {
        party(0).bag.clear();
        party(0).bag.set(0, 1);
        for (int m : {0, 2}) {
            members.at(m)->equipment.items.clear();
            wear(m, 0, 0);
        }
        gamestate.items.clear();
        gamestate.items.set(0, 2);
        party(1).bag.clear();
        party(1).bag.set(0, 3);
    }

private:
    decltype(keytimerflag) savedtimers;
};
