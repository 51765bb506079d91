/*
 * Keeps a window style's drawable parts, the three cursors and the skin, in step with the ids in
 * its head, and draws windows and edge arrows with them. copyhead takes the head first, then loads
 * skin and cursors from it. Changing the head alone leaves the old pictures until loadskin and
 * loadcursors run.
 */
#include "runtime/host/winstyle.h"

#include "core/data/gamedb.h"
#include "runtime/host/drawing.h"
#include "runtime/host/screengeometry.h"

SWINSTYLE::SWINSTYLE()
{
    for (auto &c : head.colours)
        c = -2;
    head.greyalpha = -2;
    head.tiling = -2;
    for (auto &c : head.cursors)
        c = -2;
    head.frame = -2;
    head.background = -2;
}

void SWINSTYLE::copy(const SWINSTYLE &s)
{
    copyhead(s.head);
}

void SWINSTYLE::copyhead(const SWINSTYLEHEAD &source)
{
    head = source;
    loadskin();
    loadcursors();
}

void SWINSTYLE::loadcursors()
{
    // The cast turns a "not given" -2 into the id 65534.
    for (int i = 0; i < 3; i++)
        cursors[i].setcursor(uint16_t(head.cursors[i]));
}

void SWINSTYLE::loadskin()
{
    skin.set(uint16_t(head.frame), uint16_t(head.background));
}

void SWINSTYLE::tick()
{
    for (auto &c : cursors)
        c.tickcursor();
    skin.frame.tickframe();
}

uint32_t SWINSTYLE::blendcolour(uint32_t c) const
{
    // The leading :: reaches the free function; without it the name would find this method.
    return ::blendcolour(uint32_t(head.colours[5]), c, uint8_t(head.greyalpha));
}

void SWINSTYLE::drawwindow(const SRECT &r, int animate) const
{
    skin.draw(r, animate, head.tiling, uint32_t(head.colours[5]));
}

void SWINSTYLE::drawarrowdown(const SRECT &r, int animate) const
{
    // The third argument sets the arrow's direction, clockwise in steps of 12: 0 right, 12 down,
    // 24 left, 36 up.
    cursors[1].drawcursor((r.left + r.right) / 2, r.bottom, 12, animate);
}

void SWINSTYLE::drawarrowleft(const SRECT &r, int animate) const
{
    cursors[1].drawcursor(r.left, (r.top + r.bottom) / 2, 24, animate);
}

void SWINSTYLE::drawarrowright(const SRECT &r, int animate) const
{
    cursors[1].drawcursor(r.right, (r.top + r.bottom) / 2, 0, animate);
}

void SWINSTYLE::drawarrowup(const SRECT &r, int animate) const
{
    cursors[1].drawcursor((r.left + r.right) / 2, r.top, 36, animate);
}

SWINSTYLE defaultwinstyle()
{
    SWINSTYLE s;
    s.copyhead(gamedb.base.winstyle);
    return s;
}
