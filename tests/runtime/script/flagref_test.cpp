// Flag references of every kind, read and stored through evflag, and the id, character and
// member references.
#include <gtest/gtest.h>

#include <string>

#include "core/base/datafile.h"
#include "core/data/battler.h"
#include "core/data/sections.h"
#include "runtime/host/config.h"
#include "runtime/script/expreval.h"
#include "runtime/script/flagref.h"
#include "tests/core/data/datafilebuilder.h"
#include "tests/runtime/events/evfixture.h"
#include "tests/support/tempfolder.h"

namespace {

class FLAGTEST : public EVENTTEST {
protected:
    // Runs a script as an event with the fake field and battle as given.
    void run(const char *script, bool withfield, bool withbattle, int16_t selected = -1)
    {
        SBUFFER code = ev(script);
        SEVRUNNER *chain = new SEVRUNNER(SEVSCENE{&task, withfield ? fieldptr() : nullptr,
                                                  withbattle ? battleptr() : nullptr, nullptr},
                                         &code, &args, nullptr, false, -1, nullptr);
        chain->selected = selected;
        last = chain;
        int n = 0;
        while (chain && n++ < 20) {
            SJUDGE j;
            if (!chain->run(j)) {
                lastselected = chain->selected;
                lastargs = chain->args;
                delete chain;
                chain = nullptr;
            }
        }
    }
    SINT64VECTOR args;
    SINT64VECTOR lastargs;
    int16_t lastselected = 0;
    SEVRUNNER *last = nullptr;
};

} // namespace

TEST_F(FLAGTEST, EventFlagWordsAndTheirPairs)
{
    run("evflag(*64:w4, =, 4886718345); evflag(w2, =, evf(*64:w4) / 16); evflag(w3, =, evf(*64:w11));", false,
        false);
    EXPECT_EQ(flag(4), 0x23456789);
    EXPECT_EQ(flag(5), 1);
    EXPECT_EQ(flag(2), int32_t(0x12345678));
    gamestate.flags.set(11, 9);
    EXPECT_EQ(gamestate.flags.count(), 12);
    run("evflag(w3, =, evf(*64:w11));", false, false); // the last word: high half 0
    EXPECT_EQ(flag(3), 9);
}

TEST_F(FLAGTEST, AssigningZeroToTheLastWordShortensFlags)
{
    gamestate.flags.set(6, 5);
    run("evflag(w6, =, 0); evflag(w2, =, evf(w6) + 1);", false, false);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(gamestate.flags.count(), 3);
}

TEST_F(FLAGTEST, MapAndBattleFlagsNeedTheirScenes)
{
    usefield();
    usebattle();
    run("evflag(*inmap:w2, =, 4); evflag(*inmap64:w4, =, -2); evflag(*inbtl:b1, =, 6); evflag(w2, =, evf(*inmap:w2));",
        false, false);
    EXPECT_EQ(field.flags.count(), 0);
    EXPECT_EQ(battle.flags.count(), 0);
    EXPECT_EQ(flag(2), 0);
    run("evflag(*inmap:w2, =, 4); evflag(*inmap64:w4, =, -2); evflag(*inbtl:b1, =, 6); evflag(w2, =, evf(*inmap:w2));"
        "evflag(w3, =, evf(*inbtl:b1));",
        true, true);
    EXPECT_EQ(field.flags.get(2), 4);
    EXPECT_EQ(field.flags.get(4), -2);
    EXPECT_EQ(field.flags.get(5), -1);
    EXPECT_EQ(battle.flags.get(1), 6);
    EXPECT_EQ(flag(2), 4);
    EXPECT_EQ(flag(3), 6);
}

TEST_F(FLAGTEST, DgtypeIsBattleWordZeroElseMapWordOne)
{
    usefield();
    usebattle();
    run("evflag(*dgtype, =, 7);", true, false);
    EXPECT_EQ(field.flags.get(1), 7);
    run("evflag(*dgtype, =, 8); evflag(w2, =, evf(*dgtype));", true, true);
    EXPECT_EQ(battle.flags.get(0), 8);
    EXPECT_EQ(field.flags.get(1), 7);
    EXPECT_EQ(flag(2), 8);
    // Read on the field it is the map's word 1 again.
    field.flags.set(0, 3);
    field.flags.set(2, 4);
    run("evflag(w3, =, evf(*dgtype));", true, false);
    EXPECT_EQ(flag(3), 7);
}

