#include "runtime/host/task.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/fieldlist.h"
#include "core/base/report.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/names.h"
#include "core/data/gamedb.h"

CESSENCE::CESSENCE(const CESSENCE *creator)
{
    if (creator)
        winstyle.copy(creator->winstyle);
}

CESSENCE::~CESSENCE()
{
    hostdeleteevents(evchain);
    // A parent deletes its chain before itself; a child still here is someone's mistake. It is
    // owned here all the same, so it goes with its own chain, deepest first.
    if (child) {
        report("childが残存してました。", "本体の不具合");
        deletechildren();
    }
    scrpictures.clear();
    evqueue.resize(0);
}

void CESSENCE::tick()
{
    pretick();
    if (mayanimate())
        animate();
    if (!child)
        winstyle.tick();
    for (;;) {
        if (done)
            return;
        beforeround();
        if (child) {
            CESSENCE *c = child.get();
            c->tick();
            if (!c->done)
                break;
            childresult = c->result;
            childended();
            // childended may already have put the next screen in place.
            std::unique_ptr<CESSENCE> gone;
            if (child.get() == c) {
                gone = std::move(child);
                childkind = 0;
            } else {
                gone = std::move(leaving);
            }
            if (gone) {
                gone->deletechildren();
                gone.reset();
            }
            keystate[KEY_FIRSTPRESS] = 0;
            continue;
        }
        if (step())
            break;
    }
    if (!done)
        posttick();
}

void CESSENCE::animate() { scrpictures.step(); }

void CESSENCE::drawtree()
{
    if (mayanimate())
        draw();
    if (child)
        child->drawtree();
}

bool CESSENCE::mayanimate() const
{
    for (const CESSENCE *c = child.get(); c; c = c->child.get())
        if (c->coverparents)
            return false;
    return true;
}

void CESSENCE::adopt(std::unique_ptr<CESSENCE> task, int32_t kind)
{
    if (child) {
        // A finished child stays readable until its parent has reaped it; a live one that is
        // replaced goes at once, with its chain.
        child->deletechildren();
        if (child->done)
            leaving = std::move(child);
        else
            child.reset();
    }
    child = std::move(task);
    childkind = kind;
    if (child)
        child->parent = this;
}

void CESSENCE::deletechildren()
{
    if (!child)
        return;
    child->deletechildren();
    child.reset();
}

int CESSENCE::runevents(CFIELD *field, CBATTLE *battle)
{
    if (evchain && hoststepevent(&evchain))
        return 2;
    return runqueued(field, battle) ? 1 : 0;
}

bool CESSENCE::runqueued(CFIELD *field, CBATTLE *battle)
{
    while (!evchain && evqueue.count() > 0) {
        const SEVQUEUEENTRY *e = evqueue.first();
        if (e && (e->ref.kind == 0 || (e->ref.kind == 1 && field && e->mapnumber == hostfieldmapnumber(field))))
            hoststartevent(&evchain, SEVSCENE{this, field, battle, nullptr}, e->ref, e->callerchara, e->callermember);
        evqueue.removefirst();
    }
    return evchain != nullptr;
}

void SSHAKE::step()
{
    if (mode == 0) {
        phasex = phasey = 0;
        return;
    }
    auto axis = [](int16_t &phase, int amp, int speed) {
        if (amp == 0)
            return;
        int m = std::abs(4 * amp);
        int p = (phase + speed) % m;
        if (p < 0)
            p += m;
        phase = static_cast<int16_t>(p);
    };
    axis(phasex, ampx, speedx);
    axis(phasey, ampy, speedy);
}

int SSHAKE::offset(int phase, int a)
{
    if (a == 0)
        return 0;
    int m = 4 * a;
    return std::abs(((phase + a) % m) - 2 * a) - a;
}

void SSHAKE::draw(int px, int py) const
{
    int32_t s = rendertextureside(basewidth(), baseheight());
    SRECT whole{0, 0, s, s};
    copyscreenrect(whole, offsetrectcopy(whole, offset(px, ampx), offset(py, ampy)), 0, 0);
}

void CFLBTBASE_C::tobytes(uint8_t *p) const { omra::writefields(*this, p); }

void CFLBTBASE_C::frombytes(const uint8_t *p) { omra::readfields(*this, p); }

CFLBTBASE::~CFLBTBASE()
{
    timers.resize(0);
    frontlayers.clear();
    backlayers.clear();
    frontobjects.clear();
    backobjects.clear();
}

void CFLBTBASE::animate()
{
    frontobjects.stepall();
    backobjects.stepall();
    view.shake.step();
    backlayers.tick();
    frontlayers.tick();
    CESSENCE::animate();
}

