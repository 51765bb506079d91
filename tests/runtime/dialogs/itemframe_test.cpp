// Frames of the shop, of an item list with its number entry, of a member's slot view and of the text entry, drawn by the headless renderer
// from a converted game and compared with stored frames. OMRA_WRITE_GOLDEN=1 writes them anew.
#include "dialogfixture.h"
#include "platform/gldevice.h"
#include "core/data/memberlist.h"
#include "runtime/dialogs/campdialog.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/dialogs/textinput.h"
#include "runtime/host/display.h"
#include "runtime/host/glyph.h"
#include "runtime/host/picture.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"
#include "shopfixture.h"
#include "platform/image.h"
#include "tests/support/goldenframe.h"
#include "tests/support/pictures.h"

namespace {

class ITEMFRAME : public SHOPTEST {
protected:
    void SetUp() override
    {
        SHOPTEST::SetUp();
        if (HasFatalFailure())
            return;
        gamedb.base.screenwidth = 640;
        gamedb.base.screenheight = 480;
        if (!frame.open(640, 480))
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
        displayed = true;
        // Glyphs and pictures cached by an earlier display would name textures of a device gone.
        glyphcache.clear();
        picturecache.clear();
        // Colours the frame checks can read; no icons.
        SWINSTYLEHEAD &h = gamedb.base.winstyle;
        plainwinstyle(h);
        root.winstyle.copyhead(h);
        for (int i = 0; i < gamedb.items.count(); i++)
            gamedb.items.at(i)->icon = -1;
        owner = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), 9);
        owner->winstyle.copyhead(h);
    }
    void TearDown() override
    {
        if (displayed) {
            root.deletechildren();
            frame.close();
        }
        members.clear();
        SHOPTEST::TearDown();
    }
    void expectframe(const char *name)
    {
        displaydevice()->clear(0xFF000000u, true);
        root.drawtree();
        expectgoldenarea(std::string(OMRA_SOURCE_DIR) + "/tests/runtime/dialogs/golden/" + name, 24);
    }

    // The item dialog of a use, over one Gem.
    CITEMDIALOG *usedialog()
    {
        party().bag.additem(ITEM_GEM, 1);
        return owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_USE, 0), CHILD_DIALOG);
    }
    // A detail of five body lines in pages of two, without a title, on the page given.
    static void fivelines(CITEMDIALOG *d, int16_t page)
    {
        d->detaillines = 2;
        d->detailtitle = "";
        d->detailbody = "a\nb\nc\nd\ne";
        d->detailpage = page;
    }
    // The detail panel drawn alone at (200, 100) in the game area: its window as drawn, up to
    // where the cleared black starts (the key hints lie on its edge).
    static SRECT drawpanel(CITEMDIALOG *d)
    {
        const int32_t x = screenrect.left + 200, y = screenrect.top + 100;
        displaydevice()->clear(0xFF000000u, true);
        d->drawdetailpanel(x, y);
        SRECT r{x - d->margin, y - d->margin, x - d->margin, y - d->margin};
        while (framepixel(r.right, r.top) != 0)
            r.right++;
        while (framepixel(r.left, r.bottom) != 0)
            r.bottom++;
        return r;
    }

    bool displayed = false;
    HEADLESSFRAME frame;
    CSLCDLGBASE *owner = nullptr;
};

TEST_F(ITEMFRAME, Shop)
{
    owner->attachchild(makeshopdialog(owner, nullptr, nullptr, 1, 0), CHILD_DIALOG);
    tickwith(KEY_DOWN);
    expectframe("shop.png");
}

TEST_F(ITEMFRAME, ItemListWithItsNumberEntry)
{
    party().bag.additem(ITEM_HERB, 3);
    party().bag.additem(ITEM_GEM, 12);
    party().bag.additem(ITEM_ORE, 4);
    toggleswitch(SWITCH_QUANTITY);
    CITEMDIALOG *d = owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_SELL, 0), CHILD_DIALOG);
    tickwith(KEY_DOWN);
    tickwith(KEY_DECIDE);
    ASSERT_NE(d->child.get(), nullptr);
    tickwith(KEY_UP);
    tickwith(KEY_UP);
    expectframe("itemlist_sell.png");
}

