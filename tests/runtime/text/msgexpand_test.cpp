// The "%" tags of message texts.
#include <gtest/gtest.h>

#include "core/data/infoclasses.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "runtime/members/partyworld.h"
#include "runtime/text/msgexpand.h"
#include "tests/runtime/events/evfixture.h"
#include "tests/support/files.h"
#include "tests/support/fixturegame.h"

namespace {

class TAGTEST : public EVENTTEST {
protected:
    void SetUp() override
    {
        EVENTTEST::SetUp();
        gamedb.items.resize(2);
        static_cast<SITEMINFO *>(gamedb.items.get(1))->names.add("Potion");
        static_cast<SITEMINFO *>(gamedb.items.get(1))->names.add("ぽーしょん");
        expandsources = SEXPANDSOURCES();
    }
    void TearDown() override
    {
        gamedb.items.clear();
        expandsources = SEXPANDSOURCES();
        EVENTTEST::TearDown();
    }
    std::string expand(const char *text, int flags = 0, int16_t selected = -1)
    {
        SEXPANDENV env;
        env.flags = flags;
        env.selected = selected;
        SSTR out;
        expandmessage(out, text, env);
        return out.c_str();
    }
};

} // namespace

TEST_F(TAGTEST, PercentPercent)
{
    EXPECT_EQ(expand("100%%", 1), "100%");
    EXPECT_EQ(expand("100%%"), "100%%");
    EXPECT_EQ(expand("%% %%", 1), "% %");
    // Both characters of "%%" are passed: its second "%" starts no tag, kept or made one "%".
    EXPECT_EQ(expand("%%tm"), "%%tm");
    EXPECT_EQ(expand("%%tm", 1), "%tm");
}

TEST_F(TAGTEST, UnknownTagStays)
{
    EXPECT_EQ(expand("50%xyz and %"), "50%xyz and %");
    EXPECT_EQ(expand(""), "");
    EXPECT_EQ(expand(nullptr), "");
}

TEST_F(TAGTEST, EventFlags)
{
    gamestate.flags.set(3, 1234567);
    gamestate.flags.setint64(10, 0x100000000LL);
    EXPECT_EQ(expand("[%ev[3]]"), "[1234567]");
    EXPECT_EQ(expand("%evh[10]"), "4294967296");
    EXPECT_EQ(expand("%ev[99]"), "0");
    gamestate.flags.set(7, 3);
    EXPECT_EQ(expand("%ev[3]"), "1,234,567");
    EXPECT_EQ(expand("%em[3]/%eb[3]/%ea[3]"), "%em[3]/%eb[3]/%ea[3]"); // "%e" alone is no tag
    EXPECT_EQ(expand("%evm[3]/%evb[3]/%eva[3]"), "0/0/0");
}

TEST_F(TAGTEST, MapBattleAndArgumentFlags)
{
    usefield();
    usebattle();
    field.flags.set(2, 5);
    battle.flags.set(1, 6);
    SINT64VECTOR args{7, 8};
    SBUFFER none;
    SEVRUNNER context(SEVSCENE{&task, fieldptr(), battleptr(), nullptr}, &none, &args, nullptr, false, -1, nullptr);
    SSTR out;
    expandmessage(out, "%evm[2] %evb[1] %eva[1]", contextenv(context, 0));
    EXPECT_EQ(out, "5 6 8");
}

TEST_F(TAGTEST, NumbersColoursAndFullWidth)
{
    gamestate.flags.set(4, 255);
    EXPECT_EQ(expand("%num[evf:4].col"), "0000ff");
    EXPECT_EQ(expand("%num[s]", 0, 42), "42");
    EXPECT_EQ(expand("%num[12]"), "12");
    EXPECT_EQ(expand("%num[1].w"), "１");
    gamestate.flags.set(7, 3);
    EXPECT_EQ(expand("%num[1234567].w"), "１，２３４，５６７");
}

