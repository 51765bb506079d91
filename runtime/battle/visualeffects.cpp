/*
 * Plays an effect record and its sub-layers over a list of targets, drawing through a replaceable
 * canvas. A constructor loads the layers through effectsource, then fills the targets with
 * rectangles taken at that moment, so a battler that moves later is not followed. After that step
 * and draw share two counters, current for the target and frame for its time. step plays the
 * sounds, advances the frame and goes on to the next target once no layer is running; draw paints
 * the present frame and leaves both counters alone.
 */
#include "runtime/battle/visualeffects.h"

#include <algorithm>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/containers.h"
#include "core/data/gamestate.h"
#include "core/data/sections.h"
#include "runtime/host/picture.h"
#include "runtime/host/sound.h"
#include "runtime/host/task.h"
#include "runtime/rules/conditions.h"

// ---------------------------------------------------------------------------------------------
// The canvas.

void SEFCCANVAS::lines(const SVERTEXLIST &list) { drawlines(list); }
void SEFCCANVAS::triangles(const SVERTEXLIST &list) { drawtriangles(list); }
void SEFCCANVAS::fill(uint32_t colour, int alpha, const SRECT &r) { fillrect(colour, alpha, r, 0); }
void SEFCCANVAS::negate(uint32_t colour, const SRECT &r) { negatescreen(colour, r); }
void SEFCCANVAS::copyrect(const SRECT &a, const SRECT &b, int flag) { copyscreenrect(a, b, flag, 0); }
void SEFCCANVAS::shake(const SSHAKE &s, int px, int py) { s.draw(px, py); }
void SEFCCANVAS::picture(const SPICTURE &p, int32_t d, int32_t n, int32_t x, int32_t y, double zoom)
{
    p.draw(d, n, x, y, 0, 0, 0, zoom, zoom, 255, 0, 0, 1, &screenrect);
}
void SEFCCANVAS::frame(const SPICTUREFRAME &f, int32_t x, int32_t y, int32_t w, int32_t h, int alpha)
{
    f.draw(x, y, 0, w, h, alpha, 0, 0, 1, &screenrect);
}

namespace {
SEFCCANVAS displaycanvas;
SEFCCANVAS *canvasinuse = &displaycanvas;

bool loadfromdatafile(int id, SEFCLOAD &record) { return loadrecord(record, SECTION_EFFECTS, id); }
} // namespace

// The display is reported as null, so passing the result back to this function restores what was
// in use before.
SEFCCANVAS *setefccanvas(SEFCCANVAS *canvas)
{
    SEFCCANVAS *old = canvasinuse == &displaycanvas ? nullptr : canvasinuse;
    canvasinuse = canvas ? canvas : &displaycanvas;
    return old;
}

SEFCCANVAS &efccanvas() { return *canvasinuse; }

EFFECTSOURCE effectsource = loadfromdatafile;

// ---------------------------------------------------------------------------------------------
// Small values.

SEFCRECT screenefcrect()
{
    SRECTCENTRE c = rectcentre(screenrect);
    return SEFCRECT{c.x, c.y, c.width, c.height};
}

uint32_t cyclecolour(int32_t colour, int32_t f)
{
    if (colour >= 0)
        return uint32_t(colour);
    // For a negative colour and f = 12, 12 / 4 = 3 and 12 / 8 = 1 are odd and 12 / 16 = 0 is even,
    // which gives 0x00FFFF. The cycle repeats after 32 frames.
    uint32_t r = (f / 4) % 2 ? 0xFFu : 0, g = (f / 8) % 2 ? 0xFFu : 0, b = (f / 16) % 2 ? 0xFFu : 0;
    return (b << 16) | (g << 8) | r;
}

