/*
 * Turns effect results into signed text lines, moves them as bouncing pop-ups, and keeps the four
 * slots of the top display. popuplines builds the text afresh at each draw or measurement, while
 * the object holds only its result, life and motion. labelrow supplies both a level's label and
 * its life. In the top display a slot is empty when its life is 0: adding sets a slot's life and
 * position, ticking ages and scrolls the slots, and drawing reads them.
 */
#include "runtime/battle/popups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/host/glyph.h"
#include "runtime/host/screengeometry.h"
#include "runtime/host/task.h"

namespace {

// A 24-byte text of the settings, never read past its field.
SSTR settingtext(const char (&text)[25])
{
    return SSTR(text, 24);
}

// The damage texts: no change, gain, loss, no action, then those of flags 0x1000, 0x400,
// 0x2000 and 0x800.
enum { TEXT_NOCHANGE = 0, TEXT_GAIN = 1, TEXT_LOSS = 2, TEXT_NOACTION = 3, TEXT_1000 = 4, TEXT_400 = 5,
       TEXT_2000 = 6, TEXT_800 = 7 };
SSTR damagetext(int i) { return settingtext(gamedb.base.damagetexts[i]); }


int32_t digitgroup() { return gamestate.flags.get(7); }

} // namespace

int16_t popuplife(int8_t k)
{
    const SDMGLABELROW *row = labelrow(k);
    // A negative life in the row means the default. A life of 0 is kept, and the pop-up then draws
    // nothing.
    if (!row || row->life < 0)
        return gamedb.base.damagedisplay;
    return row->life;
}

std::vector<SPOPUPLINE> popuplines(const SDMG &r)
{
    std::vector<SPOPUPLINE> out;
    auto add = [&](SSTR text, int sign) { out.push_back(SPOPUPLINE{std::move(text), sign}); };
    uint16_t flags = r.dmgc.getu16(SDMG::FLAGS);
    int8_t k = r.dmgc.get8(SDMG::SUCCESSLEVEL);
    if (k != 0)
        if (const SDMGLABELROW *row = labelrow(k))
            add(settingtext(row->label), k >= 1 ? -1 : 1);
    // Adds at most one line for a pair of flags: the second counts only when the first is unset or
    // its text is empty.
    auto flagtext = [&](uint16_t f1, int t1, uint16_t f2, int t2, int sign) {
        if ((flags & f1) && damagetext(t1).notempty())
            add(damagetext(t1), sign);
        else if ((flags & f2) && damagetext(t2).notempty())
            add(damagetext(t2), sign);
    };
    flagtext(0x1000, TEXT_1000, 0x400, TEXT_400, -1);
    flagtext(0x2000, TEXT_2000, 0x800, TEXT_800, 1);
    int16_t hits = r.dmgc.get16(SDMG::HITS);
    if (flags & DMGFLAG_HITS) {
        char line[64];
        // Two hits of three with the scaled flag read "2(-)/3Hit".
        std::snprintf(line, sizeof line, "%d%s/%dHit", int(hits), (flags & DMGFLAG_SCALED) ? "(-)" : "",
                      int(r.dmgc.get16(SDMG::TRIES)));
        add(SSTR(line), 0);
    }
    // Counted after the label, flag and hit lines, so that those do not suppress the "0" or
    // no-change line below.
    size_t before = out.size();
    for (int i = 0; i < r.points.count(); i++) {
        int32_t change = r.points.get(i);
        if (change == 0)
            continue;
        const SCDPINFO *info = gamedb.cdps.at(i);
        // A point value without a record shows no flags, so it gets the gain or loss text instead
        // of its number.
        uint8_t show = info ? info->cdpc.getu8(SCDPINFO::FLAGS) : 0;
        int sign = change > 0 ? 1 : -1;
        if (!(show & CDPSHOW_NUMBERS)) {
            add(damagetext(change > 0 ? TEXT_GAIN : TEXT_LOSS), sign);
            continue;
        }
        SSTR text;
        if (show & CDPSHOW_OWNLABEL)
            text = SSTR(reinterpret_cast<const char *>(info->cdpc.bytes), 24);
        text += signednumber(change, digitgroup());
        add(text, sign);
    }
    // This line also makes the list longer than before, which keeps the no-change text out.
    if (out.size() == before && (flags & DMGFLAG_COMPUTED))
        add(SSTR("0"), 0);
    // A limit of 0 or less means no limit. With a limit of 2, the second condition line is
    // followed by "(etc)" and the loop ends at the next slot. Entries skipped below do not count.
    int16_t most = gamedb.base.condiconmax;
    int condlines = 0;
    for (const SSRCSHORT &c : r.conds.slots()) {
        if (most > 0 && condlines >= most)
            break;
        if (c.key < 0 || c.value == 0)
            continue;
        const SCONDINFO *info = gamedb.conds.at(c.key);
        if (!info || !(info->condc.getu8(SCONDINFO::FLAGS2) & CONDSHOW_POPUP))
            continue;
        SSTR name = info->getname();
        char line[128];
        // A value of 50 follows the name as "+50"; from 10000 up only the sign is shown, in front
        // of the name.
        if (std::abs(c.value) < 10000)
            std::snprintf(line, sizeof line, "%s%+d", name.c_str(), int(c.value));
        else
            std::snprintf(line, sizeof line, "%s%s", c.value > 0 ? "+" : "-", name.c_str());
        // The polarity turns the colour round: a change of 3 with polarity -1 gives -3, coloured
        // as a loss.
        add(SSTR(line), sign(int32_t(c.value) * info->condc.get8(SCONDINFO::POLARITY)));
        if (most > 0 && ++condlines >= most)
            add(SSTR("(etc)"), 0);
    }
    if (flags & DMGFLAG_NOACTION)
        add(damagetext(TEXT_NOACTION), 0);
    // With hits counted and none landed, the hit line already tells the outcome, so no text is
    // added.
    if (out.size() == before && (!(flags & DMGFLAG_HITS) || hits != 0))
        add(damagetext(TEXT_NOCHANGE), 0);
    return out;
}