TEST_F(TAGTEST, PartyMoneyGroupedFullWidth)
{
    installmembertags();
    parties.atgrow(0)->addmoney(1234567);
    gamestate.party = 0;
    gamestate.flags.set(7, 3);
    EXPECT_EQ(expand("%pty[e].gd.w"), "１，２３４，５６７");
    parties.clear();
}

// A number tag whose index names no member, party, flag word, enemy or item is removed, its
// options with it; those that name one print their number.
TEST_F(TAGTEST, NumberTagsThatNameNoRecordAreRemoved)
{
    installmembertags();
    members.resize(1);
    members.at(0)->memc.set64(SMEMVARIA_C::EXP, 120);
    parties.atgrow(0)->addmoney(30);
    gamestate.party = 0;
    gamestate.flags.set(2, 5);
    EXPECT_EQ(expand("A[%mem[9].ex]B[%ev]C[%pty[9].gd]D"), "A[]B[]C[]D");
    EXPECT_EQ(expand("%mem[0].ex/%pty[0].gd/%pty[e].gd/%ev[2]"), "120/30/30/5");
    EXPECT_EQ(expand("[%mem[s].ex.col][%evh.w][%evm][%evb.col][%eva][%ev[32767]]"), "[][][][][][]");
    // The largest index names no word and reads none past it.
    EXPECT_EQ(expand("[%evh[2147483647]][%ev[2147483647].w]"), "[][]");
    gamestate.party = -1;
    EXPECT_EQ(expand("[%pty[e].gd.w]"), "[]");
    // No enemy records without a data file; item 1 is an item, 5 and none are not.
    EXPECT_EQ(expand("[%ene.df][%ene[0].df.w]"), "[][]");
    EXPECT_EQ(expand("[%it.hv][%it[5].eq][%it[1].hv][%it[1].eq]"), "[][][0][0]");
    members.clear();
    parties.clear();
}