int32_t flashstrength(int32_t f, int32_t L, int32_t Q)
{
    if (Q == 0)
        return 255;
    // A positive Q rises over Q frames and falls over the last ones. With L = 20 and Q = 5, frame
    // 2 gives 2 * 255 / 5 = 102, frame 10 is held at 255, frame 17 gives (20 - 17 - 1) * 255 / 5 =
    // 102 and frame 19 gives 0.
    if (Q > 0) {
        int64_t m = int64_t(f) * 255 / Q;
        if (m >= 255)
            m = std::min<int64_t>(int64_t(L - f - 1) * 255 / Q, 255);
        return int32_t(m);
    }
    // A negative Q pulses, -Q frames up and -Q frames down. For Q = -10, frame 5 gives 127, frame
    // 10 gives 255, and frame 15 gives 382, folded back to 510 - 382 = 128.
    int64_t m = (int64_t(f) * 255 / -int64_t(Q)) % 510;
    if (m > 255)
        m = 510 - m;
    return int32_t(m);
}

int32_t sinscaled(double n) { return cosscaled(n); }

// ---------------------------------------------------------------------------------------------
// A layer.

void CEFFECT_SUB::load(uint16_t id)
{
    if (id & 0x8000)
        return;
    // Read into a local record first, so a source that fails leaves the layer as it was.
    SEFCLOAD record;
    if (!effectsource || !effectsource(id, record))
        return;
    static_cast<SEFCLOAD &>(*this) = record;
    gamestate.addzuk(26, id);
}

bool CEFFECT_SUB::stepframe(int32_t f) const
{
    uint16_t s = sound();
    if (!(s & 0x8000)) {
        int32_t p = period();
        // With period 10 and repeats 2 the sound plays on frames 0, 10 and 20. A negative f, from
        // a sub-layer still waiting for its start, is silent.
        if (f == 0 || (f > 0 && p != 0 && f % p == 0 && f / p <= repeats()))
            soundqueue.addunique(int16_t(s));
    }
    return f + 1 < length();
}

void CEFFECT_SUB::draw(const SEFCTARGET &E, int32_t ox, int32_t oy, int32_t dx, int32_t dy, int32_t f) const
{
    int32_t L = length();
    if (f >= L)
        return;
    uint8_t place = placement();
    // Bit 0x04 draws once over the target's area and wins over bit 0x01, which draws once over the
    // screen; with neither, each element is drawn on its own.
    if ((place & 0x04) && !E.elements.empty()) {
        drawat(SEFCELEMENT{E.area, E.elements[0].side}, E.area, dx, dy, f);
    } else if ((place & 0x01) && !E.elements.empty()) {
        const SRECT &s = screenrect;
        SEFCELEMENT whole{{(s.left + s.right) / 2, (s.top + s.bottom) / 2, s.right - s.left, s.bottom - s.top},
                          E.elements[0].side};
        drawat(whole, E.area, dx, dy, f);
    } else {
        for (const SEFCELEMENT &e : E.elements)
            drawat(e, E.area, ox + dx, oy + dy, f);
    }
    int32_t shakelen = shakelength();
    if (f < shakelen || shakelen < 0) {
        SSHAKE s;
        s.ampx = efcc.get16(56);
        s.ampy = efcc.get16(58);
        efccanvas().shake(s, int16_t(f * efcc.get16(60)), int16_t(f * efcc.get16(62)));
    }
    int32_t flashlen = flashlength();
    if (f < flashlen || flashlen < 0) {
        int32_t m = flashstrength(f, L, flashfade());
        int32_t alpha = std::clamp(int32_t(flashalpha()) * m / 255, 0, 255);
        efccanvas().fill(cyclecolour(flashcolour(), f), alpha, screenrect);
    }
}

// ---------------------------------------------------------------------------------------------
// The effect.

void CEFFECT::loadeffectlayers(SEFCREF ref, uint8_t busy)
{
    reference = ref;
    busyflag = busy;
    sublayers.clear();
    current = 0;
    targets.assign(size_t(std::max<int>(ref.count, 0)), SEFCTARGET());
    load(ref.id);
    if (subeffects.count() > 0) {
        // Kept the same size as subeffects, so that index i means the same entry in both; step and
        // draw rely on this.
        sublayers.resize(size_t(subeffects.count()));
        for (int i = 0; i < subeffects.count(); i++)
            if (subeffects[i].effect >= 0)
                sublayers[size_t(i)].load(uint16_t(subeffects[i].effect));
    }
    frame = 0;
    current = 0;
}

