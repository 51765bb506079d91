/*
 * Runs and draws an animated picture made of a base, a one-shot that covers it, an action motion
 * and a blink phase. step advances them all, passing frames by their display times and carrying
 * the unused time over; stepturning advances only the base and turns the direction after each
 * round. shown picks the visible layer, and draw adds the action's offset and wave to it. The
 * value 0xFFFE in oneshot means that none is playing.
 */
#include "runtime/host/pictureplayer.h"

#include <cmath>
#include <cstdlib>

#include "core/base/numeric.h"
#include "runtime/host/sound.h"

ACTIONBLOCK actionblock = nullptr;

namespace {

// Null for a negative action or with no actionblock set; callers take that as no motion.
const int16_t *blockof(int16_t action)
{
    return action >= 0 && actionblock ? actionblock(action) : nullptr;
}

// A step never advances more frames than this: a picture whose display times are all 0
// would otherwise never use up the time.
const int maxadvance = 4096;

// Frames shown for no time are passed within the step; a whole round of them in a row means
// that no frame of the picture takes time, and the picture stays where it is.
struct SZERORUN {
    int32_t frames;
    int32_t run = 0;
    explicit SZERORUN(int32_t frames) : frames(frames > 0 ? frames : 1) {}
    // Counts one frame passed; true when a whole round took no time.
    bool passed(int32_t duration)
    {
        run = duration > 0 ? 0 : run + 1;
        return run >= frames;
    }
};

} // namespace

void SANIPLAYER::step(int32_t t, int category)
{
    SPICCATEGORY &cat = piccategories[category];
    // One-shot.
    if (oneshot == 0xFFFE) {
        // With no one-shot, this is a pause counted in steps, whatever t is; shown returns nothing
        // until it is 0.
        if (oneshottime > 0)
            oneshottime--;
    } else if (SPICTURE *p = cat.getpict(oneshot)) {
        int32_t time = oneshottime + t;
        int32_t F = p->framesperdir;
        SZERORUN zeros(F);
        for (int guard = 0; guard < maxadvance; guard++) {
            int32_t d = p->duration(oneshotframe);
            if (time < d)
                break;
            time -= d;
            oneshotframe++;
            int32_t span = int32_t(p->loopend) - p->loopstart + 1;
            // Loops while loopcount is not 0: with loopstart 2 and loopend 5, frame 6 goes back to
            // 2. Once it is 0 the frames run on to the end, and the base shows again.
            if (loopcount != 0 && oneshotframe > p->loopend && span > 0) {
                oneshotframe = int16_t(p->loopstart + posmod(oneshotframe - p->loopstart, span));
            } else if (oneshotframe >= F) {
                oneshot = 0xFFFE;
                time = 0;
                break;
            }
            if (zeros.passed(d))
                break;
        }
        oneshottime = int16_t(time);
    }
    // Base.
    if (SPICTURE *p = cat.getpict(base)) {
        int32_t F = p->framesperdir;
        int32_t time = basetime + t;
        if (F > 0) {
            // base can change while the frame number stays, as in setcursor, so the number is
            // wrapped into the present picture's range.
            baseframe = int16_t(posmod(baseframe, F));
            SZERORUN zeros(F);
            if (t > 0) {
                for (int guard = 0; guard < maxadvance; guard++) {
                    int32_t d = p->duration(baseframe);
                    if (time < d)
                        break;
                    time -= d;
                    baseframe = int16_t((baseframe + 1) % F);
                    if (zeros.passed(d))
                        break;
                }
            } else if (t < 0) {
                // Backwards the time is below 0, and each frame passed adds its display time;
                // frame 0 is followed by the last.
                for (int guard = 0; guard < maxadvance && time < 0; guard++) {
                    int32_t d = p->duration(baseframe);
                    time += d;
                    baseframe = int16_t(baseframe == 0 ? F - 1 : baseframe - 1);
                    if (zeros.passed(d))
                        break;
                }
            }
        }
        basetime = int16_t(time);
    }
    // Counts steps, not rounds; a negative count is left alone and so loops without end.
    if (loopcount > 0)
        loopcount--;
    // Action motion.
    if (actioncounter > 0) {
        if (const int16_t *m = blockof(action)) {
            int16_t c = actioncounter, L = actionlength;
            // m[18] sounds at the first step and then every m[17] steps: length 10 and interval 4
            // sound at counters 10, 6 and 2. m[19] sounds at the last step.
            if (m[18] >= 0 && (c == L || (m[17] != 0 && (L - c) % m[17] == 0)))
                soundqueue.addunique(m[18]);
            if (m[19] >= 0 && c == 1)
                soundqueue.addunique(m[19]);
        }
        actioncounter--;
    }
    // shown hides the picture from 128 up, so a speed of 64 gives two steps visible and two
    // hidden.
    phase = int16_t((phase + phasespeed) % 256);
}