// Every tag that takes an index, written without it: the tag is removed, its options with it, even
// where the index -1 has a meaning of its own (the number -1, the words "none" for music and
// sound and "still" for effects, string variable 0). Each row's text with an index shows what the
// tag gives when it names something here; the others name no record of this fixture either way.
TEST_F(TAGTEST, ATagWithoutItsIndexIsRemoved)
{
    installmembertags();
    static SNMIC hero;
    hero.names.clear();
    hero.names.add("Hero");
    members.resize(1);
    members.at(0)->memc.set64(SMEMVARIA_C::EXP, 120);
    parties.atgrow(0)->addmoney(30);
    gamestate.party = 0;
    expandsources.member = [](int i) -> const SNMIC * { return i == 0 ? &hero : nullptr; };
    expandsources.memberexp = [](int i) { return int64_t(i == 0 ? 120 : 0); };
    expandsources.itemheld = [](int) { return int32_t(4); };
    gamedb.sysmsgs.resize(42);
    gamedb.sysmsgs.at(37)->names.add("none");
    gamedb.sysmsgs.at(38)->names.add("keep");
    gamedb.sysmsgs.at(41)->names.add("still");
    gamestate.strings.atgrow(0)->operator=("S0");
    gamestate.flags.set(3, 9);
    gamestate.flags.set(5, -1);
    const struct {
        const char *without; // the tag without its index, with its options
        const char *with;    // the same tag with an index that names something here, or none
        const char *gives;
    } rows[] = {
        {"%bch", nullptr, nullptr}, // outside a battle
        {"%ev", "%ev[3]", "9"},
        {"%ev.col.w", "%ev[3].col", "000009"},
        {"%evh", "%evh[3]", "9"},
        {"%evm", "%evm[3]", "0"}, // no field: 0
        {"%evmh", "%evmh[3]", "0"},
        {"%evb", "%evb[3]", "0"}, // no battle: 0
        {"%eva", "%eva[3]", "0"}, // no context: 0
        {"%str", "%str[]", "S0"}, // an index without digits counts as 0
        {"%dtp", nullptr, nullptr},
        {"%sysm.ruby", "%sysm[41]", "still"},
        {"%nams", nullptr, nullptr},
        {"%mem", "%mem[0]", "Hero"},
        {"%mem.ex", "%mem[0].ex", "120"},
        {"%pty.gd.w", "%pty[0].gd", "30"},
        {"%pty.ormem", nullptr, nullptr},
        {"%ene", nullptr, nullptr}, // no data file: no enemy records
        {"%ene.df", nullptr, nullptr},
        {"%eng", nullptr, nullptr},
        {"%it", "%it[1]", "Potion"},
        {"%it.hv", "%it[1].hv", "4"},
        {"%it.eq", "%it[1].eq", "0"},
        {"%sk", nullptr, nullptr},
        {"%job", nullptr, nullptr},
        {"%cond", nullptr, nullptr},
        {"%elem", nullptr, nullptr},
        {"%stat", nullptr, nullptr},
        {"%cdp", nullptr, nullptr},
        {"%eqt", nullptr, nullptr},
        {"%jbt", nullptr, nullptr},
        {"%music", "%music[evf:5]", "none"},
        {"%music.ruby", "%music[s]", "none"},
        {"%sound", "%sound[evf:5]", "none"},
        {"%face", nullptr, nullptr},
        {"%fcp", nullptr, nullptr},
        {"%bcp", nullptr, nullptr},
        {"%efp", nullptr, nullptr},
        {"%efc", "%efc[evf:5]", "still"},
        {"%btf", nullptr, nullptr},
        {"%map", nullptr, nullptr},
        {"%act", nullptr, nullptr},
        {"%num", "%num[evf:3]", "9"},
        {"%num.col.w", "%num[s].col", "ffffffff"},
        {"%num", "%num[]", "-1"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.without);
        EXPECT_EQ(expand((std::string("<") + r.without + ">").c_str()), "<>");
        if (r.with) {
            EXPECT_EQ(expand(r.with), r.gives);
        }
    }
    EXPECT_EQ(gamestate.strings.count(), 1); // "%str" without its index grew nothing
    gamedb.sysmsgs.clear();
    members.clear();
    parties.clear();
}

TEST_F(TAGTEST, StringVariables)
{
    gamestate.strings.atgrow(1)->operator=("Bob");
    EXPECT_EQ(expand("%str[1]!"), "Bob!");
    EXPECT_EQ(expand("%str[4]"), "");
    EXPECT_EQ(gamestate.strings.count(), 5);
    EXPECT_EQ(expand("%str[40000]"), "");
    EXPECT_EQ(gamestate.strings.count(), 5); // past what the array can hold: nothing grows
    EXPECT_EQ(expand("%str[99999999999999999999]"), "");
    EXPECT_EQ(gamestate.strings.count(), 5);
    // The last index an array can hold grows it to its most; the next one grows nothing.
    EXPECT_EQ(expand("%str[32766]"), "");
    EXPECT_EQ(gamestate.strings.count(), 32767);
    gamestate.strings.atgrow(32766)->operator=("Z");
    EXPECT_EQ(expand("%str[32766]"), "Z");
    EXPECT_EQ(expand("%str[32767]"), "");
    EXPECT_EQ(gamestate.strings.count(), 32767);
}

TEST_F(TAGTEST, ReplacementIsNotExpandedAgain)
{
    gamestate.strings.atgrow(1)->operator=("%str[1]");
    EXPECT_EQ(expand("%str[1]"), "%str[1]");
}

TEST_F(TAGTEST, ItemNames)
{
    EXPECT_EQ(expand("a %it[1] b"), "a Potion b");
    EXPECT_EQ(expand("%it[1].sn[1]"), "ぽーしょん");
    EXPECT_EQ(expand("%it[1].ruby"), "ぽーしょん");
    EXPECT_EQ(expand("%it[5]|%it[0]|%it"), "||");
    expandsources.itemheld = [](int item) { return int32_t(item * 10); };
    EXPECT_EQ(expand("%it[1].hv"), "10");
    EXPECT_EQ(expand("%it[1].eq"), "0");
}