TEST_F(ITEMFRAME, ItemListWithTheDetailPanel)
{
    party().bag.additem(ITEM_HERB, 3);
    party().bag.additem(ITEM_GEM, 12);
    owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_DEPOSIT, 0), CHILD_DIALOG);
    tickwith(KEY_EXTRA1);
    expectframe("itemlist_detail.png");
}

// The page hints beside the detail panel, and the page arrows at the middle of its edges: right
// while a later page follows, left past the first.
TEST_F(ITEMFRAME, DetailPanelHintsPointWhereThereArePages)
{
    frame.workin(tempdir);
    frame.pictures("f");
    std::vector<uint32_t> cyan(6 * 6, 0xFF00FFFFu);
    ASSERT_TRUE(omra::savepng((frame.folder / "arrow.png").string(), 6, 6, cyan.data(), false));
    piccategories[PIC_CURSOR].setpictures({oneframe({.width = 6, .height = 6, .file = "arrow.png"})});
    CITEMDIALOG *d = usedialog();
    d->winstyle.head.cursors[1] = 0;
    d->winstyle.loadcursors();
    const uint32_t arrow = 0x00FFFF; // as read back
    fivelines(d, 0);
    ASSERT_EQ(d->detailpages(), 3);
    const uint32_t back = 0x002060; // colour 5 as read back
    struct ROW {
        int16_t page;
        const char *body;
        bool right, left;
    } rows[] = {{0, nullptr, true, false}, {1, nullptr, true, true}, {2, nullptr, false, true}, {0, "a", false, false}};
    for (const ROW &c : rows) {
        if (c.body)
            d->detailbody = c.body;
        d->detailpage = c.page;
        const auto [left, top, right, bottom] = drawpanel(d);
        ASSERT_EQ(framepixel(left, top), back) << c.page;
        const int32_t mid = top + (bottom - top) / 2;
        // Two key hints on each side, above and below the middle.
        for (int32_t hy : {mid - 16, mid + 8}) {
            EXPECT_EQ(countcolour(right - 4, hy, 4, 8, 0xFFFFFF) > 0, c.right) << c.page << " " << hy - mid;
            EXPECT_EQ(countcolour(left, hy, 4, 8, 0xFFFFFF) > 0, c.left) << c.page << " " << hy - mid;
        }
        EXPECT_EQ(countcolour(right, mid, 6, 6, arrow) > 0, c.right) << c.page;
        EXPECT_EQ(countcolour(left, mid, 6, 6, arrow) > 0, c.left) << c.page;
    }
}

// Past one page the detail panel shows its page number, here "2/3" on the second of three pages,
// in 4 x 8 glyphs of t1 centred on the panel with their top 8 px above its bottom.
TEST_F(ITEMFRAME, DetailPanelPageNumberCentredAtItsBottom)
{
    CITEMDIALOG *d = usedialog();
    fivelines(d, 1);
    ASSERT_EQ(d->detailpages(), 3);
    const auto [left, top, right, bottom] = drawpanel(d);
    const int32_t nx = (left + right - 4 * 3) / 2, ny = bottom - 8;
    const auto white = colourdots(nx, ny, 14, 8, 0xFFFFFF);
    EXPECT_FALSE(white.empty());
    EXPECT_EQ(white, textdots("2/3", 14, 0xFFFFFF, 0xFFFFFF, -1, 4, 8));
}

// The detail panel is at least 24 cells wide: a body of one cell makes it as wide as one of 24,
// and one of 25 cells makes it a cell wider.
TEST_F(ITEMFRAME, DetailPanelIsAtLeast24CellsWide)
{
    CITEMDIALOG *d = usedialog();
    const int32_t x = screenrect.left + 100, y = screenrect.top + 100, top = y - d->margin;
    auto width = [&](size_t cells) {
        d->detailtitle = "";
        d->detailbody = std::string(cells, 'a').c_str();
        d->detailpage = 0;
        displaydevice()->clear(0xFF000000u, true);
        d->drawdetailpanel(x, y);
        int32_t right = x;
        while (right < screenrect.right && framepixel(right, top) != 0)
            right++;
        return right - x;
    };
    const int32_t one = width(1), full = width(24), wider = width(25);
    EXPECT_GT(one, 8 * 24);
    EXPECT_EQ(one, full);
    EXPECT_EQ(wider, full + 8);
}

