/*
 * Draws a battler with its frame, icons, value lines and gauge, and advances that display step by
 * step. tickdisplay steps the sprite, moves the shown values in points2 toward points, then lets
 * updatepose choose the picture and motion; drawbattler only reads the outcome. Icons come from
 * conds2, which updatepose refreshes from conds, so they can lag behind the real conditions while
 * a pose is held.
 */
#include "runtime/battle/battlerview.h"

#include "runtime/battle/popups.h"

#include <algorithm>
#include <cstdlib>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "runtime/battle/actionstart.h"
#include "runtime/host/glyph.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureskin.h"
#include "runtime/host/winstyle.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/conditions.h"
#include "runtime/text/textpieces.h"

namespace {

const SPICTURE *basepict(const SBCHARAVIEW &v)
{
    // A base with its high bit set, such as 0xFFFF, means no picture; offsets and sizes then come
    // out as 0.
    return v.sprite.base & 0x8000 ? nullptr : piccategories[PIC_BATTLE].getpict(v.sprite.base);
}

// The picture's offset: the centre of its frames' box from their pivot.
int32_t offsetx(const SBCHARAVIEW &v)
{
    const SPICTURE *p = basepict(v);
    return p ? (p->left() + p->right()) / 2 : 0;
}
int32_t offsety(const SBCHARAVIEW &v)
{
    const SPICTURE *p = basepict(v);
    return p ? (p->top() + p->bottom()) / 2 : 0;
}

// A condition value of 10000 is infinite.
constexpr int16_t INFINITECOND = 10000;

} // namespace

int32_t scenex(const CBCHARA &b, const SBCHARAVIEW &v) { return b.x + offsetx(v); }
int32_t sceney(const CBCHARA &b, const SBCHARAVIEW &v) { return b.y + offsety(v); }
int32_t screenx(const CBCHARA &b, const SBCHARAVIEW &v, int32_t viewx)
{
    return scenex(b, v) + screenrect.left - viewx;
}
int32_t screeny(const CBCHARA &b, const SBCHARAVIEW &v, int32_t viewy)
{
    return sceney(b, v) + screenrect.top - viewy;
}
int32_t picwidth(const SBCHARAVIEW &v)
{
    const SPICTURE *p = basepict(v);
    return p ? p->width() : 0;
}
int32_t picheight(const SBCHARAVIEW &v)
{
    const SPICTURE *p = basepict(v);
    return p ? p->height() : 0;
}
SEFCRECT picrect(const CBCHARA &b, const SBCHARAVIEW &v)
{
    return SEFCRECT{scenex(b, v), sceney(b, v), picwidth(v), picheight(v)};
}

int32_t steptoward(int32_t v, int32_t r, bool gauge)
{
    if (v == r)
        return v;
    int32_t s = r > v ? 1 : -1;
    if (gauge) {
        // Summed in 64 bits so that a step near the int32 limits cannot overflow before it is
        // clamped to the real value.
        int64_t n = int64_t(v) + int64_t(s) * 6249999;
        if ((s > 0 && n > r) || (s < 0 && n < r))
            n = r;
        return int32_t(n);
    }
    int64_t d = std::llabs(int64_t(r) - v);
    int64_t p = 1;
    // From 0 to 250 the difference picks 100, giving 100 and 200; the remaining 50 then picks 10,
    // giving 210 up to 250. The step is never larger than the difference, so no clamp is needed.
    while (p <= d / 10)
        p *= 10;
    return int32_t(int64_t(v) + s * p);
}

void stepdisplayedvalues(CBCHARA &b)
{
    int16_t gauge = gamedb.base.gaugecdp;
    int n = std::max(b.points.count(), b.points2.count());
    for (int i = 0; i < n; i++) {
        int32_t r = b.points.get(i), v = b.points2.get(i);
        if (r != v)
            b.points2.set(i, steptoward(v, r, i == gauge));
    }
}

std::vector<SICONPLACE> conditionicons(const SCOND &conds, int16_t n, int32_t sx, int32_t sy, int32_t pw, int32_t ph,
                                       bool party)
{
    std::vector<SICONPLACE> out;
    if (n == 0)
        return out;
    int32_t d = party ? 1 : -1;
    auto place = [&](int k, int16_t icon, bool infinity) {
        // With a picture 64 wide, party icons start at sx - 32, sx - 16 and so on from the left,
        // while the others start at sx + 24, sx + 8 and so on from the right.
        out.push_back(SICONPLACE{icon, sx + (16 * k - pw / 2 + 4) * d - 4, sy - ph / 2 - 16, infinity});
    };
    int16_t more = gamedb.base.condicons[0], infinityicon = gamedb.base.condicons[1];
    int k = 0;
    for (const SSRCSHORT &p : conds.slots()) {
        if (p.key < 0 || p.value <= 0)
            continue;
        const SCONDINFO *info = condinfo(p.key);
        if (!info || !(info->condc.getu8(SCONDINFO::FLAGS2) & CONDSHOW_ICON))
            continue;
        // With n = 3 and four conditions to show, places 0 to 2 hold conditions and place 3 the
        // more-icon, so n + 1 icons can come back. Conditions skipped above use up no place.
        if (n > 0 && k >= n) {
            // One more would follow: the more-icon takes its place.
            place(k, more, false);
            break;
        }
        place(k, info->icon, p.value >= INFINITECOND && infinityicon >= 0);
        k++;
    }
    return out;
}