TEST_F(TAGTEST, BattlerOutsideBattleIsRemoved)
{
    EXPECT_EQ(expand("<%bch[e]>"), "<>");
}

TEST_F(TAGTEST, MemberLeaderAndExperience)
{
    static SNMIC hero;
    hero.names.clear();
    hero.names.add("Hero");
    expandsources.member = [](int i) -> const SNMIC * { return i == 2 ? &hero : nullptr; };
    expandsources.memberexp = [](int i) { return int64_t(i * 1000); };
    expandsources.leader = [] { return int16_t(-1); };
    EXPECT_EQ(expand("%mem[h]"), "");
    expandsources.leader = [] { return int16_t(2); };
    EXPECT_EQ(expand("%mem[h] %mem[2].ex"), "Hero 2000");
    // Only the whole option words read a number: text that merely starts like one follows the name.
    EXPECT_EQ(expand("%mem[2].e!"), "Hero.e!");
    EXPECT_EQ(expand("%mem[2].x"), "Hero.x");
}

TEST_F(TAGTEST, PlayTime)
{
    gamestate.playtime = 372300;
    EXPECT_EQ(expand("%tm"), "001:02:03");
}

TEST_F(TAGTEST, IndexWithoutClosingBracketEndsAtTextEnd)
{
    gamestate.flags.set(12, 9);
    EXPECT_EQ(expand("%ev[12"), "9");
    EXPECT_EQ(expand("%num[evf:12"), "9");
}

TEST_F(TAGTEST, ReadIndexForms)
{
    const char *a = "[1x2]rest";
    EXPECT_EQ(readindex(a), 12);
    EXPECT_STREQ(a, "rest");
    const char *b = "x";
    EXPECT_EQ(readindex(b), -1);
    EXPECT_STREQ(b, "x");
    const char *c = "[]";
    EXPECT_EQ(readindex(c), -1);
}

TEST_F(TAGTEST, FlagWordIndexIsTheLow16BitsOfItsNumber)
{
    // Word 0 is a word like the others.
    gamestate.flags.set(0, 66);
    EXPECT_EQ(expand("%num[evf:0]"), "66");
    gamestate.flags.set(1, 77);
    gamestate.flags.set(2, 88);
    static const struct {
        const char *text, *expected;
    } rows[] = {
        {"%num[evf:1]", "77"},          {"%num[evf:65537]", "77"},      {"%num[evf:65538]", "88"},
        {"%num[evf:4294967297]", "77"}, {"%num[evf:65535]", "0"}, // -1 as a signed index
        {"%num[evf:1‐]x", "77x"}, // the hyphen's second byte is that of "]"
    };
    for (const auto &r : rows)
        EXPECT_EQ(expand(r.text), r.expected) << r.text;
}

TEST_F(TAGTEST, TextCommandsExpandLiterals)
{
    gamestate.flags.set(3, 42);
    int e = common("evtext(s1, =, *v=%ev[3]);");
    runcommon(e);
    EXPECT_EQ(gamestate.strings.getat(1), "v=42");
}