// The detail panel shows the detail picture in the category of the list's pictures: battle
// pictures for an item list.
TEST_F(ITEMFRAME, DetailPanelShowsItsPicture)
{
    frame.workin(tempdir);
    frame.pictures("f");
    std::vector<uint32_t> red(8 * 8, 0xFFFF0000u);
    ASSERT_TRUE(omra::savepng("image/f/red.png", 8, 8, red.data(), true));
    piccategories[PIC_BATTLE].setpictures({oneframe({.width = 8, .height = 8, .file = "red.png"})});
    CITEMDIALOG *d = usedialog();
    d->detailtitle = "";
    d->detailbody = "a";
    d->detailplayer = SANIPLAYER();
    d->detailplayer.base = 0;
    ASSERT_TRUE(d->detailpicture());
    ASSERT_EQ(d->detailcategory(), PIC_BATTLE);
    const SRECT &a = screenrect;
    displaydevice()->clear(0xFF000000u, true);
    d->drawdetailpanel(a.left + 100, a.top + 100);
    EXPECT_GT(countcolour(a.left, a.top, a.width(), a.height(), 0xFF0000), 0);
}

// The key hints beside the detail panel are half-size glyphs, 4 x 8: "3" and "S" end at the
// panel's right edge, "1" and "A" start at its left edge, one above and one below the middle.
// Each shows the same white pixels as the glyph drawn alone in a 4 x 8 cell (wherever it stands
// up or down).
TEST_F(ITEMFRAME, DetailPanelKeyHintsAreHalfSizeGlyphsOnTheEdges)
{
    CITEMDIALOG *d = usedialog();
    fivelines(d, 1); // hints on both sides
    // The white pixels of a strip 8 wide from sx, rows y0 .. y1, from the first row that has one.
    auto ink = [](int32_t sx, int32_t y0, int32_t y1) {
        std::vector<std::pair<int, int>> dots;
        int first = -1;
        for (int32_t py = y0; py < y1; py++)
            for (int32_t px = sx; px < sx + 8; px++)
                if (framepixel(px, py) == 0xFFFFFF) {
                    if (first < 0)
                        first = py;
                    dots.emplace_back(px - sx, py - first);
                }
        return dots;
    };
    const auto [left, top, right, bottom] = drawpanel(d);
    const int32_t mid = top + (bottom - top) / 2;
    struct HINT {
        const char *text;
        int32_t x;     // where the 4 x 8 cell starts
        bool above;
    } hints[] = {{"3", right - 4, true}, {"S", right - 4, false}, {"1", left, true}, {"A", left, false}};
    std::vector<std::vector<std::pair<int, int>>> drawn;
    for (const HINT &h : hints)
        drawn.push_back(h.above ? ink(h.x - 2, top, mid) : ink(h.x - 2, mid, bottom));
    const auto &c = d->winstyle.head.colours;
    for (size_t i = 0; i < std::size(hints); i++) {
        displaydevice()->clear(0xFF000000u, true);
        drawtext(40, 40, hints[i].text, c[0], c[5], 4, 8, systemface, 1);
        auto alone = ink(38, 30, 60);
        ASSERT_FALSE(alone.empty()) << hints[i].text;
        EXPECT_EQ(drawn[i], alone) << hints[i].text;
    }
}

