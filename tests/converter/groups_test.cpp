// Enemy-group and party lines: records compared with bytes composed from the record layouts,
// entry and slot defaults, formations and the party list loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlerdefsfixture.h"
#include "core/base/sfgets.h"
#include "converter/groups.h"
#include "core/data/partyrecords.h"
#include "tests/support/goldbytes.h"

namespace {

// Parses enemy group and party lines and checks the records, often by writing them to a buffer and
// comparing it with bytes composed by GOLD. A test passes its text through line() and gives the
// cursor to the parser, which fills the record, sends messages to the current REPORTCAPTURE and
// marks the enemies, events or items it names as used. The trackers' ids() lists what is still
// unused, so an empty list means that everything was named. Several tests parse into a record that
// already holds values, to show which ones are set anew.
class EnemyGroups : public BATTLERGAME {};

TEST_F(EnemyGroups, FullLineWritesTheGroupRecord)
{
    REPORTCAPTURE capture;
    SENEMYGROUP group;
    char *cursor = line("grp, Group, , ic, ev1(7), , (slime(x=40, y=80), slime(x=120, y=80, q=2), "
                        "boss(gdpos=0, downefc=*none), hero(subgrp=1, downefc=burst)), high, Three.");
    EXPECT_TRUE(parseenemygroup(group, cursor));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];

    GOLD g;
    // The level word is kept as a value code of text: "high" is "1", and "low" in the tests below
    // is "0".
    g.named({"Group"}, 1, "Three.", "1");
    g.i16(4);
    // An entry is x, y, gdpos, subgrp, kind, index, the one-byte q with a filler byte, and
    // downefc. Options left out take their defaults, here gdpos 2, subgrp -1, q 1 and downefc -2.
    g.i16(40).i16(80).i16(2).i16(-1).i16(0).i16(0).u8(1).u8(0).i16(-2);
    g.i16(120).i16(80).i16(2).i16(-1).i16(0).i16(0).u8(2).u8(0).i16(-2);
    // The -1 at the end comes from "*none", which differs from the -2 of an option not given.
    g.i16(0).i16(0).i16(0).i16(-1).i16(0).i16(1).u8(1).u8(0).i16(-1);
    // Kind 1 marks a party member, so hero has index 0 just as slime has among the enemies of kind
    // 0.
    g.i16(0).i16(0).i16(2).i16(1).i16(1).i16(0).u8(1).u8(0).i16(1);
    g.i16(0).i16(1).i16(1).i64(7); // event 1: common event ev1 with one argument
    g.i16(-1).i16(-1).i16(0);      // event 2: none
    SBUFFER written;
    group.write(written);
    EXPECT_EQ(bufferbytes(written), g.bytes) << hexof(bufferbytes(written)) << "\n--\n" << hexof(g.bytes);

    SENEMYGROUP back;
    uint32_t at = 0;
    back.read(written, at);
    // Reading must stop exactly where writing did; otherwise the next record in a buffer would
    // start at the wrong place.
    EXPECT_EQ(at, written.len());
    EXPECT_EQ(back.enemies, group.enemies);
    EXPECT_EQ(back.event1, group.event1);
    EXPECT_EQ(back.event2, group.event2);

    // Both enemies count as used (slime once is enough); the member does not touch them.
    EXPECT_EQ(usedenemies.ids(), IDLIST{});
    // ev1 has been marked, so ev0, number 0, is left.
    EXPECT_EQ(usedevents.ids(), (IDLIST{0}));
}

// The members field ends only at "," or ";" at depth 0: a closing bracket too many behind an
// unbracketed member makes the rest of the line the members field, with the bracket warning.
TEST_F(EnemyGroups, AClosingBracketDoesNotEndTheMembers)
{
    REPORTCAPTURE capture;
    SENEMYGROUP group;
    char *cursor = line("grp, Group, , , , , slime), high, Three.");
    EXPECT_FALSE(parseenemygroup(group, cursor));
    // An ASSERT, because the next lines read reports[0]. The -1 in the message is the bracket
    // depth at the end of the field.
    ASSERT_FALSE(capture.reports.empty());
    EXPECT_EQ(capture.reports[0].text, "slime), high, Three.：かっこの閉じ忘れがあります(-1)");
    EXPECT_EQ(capture.reports[0].caption, "警告");
    // The members field has taken "high" and "Three." with it, so nothing is left for the text.
    EXPECT_STREQ(group.text.c_str(), "");
}