TEST_F(TAGTEST, NoneAndKeepWordsAreNotRecordedAsMet)
{
    // System messages keep their dictionary in id set 4.
    gamedb.datatypes.atgrow(1)->dictslot = 4;
    gamedb.sysmsgs.resize(42);
    const char *words[] = {"none", "keep", "still"};
    int ids[] = {37, 38, 41};
    for (int i = 0; i < 3; i++)
        gamedb.sysmsgs.at(ids[i])->names.add(words[i]);
    gamestate.flags.set(5, -1);
    EXPECT_EQ(expand("%music[evf:5]|%sound[s]|%efc[evf:5]", 0, -2), "none|keep|still");
    for (int id : ids)
        EXPECT_FALSE(gamestate.inzuk(1, id)) << id;
    // A system message tag records what it shows.
    EXPECT_EQ(expand("%sysm[41]"), "still");
    EXPECT_TRUE(gamestate.inzuk(1, 41));
    // A number past the 16-bit ids names no message, not the one its low 16 bits would name.
    gamestate.subzuk(1, 41);
    EXPECT_EQ(expand("<%sysm[65577]>"), "<>");
    EXPECT_FALSE(gamestate.inzuk(1, 41));
    EXPECT_FALSE(gamestate.inzuk(1, 0));
    gamedb.sysmsgs.clear();
    gamedb.datatypes.clear();
}

// Every tag that names a record of the game's own lists, each reading its own list: records 0
// and 2 have names of the tag's, record 3 is past the end of the list.
TEST_F(TAGTEST, EveryRecordTagReadsItsOwnList)
{
    const struct {
        const char *tag;
        SVOIDARRAY *list;
        const char *name;
    } rows[] = {
        {"%dtp", &gamedb.datatypes, "DTP"}, {"%sysm", &gamedb.sysmsgs, "SYSM"}, {"%nams", &gamedb.namelists, "NAMS"},
        {"%it", &gamedb.items, "IT"},       {"%sk", &gamedb.skills, "SK"},      {"%job", &gamedb.jobs, "JOB"},
        {"%cond", &gamedb.conds, "COND"},   {"%elem", &gamedb.elements, "ELEM"}, {"%stat", &gamedb.stats, "STAT"},
        {"%cdp", &gamedb.cdps, "CDP"},      {"%eqt", &gamedb.eqtypes, "EQT"},   {"%jbt", &gamedb.jobtypes, "JBT"},
        {"%act", &gamedb.actions, "ACT"},
    };
    for (const auto &r : rows) {
        r.list->resize(3);
        for (int i : {0, 2}) {
            SNMIC *record = dynamic_cast<SNMIC *>(r.list->get(i));
            ASSERT_NE(record, nullptr) << r.tag;
            record->names.clear();
            record->names.add((std::string(r.name) + std::to_string(i)).c_str());
        }
    }
    for (const auto &r : rows) {
        SCOPED_TRACE(r.tag);
        EXPECT_EQ(expand((std::string("<") + r.tag + "[0]>").c_str()), std::string("<") + r.name + "0>");
        EXPECT_EQ(expand((std::string("<") + r.tag + "[2]>").c_str()), std::string("<") + r.name + "2>");
        EXPECT_EQ(expand((std::string("<") + r.tag + "[3]>").c_str()), "<>");
    }
    for (const auto &r : rows)
        if (r.list != &gamedb.items)
            r.list->clear();
}

// The name options: the kind in the low 16 bits, the name number in the high 16 bits.
TEST_F(TAGTEST, NameOptionWords)
{
    const struct {
        const char *text;
        int kind, number;
        const char *rest;
    } rows[] = {
        {"", 0, 0, ""},          {"x", 0, 0, "x"},          {".sn[3]x", 0, 3, "x"},   {".sn[0]", 0, 0, ""},
        {".snx", 0, -1, "x"},    {".ruby.w", 0, 1, ".w"},   {".ic", 1, 0, ""},        {".nmic", 2, 0, ""},
        {".nmrb", 3, 0, ""},     {".nmri", 4, 0, ""},       {".com", 5, 0, ""},       {".ruby.ic", 0, 1, ".ic"},
    };
    for (const auto &r : rows) {
        const char *cursor = r.text;
        int32_t o = nameoptions(cursor);
        EXPECT_EQ(o & 0xFFFF, r.kind) << r.text;
        EXPECT_EQ(int16_t(uint32_t(o) >> 16), r.number) << r.text;
        EXPECT_STREQ(cursor, r.rest) << r.text;
    }
}