CEFFECT::CEFFECT(SEFCREF ref, uint8_t busy) { loadeffectlayers(ref, busy); }

CEFFECT::CEFFECT(SEFCREF ref, const SEFCBATTLERS &B, const SINDEXCOMBI &S, const SINDEXCOMBI &T, uint8_t m,
                 uint8_t k, uint8_t busy)
{
    loadeffectlayers(ref, busy);
    auto valid = [&](int i) { return i >= 0 && i < B.count() && B.battler(i); };
    auto sideof = [&](int i) -> uint8_t { return B.battler(i)->side ? 1 : 255; };
    for (size_t j = 0; j < targets.size(); j++) {
        SEFCTARGET &E = targets[j];
        int s = j < size_t(S.count()) ? S[int(j)] : -1;
        int t = j < size_t(T.count()) ? T[int(j)] : -1;
        // The target stays empty but keeps its turn in the play order.
        if (s < 0)
            continue;
        E.area = valid(t) ? B.picrect(t) : screenefcrect();
        if (!valid(s))
            continue;
        if ((m & 7) == 0) {
            E.elements.push_back(SEFCELEMENT{B.picrect(s), sideof(s)});
            continue;
        }
        // With no area battler there is no side to compare with: any side, the same-side relation.
        const CBCHARA &sb = *B.battler(s);
        const CBCHARA *tb = valid(t) ? B.battler(t) : nullptr;
        // Mode 1 asks for the area battler's side and the element battler's group, mode 2 passes
        // -1 for the group, and mode 4 passes 0xFF for the side as well.
        uint8_t side = (m & 4) || !tb ? 0xFF : tb->side;
        int8_t group = (m & 6) ? int8_t(-1) : int8_t(sb.group);
        uint8_t filter = tb && tb->side != sb.side ? 2 : 0;
        for (int i = 0; i < B.count(); i++) {
            const CBCHARA *b = B.battler(i);
            if (b && matches(*b, side, group, k, filter))
                E.elements.push_back(SEFCELEMENT{B.picrect(i), sideof(i)});
        }
    }
}

CEFFECT::CEFFECT(uint16_t id, const SEFCCHARAS &C, const SINDEXCOMBI &N, int32_t a, uint8_t sb, uint8_t busy)
{
    loadeffectlayers(SEFCREF{id, 1}, busy);
    SEFCTARGET &E = targets[0];
    E.area = a >= 0 && a < C.count() && C.exists(a) ? C.picturepos(a) : screenefcrect();
    for (int16_t i : N.ids())
        if (i >= 0 && i < C.count() && C.exists(i) && C.visible(i))
            E.elements.push_back(SEFCELEMENT{C.picturepos(i), sb});
}

int CEFFECT::step()
{
    if (current < int(targets.size())) {
        bool running = stepframe(frame);
        for (size_t i = 0; i < sublayers.size(); i++) {
            // An entry without a record has nothing to play and holds nobody up.
            if (subeffects[int(i)].effect < 0)
                continue;
            // The |= lets each loaded layer step, and so sound, even when another is already
            // running. With a main length of 10 and a sub-layer of length 6 starting at frame 8,
            // the target ends after frame 13, where 13 - 8 + 1 reaches 6.
            running |= sublayers[i].stepframe(int16_t(frame - subeffects[int(i)].layer));
        }
        frame++;
        if (!running) {
            current++;
            frame = 0;
        }
    }
    return current < int(targets.size()) ? 1 : 0;
}

void CEFFECT::draw(int32_t x, int32_t y, const SWINSTYLE &)
{
    if (current >= int(targets.size()))
        return;
    const SEFCTARGET &E = targets[size_t(current)];
    CEFFECT_SUB::draw(E, -x, -y, 0, 0, frame);
    for (size_t i = 0; i < sublayers.size(); i++) {
        const SSUBEFFECT &entry = subeffects[int(i)];
        // CEFFECT_SUB::draw tests just the upper end of the frame, so a sub-layer that has not
        // started yet must be held back here.
        if (entry.layer <= frame)
            sublayers[i].draw(E, -x, -y, entry.start, entry.end, int16_t(frame - entry.layer));
    }
}