bool showsvalues(const CBCHARA &b, bool mapshows)
{
    int32_t f = condflags(effectiveconds(b));
    return (b.side == 0 && !(f & CONDHIDEPARTY)) || mapshows || (b.side != 0 && (f & CONDSHOWENEMY));
}

void drawbattlerframe(const CBCHARA &b, const SBCHARAVIEW &v, const SBATTLERDRAW &d)
{
    if (!d.style)
        return;
    int32_t x = screenx(b, v, d.viewx), y = screeny(b, v, d.viewy);
    int32_t w = picwidth(v), h = picheight(v);
    // Adding the full width to the halved left edge keeps odd sizes whole: a width of 5 runs from
    // x - 2 to x + 3.
    d.style->skin.drawframe(SRECT{x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h}, 1);
}

uint32_t glowoverlay(int32_t phase)
{
    int32_t t = phase & 511;
    // Phase 100 gives alpha 50, phase 255 the peak of 127 and phase 400 gives 55; at 511 the -1
    // halves to 0.
    int32_t p = t < 255 ? t : 510 - t;
    return (uint32_t(std::clamp(p / 2, 0, 255)) << 24) | 0xFFFFFFu;
}

void drawbattler(const CBCHARA &b, const SBCHARAVIEW &v, const SBATTLERDRAW &d)
{
    if (!b.present && !v.stillshown)
        return;
    // A party battler loses its frame, icons and values as soon as the escape flag is set, though
    // its sprite may still play the leave motion.
    bool details = b.present && (b.side != 0 || d.escape == 0);
    uint32_t overlay = d.choosing ? glowoverlay(d.phase) : 0;
    // The sprite's pivot stands on the battle position; what goes over it (frame, icons, lines)
    // takes the picture's centre.
    if (details || v.stillshown)
        v.sprite.draw(b.x + screenrect.left - d.viewx, b.y + screenrect.top - d.viewy, 0, b.side != 0 ? 24 : 0, 255,
                      overlay, PIC_BATTLE);
    int32_t x = screenx(b, v, d.viewx), y = screeny(b, v, d.viewy);
    if (!details)
        return;
    // Nothing is laid over a battler whose base picture is blank although its conditions name one,
    // as updatepose leaves it once a down or leave motion is over.
    if (v.basepicture() == -1 && condpicture(b, 21) >= 0)
        return;
    if (d.framed)
        drawbattlerframe(b, v, d);
    bool hasdown = b.current.statc.get16(SJSKSTAT_C::DOWNEFC) >= 0;
    // A downed enemy keeps its sprite and frame but loses icons and values. One without a down
    // motion is not treated as downed here.
    if (b.side != 0 && hasdown) {
        int32_t f = condflags(b.conds2);
        if ((f & CONDKNOCKOUT) || ((f & CONDOUT2) && !d.enemiesable))
            return;
    }
    int32_t pw = picwidth(v), ph = picheight(v);
    for (const SICONPLACE &i : conditionicons(b.conds2, gamedb.base.condiconmax, x, y, pw, ph, b.side == 0)) {
        piccategories[PIC_ICON].drawpict(i.icon, 0, 0, i.x, i.y, 0, 0, 0, 1, 1, 255, 0, 0, 1, &screenrect);
        if (i.infinity)
            piccategories[PIC_ICON].drawpict(gamedb.base.condicons[1], 0, 0, i.x, i.y, 0, 0, 0, 1, 1, 255, 0, 0, 1,
                                             &screenrect);
    }
    if (!showsvalues(b, d.mapshows) || !d.style)
        return;
    const SWINSTYLEHEAD &h = d.style->head;
    // Text ends at the picture's left edge, at 8 pixels a character. Lines start 32 above the
    // bottom edge and go down by 16, so after two lines the gauge sits at the bottom edge; skipped
    // values leave no gap.
    int32_t left = x - pw / 2;
    int line = 0;
    for (int i = 0; i < gamedb.cdps.count(); i++) {
        const SCDPINFO *info = gamedb.cdps.at(i);
        if (!info || !(info->cdpc.getu8(SCDPINFO::FLAGS) & CDPSHOW_BATTLELINE))
            continue;
        SSTR text = info->getname() + " " + numbertext(b.points2.get(i));
        drawtext(left - int32_t(text.length()) * 8, y + ph / 2 + 16 * line - 32, text.c_str(), h.colours[0],
                 h.colours[5], 8, 16, systemface, 3);
        line++;
    }
    if (gamedb.base.gaugecdp >= 0)
        gauge.draw(left - gauge.width, y + ph / 2 + 16 * line - 32,
                   double(b.points2.get(gamedb.base.gaugecdp)) / 99999999.0);
}