// The caption strip (system text on the window background, 16 high and 8 per byte wide, its
// bottom at the given point) and the detail panel's key hints are in t1 shadowed in colour 5: on
// grey windows the shadows show.
TEST_F(ITEMFRAME, CaptionAndKeyHintsAreShadowedInColourFive)
{
    const uint32_t white = 0xFFFFFF, shadow = 0x002060; // t1 and colour 5 as read back
    frame.workin(tempdir);
    frame.pictures("f");
    CITEMDIALOG *d = usedialog();
    greywindowstyle(d->winstyle);
    gamedb.systexts[49] = "Tab";
    const int32_t tx = screenrect.left + 40, ty = screenrect.top + 60;
    displaydevice()->clear(0xFF000000u, true);
    d->drawtab(tx, ty, 49);
    EXPECT_EQ(framepixel(tx, ty - 16), GREYBACK);
    EXPECT_EQ(framepixel(tx + 23, ty - 1), GREYBACK);
    EXPECT_EQ(framepixel(tx + 24, ty - 1), 0u);
    EXPECT_EQ(framepixel(tx, ty - 17), 0u);
    EXPECT_EQ(framepixel(tx, ty), 0u);
    const auto tabwhite = colourdots(tx, ty - 16, 24, 16, white), tabshadow = colourdots(tx, ty - 16, 24, 16, shadow);
    EXPECT_FALSE(tabshadow.empty());
    EXPECT_EQ(tabwhite, textdots("Tab", 24, 0xFFFFFF, white));
    EXPECT_EQ(tabshadow, textdots("Tab", 24, 0xFFFFFF, shadow, 0x602000));

    fivelines(d, 1); // hints on both sides
    const auto [left, top, right, bottom] = drawpanel(d);
    const int32_t mid = top + (bottom - top) / 2;
    struct HINT {
        const char *text;
        int32_t x, y;
    } hints[] = {{"3", right - 4, mid - 16}, {"S", right - 4, mid + 8}, {"1", left, mid - 16}, {"A", left, mid + 8}};
    std::vector<std::vector<std::pair<int, int>>> drawn;
    for (const HINT &h : hints)
        drawn.push_back(colourdots(h.x, h.y, 6, 8, shadow));
    for (size_t i = 0; i < std::size(hints); i++) {
        EXPECT_FALSE(drawn[i].empty()) << hints[i].text;
        EXPECT_EQ(drawn[i], textdots(hints[i].text, 6, 0xFFFFFF, shadow, 0x602000, 4, 8)) << hints[i].text;
    }
}

// The detail panel stands 2 x border right of the list at its top, in the slot view of a member
// 2 x border under the list at its left.
TEST_F(ITEMFRAME, DetailPanelKeepsTwiceTheBorderFromTheList)
{
    party().bag.additem(ITEM_HERB, 3);
    auto *d = dynamic_cast<CITEMDIALOG *>(
        owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_DEPOSIT, 0), CHILD_DIALOG));
    ASSERT_NE(d, nullptr);
    tickwith(KEY_EXTRA1);
    ASSERT_TRUE(d->detailon);
    d->winstyle.skin.border = 3;
    displaydevice()->clear(0xFF000000u, true);
    root.drawtree();
    const SRECT &r = d->rect;
    EXPECT_EQ(framepixel(r.right + 5, r.top + 1), 0u);
    EXPECT_NE(framepixel(r.right + 6, r.top + 1), 0u);
    EXPECT_EQ(framepixel(r.right + 8, r.top - 1), 0u);
    EXPECT_NE(framepixel(r.right + 8, r.top), 0u);
    owner->deletechildren();

    ASSERT_TRUE(members.load());
    CMEMBER *hero = members.at(0);
    hero->current.eqtflags.setvalue(0, 1 | 4);
    hero->current.eqtflags.setvalue(1, 1 | 4);
    auto *slots = dynamic_cast<CITEMDIALOG *>(owner->attachchild(makeslotlist(owner, hero, 14), CHILD_SUBDIALOG));
    ASSERT_NE(slots, nullptr);
    tickwith(KEY_EXTRA1);
    ASSERT_TRUE(slots->detailon);
    slots->winstyle.skin.border = 3;
    slots->description.clear(); // no help window below the list
    displaydevice()->clear(0xFF000000u, true);
    root.drawtree();
    const SRECT &q = slots->rect;
    EXPECT_EQ(framepixel(q.left + 1, q.bottom + 5), 0u);
    EXPECT_NE(framepixel(q.left + 1, q.bottom + 6), 0u);
    EXPECT_EQ(framepixel(q.left - 1, q.bottom + 8), 0u);
    EXPECT_NE(framepixel(q.left, q.bottom + 8), 0u);
}

