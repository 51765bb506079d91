// The map-cell command on the cells of a hand-built field.
#include "tests/runtime/events/fieldcmdfixture.h"

#include "runtime/field/fieldgrid.h"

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
    // An empty picture list leaves frame 0.
    once("mc(1, pic, ());");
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