// The number options in their order, and the group size from the low byte of flag word 7, which
// needs a flag vector of eight words.
TEST_F(TAGTEST, NumberOptionsAndGroupSize)
{
    const struct {
        int words;       // length of the flag vector
        int32_t word7;   // flag word 7 when there is one (word 6 holds 1)
        const char *text;
        const char *gives;
    } rows[] = {
        {7, 0, "%num[1234567]", "1234567"},
        {8, 0x100, "%num[1234567]", "1234567"}, // only the low byte counts
        {8, 0x103, "%num[1234567]", "1,234,567"},
        {8, 3, "%num[1234567]", "1,234,567"},
        {8, 0x204, "%num[1234567]", "123,4567"},
        {8, 3, "%num[123]", "123"},
        {8, 3, "%num[1234]", "1,234"},
        {8, 3, "%num[255].col", "0000ff"},
        {8, 3, "%num[305419896].col", "12345678"},
        {8, 3, "%num[255].col.w", "００００ｆｆ"},
        {8, 3, "%num[1234].w", "１，２３４"},
        {8, 3, "%num[1234].w.col", "１，２３４.col"}, // the options stand in their order
    };
    for (const auto &r : rows) {
        gamestate.flags = SLONGVECTOR();
        gamestate.flags.set(6, 1);
        if (r.words == 8)
            gamestate.flags.set(7, r.word7);
        ASSERT_EQ(gamestate.flags.count(), r.words);
        EXPECT_EQ(expand(r.text), r.gives) << r.text << " words " << r.words << " word 7 " << r.word7;
    }
}

// The flag scopes of "%ev": event, map, battle and argument words, one and two words wide.
TEST_F(TAGTEST, EveryEventFlagScope)
{
    usefield();
    usebattle();
    gamestate.flags.setint64(4, 0x200000001LL);
    field.flags.setint64(4, 0x300000002LL);
    battle.flags.set(4, 6);
    battle.flags.set(5, 1);
    SINT64VECTOR args{0, 0, 0, 0, 7, 1};
    SBUFFER none;
    SEVRUNNER context(SEVSCENE{&task, fieldptr(), battleptr(), nullptr}, &none, &args, nullptr, false, -1, nullptr);
    const struct {
        const char *text;
        const char *gives;
    } rows[] = {
        {"%ev[4]", "1"},           {"%evh[4]", "8589934593"}, {"%evm[4]", "2"}, {"%evmh[4]", "12884901890"},
        {"%evb[4]", "6"},          {"%evbh[4]", "8589934593"}, {"%eva[4]", "7"}, {"%evah[4]", "8589934593"},
        {"%ev[5]", "2"},           {"%evm[5]", "3"},          {"%evb[5]", "1"}, {"%eva[5]", "1"},
        {"%eva[6]", "0"}, // beyond the arguments
    };
    for (const auto &r : rows) {
        SSTR out;
        expandmessage(out, r.text, contextenv(context, 0));
        EXPECT_EQ(out, r.gives) << r.text;
    }
}