// The caption strip over the list names the view: system text 49 with the detail panel on, 50
// in a member's slot view outside battle, 48 otherwise; the strip is 8 px wide a byte.
TEST_F(ITEMFRAME, TheCaptionNamesTheView)
{
    ASSERT_TRUE(members.load());
    CMEMBER *hero = members.at(0);
    hero->current.eqtflags.setvalue(0, 1 | 4);
    frame.workin(tempdir);
    frame.pictures("f");
    gamedb.systexts[48] = "AA";
    gamedb.systexts[49] = "BBBB";
    gamedb.systexts[50] = "CCCCCC";
    party().bag.additem(ITEM_GEM, 1);
    int battle = 0;
    // The choices of one slot (the items that fit it) are no slot view: they show 48 as a plain
    // item list does.
    enum { ITEMS, SLOTS, CHOICES };
    const struct {
        int view;
        bool detail, inbattle;
        int32_t bytes;
    } rows[] = {{ITEMS, false, false, 2},  {ITEMS, true, false, 4},  {SLOTS, false, false, 6},
                {SLOTS, true, false, 4},   {SLOTS, false, true, 2},  {SLOTS, true, true, 4},
                {CHOICES, false, false, 2}, {CHOICES, true, false, 4}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.view << r.detail << r.inbattle);
        owner->deletechildren();
        owner->battle = r.inbattle ? reinterpret_cast<CBATTLE *>(&battle) : nullptr;
        auto *d = dynamic_cast<CITEMDIALOG *>(
            r.view == SLOTS     ? owner->attachchild(makeslotlist(owner, hero, 14), CHILD_SUBDIALOG)
            : r.view == CHOICES ? owner->attachchild(makememberslots(owner, nullptr, nullptr, hero, nullptr, 14, 0),
                                                     CHILD_SUBDIALOG)
                                : owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_USE, 0), CHILD_DIALOG));
        ASSERT_NE(d, nullptr);
        greywindowstyle(d->winstyle);
        d->detailon = r.detail;
        d->detailtitle = "T";
        d->description.clear(); // no help window
        displaydevice()->clear(0xFF000000u, true);
        root.drawtree();
        const SRECT &q = d->rect;
        EXPECT_EQ(framepixel(q.left, q.top - 16), GREYBACK);
        EXPECT_EQ(framepixel(q.left + 8 * r.bytes - 1, q.top - 1), GREYBACK);
        EXPECT_EQ(framepixel(q.left + 8 * r.bytes, q.top - 1), 0u);
    }
    owner->deletechildren();
    owner->battle = nullptr;
}