TEST_F(EnemyGroups, EntryDefaultsAndOneByteQ)
{
    REPORTCAPTURE capture;
    SENEMYENTRY entry;
    parsegroupmember(entry, "slime", "ctx");
    EXPECT_EQ(entry, (SENEMYENTRY{0, 0, 2, -1, 0, 0, 1, -2}));
    parsegroupmember(entry, "(boss(q=300, y=-4))", "ctx");
    // The whole member may stand in brackets. q is one byte, so 300 becomes 300 - 256 = 44.
    EXPECT_EQ(entry, (SENEMYENTRY{0, -4, 2, -1, 0, 1, 44, -2}));
    parsegroupmember(entry, "", "ctx");
    // The same entry is used throughout, and y is 0 again after -4: each call starts from the
    // defaults. An empty member has kind -1 and index -1.
    EXPECT_EQ(entry, (SENEMYENTRY{0, 0, 2, -1, -1, -1, 1, -2}));
    parsegroupmember(entry, "*reset(downefc=)", "ctx");
    // "*reset" is kind -2 without an index. An empty downefc gives -1, as "*none" does, and not
    // the default -2.
    EXPECT_EQ(entry, (SENEMYENTRY{0, 0, 2, -1, -2, -1, 1, -1}));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_EQ(usedenemies.ids(), IDLIST{});
}

// An option written without a value reads the number 0, whatever the entry's default.
TEST_F(EnemyGroups, OptionsWithoutValuesReadZero)
{
    REPORTCAPTURE capture;
    SENEMYENTRY entry;
    parsegroupmember(entry, "slime(x=, y=, gdpos=, subgrp=, q=)", "ctx");
    // gdpos, subgrp and q differ here from their defaults 2, -1 and 1; downefc is not named and
    // stays -2.
    EXPECT_EQ(entry, (SENEMYENTRY{0, 0, 0, 0, 0, 0, 0, -2}));
    parsegroupmember(entry, "slime(x=1, y=2, gdpos=3, subgrp=4, q=5, downefc=burst)", "ctx");
    EXPECT_EQ(entry, (SENEMYENTRY{1, 2, 3, 4, 0, 0, 5, 1}));
    // A value ends at the next "=".
    parsegroupmember(entry, "slime(x=1=9, q=5=9)", "ctx");
    // x=1=9 reads as 1 and q=5=9 as 5; the rest behind the second "=" is dropped without a report.
    EXPECT_EQ(entry, (SENEMYENTRY{1, 0, 2, -1, 0, 0, 5, -2}));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
}

TEST_F(EnemyGroups, EmptyMembersFieldAndEmptyEvents)
{
    REPORTCAPTURE capture;
    SENEMYGROUP group;
    char *cursor = line("grp, Group, , , , , , low, none");
    EXPECT_TRUE(parseenemygroup(group, cursor));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_EQ(group.enemies.count(), 0);
    EXPECT_EQ(group.event1.kind, -1);
    EXPECT_EQ(group.event2.kind, -1);
}

TEST_F(EnemyGroups, HeaderWithoutIdentifierLeavesTheGroupEmpty)
{
    REPORTCAPTURE capture;
    SENEMYGROUP group;
    char *cursor = line(", Group, , , ev0, , (slime)");
    // The line is accepted, yet its fields are not read: the record equals a new one, and slime,
    // though named, stays unused.
    EXPECT_TRUE(parseenemygroup(group, cursor));
    SBUFFER written, fresh;
    group.write(written);
    SENEMYGROUP().write(fresh);
    EXPECT_EQ(bufferbytes(written), bufferbytes(fresh));
    EXPECT_EQ(usedenemies.ids(), (IDLIST{0, 1}));
}

// A file of a good line, a line without identifier and a line with bad entries.
TEST_F(EnemyGroups, FileOfGoodAndBadLines)
{
    game.write("t_info/group.txt", "grp, G, , , , , (slime), low, a\n, Nobody, , , , , (boss)\n"
                                   "bad, B, , , ev9, , (slime(zz=1, x=5), nobody), high, b\n");
    REPORTCAPTURE capture;
    SFGETSTK reader;
    ASSERT_TRUE(reader.tryopen("t_info/group.txt"));
    SBUFFER written;
    int lines = 0;
    while (reader.nextline()) {
        char *cursor = reader.cursor;
        // A new group for each line, so nothing carries over from the line before. All three go
        // into one buffer, and the expected bytes are three records in a row.
        SENEMYGROUP group;
        parseenemygroup(group, cursor);
        group.write(written);
        lines++;
    }
    EXPECT_EQ(lines, 3);

    GOLD g;
    g.named({"G"}, -1, "a", "0");
    g.i16(1).i16(0).i16(0).i16(2).i16(-1).i16(0).i16(0).u8(1).u8(0).i16(-2);
    g.i16(-1).i16(-1).i16(0).i16(-1).i16(-1).i16(0);
    g.named({}, -1, "", "").i16(0).i16(-1).i16(-1).i16(0).i16(-1).i16(-1).i16(0);
    g.named({"B"}, -1, "b", "1");
    g.i16(2);
    // The unknown option zz is reported, but the x=5 behind it still counts.
    g.i16(5).i16(0).i16(2).i16(-1).i16(0).i16(0).u8(1).u8(0).i16(-2);
    // The unknown name is reported and its entry stays in the list with kind -1 and index -1, so
    // the count remains 2.
    g.i16(0).i16(0).i16(2).i16(-1).i16(-1).i16(-1).u8(1).u8(0).i16(-2);
    // An event name that is not found keeps kind 0 with index -1, whereas an empty event field has
    // -1 for both.
    g.i16(0).i16(-1).i16(0).i16(-1).i16(-1).i16(0);
    EXPECT_EQ(bufferbytes(written), g.bytes) << hexof(bufferbytes(written)) << "\n--\n" << hexof(g.bytes);

    std::vector<std::string> expected = {"敵グループ「bad」：イベント：キー「ev9」が見つかりません。",
                                         "敵グループ「bad」「slime」：指定子「zz」は定義されていません。",
                                         "敵グループ「bad」敵or味方指定：キー「nobody」が見つかりません。"};
    EXPECT_EQ(capture.texts(), expected);
    // boss is named only on the line without identifier, which reads nothing more.
    EXPECT_EQ(usedenemies.ids(), (IDLIST{1}));
}