void SANIPLAYER::stepturning(int32_t t, int category, uint8_t &direction)
{
    SPICTURE *p = piccategories[category].getpict(base);
    if (!p || p->framesperdir <= 0)
        return;
    int32_t F = p->framesperdir;
    int32_t time = basetime + t;
    baseframe = int16_t(posmod(baseframe, F));
    SZERORUN zeros(F);
    for (int guard = 0; guard < maxadvance; guard++) {
        int32_t d = p->duration(baseframe);
        if (time < d)
            break;
        time -= d;
        baseframe++;
        int32_t span = int32_t(p->loopend) - p->loopstart + 1;
        if (loopcount != 0 && p->loopend != 0 && baseframe > p->loopend && span > 0) {
            baseframe = int16_t(p->loopstart + posmod(baseframe - p->loopstart, span));
        } else if (baseframe >= F) {
            // Arms the loop for the next direction. The count falls only from loopstart on; when
            // it is 0 the remaining frames play out and the direction turns by one group, 12 of 48
            // with 4 directions.
            loopcount = 64;
            int32_t dirs = p->directions ? p->directions : 1;
            direction = uint8_t(posmod(direction + ceildiv(48, dirs), 48));
            baseframe = 0;
        }
        if (zeros.passed(d))
            break;
    }
    basetime = int16_t(time);
    if (loopcount > 0 && baseframe >= p->loopstart)
        loopcount--;
}

// The base goes on underneath. loops is the starting loopcount: 0 plays straight through.
void SANIPLAYER::setpict(uint16_t p, int16_t loops)
{
    oneshot = p;
    oneshottime = 0;
    oneshotframe = 0;
    loopcount = loops;
}

void SANIPLAYER::setaction(int16_t k, int16_t mode)
{
    actionmode = mode;
    action = k;
    if (k < 0) {
        actioncounter = actionlength = 0;
        return;
    }
    const int16_t *m = blockof(k);
    // The length is the motion m[0] plus the lead m[1]; without a block the action ends at once.
    actioncounter = actionlength = m ? int16_t(m[0] + m[1]) : 0;
    if (pictureseen)
        pictureseen(30, k);
}

SPICTURE *SANIPLAYER::setcursor(uint16_t p)
{
    base = p;
    return piccategories[PIC_CURSOR].getpict(p);
}

SPICTURE *SANIPLAYER::shown(int category, int16_t &frame) const
{
    if (phase >= 128)
        return nullptr;
    SPICCATEGORY &cat = piccategories[category];
    SPICTURE *p = cat.getpict(oneshot);
    if (p) {
        frame = oneshotframe;
        return p;
    }
    if (oneshot == 0xFFFE && oneshottime != 0)
        return nullptr;
    frame = baseframe;
    return cat.getpict(base);
}

