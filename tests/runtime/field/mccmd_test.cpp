// The map-cell command on the cells of a hand-built field.
#include "tests/runtime/events/fieldcmdfixture.h"

#include "core/base/datafile.h"
#include "core/data/sections.h"
#include "runtime/field/fieldgrid.h"
#include "tests/core/data/datafilebuilder.h"
#include "tests/support/tempfolder.h"

#include <filesystem>
#include <string>
#include <vector>

TEST_F(FIELDCMDTEST, CellAnimationWrapsOverItsPictures)
{
    SMAPCELL &cell = *fieldtask.cellkind(1);
    cell.pictures.copyfrom(SINDEXARRAY{4, 5, 6});
    cell.cell.ani = 2;
    once("mc(1, ani, +=, 1);");
    EXPECT_EQ(cell.cell.ani, 0);
    EXPECT_EQ(once("mc(1, ani, ==, 0);"), 1);
    once("mc(1, pic, (7, 8));");
    EXPECT_EQ(cell.pictures.count(), 2);
    once("mc(1, ani, =, 5);");
    EXPECT_EQ(cell.cell.ani, 1);
    // An empty picture list leaves frame 0 (an empty operand; "()" is the list of one empty name).
    once("mc(1, pic, );");
    EXPECT_EQ(cell.pictures.count(), 0);
    EXPECT_EQ(cell.cell.ani, 0);
    once("mc(1, ani, +=, 3);");
    EXPECT_EQ(cell.cell.ani, 0);
}

TEST_F(FIELDCMDTEST, CellValuesAndLists)
{
    SMAPCELL &cell = *fieldtask.cellkind(1);
    once("mc(1, encount, =, 40);");
    EXPECT_EQ(cell.cell.encount, 40);
    once("mc(1, ans, =, 3);");
    EXPECT_EQ(cell.cell.ans, 3);
    once("mc(1, anw, =, 9);");
    EXPECT_EQ(cell.cell.anw, 9);
    EXPECT_EQ(once("mc(1, eneexis);"), 0);
    cell.enemygroups.set(2, 10);
    EXPECT_EQ(once("mc(1, eneexis);"), 1);
    once("mc(1, height, =, 4);");
    EXPECT_EQ(cell.pos.height, 4);
    // Ops below 20 judge the value and leave it.
    struct JUDGED {
        const char *script;
        int8_t judge;
    } judged[] = {
        {"mc(1, encount, ==, 40);", 1}, {"mc(1, encount, ==, 39);", 0}, {"mc(1, ans, ==, 3);", 1},
        {"mc(1, ans, ==, 4);", 0},      {"mc(1, anw, ==, 9);", 1},      {"mc(1, anw, ==, 8);", 0},
    };
    for (const JUDGED &row : judged)
        EXPECT_EQ(once(row.script), row.judge) << row.script;
    EXPECT_EQ(cell.cell.encount, 40);
    EXPECT_EQ(cell.cell.ans, 3);
    EXPECT_EQ(cell.cell.anw, 9);
    // The damage conditions, the referred cells and the enemy-group table.
    consttable.entries[10].keys = "c0,c1,c2,c3,c4,";
    consttable.entries[6].keys = "g0,g1,";
    once("mc(1, dmg, =, (c3, c4));");
    EXPECT_EQ(cell.conds.ids(), (std::vector<int16_t>{3, 4}));
    once("mc(1, enegref, =, (0));");
    EXPECT_EQ(cell.groupref.ids(), (std::vector<int16_t>{0}));
    EXPECT_TRUE(cell.conds.contains(3));
    once("mc(1, enegr, =, (g1:3));");
    EXPECT_EQ(cell.enemygroups.get(1), 3);
}

TEST_F(FIELDCMDTEST, CellUnderThePlayer)
{
    fieldtask.grid.setcell(2, 3, 0, 1);
    once("mc(, encount, =, 12);");
    EXPECT_EQ(fieldtask.cellkind(1)->cell.encount, 12);
}