TEST_F(ITEMFRAME, SlotViewWithItsDetailPanelUnderTheList)
{
    ASSERT_TRUE(members.load());
    CMEMBER *hero = members.at(0);
    hero->current.eqtflags.setvalue(0, 1 | 4);
    hero->current.eqtflags.setvalue(1, 1 | 4);
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(makeslotlist(owner, hero, 14), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    tickwith(KEY_EXTRA1);
    ASSERT_TRUE(d->detailon);
    expectframe("slotview_detail.png");
}

TEST_F(ITEMFRAME, TextEntry)
{
    auto *d = adopt(*owner, new CINPUTDLG(owner, "なまえを　いれてください", "ユウ", SINDEXARRAY{}, 0, 8, 1), 10);
    d->row = 0;
    d->column = 2;
    tick();
    expectframe("textinput.png");
}

// The command label under the cursor stands on a t3 cell 8 px per byte wide and 16 high; the
// others on the window.
TEST_F(ITEMFRAME, TextEntryMarksTheCommandUnderTheCursorInT3)
{
    auto *d = adopt(*owner, new CINPUTDLG(owner, "なまえ", "", SINDEXARRAY{}, 0, 8, 1), 10);
    tick();
    const uint32_t t3 = 0xFFFF00; // colour t3 as read back
    const int32_t x = d->rect.left + d->margin, y = d->rect.top + d->margin + d->helpheight();
    const int32_t step = d->linegap + 16;
    for (int cursor = 0; cursor < 5; cursor++) {
        d->row = int16_t(d->rows - 5 + cursor);
        d->column = 0;
        displaydevice()->clear(0xFF000000u, true);
        root.drawtree();
        for (int i = 0; i < 5; i++) {
            const int32_t w = 8 * int32_t(d->screen.texts[i].length());
            const int32_t ly = y + d->margin + (d->rows + i - 5) * step - d->linegap;
            ASSERT_GT(w, 0) << i;
            int n = countcolour(x, ly, w, 16, t3);
            if (i == cursor) {
                EXPECT_GT(n, w * 16 / 2) << "cursor on " << cursor << ", label " << i;
                // Past a shadow's pixel right of the last character, and under the cell, the window.
                EXPECT_EQ(countcolour(x + w + 1, ly, 8, 16, t3), 0) << "cursor on " << cursor;
                EXPECT_EQ(countcolour(x, ly + 16, w, 4, t3), 0) << "cursor on " << cursor;
            } else
                EXPECT_EQ(n, 0) << "cursor on " << cursor << ", label " << i;
        }
    }
}

// The camp menu's information window is at least 21 cells wide: here its lines, "【所持金】" and
// "1000ゴールド", take 14.
TEST_F(ITEMFRAME, CampInformationWindowIsAtLeast21CellsWide)
{
    gamedb.fieldmenu.frames = 0;
    auto *camp = adopt(*owner, new CCAMPDIALOG(owner, nullptr), CHILD_CAMP);
    tick();
    displaydevice()->clear(0xFF000000u, true);
    root.drawtree();
    const int32_t x = camp->rect.left + camp->margin;
    const int32_t top = camp->rect.bottom + 2 * camp->winstyle.skin.border; // the window's, a margin above its text
    const int32_t right = x + camp->margin + 8 * 21;
    ASSERT_GE(x - camp->margin, 0);
    EXPECT_NE(framepixel(right - 1, top + 1), 0u);
    EXPECT_EQ(framepixel(right, top + 1), 0u);
    // With a border of 3 it keeps twice the border from the menu.
    camp->winstyle.skin.border = 3;
    displaydevice()->clear(0xFF000000u, true);
    root.drawtree();
    EXPECT_EQ(framepixel(x, camp->rect.bottom + 5), 0u);
    EXPECT_NE(framepixel(x, camp->rect.bottom + 6), 0u);
}

// The detail panel's text is shadowed in colour 5 and ends without the end cursor, whether or not
// the list has a child.
TEST_F(ITEMFRAME, DetailPanelTextIsShadowedAndEndsWithoutACursor)
{
    frame.workin(tempdir);
    frame.pictures("f");
    std::vector<uint32_t> px(6 * 6, 0xFFFF00FFu);
    ASSERT_TRUE(omra::savepng((frame.folder / "end.png").string(), 6, 6, px.data(), false));
    piccategories[PIC_CURSOR].setpictures({oneframe({.width = 6, .height = 6, .file = "end.png"})});
    CITEMDIALOG *d = usedialog();
    greywindowstyle(d->winstyle);
    d->winstyle.head.cursors[2] = 0;
    d->winstyle.loadcursors();
    fivelines(d, 2); // the last page, where the text ends
    const SRECT &a = screenrect;
    for (bool child : {false, true}) {
        SCOPED_TRACE(child);
        if (child) {
            auto *c = adopt(*d, new CSLCDLGBASE(d, nullptr, nullptr, 8, 4, 0), CHILD_SUBDIALOG);
            c->rect = SRECT{a.right - 20, a.bottom - 20, a.right - 10, a.bottom - 10};
        }
        drawpanel(d);
        EXPECT_EQ(countcolour(a.left, a.top, a.width(), a.height(), 0xFF00FF), 0);
        // The page's line "e" at the panel's text origin, its shadow as read back.
        EXPECT_GT(countcolour(a.left + 200, a.top + 100, 10, 18, 0x002060), 0);
    }
}

} // namespace