class Parties : public BATTLERGAME {};

// The fields that end at "," or ")" may be closed by the bracket instead: the same record.
TEST_F(Parties, FieldsClosedByABracketReadAsWithAComma)
{
    REPORTCAPTURE capture;
    SPARTY a, b;
    char *cursor = line("party1, Party, , , ((, 2, 2, 0, 0), (mage, 1, 0, -1, -1)), 500, (potion:3, ether), low, Two.");
    parseparty(a, cursor);
    // Of the three brackets before 500, the first closes the mage's slot and the second the list;
    // the third ends the field in place of a comma.
    cursor = line("party1, Party, , , ((, 2, 2, 0, 0), (mage, 1, 0, -1, -1)))500)(potion:3, ether))low, Two.");
    parseparty(b, cursor);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    SBUFFER wa, wb;
    a.write(wa);
    b.write(wb);
    EXPECT_EQ(bufferbytes(wb), bufferbytes(wa));
}

TEST_F(Parties, FullLineWritesThePartyRecord)
{
    REPORTCAPTURE capture;
    SPARTY party;
    char *cursor = line("party1, Party, , , ((, 2, 2, 0, 0), (mage, 1, 0, -1, -1), (hero, 0, 0, -1, -1)), 500, "
                        "(potion:3, ether), low, Two.");
    EXPECT_TRUE(parseparty(party, cursor));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];

    GOLD g;
    g.named({"Party"}, -1, "Two.", "0");
    // The first slot has no member, so the leader is slot 1, the mage's, the first that names one.
    g.i16(1).zeros(6).i64(500).zeros(6).i16(-1).zeros(8); // leader slot 1, money, no map
    g.i16(3);
    // The member comes first in the text but last in the bytes; -1 means that the slot is empty.
    g.i16(2).i16(2).i16(0).i16(0).i16(-1);
    g.i16(1).i16(0).i16(-1).i16(-1).i16(1);
    g.i16(0).i16(0).i16(-1).i16(-1).i16(0);
    g.pairs({{0, 3}, {1, 1}});
    SBUFFER written;
    party.write(written);
    EXPECT_EQ(bufferbytes(written), g.bytes) << hexof(bufferbytes(written)) << "\n--\n" << hexof(g.bytes);

    SPARTY back;
    uint32_t at = 0;
    back.read(written, at);
    EXPECT_EQ(at, written.len());
    EXPECT_EQ(back.partyc, party.partyc);
    EXPECT_EQ(back.formation, party.formation);
    EXPECT_EQ(back.bag, party.bag);
    // potion and ether are marked, which leaves sword, 2.
    EXPECT_EQ(useditems.ids(), (IDLIST{2}));
}

TEST_F(Parties, RepeatedMemberLeavesItsSecondSlotEmpty)
{
    REPORTCAPTURE capture;
    SFORMATION formation;
    // A slot of nines put in beforehand must be gone afterwards: parsing replaces the formation
    // and does not add to it.
    formation.add(SFORMSLOT{9, 9, 9, 9, 9});
    parseformation(formation, "((hero, 0, 0, -1, -1), (hero, 1, 0, -1, -1), (mage, 2, 0, 0, 0))", "ctx");
    ASSERT_EQ(formation.count(), 3);
    EXPECT_EQ(formation[0], (SFORMSLOT{0, 0, -1, -1, 0}));
    // The second hero keeps the slot's four numbers but loses the member, so hero stands in the
    // formation once. No report is made.
    EXPECT_EQ(formation[1], (SFORMSLOT{1, 0, -1, -1, -1}));
    EXPECT_EQ(formation[2], (SFORMSLOT{2, 0, 0, 0, 1}));
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
}