TEST_F(FIELDCMDTEST, MissingCellReadsEverything)
{
    EXPECT_EQ(once("mc(9, ani, ==, 0);"), -1);
    once("mc(9, pic, (7, 8));");
    once("mc(9, eneexis);");
    once("mc(9, reset);");
}

// The map's data has maps 0 and 1, two cells each; the stored encounter value of a cell is
// 10 * map + cell + 1, its stored battle fields are (map, cell) and its front ones (map + 5,
// cell + 5).
TEST_F(FIELDCMDTEST, ResetTakesTheCellBackFromItsMapsRecord)
{
    TEMPFOLDER folder;
    const std::string path = (std::filesystem::path(folder.path()) / "b_info.dat").string();
    const std::string oldpath = getdatafilepath();
    DATAFILEBUILDER file;
    for (int m = 0; m < 2; m++) {
        CFLDMAPINFO map;
        map.cells.resize(2);
        for (int i = 0; i < 2; i++) {
            map.cells.get(i)->cell.encount = int16_t(10 * m + i + 1);
            map.cells.get(i)->battlefields = SINDEXCOMBI{int16_t(m), int16_t(i)};
            map.cells.get(i)->battlefieldref = SINDEXCOMBI{int16_t(m + 5), int16_t(i + 5)};
        }
        SBUFFER record;
        map.write(record);
        file.addrecord(SECTION_MAPS, record);
    }
    ASSERT_TRUE(file.save(path));
    setdatafilepath(path.c_str());
    REPORTCAPTURE reports;
    struct ROW {
        int16_t map;
        int cell;
        int16_t encount; // afterwards; 99 where the cell keeps its own values
    } rows[] = {
        {0, 0, 1}, {0, 1, 2}, {1, 0, 11}, {1, 1, 12},
        {2, 1, 99},  // no such map record
        {-1, 1, 99}, // no map
    };
    for (const ROW &row : rows) {
        SCOPED_TRACE(testing::Message() << "map " << row.map << " cell " << row.cell);
        fieldtask.mapnumber = row.map;
        SMAPCELL &cell = *fieldtask.cellkind(int16_t(row.cell));
        cell.cell.encount = 99;
        cell.battlefields.clear();
        std::string script = "mc(" + std::to_string(row.cell) + ", reset);";
        once(script.c_str());
        EXPECT_EQ(cell.cell.encount, row.encount);
        // A battle-field list of *def takes the stored list of the cell as well.
        cell.battlefields = SINDEXCOMBI{7};
        script = "mc(" + std::to_string(row.cell) + ", btf, *def);";
        once(script.c_str());
        if (row.encount == 99)
            EXPECT_EQ(cell.battlefields.count(), 0);
        else
            EXPECT_EQ(cell.battlefields.ids(), (std::vector<int16_t>{row.map, int16_t(row.cell)}));
        // And the front list of *def the stored front list.
        cell.battlefieldref = SINDEXCOMBI{7};
        script = "mc(" + std::to_string(row.cell) + ", btfrefc, *def);";
        once(script.c_str());
        if (row.encount == 99)
            EXPECT_EQ(cell.battlefieldref.count(), 0);
        else
            EXPECT_EQ(cell.battlefieldref.ids(), (std::vector<int16_t>{int16_t(row.map + 5), int16_t(row.cell + 5)}));
    }
    setdatafilepath(oldpath.c_str());
}

// A frame assigned past the pictures takes the truncated remainder: below the first it stays
// negative.
TEST_F(FIELDCMDTEST, CellFrameTakesTheTruncatedRemainder)
{
    SMAPCELL &cell = *fieldtask.cellkind(1);
    cell.pictures.copyfrom(SINDEXARRAY{4, 5, 6});
    const struct {
        int16_t ani;
        const char *script;
        int16_t want;
    } rows[] = {{1, "mc(1, ani, -=, 5);", -1}, {1, "mc(1, ani, -=, 1);", 0}, {0, "mc(1, ani, =, 3);", 0},
                {0, "mc(1, ani, =, 2);", 2},   {2, "mc(1, ani, +=, 4);", 0}, {0, "mc(1, ani, =, -3);", 0}};
    for (const auto &r : rows) {
        cell.cell.ani = r.ani;
        once(r.script);
        EXPECT_EQ(cell.cell.ani, r.want) << r.script << " from " << r.ani;
    }
}