void CFLBTBASE::drawscene(const SSCENEFOCUS *player)
{
    const SRECT &a = screenrect;
    backobjects.drawall(view.viewx - a.left, view.viewy - a.top, winstyle);
    if (view.shake.mode)
        view.shake.draw(view.shake.phasex, view.shake.phasey);
    // Half the right and bottom edges, not the centre of the area, are what the layers take.
    frontlayers.draw(view.viewx - a.right / 2, view.viewy - a.bottom / 2);
    if (view.mainfade)
        fillrect(view.mainfadecolour, view.mainfade > 255 ? 255 : view.mainfade, a, 0);
    if (view.spotradius >= 0) {
        int32_t cx = player ? player->screenx + a.left : (a.left + a.right) / 2;
        int32_t cy = player ? player->screeny + a.top : (a.top + a.bottom) / 2;
        int32_t r = view.spotradius;
        fillaroundellipse(cx - r, cy - r, cx + r, cy + r, 0, 255, view.spotcolour, a);
    }
    scrpictures.draw();
    frontobjects.drawall(view.viewx - a.left, view.viewy - a.top, winstyle);
    // The transition starts from the top-left corner of the player's cell, else the centre.
    int32_t fx = player ? player->cellx * 32 + a.left - view.viewx : (a.left + a.right) / 2;
    int32_t fy = player ? player->celly * 32 + a.top - view.viewy : (a.top + a.bottom) / 2;
    SFADES::draw(fx, fy);
    drawtimers(timers, winstyle);
}

bool balloonbox(int32_t x, int32_t y, int32_t cells, int32_t L, int32_t c, int32_t g, int anchor, int32_t m,
                SRECT &box)
{
    // Without opening steps the balloon is open at once (no division by a zero length).
    if (g <= 0) {
        g = 1;
        L = -1;
    }
    int32_t h = int16_t(L) < 0 ? g : std::min({c - L, g, L - 1});
    int32_t w = h * (8 * cells + 2 * m) / g;
    if (anchor == 1)
        box = SRECT{x - w / 2, y - m, x + w / 2, y + m + 16};
    else if (anchor == 2)
        box = SRECT{x - (w - m), y - m, x + m, y + m + 16};
    else
        box = SRECT{x - m, y - m, x + (w - m), y + m + 16};
    return h == g;
}

void CFLBTBASE::drawballoon(int32_t x, int32_t y, const SNMIC &record, int32_t L, int32_t c, int32_t g, int anchor)
{
    const int32_t m = int8_t(gamedb.base.margins[1]); // the default line gap
    SRECT box;
    bool open = balloonbox(x, y, namewidth(record), L, c, g, anchor, m, box);
    // A balloon past its life (or before it) has less than no width. One closed to no width
    // still shows its frame: it opens out of that and closes into it.
    if (box.right < box.left)
        return;
    winstyle.drawwindow(box, 1);
    if (open)
        drawname(record, box.left + m, box.top + m, winstyle.head.colours[0], winstyle.head.colours[5]);
}

void CFLBTBASE::ticktimers()
{
    timers.tick(counter, child != nullptr, child && child->coverparents);
}

bool CFLBTBASE::firetimers(CFIELD *field, CBATTLE *battle)
{
    // The events start on this task's own chain: it is the battle or the field that runs them.
    return timers.fireexpired(evchain != nullptr, [&](const SEVREF &ref) {
        hoststartevent(&evchain, SEVSCENE{this, field, battle, nullptr}, ref, -1, -1);
        return evchain != nullptr;
    });
}

int CFLBTBASE::stepfade(CFLBTBASE *field)
{
    int c = counter;
    if (c > 0) {
        counter = static_cast<int16_t>(c - 1);
        // Whole pixels of the scroll so far, so n steps move exactly trunc(speed * n / 16).
        if (view.scrollx) {
            view.viewx += view.scrollx * c / 16 - view.scrollx * (c - 1) / 16;
            if (field)
                field->clampview();
        }
        if (view.scrolly) {
            view.viewy += view.scrolly * c / 16 - view.scrolly * (c - 1) / 16;
            if (field)
                field->clampview();
        }
    }
    if (c < 0 && advancekey())
        counter = 0;
    if (counter != 0)
        return 1;
    if (view.shake.mode == 1) {
        view.shake.mode = 0;
        view.shake.phasex = view.shake.phasey = 0;
    }
    if (fadestate == FADE_OUT)
        fadestate = FADE_HELD;
    else if (fadestate == FADE_IN)
        fadestate = FADE_NONE;
    view.scrollx = view.scrolly = 0;
    return busy() ? 1 : 0;
}

bool advancekey()
{
    return keystate.down(KEY_EXTRA1) ||
           (keystate.firstpress() && (keystate.down(KEY_DECIDE) || keystate.down(KEY_CANCEL)));
}

bool timershown(const STIMER &timer, int32_t &value)
{
    int unit = (timer.flags >> 2) & 3;
    if (timer.time == 0 || unit == 0)
        return false;
    value = int32_t(tickstounit(uint32_t(timer.time), unit));
    if (timer.flags & 0x10)
        value %= 10;
    return true;
}

void drawtimers(const STIMERLIST &timers, const SWINSTYLE &style)
{
    const SRECT &a = screenrect;
    int shown = 0;
    for (int i = 0; i < timers.count(); ++i) {
        int32_t value = 0;
        if (!timershown(*timers.get(i), value))
            continue;
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        SNUMTEXT::draw((a.left + a.right) / 2, a.top + 16 * shown, text, 0, style);
        ++shown;
    }
}