void SANIPLAYER::draw(int32_t x, int32_t y, float z, int32_t direction, int alpha, uint32_t tint,
                      int category) const
{
    int16_t frame = 0;
    SPICTURE *p = shown(category, frame);
    if (!p)
        return;
    const int16_t *m = blockof(action);
    if (!m) {
        p->draw(direction, frame, x, y, z, 0, 0, zoom, zoom, alpha, tint, 0, 1, &screenrect);
        return;
    }
    // Also keeps the divisions by m[0] below from dividing by 0.
    if (m[0] == 0)
        return;
    int32_t l = p->height();
    int32_t c = actioncounter;
    // With m[0] 20 and m[1] 10, u runs from -10 to 20, or from 20 down to -10 in mode 2. The
    // action stays set when its counter reaches 0, so the last pose holds until the next
    // setaction.
    int32_t u = (actionmode == 2 ? c : actionlength - c) - m[1];
    int32_t w = (c / 2) % 4;
    static const int jitter[4] = {-1, 0, 1, 0};
    int32_t J = jitter[w < 0 ? w + 4 : w];
    // Directions 12 to 35 give 1 and the rest -1, since the cast wraps those below 12 to large
    // values; this mirrors the sideways motion.
    int32_t side = uint8_t(direction - 12) < 24 ? 1 : -1;
    x += (m[15] * J + u * m[13] / 16) * side;
    y += m[16] * J + u * m[14] / 16;
    SWAVE wave;
    int32_t S = (m[3] != 0 ? l / m[3] : 0) + m[2];
    int32_t C = m[5];
    // Makes up for the decay over the rows below the first slice: height 96, S 16 and C 8 give 80
    // / 8 = 10.
    int32_t extra = C != 0 ? std::max(l - S, 0) / std::abs(C) : 0;
    // A wave without strips would leave out the rows it covers, so this case is drawn plain or, by
    // the signs of m[11] and u, not at all.
    if (m[10] == 0) {
        if (S != 0 && double(m[11]) * u / m[0] < 0)
            return;
        p->draw(direction, frame, x, y, z, 0, 0, zoom, zoom, alpha, tint, 0, 1, &screenrect);
        return;
    }
    int32_t E = std::abs(m[10]);
    // Sized so that at u = m[0] even the weakest strip of the last slice reaches S and vanishes.
    // With 4 strips, m[11] 8, S 16 and extra 10 it is 32; less 10 for decay and 6 for the strip
    // leaves 16. At u 0 the picture is whole.
    wave.a0 = ((E - 1) * double(m[11]) / E + S + extra) * u / m[0];
    wave.S = S;
    wave.p = m[4] != 0 ? u / m[4] : 0;
    wave.C = C;
    wave.T = m[6];
    wave.U = m[7];
    wave.D = (m[9] != 0 ? l / m[9] : 0) + m[8];
    wave.E = m[10];
    wave.A = m[11];
    wave.B = m[12];
    p->drawfull(direction, frame, x, y, z, 0, 0, zoom, zoom, alpha, tint, 0, 1, wave, &screenrect);
}

void SANIPLAYER::drawhalf(int32_t x, int32_t y, float z, int32_t direction, int alpha, uint32_t tint,
                          int category) const
{
    int16_t frame = 0;
    SPICTURE *p = shown(category, frame);
    if (!p || p->frames.empty())
        return;
    // The shift keeps the foot in place for a pivot at mid-height: a frame 48 high still ends at y
    // + 12 + 12. Flags 3 mean pivot position and silhouette.
    p->draw(direction, frame, x, y + p->frames[0].height / 4, z, 0, 0, 1.0, 0.5, alpha, tint, 0, 3, &screenrect);
}

void SANIPLAYER::drawcursor(int32_t x, int32_t y, int32_t direction, int animate) const
{
    if (animate) {
        draw(x, y, 0, direction, 255, 0, PIC_CURSOR);
        return;
    }
    if (base & 0x8000)
        return;
    // Without animation the base's frame 0 is drawn unclipped, whatever the one-shot, action or
    // blink phase.
    if (SPICTURE *p = piccategories[PIC_CURSOR].getpict(base))
        p->draw(direction, 0, x, y, 0, 0, 0, 1.0, 1.0, 255, 0, 0, 1, nullptr);
}