SDMGOBJ::SDMGOBJ(const SDMG &result, int32_t ax, int32_t ay) : SDMG(result)
{
    const SGAMEDB_C &b = gamedb.base;
    life = popuplife(result.dmgc.get8(SDMG::SUCCESSLEVEL));
    anchorx = ax;
    anchory = ay;
    offsetx = b.damageparams[0];
    offsety = b.damageparams[1];
    // Parameters 2 and 3 are the base velocities, 4 and 5 their spreads. With base 1 and spread 4,
    // a random value of 0 gives -1 and 32767 gives 3.
    velocityx = (double(randvalue()) / 32767 - 0.5) * b.damageparams[4] + b.damageparams[2];
    velocityy = (double(randvalue()) / 32767 - 0.5) * b.damageparams[5] + b.damageparams[3];
}

int SDMGOBJ::step()
{
    const SGAMEDB_C &b = gamedb.base;
    life = int16_t(std::max(life - 1, 0));
    offsetx += velocityx;
    offsety += velocityy;
    velocityy += b.damageparams[6];
    // Bounces only while falling; without that test a line still below the floor would be turned
    // down again on the next step. A speed of 4 with factor 0.5 becomes -2.
    if (offsety >= b.damageparams[7] && velocityy > 0)
        velocityy = -(velocityy * b.damageparams[8]);
    return life;
}

void SDMGOBJ::draw(int32_t viewx, int32_t viewy, const SWINSTYLE &style)
{
    if (life == 0)
        return;
    // popuplines would still give a no-change line for such a result, so it has to be stopped
    // here.
    bool anychange = std::any_of(points.values().begin(), points.values().end(), [](int32_t v) { return v != 0; });
    if (!anychange && dmgc.getu16(SDMG::FLAGS) == 0)
        return;
    drawlines(int32_t(offsetx) + anchorx - viewx, int32_t(offsety) + anchory - viewy, style);
}

void SDMGOBJ::drawlines(int32_t x, int32_t y, const SWINSTYLE &style, int32_t *width, int32_t *lines) const
{
    std::vector<SPOPUPLINE> all = popuplines(*this);
    // Asking for either measure returns before anything is drawn. The width is an estimate of 8
    // per unit of text length.
    if (width || lines) {
        int32_t w = 0;
        for (const SPOPUPLINE &l : all)
            w = std::max(w, int32_t(l.text.length()) * 8);
        if (width)
            *width = w;
        if (lines)
            *lines = int32_t(all.size());
        return;
    }
    for (const SPOPUPLINE &l : all) {
        SNUMTEXT::draw(x, y, l.text.c_str(), l.sign, style);
        y += 16;
    }
}

// ---------------------------------------------------------------------------------------------

int STOPDSP::addtopdsp(const SNMIC &record)
{
    const SGAMEDB_C &b = gamedb.base;
    int16_t L = b.namedisplay[0];
    int chosen = 0;
    // Starting from the full life leaves slot 0 chosen when no slot is below it. The strict
    // comparison gives ties to the lowest index.
    int16_t least = L;
    for (int i = 0; i < slots; i++)
        if (slot[i].life < least) {
            least = slot[i].life;
            chosen = i;
        }
    bool active = false;
    int32_t lowest = 0;
    // Runs before the chosen slot is overwritten, so a live line about to be replaced still counts
    // toward the lowest position.
    for (const STOPSLOT &s : slot)
        if (s.life > 0) {
            active = true;
            lowest = std::max<int32_t>(lowest, s.y);
        }
    STOPSLOT &s = slot[chosen];
    s.name = record;
    s.life = L;
    if (!active) {
        s.y = 32;
    } else {
        int32_t lineheight = 16;
        // Below a line at 32 with a margin of 4, the new one starts at 32 + (16 + 4) * 2 + 16 =
        // 88.
        s.y = int16_t(lowest + (lineheight + int8_t(b.margins[1])) * 2 + 16);
    }
    return chosen;
}

void STOPDSP::ticktopdsp()
{
    // Finds the topmost live line before ageing. All live lines then move by the same amount,
    // which keeps their spacing, and the topmost stops at 32: at 40 with a step of 16, they move
    // 8.
    int32_t a = 320;
    for (const STOPSLOT &s : slot)
        if (s.life > 0)
            a = std::min<int32_t>(a, s.y);
    int32_t step = gamedb.base.namedisplay3;
    for (STOPSLOT &s : slot) {
        if (s.life == 0)
            continue;
        s.life = int16_t(std::max(s.life - 1, 0));
        if (a > 32)
            s.y = int16_t(s.y - std::min(a - 32, step));
    }
}

void STOPDSP::drawtopdsp(CFLBTBASE &scene) const
{
    const SGAMEDB_C &b = gamedb.base;
    for (const STOPSLOT &s : slot)
        if (s.life != 0)
            scene.drawballoon((screenrect.left + screenrect.right) / 2, screenrect.top + s.y, s.name, s.life,
                              b.namedisplay[0], b.namedisplay[1], 1);
}

void STOPDSP::clear()
{
    for (STOPSLOT &s : slot)
        s = STOPSLOT();
}

const SDMGLABELROW *labelrow(int8_t k)
{
    if (k >= 1)
        return gamedb.critical.row(k);
    if (k <= -1)
        return gamedb.block.row(-k);
    return nullptr;
}