// The four numbers of a slot left empty are 0 each.
TEST_F(Parties, EmptySlotNumbersAreZero)
{
    REPORTCAPTURE capture;
    SFORMATION formation;
    parseformation(formation, "((hero, , , , ), (mage, 1, 2, 3, 4))", "ctx");
    ASSERT_EQ(formation.count(), 2);
    EXPECT_EQ(formation[0], (SFORMSLOT{0, 0, 0, 0, 0}));
    EXPECT_EQ(formation[1], (SFORMSLOT{1, 2, 3, 4, 1}));
}

TEST_F(Parties, FormationWithoutMembersLeadsFromSlotZero)
{
    REPORTCAPTURE capture;
    SPARTY party;
    // The 5 shows that the leader is set to 0 when no slot has a member, not left as it was.
    party.partyc.set16(SPARTY_C::LEADER, 5);
    char *cursor = line("party1, Party, , , ((, 3, 4, 0, 0)), 0, , low, x");
    parseparty(party, cursor);
    EXPECT_EQ(party.partyc.get16(SPARTY_C::LEADER), 0);
    ASSERT_EQ(party.formation.count(), 1);
    EXPECT_EQ(party.formation[0], (SFORMSLOT{3, 4, 0, 0, -1}));
}

TEST_F(Parties, ShortSlotKeepsWhatItReadAndDuplicateItemsAddUp)
{
    REPORTCAPTURE capture;
    SPARTY party;
    char *cursor = line("p, P, , , ((hero, 3, 4)), 0, (potion:2, ether, potion:5), low, x");
    parseparty(party, cursor);
    ASSERT_EQ(party.formation.count(), 1);
    // The numbers missing after 3 and 4 are 0, and the member is kept in spite of the report.
    EXPECT_EQ(party.formation[0], (SFORMSLOT{3, 4, 0, 0, 0}));
    // The two potion entries become one slot at the first one's place, 2 + 5 = 7. The repetition
    // is reported all the same.
    EXPECT_EQ(party.bag.slots(), (std::vector<SSRCSHORT>{{0, 7}, {1, 1}}));
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"パーティ情報「p」：セル指定のデータが不足しています。",
                                                         "パーティ情報「p」：項目「potion」が複数指定されています。"}));
}

TEST_F(Parties, LoadReadsEveryLineOfThePartyFile)
{
    game.write("t_info/party.txt", "p1, One, , , ((hero, 0, 0, 0, 0)), 10, , low, a\n, None\np2, Two\n");
    REPORTCAPTURE capture;
    SPARTYDEFS parties;
    EXPECT_TRUE(loadpartydefs(parties));
    // The line without an identifier still takes a place, as a party without names, so p2 is at
    // index 2.
    ASSERT_EQ(parties.count(), 3);
    EXPECT_EQ(parties.at(0)->partyc.get64(SPARTY_C::MONEY), 10);
    EXPECT_EQ(parties.at(1)->names.count(), 0);
    EXPECT_STREQ(parties.at(2)->names.getat(0).c_str(), "Two");

    std::filesystem::remove("t_info/party.txt");
    // Cleared so that the single message expected below comes from the failed load.
    capture.clear();
    EXPECT_FALSE(loadpartydefs(parties));
    // A file that cannot be opened leaves the list empty, although it held three parties before.
    EXPECT_EQ(parties.count(), 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "t_info/party.txtが開けません！");
}

// The party's bag belongs to no item: "*self" names none there, and the items it names count as
// used.
TEST_F(Parties, BagHasNoSelfAndMarksItsItemsUsed)
{
    REPORTCAPTURE capture;
    SPARTY party;
    char *cursor = line("p, P, , , , 0, (potion:2, *self, sword), low, x");
    parseparty(party, cursor);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    // "*self" makes no slot, and sword without a number counts as 1. ether is then the one item
    // not used.
    EXPECT_EQ(party.bag.slots(), (std::vector<SSRCSHORT>{{0, 2}, {2, 1}}));
    EXPECT_EQ(useditems.ids(), (IDLIST{1}));
}

// Money left empty is 0, whatever the record held.
TEST_F(Parties, EmptyMoneyIsZero)
{
    REPORTCAPTURE capture;
    SPARTY party;
    party.partyc.set64(SPARTY_C::MONEY, 9);
    char *cursor = line("p, P, , , , , , low, x");
    parseparty(party, cursor);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_EQ(party.partyc.get64(SPARTY_C::MONEY), 0);
}

} // namespace