TEST_F(FLAGTEST, PhaseRidingSysflagSaveable)
{
    usefield();
    usebattle();
    run("evflag(w2, =, evf(*phase));", false, false);
    EXPECT_EQ(flag(2), 0);
    run("evflag(w2, =, evf(*phase));", true, false);
    EXPECT_EQ(flag(2), 1);
    run("evflag(w2, =, evf(*phase));", true, true);
    EXPECT_EQ(flag(2), 2);
    field.riding = 1;
    run("evflag(w3, =, evf(*riding)); evflag(*riding, =, 0);", true, false);
    EXPECT_EQ(flag(3), 1);
    gamestate.flags.set(0, 0x7);
    field.flags.set(0, 0x5);
    run("evflag(w4, =, evf(*sysflag)); evflag(w5, =, evf(*saveable));", true, false);
    EXPECT_EQ(flag(4), 5);
    EXPECT_EQ(flag(5), 1);
    evworld.savelocked = [](CFIELD *) { return 1; };
    run("evflag(w5, =, evf(*saveable));", true, false);
    EXPECT_EQ(flag(5), 0);
    run("evflag(w4, =, evf(*sysflag)); evflag(w5, =, evf(*saveable));", false, false);
    EXPECT_EQ(flag(4), 0);
    EXPECT_EQ(flag(5), 0);
}

TEST_F(FLAGTEST, SwitchReadsOneBit)
{
    gamestate.flags.set(10, 8);
    run("evflag(w2, =, evf(*sw:low)); evflagsw(low, =, 0); evflag(w3, =, evf(w10));", false, false);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(3), 0);
}

TEST_F(FLAGTEST, SwitchBitFortyOfASixtyFourBitValueAndBeyond)
{
    // Bits 0, 40 and 63 set: a bit number of 64 or more that wrapped round would read bit 0.
    gamestate.flags.setint64(4, int64_t(0x8000010000000001ULL));
    // *sw: over a 64-bit reference with bit 40, and with bit 64 (no bit): built by the compiler's
    // flag reference of *64:w4 followed by the bit byte.
    SBUFFER ref = ex("evf(*64:w4)"); // kind 25, then the flag reference
    for (int bit : {40, 39, 41, 0, 1, 63, 62, 64, 65, 200}) {
        SBUFFER b;
        b.adddata(25, 2);
        b.adddata(11, 1);
        b.addbytes(ref.data() + 2, ref.len() - 2);
        b.adddata(uint32_t(bit), 1);
        EXPECT_EQ(evalexpr(b, nullptr, nullptr, nullptr, nullptr), bit == 40 || bit == 0 || bit == 63 ? 1 : 0) << bit;
    }
}

TEST_F(FLAGTEST, SelectedSlcmemAndArguments)
{
    evworld.membercount = [] { return 3; };
    run("evarg(a0,a1,a2,a3,a4,a5,a6,a7,a8,a9); evflag(*selected, =, 70000); evflag(*slcmem, =, 2); evflag(w2, =, evf(*slcmem)); evflag(*slcmem, =, 3);"
        "evflag(w3, =, evf(*slcmem)); evflag(*evarg:a1, =, 4); evflag(w4, =, evf(*evarg:a0) + evf(*evarg:a9));",
        false, false);
    EXPECT_EQ(lastselected, 4464);
    EXPECT_EQ(flag(2), 2);
    EXPECT_EQ(flag(3), -1);
    EXPECT_EQ(lastargs.get(1), 4);
    EXPECT_EQ(flag(4), 0);
}

TEST_F(FLAGTEST, BattleResultByte)
{
    usebattle();
    run("evflag(*btres, =, 258); evflag(w2, =, evf(*btres));", false, true);
    EXPECT_EQ(battle.result, 2);
    EXPECT_EQ(flag(2), 2);
    run("evflag(w3, =, evf(*btres) + 1);", false, false);
    EXPECT_EQ(flag(3), 1);
}

TEST_F(FLAGTEST, ConfigSettings)
{
    settings = SCONFIG();
    settings.musicvol = -1200;
    run("evflag(w2, =, evf(*config:musicvol)); evflag(*config:soundvol, =, -300); evflag(*config:automute, =, 257);",
        false, false);
    EXPECT_EQ(flag(2), -1200);
    EXPECT_EQ(settings.soundvol, -300);
    EXPECT_EQ(settings.automute, 1);
    settings = SCONFIG();
}