// A battle-field list of *selected takes the event's selected value as its one id, for the cell's
// front list as for its back list; a list of names is taken as it stands.
TEST_F(FIELDCMDTEST, CellBattleFieldListsOfTheSelectedValue)
{
    const auto savedfields = consttable.entries[27].keys;
    consttable.entries[27].keys = "b0,b1,b2,b3,";
    SMAPCELL &cell = *fieldtask.cellkind(1);
    auto runwith = [&](const char *script, int16_t selected) { onceselected(script, selected); };
    runwith("mc(1, btf, *selected);", 6);
    EXPECT_EQ(cell.battlefields.ids(), (std::vector<int16_t>{6}));
    runwith("mc(1, btfrefc, *selected);", 0);
    EXPECT_EQ(cell.battlefieldref.ids(), (std::vector<int16_t>{0}));
    runwith("mc(1, btf, (b2, b3));", 6);
    EXPECT_EQ(cell.battlefields.ids(), (std::vector<int16_t>{2, 3}));
    // *def takes the map's stored list, never the selected value: without a map record, none.
    runwith("mc(1, btf, *def);", 6);
    EXPECT_EQ(cell.battlefields.count(), 0);
    consttable.entries[27].keys = savedfields;
}

// An enemy-group table cut short by the end of the event code holds the pairs that are there;
// the missing ones add no pair.
TEST_F(FIELDCMDTEST, ACutEnemyGroupTableAddsNoMissingPair)
{
    const auto savedgroups = consttable.entries[6].keys;
    consttable.entries[6].keys = "g0,g1,g2,";
    SMAPCELL &cell = *fieldtask.cellkind(1);
    const SBUFFER whole = ev("mc(1, enegr, =, (g1:3, g2:4));");
    for (int kept : {0, 1, 2}) {
        SBUFFER cut;
        cut.addbytes(whole.data(), whole.len() - uint32_t(4 * (2 - kept)));
        cell.enemygroups.clear();
        cell.enemygroups.set(2, 9);
        REPORTCAPTURE reports;
        runcode(cut);
        EXPECT_EQ(cell.enemygroups.count(), kept) << kept << " pairs kept";
        if (kept > 0) {
            EXPECT_EQ(cell.enemygroups.get(1), 3) << kept << " pairs kept";
        }
    }
    consttable.entries[6].keys = savedgroups;
}

// An enemy-group table holds the pairs its count gives, no more: the command after it runs as
// its own.
TEST_F(FIELDCMDTEST, AnEnemyGroupTableEndsAtItsCount)
{
    const auto savedgroups = consttable.entries[6].keys;
    consttable.entries[6].keys = "g0,g1,g2,";
    SMAPCELL &cell = *fieldtask.cellkind(1);
    const struct {
        const char *script;
        int pairs;
    } rows[] = {{"mc(1, enegr, =, (g1:3)); mc(1, encount, =, 40);", 1},
                {"mc(1, enegr, =, (g1:3, g2:4)); mc(1, encount, =, 40);", 2}};
    for (const auto &r : rows) {
        cell.enemygroups.clear();
        cell.cell.encount = 0;
        run(r.script);
        EXPECT_EQ(cell.enemygroups.count(), r.pairs) << r.script;
        EXPECT_EQ(cell.enemygroups.get(1), 3) << r.script;
        EXPECT_EQ(cell.cell.encount, 40) << r.script;
    }
    consttable.entries[6].keys = savedgroups;
}
