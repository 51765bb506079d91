// Line loaders of the small info lists and the list table that loads all fifteen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/conditions.h"
#include "converter/infolists.h"
#include "converter/infoloaders.h"
#include "converter/items.h"
#include "converter/skills.h"
#include "core/data/gamedb.h"
#include "core/data/infoclasses.h"
#include "sectfixture.h"

namespace {

using V = std::vector<std::string>;

// Gives four key types inline lists, so that a name in a test line reads back as its position: vit
// is 1 in (str,vit,atk), run is 2 in (stand,walk,run,jump). Changing the order of a list here
// changes the indexes expected below.
class InfoLists : public SECTIONTEST {
protected:
    void SetUp() override
    {
        // The base goes first, since the four entries below are put over whatever it left in
        // lines, and load() goes last so that it takes them in. The "*(...)" form holds the keys
        // themselves.
        SECTIONTEST::SetUp();
        lines[12] = {"*(str,vit,atk)", ""};
        lines[13] = {"*(hp,mp)", ""};
        lines[29] = {"*(stand,walk,run,jump)", ""};
        lines[36] = {"*(seen,met)", ""};
        load();
    }
    // The cursor at the start of a modifiable copy of text.
    char *&at(const std::string &text)
    {
        line(text);
        return cursor;
    }
};

TEST_F(InfoLists, DataTypeIgnoresItsFirstField)
{
    REPORTCAPTURE capture;
    SDTPINFO r;
    for (const char *first : {"anything", "", "(a,b)"}) {
        // A value no row expects, so a loader that left the field alone would fail below instead
        // of passing on the result of the row before.
        r.dictslot = -9;
        // The brackets keep (a,b) one field, so met stays the second class field in all three rows
        // and gives 1.
        loaddatatype(r, at(std::string("sk, Skills, , iconB, ") + first + ", met, , Skills."), "dt.txt", 0);
        EXPECT_EQ(r.dictslot, 1) << first;
        EXPECT_EQ(r.getname(), "Skills");
        EXPECT_EQ(r.icon, 1);
    }
    EXPECT_EQ(capture.texts(), V{});
}

TEST_F(InfoLists, PointValue)
{
    REPORTCAPTURE capture;
    SCDPINFO r;
    EXPECT_TRUE(loadcdp(r, at("hp, HP, , , Life, vit, sleep, 0.02, -5, 7, atk, str, 9, , Health."), "cdp.txt", 0));
    EXPECT_STREQ(reinterpret_cast<const char *>(r.cdpc.bytes), "Life");
    // The offsets do not follow the order of the fields: vit goes to 26 and sleep to 40, while atk
    // and str, given later, go to 28 and 30. The rate 0.02 is stored as 0.02 * 3600 = 72 in the
    // one byte at 32.
    EXPECT_EQ(r.cdpc.get16(26), 1);
    EXPECT_EQ(r.cdpc.get16(40), 1);
    EXPECT_EQ(r.cdpc.get8(32), 72);
    EXPECT_EQ(r.cdpc.get32(36), -5);
    EXPECT_EQ(r.cdpc.getu8(42), 7);
    EXPECT_EQ(r.cdpc.get16(28), 2);
    EXPECT_EQ(r.cdpc.get16(30), 0);
    EXPECT_EQ(r.cdpc.getu8(43), 9);
    EXPECT_EQ(r.text, "Health.");
    EXPECT_EQ(capture.texts(), V{});
    // The rate wraps in its byte: 0.05 * 3600 = 180 is stored as -76.
    loadcdp(r, at("hp, HP, , , Life, vit, sleep, 0.05, 0, 0, atk, str, 0, , ."), "cdp.txt", 0);
    EXPECT_EQ(r.cdpc.get8(32), -76);
}

// The rate times 3600 is truncated toward zero, then only its low 8 bits are kept, as a signed
// byte: odd and even products, both ends of the byte and the wrap past them.
TEST_F(InfoLists, PointValueRateIsTheLowByteOfTheTruncatedProduct)
{
    struct CASE {
        const char *rate;
        int stored;
    };
    // The rows tell truncation from rounding and flooring: 256.68 would round to 257 and store 1
    // instead of 0, and -1.44 would floor to -2. For the wrap, 257 - 256 = 1 and -129 + 256 = 127.
    const CASE cases[] = {
        {"0", 0},
        {"0.0004", 1},     // 1.44
        {"0.0026", 9},     // 9.36
        {"0.0354", 127},   // 127.44
        {"0.0356", -128},  // 128.16
        {"0.0713", 0},     // 256.68
        {"0.0716", 1},     // 257.76
        {"-0.0004", -1},   // -1.44
        {"-0.0356", -128}, // -128.16
        {"-0.0359", 127},  // -129.24
    };
    for (const CASE &c : cases) {
        REPORTCAPTURE capture;
        SCDPINFO r;
        loadcdp(r, at(std::string("hp, HP, , , Life, vit, sleep, ") + c.rate + ", 0, 0, atk, str, 0, , ."), "cdp.txt", 0);
        EXPECT_EQ(r.cdpc.get8(32), c.stored) << c.rate;
        EXPECT_EQ(capture.texts(), V{}) << c.rate;
    }
}

TEST_F(InfoLists, PointValueLabelHoldsTwentyFourBytes)
{
    // The letters a to x, 24 of them. The label starts at byte 0 and the value of the next field
    // lies at 26, so 24 characters and their terminator fit in front of it.
    const std::string t24 = "abcdefghijklmnopqrstuvwx";
    for (const std::string &label : {t24, t24 + "y"}) {
        REPORTCAPTURE capture;
        SCDPINFO r;
        loadcdp(r, at("hp, HP, , , " + label + ", , , , , , , , , , ."), "cdp.txt", 0);
        // Both labels read back as the same text: the 25th character is cut and brings one report,
        // while a label of exactly 24 brings none.
        EXPECT_STREQ(reinterpret_cast<const char *>(r.cdpc.bytes), t24.c_str());
        EXPECT_EQ(capture.reports.size(), label.size() > 24 ? 1u : 0u) << label;
    }
}

TEST_F(InfoLists, StatusLimits)
{
    REPORTCAPTURE capture;
    SSTATINFO r;
    loadstat(r, at("str, Strength, , , -max, max, 2*3, , ."), "stat.txt", 0);
    EXPECT_EQ(r.statinfoc.getreal(0), -99999999.0);
    EXPECT_EQ(r.statinfoc.getreal(8), 99999999.0);
    EXPECT_EQ(r.statinfoc.getreal(16), 6.0);
    EXPECT_EQ(capture.texts(), V{});
    // One below the lower bound: the value is replaced by the bound and the report quotes both,
    // while the valid 5 and 0 add nothing to the list.
    loadstat(r, at("str, Strength, , , -100000000, 5, 0, , ."), "stat.txt", 0);
    EXPECT_EQ(r.statinfoc.getreal(0), -99999999.0);
    EXPECT_EQ(capture.texts(), V{"stat.txt「str」：下限「-99999999」に満たない値「-100000000.000000」が指定されています。"});
    // Each limit field also takes the other bound's word, as a bounded real does.
    capture.clear();
    loadstat(r, at("str, Strength, , , max, -max, 0, , ."), "stat.txt", 0);
    // The lower limit may end up above the upper one: each field is held to the fixed bounds, and
    // the two are not compared.
    EXPECT_EQ(r.statinfoc.getreal(0), 99999999.0);
    EXPECT_EQ(r.statinfoc.getreal(8), -99999999.0);
    EXPECT_EQ(capture.texts(), V{});
}

// Both limits are bounded from -99999999 to 99999999: rows at each bound and past it, in either field.
TEST_F(InfoLists, StatusLimitBounds)
{
    struct CASE {
        const char *given;
        double stored;
        size_t reports;
    };
    for (const CASE &c : {CASE{"-100000000", -99999999.0, 1}, CASE{"-99999999", -99999999.0, 0}, CASE{"", 0.0, 0},
                          CASE{"99999999", 99999999.0, 0}, CASE{"100000000", 99999999.0, 1}}) {
        for (int field : {0, 1}) {
            REPORTCAPTURE capture;
            SSTATINFO r;
            const std::string given = c.given;
            // The case value goes into field 0 or 1 and a plain 1 into the other, so "100000000"
            // in field 1 gives the pair "1, 100000000".
            loadstat(r, at("str, Strength, , , " + (field ? "1, " + given : given + ", 1") + ", 0, , ."), "stat.txt", 0);
            EXPECT_EQ(r.statinfoc.getreal(8 * field), c.stored) << c.given << " in field " << field;
            // The offset of the other field, 8 for field 0 and 0 for field 1. Its 1 must survive
            // whatever was clamped beside it.
            EXPECT_EQ(r.statinfoc.getreal(8 - 8 * field), 1.0) << c.given << " in field " << field;
            EXPECT_EQ(capture.reports.size(), c.reports) << c.given << " in field " << field;
        }
    }
}

TEST_F(InfoLists, JobTypeHasASecondSetOfNames)
{
    REPORTCAPTURE capture;
    SJTYPE r;
    // The first name and icon stand before the value 3 and the second set after it; iconA is 0 and
    // iconB is 1, so swapped icons would show.
    loadjtype(r, at("war, Warrior, , iconA, 3, Fighter, (alias=Brawler), iconB, , Fights."), "jt.txt", 0);
    EXPECT_EQ(r.jtypec.get16(0), 3);
    EXPECT_EQ(r.getname(), "Warrior");
    EXPECT_EQ(r.icon, 0);
    EXPECT_EQ(r.second.getname(), "Fighter");
    EXPECT_EQ(r.second.names.getat(1), "Brawler");
    EXPECT_EQ(r.second.icon, 1);
    EXPECT_EQ(r.text, "Fights.");
    EXPECT_EQ(capture.texts(), V{});
}

TEST_F(InfoLists, ActionIdsAndElements)
{
    REPORTCAPTURE capture;
    SACTINFO a;
    loadaction(a, at("run, Run, , , (stand,<run), , ."), "act.txt", 0);
    // <run takes in walk, 1, although the line does not name it, and jump, 3, stays out.
    EXPECT_EQ(a.ids.ids(), (std::vector<int16_t>{0, 1, 2}));
    SELEMINFO e;
    loadelement(e, at("fire, Fire, , , 5, , ."), "elem.txt", 0);
    EXPECT_EQ(e.elemc.getu8(0), 5);
    EXPECT_EQ(capture.texts(), V{});
}

TEST_F(InfoLists, DownEffectWithOnlyItsNames)
{
    REPORTCAPTURE capture;
    SDOWNEFC r;
    // The line stops before the class fields. The record still takes its defaults, 1 for the
    // values with index 10 and 11, 0 for the other sixteen and -1 for the two references, and the
    // shortage is reported once.
    loaddowneffect(r, at("fade, Fade, , "), "down.txt", 0);
    for (int i = 0; i < 18; i++)
        EXPECT_EQ(r.downc.get16(size_t(2 * i)), i == 10 || i == 11 ? 1 : 0) << i;
    EXPECT_EQ(r.downc.get16(36), -1);
    EXPECT_EQ(r.downc.get16(38), -1);
    EXPECT_EQ(capture.texts(), V{"down.txt「fade」のデータが不足しています。"});
    capture.clear();
    loaddowneffect(r, at("fade, Fade, , , 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18, ding, boom, , ."), "down.txt", 0);
    EXPECT_EQ(r.downc.get16(0), 1);
    // The value with index i lies at 2 * i, so offset 22 holds the twelfth and 34 the last; the
    // two references follow at 36 and 38.
    EXPECT_EQ(r.downc.get16(22), 12);
    EXPECT_EQ(r.downc.get16(34), 18);
    EXPECT_EQ(r.downc.get16(36), 0);
    EXPECT_EQ(r.downc.get16(38), 1);
    EXPECT_EQ(capture.texts(), V{});
}

// A record that held values from a full line takes every default again from a line whose class
// fields are all present and empty.
TEST_F(InfoLists, EmptyFieldsTakeTheirDefaults)
{
    REPORTCAPTURE capture;
    SDTPINFO dt;
    loaddatatype(dt, at("sk, S, , , x, met, , ."), "dt.txt", 0);
    loaddatatype(dt, at("sk, S, , , , , , ."), "dt.txt", 0);
    EXPECT_EQ(dt.dictslot, -1);

    SCDPINFO cdp;
    loadcdp(cdp, at("hp, HP, , , Life, vit, sleep, 0.02, -5, 7, atk, str, 9, , ."), "cdp.txt", 0);
    loadcdp(cdp, at("hp, HP, , , , , , , , , , , , , ."), "cdp.txt", 0);
    EXPECT_EQ(cdp.cdpc.getu8(0), 0);
    struct SLOT {
        size_t offset;
        int width;
        int32_t value;
    };
    // The slots at 26, 28, 30 and 40 hold references and default to -1, since 0 would name the
    // first key; the rate and the plain numbers default to 0.
    for (const SLOT &f : {SLOT{26, 2, -1}, SLOT{40, 2, -1}, SLOT{32, 1, 0}, SLOT{36, 4, 0}, SLOT{42, 1, 0},
                          SLOT{28, 2, -1}, SLOT{30, 2, -1}, SLOT{43, 1, 0}})
        EXPECT_EQ(f.width == 1 ? cdp.cdpc.get8(f.offset) : f.width == 2 ? cdp.cdpc.get16(f.offset) : cdp.cdpc.get32(f.offset),
                  f.value)
            << "point value offset " << f.offset;

    SSTATINFO st;
    loadstat(st, at("str, S, , , 1, 2, 3, , ."), "stat.txt", 0);
    loadstat(st, at("str, S, , , , , , , ."), "stat.txt", 0);
    for (size_t off : {0, 8, 16})
        EXPECT_EQ(st.statinfoc.getreal(off), 0.0) << "status offset " << off;

    SJTYPE jt;
    loadjtype(jt, at("war, W, , , 3, F, , , , ."), "jt.txt", 0);
    loadjtype(jt, at("war, W, , , , F, , , , ."), "jt.txt", 0);
    EXPECT_EQ(jt.jtypec.get16(0), 0);

    SELEMINFO el;
    loadelement(el, at("fire, Fire, , , 5, , ."), "elem.txt", 0);
    loadelement(el, at("fire, Fire, , , , , ."), "elem.txt", 0);
    EXPECT_EQ(el.elemc.getu8(0), 0);

    SDOWNEFC de;
    loaddowneffect(de, at("fade, F, , , 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18, ding, boom, , ."), "down.txt", 0);
    loaddowneffect(de, at("fade, F, , , ,,,,,,,,,,,,,,,,,, , , , ."), "down.txt", 0);
    // i counts from 0 and the message from 1, so a failure at index 10 is shown as value 11.
    for (int i = 0; i < 18; i++)
        EXPECT_EQ(de.downc.get16(size_t(2 * i)), i == 10 || i == 11 ? 1 : 0) << "down effect value " << i + 1;
    EXPECT_EQ(de.downc.get16(36), -1);
    EXPECT_EQ(de.downc.get16(38), -1);
    EXPECT_EQ(capture.texts(), V{});
}

TEST_F(InfoLists, EmptyFirstFieldIsReportedByTheInfoLoadersOnly)
{
    REPORTCAPTURE capture;
    SELEMINFO e;
    // The identifier is a lone blank. The loader warns, leaves the name empty and still answers
    // true, so true does not mean that a record was filled.
    EXPECT_TRUE(loadelement(e, at(" , Fire, , , 5, , ."), "elem.txt", 0));
    EXPECT_EQ(e.getname(), "");
    EXPECT_EQ(capture.texts(), V{"elem.txt：余分な空白のみで構成された行があるようです。"});
    EXPECT_EQ(capture.reports[0].caption, "警告");
    // The generic loader leaves such a record empty without a word.
    capture.clear();
    SNMICEX plain;
    EXPECT_TRUE(loadrecord(plain, at(" , Fire, , , , ."), "list.txt", 0));
    EXPECT_EQ(capture.texts(), V{});
}

// A line without identifier leaves its record, and the loader answers true whichever list it is.
TEST_F(InfoLists, EveryLoaderAnswersTrueForALineWithoutIdentifier)
{
    REPORTCAPTURE capture;
    using LOADER = bool (*)(SVOID &, char *&, const char *, int32_t);
    SDTPINFO dt;
    SCDPINFO cdp;
    SSTATINFO st;
    SJTYPE jt;
    SACTINFO ac;
    SELEMINFO el;
    SDOWNEFC de;
    SCONDINFO co;
    SSKILLINFO sk;
    SITEMINFO it;
    SJOBINFO jb;
    // A record must stand beside the loader for its own type: the shared signature takes a SVOID
    // &, so the compiler would accept a wrong pairing.
    const std::pair<SVOID *, LOADER> rows[] = {{&dt, loaddatatype}, {&cdp, loadcdp},   {&st, loadstat},
                                               {&jt, loadjtype},    {&ac, loadaction}, {&el, loadelement},
                                               {&de, loaddowneffect}, {&co, loadcondition}, {&sk, loadskill},
                                               {&it, loaditem},     {&jb, loadjob}};
    int n = 0;
    for (const auto &[record, loader] : rows)
        EXPECT_TRUE(loader(*record, at(", X, , , 1, 2, 3"), "list.txt", 0)) << "loader " << n++;
}

TEST_F(InfoLists, TableLoadsTheFifteenListsInOrder)
{
    int32_t count = 0;
    const SINFOLISTDEF *defs = infolistdefs(count);
    // Ends the test on another count, since the loop below indexes two arrays of fifteen with it.
    ASSERT_EQ(count, 15);
    // Only the system messages (89) and the name lists (1) have a minimum.
    const int types[] = {0, 1, 2, 13, 12, 15, 14, 29, 30, 31, 11, 10, 8, 7, 9};
    const int minimums[] = {0, 89, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < count; i++) {
        EXPECT_EQ(defs[i].type, types[i]) << i;
        EXPECT_EQ(defs[i].minimum, minimums[i]) << i;
    }

    game.write("t_info/elem.txt", "fire, Fire, , , 5, , .\nice, Ice, , , 6, , .\n");
    game.write("t_info/names.txt", "main, Main, , , , .\n");
    // Entry 11 is the element list and entry 2 the name lists; load() has to run again after the
    // change so that the new file names are taken in.
    lines[11] = {"t_info/elem.txt", ""};
    lines[2] = {"t_info/names.txt", ""};
    load();
    REPORTCAPTURE capture;
    SGAMEDB db;
    loadinfolists(db);
    ASSERT_EQ(db.elements.count(), 2);
    EXPECT_EQ(db.elements.at(1)->elemc.getu8(0), 6);
    EXPECT_EQ(db.namelists.count(), 1);
    // The data type list stays empty, and neither that nor the single name list, which just meets
    // its minimum of 1, brings a report.
    EXPECT_EQ(db.datatypes.count(), 0);
    EXPECT_EQ(capture.texts(), V{});
}

} // namespace