// Every setting word of "*config:": each reads its own setting (bytes sign-extended, the volumes
// whole) and stores into it (bytes as their low byte); the window mode is only read, and the
// numbers 12 and 13 name no setting.
TEST_F(FLAGTEST, EveryConfigSettingWord)
{
    const struct {
        const char *word;
        int8_t SCONFIG::*byte;
        int32_t SCONFIG::*whole;
        bool writable;
    } rows[] = {
        {"soundmute", &SCONFIG::soundmute, nullptr, true},      {"soundvol", nullptr, &SCONFIG::soundvol, true},
        {"soundrev", &SCONFIG::soundrev, nullptr, true},        {"musicmute", &SCONFIG::musicmute, nullptr, true},
        {"musicvol", nullptr, &SCONFIG::musicvol, true},        {"musicrev", &SCONFIG::musicrev, nullptr, true},
        {"automute", &SCONFIG::automute, nullptr, true},        {"autopause", &SCONFIG::autopause, nullptr, true},
        {"redrawparent", &SCONFIG::redrawparent, nullptr, true}, {"usesleep", &SCONFIG::usesleep, nullptr, true},
        {"scshomode", &SCONFIG::scshomode, nullptr, true},      {"dspdrewtime", &SCONFIG::dspdrewtime, nullptr, true},
        {"default", nullptr, nullptr, false},                   {"defwnd", nullptr, nullptr, false},
        {"winmode", &SCONFIG::winmode, nullptr, false},
    };
    int i = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.word);
        settings = SCONFIG();
        // Every setting holds a value of its own, so a word that reads another setting shows.
        int k = 0;
        for (const auto &o : rows) {
            if (o.byte)
                settings.*o.byte = int8_t(-1 - k);
            if (o.whole)
                settings.*o.whole = -1000 - k;
            k++;
        }
        std::string script = std::string("evflag(w2, =, evf(*config:") + r.word + ")); evflag(*config:" + r.word +
                             ", =, " + std::to_string(256 + 1 + i) + ");";
        run(script.c_str(), false, false);
        EXPECT_EQ(flag(2), r.byte ? -1 - i : r.whole ? -1000 - i : 0);
        if (r.byte) {
            EXPECT_EQ(settings.*r.byte, r.writable ? int8_t(1 + i) : int8_t(-1 - i));
        }
        if (r.whole) {
            EXPECT_EQ(settings.*r.whole, 256 + 1 + i);
        }
        // No other setting changed.
        k = 0;
        for (const auto &o : rows) {
            if (k != i && o.byte) {
                EXPECT_EQ(settings.*o.byte, int8_t(-1 - k)) << o.word;
            }
            if (k != i && o.whole) {
                EXPECT_EQ(settings.*o.whole, -1000 - k) << o.word;
            }
            k++;
        }
        i++;
    }
    settings = SCONFIG();
}

TEST_F(FLAGTEST, RedrawFlagOfTheScene)
{
    usefield();
    run("evflag(*redrawiadlg, =, 0);", true, false);
    EXPECT_EQ(field.task.view.redrawdialogs, 0);
    run("evflag(w2, =, evf(*redrawiadlg) + 5);", true, false);
    EXPECT_EQ(flag(2), 5);
}

// "*saveable" looks at bit 0 of each word alone: the other bits set do not stand for it.
TEST_F(FLAGTEST, SaveableTakesBitZeroOfEachWord)
{
    usefield();
    const struct {
        int32_t event, map;
        int expect;
    } rows[] = {
        {1, 1, 1}, {0x6, 0x7, 0}, {0x7, 0x6, 0}, {-1, 1, 1}, {1, -1, 1}, {-2, -1, 0}, {-1, -2, 0}, {0, 0, 0},
    };
    for (const auto &r : rows) {
        gamestate.flags.clear();
        gamestate.flags.set(0, r.event);
        field.flags.clear();
        field.flags.set(0, r.map);
        run("evflag(w5, =, evf(*saveable));", true, false);
        EXPECT_EQ(flag(5), r.expect) << r.event << " " << r.map;
    }
}

// The scene task of an event is the battle when there is one, else the field: "*redrawiadlg" and
// mfade with selector 0 read (and the flag stores into) the battle's, selector 1 and holcircle the
// field's even in a battle.
TEST_F(FLAGTEST, SceneValuesComeFromTheBattleElseTheField)
{
    usefield();
    usebattle();
    field.task.view.redrawdialogs = 3;
    battle.task.view.redrawdialogs = 5;
    field.task.view.mainfade = 40;
    battle.task.view.mainfade = 90;
    field.task.view.spotradius = 30;
    battle.task.view.spotradius = 60;
    run("evflag(w2, =, evf(*redrawiadlg)); evflag(w3, =, mfade(0, dep)); evflag(w4, =, mfade(1, dep));"
        "evflag(w5, =, holcircle(r)); evflag(*redrawiadlg, =, 7);",
        true, true);
    EXPECT_EQ(flag(2), 5);
    EXPECT_EQ(flag(3), 90);
    EXPECT_EQ(flag(4), 40);
    EXPECT_EQ(flag(5), 30);
    EXPECT_EQ(battle.task.view.redrawdialogs, 7);
    EXPECT_EQ(field.task.view.redrawdialogs, 3);
    run("evflag(w2, =, evf(*redrawiadlg)); evflag(w3, =, mfade(0, dep)); evflag(*redrawiadlg, =, 8);", true,
        false);
    EXPECT_EQ(flag(2), 3);
    EXPECT_EQ(flag(3), 40);
    EXPECT_EQ(field.task.view.redrawdialogs, 8);
    EXPECT_EQ(battle.task.view.redrawdialogs, 7);
}

