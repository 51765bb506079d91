/*
 * Checks that a game database survives being written and read back, that loading a bad file fails
 * with a single report, and that the experience and hit rules give known numbers. fill puts
 * recognisable values into an SGAMEDB, and the tests compare the bytes that write makes of them.
 * The disk tests wrap those bytes with DATAFILEBUILDER and load them through the data file path
 * into the shared gamedb. The rule tests set just the base fields they need on a new database.
 */
#include "core/data/gamedb.h"

#include "core/base/datafile.h"
#include "core/base/report.h"
#include "core/data/sections.h"
#include "tests/core/data/datafilebuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/tempfolder.h"

namespace {

// A vector lets EXPECT_EQ compare the contents byte by byte; an empty buffer gives an empty vector
// without using its pointer.
std::vector<uint8_t> bytesof(const SBUFFER &b)
{
    return b.len() ? std::vector<uint8_t>(b.data(), b.data() + b.len()) : std::vector<uint8_t>();
}

SBUFFER code(std::initializer_list<uint8_t> bytes)
{
    SBUFFER b;
    for (uint8_t c : bytes)
        b.adddata(c, 1);
    return b;
}

// A database with something in every member.
void fill(SGAMEDB &db)
{
    db.settitle("Quest of the Test");
    db.titlepictures = {3, 4};
    db.base.screenwidth = 640;
    db.base.screenheight = 480;
    db.base.encounterstability = 9;
    std::strcpy(db.base.labels[55], "last label");
    db.base.escaperate.value3 = 2.5;
    db.titlemenu.margin = 8;
    db.titlemenu.frames = -1;
    db.titlemenu.opened = SEVREF(0, 2);
    // The value needs more than 32 bits; cut to 32 it would come back as 0x23456789.
    db.titlemenu.opened.args.set(0, 0x123456789LL);
    db.fieldmenu.closed = SEVREF(0, 5);
    db.battlemenu.linegap = 3;
    for (int i = 0; i < 8; ++i)
        db.generalevents[i] = SEVREF(0, (int16_t)(10 + i));
    for (int i = 0; i < 7; ++i)
        db.keyevents[i] = SEVREF(0, (int16_t)(20 + i));
    db.keyevents[2].args.set(2, -7);
    db.battlestartevent = SEVREF(0, 30);
    db.battleendevent = SEVREF(0, 31);
    SSKILLUSE use;
    use.skill = 4;
    use.turn2 = 77;
    use.level = 2;
    db.commonskills.add(use);
    db.commonskills.add(SSKILLUSE());
    db.fixedconds = {1, 2};
    db.gaugeequation = SDMGEQ();
    db.gaugeequation.adddata(0xBEEF, 2);
    std::strcpy(db.critical.name1, "crit");
    db.critical.values[1] = 4.0;
    db.critical.rows.resize(2);
    std::strcpy(db.critical.rows[1].label, "great");
    db.critical.rows[1].life = 40;
    db.block.value = -3;
    db.positions.rate1 = 1200;
    db.positions.spacingx = 24;
    db.positions.setname(0, "front");
    db.positions.setname(1, "back");

    for (int t = 0; t < 4; ++t) {
        SDTPINFO *d = db.datatypes.atgrow(t);
        d->names.add(("type" + std::to_string(t)).c_str());
        d->dictslot = (int16_t)(t == 2 ? -1 : t);
    }
    db.sysmsgs.resize(2);
    db.sysmsgs.at(1)->names.add("message one");
    db.namelists.resize(1);
    db.namelists.at(0)->text = "names";
    db.cdps.atgrow(0)->names.add("HP");
    db.stats.atgrow(1)->names.add("STR");
    db.jobtypes.atgrow(0)->second.names.add("second");
    db.eqtypes.atgrow(0)->icon = 5;
    db.actions.atgrow(0)->ids = {1, 2, 3};
    db.downeffects.atgrow(0)->names.add("fall");
    db.battleregions.resize(1);
    db.battleregions.at(0)->names.add("left");
    db.elements.atgrow(2)->names.add("fire");
    db.conds.atgrow(0)->names.add("poison");
    db.skills.atgrow(0)->names.add("slash");
    // Growing an empty list to entry 1 makes a blank entry 0 too, so items has 2 entries, which
    // the round trip checks.
    db.items.atgrow(1)->names.add("herb");
    db.jobs.atgrow(0)->ids = {7};

    SJOBMIX mix;
    mix.mixvalue = 3;
    db.jobmixer.entries.push_back(mix);
    db.commonevents.add(code({1, 2, 3}));
    db.commonevents.add(SBUFFER());
    db.mvpatterns.add(code({9}));
    SDMGEQSET set;
    set.setname("standard");
    set.block = SDMGEQ();
    set.block.adddata(5, 1);
    db.dmgeqsets.sets.push_back(set);
    SUSTIME ust;
    ust.flags = 1;
    ust.name = "field";
    ust.message = "not here";
    db.ustimes.records.push_back(ust);
    for (int i = 0; i < SGAMEDB::systextcount; ++i)
        db.systexts[i] = ("text " + std::to_string(i)).c_str();
}

TEST(GameDatabase, SectionWrittenReadAndWrittenAgainIsIdentical)
{
    auto db = std::make_unique<SGAMEDB>();
    fill(*db);
    SBUFFER first;
    db->write(first);

    auto back = std::make_unique<SGAMEDB>();
    uint32_t cursor = 0;
    REPORTCAPTURE capture;
    EXPECT_TRUE(back->read(first, cursor));
    // The reader has to use up the whole section; a cursor short of the end would mean that read
    // and write disagree on the layout.
    EXPECT_EQ(cursor, first.len());
    EXPECT_TRUE(capture.reports.empty());

    EXPECT_STREQ(back->title, "Quest of the Test");
    EXPECT_TRUE(back->base == db->base);
    EXPECT_TRUE(back->titlemenu == db->titlemenu);
    EXPECT_EQ(back->titlemenu.opened.args.get(0), 0x123456789LL);
    EXPECT_EQ(back->keyevents[2].args.get(2), -7);
    EXPECT_EQ(back->generalevents[7].index, 17);
    EXPECT_EQ(back->battleendevent.index, 31);
    EXPECT_EQ(back->commonskills.count(), 2);
    EXPECT_EQ(back->commonskills[0].turn2, 77);
    EXPECT_TRUE(back->critical == db->critical);
    EXPECT_TRUE(back->block == db->block);
    EXPECT_TRUE(back->positions == db->positions);
    EXPECT_EQ(back->datatypes.count(), 4);
    EXPECT_EQ(back->datatype(2)->dictslot, -1);
    EXPECT_EQ(back->sysmsgs.at(1)->names.getat(0), "message one");
    EXPECT_EQ(back->items.count(), 2);
    EXPECT_EQ(back->jobmixer.count(), 1);
    EXPECT_TRUE(back->commonevents == db->commonevents);
    EXPECT_EQ(back->dmgeqsets.count(), 1);
    EXPECT_EQ(back->ustimes.count(), 1);
    EXPECT_EQ(back->systexts[51], "text 51");
    EXPECT_EQ(back->gaugeequation.len(), 2u);

    SBUFFER second;
    back->write(second);
    // Comparing bytes covers members not checked by name above. A member that write leaves out
    // would be missing from both buffers, so the field checks are needed as well.
    EXPECT_EQ(bytesof(second), bytesof(first));
}

TEST(GameDatabase, BaseBlockStandsWholeBehindTitleAndPictures)
{
    auto db = std::make_unique<SGAMEDB>();
    fill(*db);
    SBUFFER b;
    db->write(b);
    // The title has 17 bytes and a terminator, then come a two-byte picture count and two pictures
    // of two bytes: 17 + 1 + 2 + 4 = 24.
    size_t start = std::strlen("Quest of the Test") + 1 + 2 + 2 * 2;
    std::vector<uint8_t> raw(SGAMEDB_C::size);
    db->base.toraw(raw.data());
    std::vector<uint8_t> v = bytesof(b);
    ASSERT_GE(v.size(), start + raw.size());
    EXPECT_EQ(std::vector<uint8_t>(v.begin() + start, v.begin() + start + raw.size()), raw);
    // 640 is 0x0280, stored low byte first: 0x80, then 0x02.
    EXPECT_EQ(v[start + 0], 640 & 0xFF);
    EXPECT_EQ(v[start + 1], 640 >> 8);
    EXPECT_EQ(v[start + 3188], 9);
}

TEST(GameDatabase, TitleKeeps99Bytes)
{
    auto db = std::make_unique<SGAMEDB>();
    SBUFFER b;
    db->write(b);
    // Replace the empty title by 120 bytes.
    SBUFFER longtitle;
    longtitle.addstring(std::string(120, 'T').c_str());
    // An empty title is stored as its terminator alone, so the copy skips one byte. read must keep
    // 99 characters but step over all 120, or the fields behind the title would be taken from the
    // surplus.
    longtitle.addbytes(b.data() + 1, b.len() - 1);
    uint32_t cursor = 0;
    EXPECT_TRUE(db->read(longtitle, cursor));
    EXPECT_EQ(std::string(db->title), std::string(99, 'T'));

    db->settitle(std::string(150, 'x').c_str());
    EXPECT_EQ(std::strlen(db->title), 99u);
}

TEST(GameDatabase, NewDatabaseHasTheBaseDefaults)
{
    auto db = std::make_unique<SGAMEDB>();
    SGAMEDB_C want;
    want.reset();
    EXPECT_TRUE(db->base == want);
    EXPECT_EQ(db->titlemenu.opened.kind, -1);
    EXPECT_EQ(db->generalevents[7].index, -1);
    // Clearing is tried on a filled database, since on a new one a clear that did nothing would
    // pass.
    fill(*db);
    db->clear();
    EXPECT_TRUE(db->base == want);
    EXPECT_EQ(db->items.count(), 0);
    EXPECT_EQ(db->title[0], 0);
    EXPECT_EQ(db->critical.rowcount(), 0);
    EXPECT_FALSE(db->systexts[3].notempty());
}

TEST(GameDatabase, InfoListsByDataType)
{
    auto db = std::make_unique<SGAMEDB>();
    struct Case { int type; SVOIDARRAY *list; };
    // The expected value is the address of the member itself, so a list handed out under the wrong
    // type fails even when both are empty. Types without a list, such as 3, -1 and 32, must give
    // null.
    const Case cases[] = {
        {0, &db->datatypes}, {1, &db->sysmsgs},      {2, &db->namelists}, {7, &db->items},
        {8, &db->skills},    {9, &db->jobs},         {10, &db->conds},    {11, &db->elements},
        {12, &db->stats},    {13, &db->cdps},        {14, &db->eqtypes},  {15, &db->jobtypes},
        {29, &db->actions},  {30, &db->downeffects}, {31, &db->battleregions},
        {3, nullptr},        {-1, nullptr},          {32, nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db->infolist(c.type), c.list) << c.type;
}

// gamedb and the data file path are shared by the whole test program, so both are set before each
// test and put back after it. The folder is a member and lasts as long as the test.
class DataFileTest : public ::testing::Test {
protected:
    TEMPFOLDER folder;
    std::filesystem::path dir;
    void SetUp() override
    {
        dir = folder.path();
        setdatafilepath((dir / "b_info.dat").c_str());
        gamedb.clear();
    }
    void TearDown() override
    {
        setdatafilepath("b_info.dat");
        gamedb.clear();
    }
};

TEST_F(DataFileTest, MissingDataFileIsReportedOnceAndLoadFails)
{
    REPORTCAPTURE capture;
    EXPECT_FALSE(gamedb.load());
    ASSERT_EQ(capture.reports.size(), 1u);
    // The text is the path followed by the Japanese for "cannot be read"; the caption means
    // "error".
    EXPECT_EQ(capture.reports[0].text, (dir / "b_info.dat").string() + "が読み出せません。");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    SGAMEDB_C want;
    want.reset();
    EXPECT_TRUE(gamedb.base == want);
}

TEST_F(DataFileTest, ShortSectionZeroFailsWithoutAFlood)
{
    auto db = std::make_unique<SGAMEDB>();
    fill(*db);
    SBUFFER whole;
    db->write(whole);
    // The cuts end in different places: 20 bytes stop right after the title (18) and the picture
    // count (2), and the last cut lacks a single byte. A reader that reported each missing field
    // would give more than one report.
    for (uint32_t n : {1u, 20u, 3300u, whole.len() / 2, whole.len() - 1}) {
        SBUFFER cut;
        cut.addbytes(whole.data(), n);
        DATAFILEBUILDER file;
        // The builder stores the cut length, so the offset table stays correct and the shortage
        // shows only while the section's fields are read.
        file.setsection(SECTION_BASE, cut);
        ASSERT_TRUE(file.save((dir / "b_info.dat").string()));
        REPORTCAPTURE capture;
        EXPECT_FALSE(gamedb.load()) << n;
        ASSERT_EQ(capture.reports.size(), 1u) << n;
        EXPECT_EQ(capture.reports[0].text, (dir / "b_info.dat").string() + "が読み出せません。");
    }
}

TEST_F(DataFileTest, EmptySectionsAndOffsetsPastTheEndAreReportedOnce)
{
    // Every section of length 0: a whole file with nothing in it.
    DATAFILEBUILDER empty;
    ASSERT_TRUE(empty.save((dir / "b_info.dat").string()));
    {
        REPORTCAPTURE capture;
        EXPECT_FALSE(gamedb.load());
        ASSERT_EQ(capture.reports.size(), 1u);
        EXPECT_EQ(capture.reports[0].text, (dir / "b_info.dat").string() + "が読み出せません。");
        EXPECT_EQ(capture.reports[0].caption, "エラー");
    }
    // A good file whose section offsets all point past its end.
    auto db = std::make_unique<SGAMEDB>();
    fill(*db);
    SBUFFER section;
    db->write(section);
    DATAFILEBUILDER file;
    file.setsection(SECTION_BASE, section);
    std::vector<uint8_t> bytes = file.build();
    for (int k = 0; k < 23; ++k) {
        // far lies past the end even when counted from the start of the file, and so also from the
        // first block. Entry k is at byte 8 + 4k, behind the list size and the table length; entry
        // 22 starts at 96.
        uint32_t far = uint32_t(bytes.size()) + 100 + uint32_t(k);
        for (int i = 0; i < 4; ++i)
            bytes[8 + 4 * k + i] = uint8_t(far >> (8 * i));
    }
    std::FILE *f = std::fopen((dir / "b_info.dat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    REPORTCAPTURE capture;
    EXPECT_FALSE(gamedb.load());
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, (dir / "b_info.dat").string() + "が読み出せません。");
}

TEST_F(DataFileTest, WholeSectionZeroLoads)
{
    auto db = std::make_unique<SGAMEDB>();
    fill(*db);
    SBUFFER section;
    db->write(section);
    DATAFILEBUILDER file;
    // The other sections stay empty, so this also shows that load succeeds with SECTION_BASE
    // alone.
    file.setsection(SECTION_BASE, section);
    ASSERT_TRUE(file.save((dir / "b_info.dat").string()));
    REPORTCAPTURE capture;
    EXPECT_TRUE(gamedb.load());
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_STREQ(gamedb.title, "Quest of the Test");
    SBUFFER again;
    gamedb.write(again);
    EXPECT_EQ(bytesof(again), bytesof(section));
}

} // namespace

namespace {

// The expected values fit A * L^B divided by a damping term that depends on D, plus E * 2^(F * L),
// plus C, with a negative sum replaced by 0.
TEST(GameDatabaseRules, ExperienceCurve)
{
    auto db = std::make_unique<SGAMEDB>();
    db->base.expA = 1;
    db->base.expB = 2;
    EXPECT_DOUBLE_EQ(db->expcurve(5), 25);
    db->base.expB = 0;
    EXPECT_DOUBLE_EQ(db->expcurve(5), 1); // L^0 counts as 1
    db->base.expB = 2;
    db->base.expD = 20;
    // Here the divisor is 1 + (2 * 5 / 20)^2 = 1.25, giving 20. At level 15 it is 1 + (20 / (2 *
    // 5))^2 = 5, giving 45.
    EXPECT_DOUBLE_EQ(db->expcurve(5), 25 / (1 + 0.25));        // 2L < D
    EXPECT_DOUBLE_EQ(db->expcurve(15), 225 / (1 + 4.0));       // D/2 <= L < D
    EXPECT_DOUBLE_EQ(db->expcurve(20), 0);                      // L >= D
    db->base.expE = 3;
    db->base.expF = 0.5;
    // The damped term is 0 at level 20, which leaves 3 * 2^(0.5 * 20) = 3072.
    EXPECT_DOUBLE_EQ(db->expcurve(20), 3 * 1024);
    db->base.expE = 0;
    db->base.expC = -1000;
    EXPECT_DOUBLE_EQ(db->expcurve(5), 0); // not above 0
}

TEST(GameDatabaseRules, ExperienceNeeded)
{
    auto db = std::make_unique<SGAMEDB>();
    db->base.expA = 1;
    db->base.expB = 2;
    db->base.expP = 1;
    db->base.expscale = 100;
    // The scale is the amount at the reference level, the third argument, so level 5 needs 100 *
    // 25 / 100 = 25. A result of -1 means that no amount can be given.
    EXPECT_EQ(db->expneeded(10, 99, 10), 100);
    EXPECT_EQ(db->expneeded(5, 99, 10), 25);
    EXPECT_EQ(db->expneeded(11, 10, 10), -1); // past the last level
    // Reference 0 has curve 0: no finite amount.
    EXPECT_EQ(db->expneeded(3, 99, 0), -1);
    db->base.expscale = 0;
    EXPECT_EQ(db->expneeded(5, 99, 10), -1);
    db->base.expscale = 1000000000000000LL;
    // This amount would still fit in 64 bits, so the limit that turns it into -1 is lower than the
    // type's own.
    EXPECT_EQ(db->expneeded(99, 99, 10), -1); // 98 x 10^15 is too much
}

TEST(GameDatabaseRules, ExperienceTableAndDamping)
{
    auto db = std::make_unique<SGAMEDB>();
    db->base.expA = 1;
    db->base.expB = 2;
    db->base.expP = 1;
    db->base.expscale = 1000;
    for (int16_t L : {0, 1, 2, 7, 10, 50})
        EXPECT_EQ(db->expneeded(L, 99, 10), 10 * L * L) << L;
    db->base.expD = 10;
    // 4 / (1 + 0.4^2) is 4 / 1.16; at level 5, half of D, the divisor is 2.
    EXPECT_NEAR(db->expcurve(2), 3.4483, 0.0001);
    EXPECT_DOUBLE_EQ(db->expcurve(5), 12.5);
}

TEST(GameDatabaseRules, ExperienceOfACurveWithoutValueAtTheReference)
{
    auto db = std::make_unique<SGAMEDB>();
    db->base.expA = 1;
    db->base.expB = 2;
    db->base.expP = 1;
    db->base.expscale = 1000;
    db->base.expD = 10;  // the curve is 0 from level 10 on
    // Level 0 needs nothing even when the reference has no curve value. Level 5 gives -1 although
    // its own curve value is 12.5, because there is nothing to scale it by.
    EXPECT_EQ(db->expneeded(0, 99, 10), 0);
    EXPECT_EQ(db->expneeded(10, 99, 10), -1);
    EXPECT_EQ(db->expneeded(5, 99, 10), -1);
    // Reference 0 of a curve that is 0 at 0 has no scale either.
    db->base.expD = 0;
    EXPECT_EQ(db->expneeded(0, 99, 0), 0);
    EXPECT_EQ(db->expneeded(4, 99, 0), -1);
    // A flat curve needs nothing for any level.
    db->base.expA = 0;
    db->base.expC = 3;
    // A plain ratio of 3 / 3 would give the full scale of 1000, so the amount has to depend on how
    // far the curve rises.
    EXPECT_EQ(db->expneeded(40, 99, 10), 0);
}

TEST(GameDatabaseRules, HitRolls)
{
    auto db = std::make_unique<SGAMEDB>();
    int16_t hits = -5;
    uint16_t flags = 0;
    EXPECT_DOUBLE_EQ(db->rollhits(1.0, 4, &hits, &flags), 1.0);
    EXPECT_EQ(hits, 4);
    EXPECT_DOUBLE_EQ(db->rollhits(0.0, 4, &hits, &flags), 0.0);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(flags, 0);
    // A hit chance of 2 or more is a sure hit for every try, not a miss.
    EXPECT_DOUBLE_EQ(db->rollhits(2.5, 3, &hits, &flags), 1.0);
    EXPECT_EQ(hits, 3);
    // No tries: nothing hits and nothing is divided by zero.
    EXPECT_DOUBLE_EQ(db->rollhits(1.0, 0, &hits, &flags), 0.0);
    EXPECT_EQ(hits, 0);
    // Every try hits at the minimum rate, scaled down to nothing by a rate of 0.
    db->base.minhitrate = 3600;
    db->base.hitscaling = 1;
    // The returned rate and the count are separate results: here the rate is 0.0 while hits is 1
    // and flags is changed.
    EXPECT_DOUBLE_EQ(db->rollhits(0.0, 3, &hits, &flags), 0.0);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(flags, 0x200);
}

} // namespace
