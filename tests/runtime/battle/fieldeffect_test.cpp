// Effects over field characters started as the event layer starts them.
#include <map>

#include "runtime/battle/fieldeffect.h"
#include "runtime/battle/visualeffects.h"
#include "runtime/host/picture.h"
#include "runtime/script/evworld.h"
#include "tests/runtime/field/fieldtest.h"
#include "tests/support/pictures.h"

namespace {

// Stands in for the effect table: id 2 alone yields a record, and for any other id false is
// returned with the record untouched.
bool onelayer(int id, SEFCLOAD &record)
{
    if (id != 2)
        return false;
    record.efcc.set8(4, 3);
    record.efcc.set16(8, 5);
    return true;
}

class FIELDEFFECT : public FIELDTEST {
protected:
    void SetUp() override
    {
        FIELDTEST::SetUp();
        // The effect source is global, so the previous one is kept here and put back in TearDown;
        // otherwise later tests would load effects from onelayer.
        old = effectsource;
        effectsource = onelayer;
        installeffects();
    }
    void TearDown() override
    {
        effectsource = old;
        evworld.fieldeffect = nullptr;
        // The picture test fills PIC_WALK; a leftover picture would shift the positions the other
        // tests expect for characters without one.
        piccategories.clear();
        FIELDTEST::TearDown();
    }
    EFFECTSOURCE old = nullptr;
};

} // namespace

TEST_F(FIELDEFFECT, OverTheVisibleListedCharacters)
{
    int a = addchara(2, 3, 4, -1);
    int b = addchara(5, 1, 4, -1);
    int c = addchara(7, 7, 4, -1);
    chara(b).chara.visible = 0;
    // A quarter of the offset shows on screen: 64 / 4 = 16 pixels to the right.
    chara(c).chara.subx = 64;
    ASSERT_NE(evworld.fieldeffect, nullptr);
    // Of the four ids, the hidden b and 40, which names no character added here, are left out, so
    // one target carries two elements, a and c.
    evworld.fieldeffect(field.get(), 2, 255, SINDEXARRAY{int16_t(a), int16_t(b), int16_t(c), 40}, int16_t(a), 1);
    ASSERT_EQ(field->backobjects.count(), 1);
    EXPECT_TRUE(field->busy());
    CEFFECT *e = static_cast<CEFFECT *>(field->backobjects.get(0));
    ASSERT_EQ(e->targets.size(), 1u);
    ASSERT_EQ(e->targets[0].elements.size(), 2u);
    EXPECT_EQ(e->targets[0].elements[0].rect, (SEFCRECT{64, 96, 0, 0}));
    EXPECT_EQ(e->targets[0].elements[1].rect, (SEFCRECT{7 * 32 + 16, 7 * 32, 0, 0}));
    EXPECT_EQ(e->targets[0].elements[1].side, 255);
    // The area comes from the single character passed after the list, here a at cell (2, 3): 2 *
    // 32 = 64 and 3 * 32 = 96.
    EXPECT_EQ(e->targets[0].area, (SEFCRECT{64, 96, 0, 0}));
    for (int i = 0; i < 5; i++)
        field->backobjects.stepall();
    EXPECT_EQ(field->backobjects.count(), 0);
}

TEST_F(FIELDEFFECT, PictureRectangleOfACharacter)
{
    piccategories[PIC_WALK].setpictures({oneframe({.width = 32, .height = 48, .pivotx = 16, .pivoty = 40})});
    int a = addchara(2, 3, 4, -1);
    chara(a).chara.picture = 0;
    chara(a).chara.z = 8;
    SEFCRECT r = picturepos(chara(a));
    EXPECT_EQ(r.width, 32);
    EXPECT_EQ(r.height, 48);
    EXPECT_EQ(r.x, 64);
    // The position is the picture's centre: its edges lie 40 above and 8 below the anchor, giving
    // -16, and the height of 8 lifts it by 2, so y is 78.
    EXPECT_EQ(r.y, 96 - 2 + (-40 + 8) / 2);
    // A picture anchored off its middle across: its centre lies (-10 + 22) / 2 = 6 right of the anchor.
    piccategories[PIC_WALK].setpictures({oneframe({.width = 32, .height = 48, .pivotx = 10, .pivoty = 40})});
    r = picturepos(chara(a));
    EXPECT_EQ(r.width, 32);
    EXPECT_EQ(r.x, 64 + 6);
    EXPECT_EQ(r.y, 96 - 2 + (-40 + 8) / 2);
}

// The height and the sub-cell offset move a character's picture by a quarter of their
// difference, truncated toward 0: suby - z over 4 pixels, subx over 4 across.
TEST_F(FIELDEFFECT, SubCellOffsetAndHeightMoveThePicture)
{
    int a = addchara(2, 3, 4, -1);
    const struct {
        int16_t subx, suby, z;
        // Expected shift in pixels. Truncation shows in z = 10, where -10 / 4 gives -2, and in
        // subx = -6, which gives -1; rounding down would give -3 and -2.
        int32_t dx, dy;
    } cases[] = {{0, 0, 8, 0, -2}, {0, 40, 8, 0, 8}, {0, 0, 10, 0, -2}, {0, 6, 0, 0, 1}, {6, 0, 0, 1, 0}, {-6, 0, 0, -1, 0}};
    for (auto c : cases) {
        chara(a).chara.subx = c.subx;
        chara(a).chara.suby = c.suby;
        chara(a).chara.z = c.z;
        SEFCRECT r = picturepos(chara(a));
        EXPECT_EQ(r.x, 64 + c.dx) << c.subx << " " << c.suby << " " << c.z;
        EXPECT_EQ(r.y, 96 + c.dy) << c.subx << " " << c.suby << " " << c.z;
    }
}