TEST_F(FLAGTEST, SrcIndexIsAnExpression)
{
    run("evflag(*src:2 + 3, =, 11); evflag(w2, =, evf(*src:5));", false, false);
    EXPECT_EQ(flag(5), 11);
    EXPECT_EQ(flag(2), 11);
}

TEST_F(FLAGTEST, ReadOnlyKindsStoreNothing)
{
    run("evflag(*phase, =, 5); evflag(*sysflag, =, 5); evflag(*reset:w2, =, 5);", false, false);
    EXPECT_EQ(gamestate.flags.count(), 0);
}

TEST_F(FLAGTEST, ReadIdSpecials)
{
    gamestate.flags.set(1, 0x12345);
    SBUFFER b;
    b.adddata(uint16_t(-7), 2);
    b.adddata(uint16_t(-3), 2);
    b.adddata(9, 2);
    uint32_t at = 0;
    EXPECT_EQ(readid(b, at, 42), 0x2345);
    EXPECT_EQ(readid(b, at, 42), 42);
    EXPECT_EQ(readid(b, at, 42), 9);
    gamestate.flags.clear();
    at = 0;
    EXPECT_EQ(readid(b, at, 42), 0);
}

TEST_F(FLAGTEST, CharacterIds)
{
    usefield();
    field.charas = {{true, 5, -1, -1}, {true, 7, 2, 0}, {false, 5, -1, -1}, {true, 5, 1, -1}};
    field.player = 1;
    SEVCALLER c(2, -1, 1, 0, -1);
    EXPECT_EQ(resolvecharid(7, &c, fieldptr()), 1);
    EXPECT_EQ(resolvecharid(9, &c, fieldptr()), -1);
    EXPECT_EQ(resolvecharid(-1, &c, fieldptr()), 2);
    EXPECT_EQ(resolvecharid(-2, &c, fieldptr()), 1);
    EXPECT_EQ(resolvecharid(-4, &c, fieldptr()), 0);
    EXPECT_EQ(resolvecharid(-5, &c, fieldptr()), 3); // next with id 5, the empty entry skipped
    EXPECT_EQ(resolvecharid(-7, &c, fieldptr()), 1);
    EXPECT_EQ(resolvecharid(-9, &c, fieldptr()), 3);
    EXPECT_EQ(resolvecharid(-6, &c, fieldptr()), -6);
    EXPECT_EQ(resolvecharid(-3, &c, fieldptr()), -3);
    EXPECT_EQ(resolvecharid(-8, &c, fieldptr()), -8);
    EXPECT_EQ(resolvecharid(-11, &c, fieldptr()), -11);
    EXPECT_EQ(resolvecharid(5, &c, fieldptr()), 0); // the first with the id
    EXPECT_EQ(resolvecharid(0, &c, fieldptr()), -1);
    SEVCALLER last(-1, -1, -1, 3, -1);
    EXPECT_EQ(resolvecharid(-5, &last, fieldptr()), -1); // the last with its id
    EXPECT_EQ(resolvecharid(-9, &last, fieldptr()), 0);  // no member selected: one that shows none
}

// The searches of the character list: by id (never a negative one), by the member shown (a
// negative member matches too), and the next entry after an index, or the next with its id:
// none for a negative index, one beyond the list, an empty entry, or when none follows.
TEST_F(FLAGTEST, CharacterListSearches)
{
    usefield();
    field.charas = {{true, -3, -1, -1}, {true, 5, 2, -1}, {false, 5, -1, -1}, {true, 5, -1, -1}, {true, 5, -1, -1}};
    CFIELD *f = fieldptr();
    EXPECT_EQ(findcharabyid(f, -3), -1);
    EXPECT_EQ(findcharabyid(f, -1), -1);
    EXPECT_EQ(findcharabyid(f, 5), 1);
    EXPECT_EQ(findcharabyid(f, 6), -1);
    EXPECT_EQ(findcharabymember(f, 2), 1);
    EXPECT_EQ(findcharabymember(f, -1), 0);
    EXPECT_EQ(findcharabymember(f, 4), -1);
    const struct {
        int16_t index, nextvalid, nextsameid;
    } rows[] = {
        {-1, -1, -1}, {0, 1, -1}, {1, 3, 3}, {2, -1, -1}, {3, 4, 4}, {4, -1, -1}, {5, -1, -1},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(nextvalidchara(f, r.index), r.nextvalid) << r.index;
        EXPECT_EQ(nextsameidchara(f, r.index), r.nextsameid) << r.index;
    }
}