// The forms that choose a battler, member or party: "[e]" and "[s]" for the actor and the selected
// battler, "[h]" and "[s]" for the leader and the selected member, "[e]" for the current party,
// "[s]" for the selected value and a plain index; ".ormem" names the party's subject.
TEST_F(TAGTEST, EverySubjectForm)
{
    static SNMIC names[6];
    const char *words[] = {"N0", "N1", "N2", "N3", "N4", "N5"};
    for (int i = 0; i < 6; i++) {
        names[i].names.clear();
        names[i].names.add(words[i]);
    }
    static SNMIC subject;
    subject.names.clear();
    subject.names.add("Subject");
    expandsources.battler = [](CBATTLE *, int i) -> const SNMIC * { return i >= 0 && i < 6 ? &names[i] : nullptr; };
    expandsources.member = [](int i) -> const SNMIC * { return i >= 0 && i < 6 ? &names[i] : nullptr; };
    expandsources.party = [](int i, bool ormem) -> const SNMIC * {
        return i >= 0 && i < 6 ? (ormem ? &subject : &names[i]) : nullptr;
    };
    expandsources.leader = [] { return int16_t(4); };
    usebattle();
    gamestate.party = 5;
    gamestate.flags.set(9, 3);
    SEXPANDENV env;
    env.battle = battleptr();
    env.selected = 1;
    env.member = 2;
    env.actor = 3;
    env.battler = 0;
    const struct {
        const char *text;
        const char *gives;
    } rows[] = {
        {"%bch[e]", "N3"},   {"%bch[s]", "N0"},   {"%bch[2]", "N2"},   {"%bch[evf:9]", "N3"}, {"%bch[9]", ""},
        {"%mem[h]", "N4"},   {"%mem[s]", "N2"},   {"%mem[5]", "N5"},   {"%mem[evf:9]", "N3"}, {"%mem[9]", ""},
        {"%pty[e]", "N5"},   {"%pty[s]", "N1"},   {"%pty[0]", "N0"},   {"%pty[e].ormem", "Subject"},
        {"%pty[9].ormem", ""}, {"%dtp[s]", ""},
    };
    for (const auto &r : rows) {
        SSTR out;
        expandmessage(out, r.text, env);
        EXPECT_EQ(out, r.gives) << r.text;
    }
    env.battle = nullptr; // outside a battle no battler is named
    for (const char *text : {"%bch[e]", "%bch[s]", "%bch[2]"}) {
        SSTR out;
        expandmessage(out, text, env);
        EXPECT_EQ(out, "") << text;
    }
}

// An event's tags are expanded with that event's selection and caller: "[s]" is its selected value
// (for a party and for "%num") and its selected member and battler, "[e]" its actor, and its battle
// names the battlers.
TEST_F(TAGTEST, AnEventsTagsTakeItsSelectionAndCaller)
{
    static SNMIC names[6];
    const char *words[] = {"N0", "N1", "N2", "N3", "N4", "N5"};
    for (int i = 0; i < 6; i++) {
        names[i].names.clear();
        names[i].names.add(words[i]);
    }
    expandsources.battler = [](CBATTLE *, int i) -> const SNMIC * { return i >= 0 && i < 6 ? &names[i] : nullptr; };
    expandsources.member = [](int i) -> const SNMIC * { return i >= 0 && i < 6 ? &names[i] : nullptr; };
    expandsources.party = [](int i, bool) -> const SNMIC * { return i >= 0 && i < 6 ? &names[i] : nullptr; };
    usefield();
    usebattle();
    SBUFFER none;
    // character, actor 3, member 2, field character, battler 0
    const SEVCALLER caller(-1, 3, 2, -1, 0);
    SEVRUNNER context(SEVSCENE{&task, fieldptr(), battleptr(), nullptr}, &none, nullptr, &caller, false, -1, nullptr);
    context.selected = 1; // as a select box's cell gives it
    const struct {
        const char *text;
        const char *gives;
    } rows[] = {
        {"%num[s]", "1"}, {"%pty[s]", "N1"}, {"%mem[s]", "N2"}, {"%bch[e]", "N3"}, {"%bch[s]", "N0"},
    };
    for (const auto &r : rows) {
        SSTR out;
        expandmessage(out, r.text, contextenv(context, 0));
        EXPECT_EQ(out, r.gives) << r.text;
    }
}