int16_t posepicture(const CBCHARA &b)
{
    int16_t p = condpicture(b, 21);
    // Every negative result becomes -1, which turns into 0xFFFF in the sprite's base and so reads
    // as no picture.
    return p < 0 ? int16_t(-1) : p;
}

void updatepose(CBCHARA &b, SBCHARAVIEW &v, const SPOSESTATE &s)
{
    SANIPLAYER &sp = v.sprite;
    if (s.poseheld)
        return;
    // A pending one-shot pose blocks the update unless the running motion has mode 2. Returning
    // here also leaves conds2 alone, so the icons change together with the pose.
    if (sp.oneshot != 0xFFFE && sp.actionmode != 2)
        return;
    b.conds2 = b.conds;
    bool want = b.present && !(s.escape && b.side == 0);
    int32_t f = condflags(effectiveconds(b));
    int16_t down = b.current.statc.get16(SJSKSTAT_C::DOWNEFC);
    bool dead = ((f & CONDKNOCKOUT) || (b.side != 0 && (f & CONDOUT2) && !s.enemiesable)) && down >= 0;
    bool visible = want && !dead;
    bool running = sp.actioncounter >= 1 && sp.action >= 0;
    const SGAMEDB_C &base = gamedb.base;
    // Leaving or falling starts a motion only from the visible state, and not over a running one
    // unless that has mode 2. Leaving takes precedence over falling.
    if (v.visible && (!running || sp.actionmode == 2)) {
        if (!want)
            sp.setaction(base.revivedowns[2], 1);
        else if (dead)
            sp.setaction(down, 1);
    }
    // Taken again because a motion may just have been started; with the old value the base picture
    // would be blanked below before that motion could play.
    running = sp.actioncounter >= 1 && sp.action >= 0;
    if (visible) {
        sp.base = uint16_t(posepicture(b));
        // A battler already shown comes back with the revive motion, a new one with the appear
        // motion. A running mode 1 motion, such as a fall, is replaced in the same way.
        if (!v.visible || (running && sp.actionmode == 1))
            sp.setaction(v.shown ? base.revivedowns[1] : base.revivedowns[0], 2);
    } else if (!running) {
        sp.base = 0xFFFF;
    }
    // Stored only now, because the tests above compare against the state of the previous step.
    v.visible = visible;
    if (sp.action >= 0 && sp.actioncounter < 1) {
        sp.setaction(-1, 0);
        if (!visible)
            sp.base = 0xFFFF;
        // The start pose is set once, when the first motion ends with the battler still wanted, so
        // shown must be read here before it is updated.
        if (want && !v.shown)
            setpose(b, sp, base.startaction[0], base.startaction[1]);
        v.shown = want;
    }
    // A battler that left (an escaped enemy, the party after its escape) or fell is still drawn,
    // balloon included, while its sprite plays the leave or down motion.
    v.stillshown = sp.action >= 0 && sp.actioncounter >= 1;
}

void tickdisplay(CBCHARA &b, SBCHARAVIEW &v, const SPOSESTATE &s)
{
    // The sprite moves first, so that updatepose sees a motion that ended in this very step.
    v.sprite.step(8, PIC_BATTLE);
    stepdisplayedvalues(b);
    updatepose(b, v, s);
    int16_t length = gamedb.base.namedisplay[0];
    // The full time waits until the battler is present or shown, then counts down to 0; a time
    // above the length is left as it is.
    if (v.balloontime == length) {
        if (b.present || v.shown)
            v.balloontime--;
    } else if (v.balloontime > 0 && v.balloontime < length) {
        v.balloontime--;
    }
}

void showatstart(const CBCHARA &b, SBCHARAVIEW &v, uint8_t shown)
{
    v.shown = shown;
    // Setting visible along with shown keeps updatepose from playing the appear motion for a
    // battler already on screen; one that starts hidden gets it once it becomes present.
    v.visible = shown ? 1 : 0;
    v.sprite.base = shown ? uint16_t(posepicture(b)) : uint16_t(0xFFFF);
    v.stillshown = 0;
}