TEST_F(FLAGTEST, CharacterReferenceCarrier)
{
    usefield();
    field.charas = {{true, 5, -1, -1}, {true, 7, 2, 0}};
    // A character reference of the compiler: id, carrier flag, offset.
    SBUFFER b;
    b.adddata(7, 2);
    b.adddata(1, 1);
    b.adddata(0, 1);
    b.adddata(5, 2);
    b.adddata(1, 1);
    b.adddata(0, 1);
    b.adddata(5, 2);
    b.adddata(0, 1);
    b.adddata(1, 1);
    uint32_t at = 0;
    EXPECT_EQ(readcharref(b, at, nullptr, fieldptr(), nullptr), 0);  // 7 rides 5
    EXPECT_EQ(readcharref(b, at, nullptr, fieldptr(), nullptr), -1); // 5 rides nothing
    EXPECT_EQ(readcharref(b, at, nullptr, fieldptr(), nullptr), 1);  // offset 1
    at = 0;
    EXPECT_EQ(readcharref(b, at, nullptr, nullptr, nullptr), -1);    // no field
    EXPECT_EQ(at, 4u);
}

TEST_F(FLAGTEST, MemberReferenceKinds)
{
    evworld.membercount = [] { return 4; };
    evworld.formationsize = [] { return 3; };
    evworld.formationmember = [](int s) { return int16_t(s == 0 ? -1 : s == 1 ? 3 : 0); };
    evworld.leaderslot = [] { return int16_t(1); };
    SEVRUNNER context(SEVSCENE{nullptr, nullptr, nullptr, nullptr}, (const SBUFFER *)nullptr, nullptr, nullptr, false, -1, nullptr);
    context.caller.member = 3;
    struct CASE {
        std::vector<uint8_t> bytes;
        int16_t expect;
    } cases[] = {
        {{0}, 3}, {{1, 2, 0}, 0}, {{1, 0, 0}, -1}, {{1, 9, 0}, -1}, {{2, 9, 0}, 9}, {{6}, 3}, {{7}, 3},
        {{8}, 0}, {{9}, 0}, {{10}, -1}, {{11}, -2},
        {{1, 3, 0}, -1},    // the slot just beyond the formation of three
        {{1, 0xFF, 0xFF}, -1}, // a negative slot
    };
    for (const CASE &c : cases) {
        SBUFFER b;
        b.addbytes(c.bytes.data(), uint32_t(c.bytes.size()));
        uint32_t at = 0;
        EXPECT_EQ(readmemref(b, at, &context, nullptr, nullptr, nullptr), c.expect) << int(c.bytes[0]);
        EXPECT_EQ(at, b.len());
    }
    // Chosen by an expression: a member index below the count of four, else -1.
    const struct {
        const char *expr;
        int16_t expect;
    } chosen[] = {{"0", 0}, {"3", 3}, {"4", -1}, {"5", -1}, {"0 - 1", -1}};
    for (const auto &c : chosen) {
        SBUFFER e = ex(c.expr), b;
        b.adddata(3, 1);
        b.adddata(e.len(), 4);
        b.addbytes(e.data(), e.len());
        uint32_t at = 0;
        EXPECT_EQ(readmemref(b, at, &context, nullptr, nullptr, nullptr), c.expect) << c.expr;
        EXPECT_EQ(at, b.len());
    }
    // The selected member at both ends of the member table of four and past them.
    const struct {
        uint8_t kind;
        int16_t selected, expect;
    } selectedrows[] = {
        {6, -1, -1}, {6, 0, 0}, {6, 3, 3}, {6, 4, -1},
        {10, -1, -1}, {10, 0, 1}, {10, 2, 3}, {10, 3, -1}, {10, 4, -1},
    };
    for (const auto &r : selectedrows) {
        context.caller.member = r.selected;
        SBUFFER b;
        b.adddata(r.kind, 1);
        uint32_t at = 0;
        EXPECT_EQ(readmemref(b, at, &context, nullptr, nullptr, nullptr), r.expect)
            << int(r.kind) << " " << r.selected;
    }
    context.caller.member = 3;
    EXPECT_TRUE(capture.reports.empty());
    SBUFFER bad;
    bad.adddata(12, 1);
    uint32_t at = 0;
    EXPECT_EQ(readmemref(bad, at, &context, nullptr, nullptr, nullptr), -1);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "メンバー選択処理を失敗しました。");
    // An empty member table has no member 0.
    evworld.membercount = [] { return 0; };
    SBUFFER none;
    none.adddata(8, 1);
    at = 0;
    EXPECT_EQ(readmemref(none, at, &context, nullptr, nullptr, nullptr), -1);
}