// "%btengname" names the battle's sole enemy (the battle gives the word for several) with the name
// options; outside a battle it is removed.
TEST_F(TAGTEST, SoleEnemyNameInABattle)
{
    static SNMIC sole;
    sole.names.clear();
    sole.names.add("Slime");
    sole.names.add("すらいむ");
    sole.icon = 5;
    expandsources.soleenemy = [](CBATTLE *) -> const SNMIC * { return &sole; };
    usebattle();
    SEXPANDENV env;
    env.battle = battleptr();
    const struct {
        const char *text;
        const char *gives;
    } rows[] = {
        {"<%btengname>", "<Slime>"},
        {"<%btengname.ruby>", "<すらいむ>"},
        {"<%btengname.sn[1]>", "<すらいむ>"},
        {"<%btengname.nmic>", "<%o[5]Slime>"},
        {"<%btengname.ic>", "<%o[5]>"},
        {"<%btengname[2]>", "<Slime[2]>"}, // it takes no index
    };
    for (const auto &r : rows) {
        SSTR out;
        expandmessage(out, r.text, env);
        EXPECT_EQ(out, r.gives) << r.text;
    }
    env.battle = nullptr;
    SSTR out;
    expandmessage(out, "<%btengname.ruby>", env);
    EXPECT_EQ(out, "<>");
}

// The values of the music, sound and effect tags that name no record: -1 and -2 are the words for
// "none" and "keep" of music and sound, -1 alone the word of the effects; other values name nothing
// (and no record exists here without a data file).
TEST_F(TAGTEST, NoneAndKeepValuesOfTheMusicSoundAndEffectTags)
{
    gamedb.sysmsgs.resize(42);
    gamedb.sysmsgs.at(37)->names.add("none");
    gamedb.sysmsgs.at(38)->names.add("keep");
    gamedb.sysmsgs.at(41)->names.add("still");
    const struct {
        int32_t value;
        const char *tag, *gives;
    } rows[] = {
        {-1, "music", "none"}, {-2, "music", "keep"}, {-3, "music", ""}, {0, "music", ""},
        {-1, "sound", "none"}, {-2, "sound", "keep"}, {-3, "sound", ""}, {0, "sound", ""},
        {-1, "efc", "still"},  {-2, "efc", ""},       {-3, "efc", ""},   {0, "efc", ""},
    };
    for (const auto &r : rows) {
        gamestate.flags.set(5, r.value);
        EXPECT_EQ(expand((std::string("<%") + r.tag + "[evf:5]>").c_str()), std::string("<") + r.gives + ">")
            << r.tag << " " << r.value;
    }
    gamedb.sysmsgs.clear();
}

// A listed section whose record count claims more records than it holds: the indexes past its
// last record name nothing (not the last record read), those before it their records.
TEST(TAGDATA, ListedSectionShorterThanItsCountNamesNothingPastItsEnd)
{
    FIXTUREGAME game;
    ASSERT_TRUE(game.convert()) << game.reporttext();
    std::string file = readfile("b_info.dat");
    auto u32 = [&file](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; i--)
            v = v * 256 + uint8_t(file[at + size_t(i)]);
        return v;
    };
    // The length, the section table, then each section as its length and its bytes, every byte
    // i of them XORed with the low 8 bits of i.
    ASSERT_GE(file.size(), 8u + 4u * DATAFILESECTIONS);
    size_t music = 8 + u32(4) + u32(8 + 4 * SECTION_MUSIC) + 4;
    ASSERT_LT(music + 1, file.size());
    int count = uint8_t(file[music]) + 256 * (uint8_t(file[music + 1]) ^ 1);
    ASSERT_GT(count, 0);
    SSTR last;
    expandmessage(last, ("%music[" + std::to_string(count - 1) + "]").c_str(), SEXPANDENV());
    ASSERT_TRUE(last.notempty());
    int claimed = count + 2;
    file[music] = char(claimed & 0xFF);
    file[music + 1] = char((claimed >> 8) ^ 1);
    ASSERT_TRUE(writefile("claims.dat", file));
    setdatafilepath("claims.dat");
    for (int n = count - 1; n <= count + 2; n++) {
        SSTR out;
        expandmessage(out, ("<%music[" + std::to_string(n) + "]>").c_str(), SEXPANDENV());
        EXPECT_EQ(out, n == count - 1 ? SSTR("<") + last + ">" : SSTR("<>")) << n;
    }
    setdatafilepath("b_info.dat");
}