TEST_F(FLAGTEST, MemberBehindTheSelectedBattler)
{
    // Two members take the first places of the battle's list, an enemy the third.
    static CBCHARA battlers[3];
    usebattle();
    evworld.membercount = [] { return 2; };
    evworld.memberchara = [](int m) -> const CBCHARA * { return m >= 0 && m < 2 ? &battlers[m] : nullptr; };
    evworld.battlerat = [](CBATTLE *, int i) -> CBCHARA * { return i >= 0 && i < 3 ? &battlers[i] : nullptr; };
    SEVRUNNER context(SEVSCENE{nullptr, nullptr, nullptr, nullptr}, (const SBUFFER *)nullptr, nullptr, nullptr, false, -1, nullptr);
    SBUFFER b;
    b.adddata(4, 1);
    const struct {
        int16_t battler;
        bool inbattle;
        int16_t expect;
    } cases[] = {{1, true, 1}, {0, true, 0}, {2, true, -1}, {-1, true, -1}, {1, false, -1}};
    for (const auto &c : cases) {
        context.caller.battler = c.battler;
        uint32_t at = 0;
        EXPECT_EQ(readmemref(b, at, &context, nullptr, c.inbattle ? battleptr() : nullptr, nullptr), c.expect)
            << c.battler << " " << c.inbattle;
        EXPECT_EQ(at, 1u);
    }
}

// Word 0 is a word like any other for the stores: the 64-bit kinds put its low half at 0 and its
// high half at 1, and member 0 is a member "*slcmem" takes.
TEST_F(FLAGTEST, StoresAtIndexZero)
{
    usefield();
    evworld.membercount = [] { return 3; };
    run("evflag(*64:w0, =, 4294967298); evflag(*inmap64:w0, =, 12884901889); evflag(*slcmem, =, 0);"
        "evflag(w2, =, evf(*slcmem) + 10);",
        true, false);
    EXPECT_EQ(flag(0), 2);
    EXPECT_EQ(flag(1), 1);
    EXPECT_EQ(field.flags.get(0), 1);
    EXPECT_EQ(field.flags.get(1), 3);
    EXPECT_EQ(flag(2), 10);
}

// Read straight from the code: the selected value and member without a context are -1; kinds
// beyond the last read 0 and take no operand.
TEST_F(FLAGTEST, ReferencesWithoutContextAndUnknownKinds)
{
    const struct {
        uint8_t kind;
        int64_t value;
    } rows[] = {{6, 0}, {7, 0}, {8, 0}, {12, -1}, {13, -1}, {14, 0}, {19, 0}, {200, 0}, {255, 0}};
    for (const auto &r : rows) {
        SBUFFER b;
        b.adddata(r.kind, 1);
        b.adddata(0x7777, 2);
        uint32_t at = 0;
        int kind = -1;
        int32_t index = -1;
        EXPECT_EQ(readflagref(b, at, nullptr, nullptr, nullptr, nullptr, &kind, &index), r.value) << int(r.kind);
        EXPECT_EQ(at, 1u) << int(r.kind);
        EXPECT_EQ(kind, r.kind);
    }
}

// A character id given by an expression: 0 is the character with id 0, a negative value keeps
// the special -10, which names no character.
TEST_F(FLAGTEST, CharacterIdByExpression)
{
    usefield();
    field.charas = {{true, 0, -1, -1}, {true, 7, 2, 0}};
    const struct {
        const char *expr;
        int16_t expect;
    } rows[] = {{"0", 0}, {"7", 1}, {"1", -1}, {"0 - 1", -10}};
    for (const auto &r : rows) {
        SBUFFER e = ex(r.expr), b;
        b.adddata(uint16_t(-10), 2);
        b.adddata(e.len(), 4);
        b.addbytes(e.data(), e.len());
        b.adddata(0, 1);
        b.adddata(0, 1);
        uint32_t at = 0;
        EXPECT_EQ(readcharref(b, at, nullptr, fieldptr(), nullptr), r.expect) << r.expr;
        EXPECT_EQ(at, b.len());
    }
}

// A formation whose first slot holds member 0 and whose leader slot is empty.
TEST_F(FLAGTEST, MemberReferencesOnAFormationStartingWithMemberZero)
{
    evworld.membercount = [] { return 3; };
    evworld.formationsize = [] { return 3; };
    evworld.formationmember = [](int s) { return int16_t(s == 0 ? 0 : s == 1 ? -1 : 2); };
    evworld.leaderslot = [] { return int16_t(1); };
    SEVRUNNER context(SEVSCENE{nullptr, nullptr, nullptr, nullptr}, (const SBUFFER *)nullptr, nullptr, nullptr, false, -1, nullptr);
    const struct {
        std::vector<uint8_t> bytes;
        int16_t selected, expect;
    } rows[] = {
        {{0}, 0, -1},        // the leader slot is empty
        {{1, 0, 0}, 0, 0},   // slot 0
        {{1, 1, 0}, 0, -1},  // an empty slot
        {{1, 2, 0}, 0, 2},   // the last slot
        {{7}, 0, 0},         // the first filled slot is slot 0
        {{9}, 0, 2},         // after member 0 in slot 0: the empty slot skipped
        {{9}, 2, -1},        // after the last slot: none
        {{9}, 1, -1},        // a member outside the formation
        {{9}, -1, -1},
    };
    for (const auto &r : rows) {
        context.caller.member = r.selected;
        SBUFFER b;
        b.addbytes(r.bytes.data(), uint32_t(r.bytes.size()));
        uint32_t at = 0;
        EXPECT_EQ(readmemref(b, at, &context, nullptr, nullptr, nullptr), r.expect)
            << int(r.bytes[0]) << " " << r.selected;
        EXPECT_EQ(at, b.len());
    }
    // One member in the table: member 0 is there.
    evworld.membercount = [] { return 1; };
    SBUFFER first;
    first.adddata(8, 1);
    uint32_t at = 0;
    EXPECT_EQ(readmemref(first, at, &context, nullptr, nullptr, nullptr), 0);
}

// A random member: rand() modulo the number of filled slots picks among them in slot order;
// member 0 counts as filled.
TEST_F(FLAGTEST, RandomMemberAmongTheFilledSlots)
{
    evworld.membercount = [] { return 4; };
    evworld.formationsize = [] { return 4; };
    evworld.formationmember = [](int s) { return int16_t(s == 0 ? -1 : s == 1 ? 3 : s == 2 ? -1 : 0); };
    SEVRUNNER context(SEVSCENE{nullptr, nullptr, nullptr, nullptr}, (const SBUFFER *)nullptr, nullptr, nullptr, false, -1, nullptr);
    const int16_t filled[] = {3, 0};
    SBUFFER b;
    b.adddata(5, 1);
    bool seen[2] = {false, false};
    for (uint32_t seed = 1; seed <= 40; seed++) {
        setrandseed(seed);
        int pick = randvalue() % 2;
        seen[pick] = true;
        setrandseed(seed);
        uint32_t at = 0;
        EXPECT_EQ(readmemref(b, at, &context, nullptr, nullptr, nullptr), filled[pick]) << seed;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    // The first slot counts as any other: alone, its member is always the pick.
    evworld.formationmember = [](int s) { return int16_t(s == 0 ? 2 : -1); };
    for (uint32_t seed = 1; seed <= 4; seed++) {
        setrandseed(seed);
        uint32_t at = 0;
        EXPECT_EQ(readmemref(b, at, &context, nullptr, nullptr, nullptr), 2) << seed;
    }
    // A formation with no filled slot has no random member.
    evworld.formationmember = [](int) { return int16_t(-1); };
    uint32_t at = 0;
    EXPECT_EQ(readmemref(b, at, &context, nullptr, nullptr, nullptr), -1);
}

// "*slcmem" takes only a member index: a negative value stores -1 as any other invalid one.
TEST_F(FLAGTEST, SlcmemRefusesNegativeValues)
{
    evworld.membercount = [] { return 3; };
    for (int v : {-2, -1, 3, 4}) {
        std::string script = "evflag(*slcmem, =, 1); evflag(*slcmem, =, 0 - " + std::to_string(-v) +
                             "); evflag(w2, =, evf(*slcmem));";
        if (v >= 0)
            script = "evflag(*slcmem, =, 1); evflag(*slcmem, =, " + std::to_string(v) + "); evflag(w2, =, evf(*slcmem));";
        run(script.c_str(), false, false);
        EXPECT_EQ(flag(2), -1) << v;
    }
}

// No character shows the selected member, or the selected character is not there: no index.
TEST_F(FLAGTEST, CharacterIdsThatFindNothing)
{
    usefield();
    field.charas = {{true, 5, 1, -1}, {true, 7, 2, 0}};
    SEVCALLER nomember(-1, -1, 3, 1, -1);
    EXPECT_EQ(resolvecharid(-9, &nomember, fieldptr()), -1);
    EXPECT_EQ(resolvecharid(-5, &nomember, fieldptr()), -1); // no later character with id 7
    EXPECT_EQ(resolvecharid(-7, &nomember, fieldptr()), -1); // the last entry
    SEVCALLER beyond(-1, -1, 2, 2, -1);
    EXPECT_EQ(resolvecharid(-5, &beyond, fieldptr()), -1);
    EXPECT_EQ(resolvecharid(-7, &beyond, fieldptr()), -1);
    EXPECT_EQ(resolvecharid(-9, &beyond, fieldptr()), 1);
    SEVCALLER before(-1, -1, 1, -1, -1);
    EXPECT_EQ(resolvecharid(-7, &before, fieldptr()), -1);
    EXPECT_EQ(resolvecharid(-9, &before, fieldptr()), 0);
}

// An event started or run for a select box takes the box's chosen cell as its selected value,
// unless a value is given; without a box the selected value is -1.
TEST_F(FLAGTEST, EventsForASelectBoxTakeItsChosenCell)
{
    evworld.selectboxcell = [](CSELECTBOX *) { return int16_t(7); };
    CSELECTBOX *box = reinterpret_cast<CSELECTBOX *>(&field); // handed to the seam only
    SEVREF ref(0, int16_t(common("evflag(w2, =, evf(*selected));")));
    const SEVSCENE withbox{&task, nullptr, nullptr, box}, nobox{&task, nullptr, nullptr, nullptr};
    gamestate.flags.set(2, 99);
    runevent(nullptr, withbox, ref, -1, -1, nullptr);
    EXPECT_EQ(flag(2), 7);
    gamestate.flags.set(2, 99);
    SEVRUNNER *chain = nullptr;
    EXPECT_EQ(startevent(&chain, withbox, ref, -1, -1, nullptr), 1);
    stepevent(&chain);
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(flag(2), 7);
    gamestate.flags.set(2, 99);
    runeventex(nullptr, withbox, ref, nullptr, true, 12, nullptr);
    EXPECT_EQ(flag(2), 12);
    gamestate.flags.set(2, 99);
    runevent(nullptr, nobox, ref, -1, -1, nullptr);
    EXPECT_EQ(flag(2), -1);
}

// An event started or run with a character and an actor has them in its caller record and no
// selected member, field character or battler.
TEST_F(FLAGTEST, EventsStartedWithACharacterAndActorSelectNothingElse)
{
    SEVREF ref(0, int16_t(common("return; end;")));
    for (bool run : {false, true}) {
        SEVRUNNER *chain = nullptr;
        if (run)
            runevent(&chain, SEVSCENE{&task}, ref, 4, 6, nullptr);
        else
            startevent(&chain, SEVSCENE{&task}, ref, 4, 6, nullptr);
        ASSERT_NE(chain, nullptr) << run;
        EXPECT_EQ(chain->caller.character, 4) << run;
        EXPECT_EQ(chain->caller.actor, 6) << run;
        EXPECT_EQ(chain->caller.member, -1) << run;
        EXPECT_EQ(chain->caller.fchara, -1) << run;
        EXPECT_EQ(chain->caller.battler, -1) << run;
        delete chain;
    }
}

// Without an initial state in the data file (no file, or a file without that section) every
// initial value reads 0.
TEST_F(FLAGTEST, InitialValuesWithoutAnInitialStateReadZero)
{
    TEMPFOLDER folder;
    const std::string oldpath = getdatafilepath();
    const std::string empty = folder.path() + "/noinit.dat";
    {
        DATAFILEBUILDER file;
        SBUFFER record;
        record.adddata(0, 4);
        file.addrecord(SECTION_MOVEPOINTS, record);
        ASSERT_TRUE(file.save(empty));
    }
    for (const std::string &path : {folder.path() + "/missing.dat", empty}) {
        setdatafilepath(path.c_str());
        gamestate.reset();
        gamestate.flags.set(0, 5);
        gamestate.flags.set(2, 7);
        gamestate.flags.set(3, 9);
        gamestate.flags.set(4, 9);
        run("evflag(w3, =, evf(*reset:w2)); evflag(w4, =, evf(*reset:w0));", false, false);
        EXPECT_EQ(flag(3), 0) << path;
        EXPECT_EQ(flag(4), 0) << path;
        EXPECT_EQ(flag(2), 7) << path;
    }
    setdatafilepath(oldpath.c_str());
}

// Without an event context there is no selected member: the kinds that start from it name
// nobody, though member 0 and the formation are there.
TEST_F(FLAGTEST, MemberReferencesFromTheSelectedMemberWithoutAContext)
{
    evworld.membercount = [] { return 4; };
    evworld.formationsize = [] { return 3; };
    evworld.formationmember = [](int s) { return int16_t(s == 0 ? 0 : s == 1 ? 1 : 2); };
    for (uint8_t kind : {6, 9, 10}) {
        SBUFFER b;
        b.adddata(kind, 1);
        uint32_t at = 0;
        EXPECT_EQ(readmemref(b, at, nullptr, nullptr, nullptr, nullptr), -1) << int(kind);
        EXPECT_EQ(at, 1u) << int(kind);
    }
}
