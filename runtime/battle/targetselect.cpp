/*
 * Lets the player move a cursor over the battlers, pick one or several, and see who would be
 * affected. nextindirection finds the neighbour for a key press, and step turns keys into moves,
 * picks, undo or an inspection dialog. The picks live in the battle's chosentargets list, from
 * which draw works out how many remain. drawmark then puts cursors, a name and, outside plain
 * inspection, the previewtext lines at a battler.
 */
#include "runtime/battle/targetselect.h"

#include <algorithm>
#include <tuple>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/battle/battlerview.h"
#include "runtime/battle/battlescene.h"
#include "runtime/battle/popups.h"
#include "runtime/host/keys.h"
#include "runtime/host/sound.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/numbertext.h"
#include "runtime/text/battlerdesc.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/tagtext.h"

int16_t nextindirection(const SBATTLERSET &battlers, int16_t start, int direction, uint8_t side, int8_t group,
                        uint8_t statefilter)
{
    using KEY = std::tuple<int32_t, int32_t, int32_t>;
    // Up and down order by y and then x, left and right by x and then y. The index comes last so
    // that two battlers on the same spot still have different keys and can both be reached.
    // Battlers are not checked for null here, so call it only for an index that passed candidate.
    auto keyof = [&](int i) {
        const CBCHARA &b = *battlers.battlerat(i);
        return direction == 1 || direction == -1 ? KEY{b.y, b.x, i} : KEY{b.x, b.y, i};
    };
    auto candidate = [&](int i) {
        const CBCHARA *b = i >= 0 && i < battlers.battlercount() ? battlers.battlerat(i) : nullptr;
        return b && matches(*b, side, group, statefilter, 0);
    };
    bool forward = direction > 0;
    bool hasstart = candidate(start);
    // best is the nearest candidate beyond the start, extreme the one to wrap to. With y values
    // 10, 20 and 30, moving down from 10 gives 20, and from 30 gives 10. A start that is no
    // candidate goes straight to the extreme, and with no candidates the result is -1.
    int16_t best = -1, extreme = -1;
    for (int i = 0; i < battlers.battlercount(); i++) {
        if (!candidate(i))
            continue;
        KEY k = keyof(i);
        if (extreme < 0 || (forward ? k < keyof(extreme) : k > keyof(extreme)))
            extreme = int16_t(i);
        if (!hasstart)
            continue;
        KEY s = keyof(start);
        bool beyond = forward ? k > s : k < s;
        if (beyond && (best < 0 || (forward ? k < keyof(best) : k > keyof(best))))
            best = int16_t(i);
    }
    return best >= 0 ? best : extreme;
}

namespace {

void queuesound(int which)
{
    // A negative id means the setting has no sound.
    int16_t id = gamedb.base.systemsounds[which];
    if (id >= 0)
        soundqueue.addunique(id);
}
enum { SOUND_CURSOR = 0, SOUND_DECIDE = 1 };

const CBCHARA *battlerof(const SBATTLERSET &battlers, int i)
{
    return i >= 0 && i < battlers.battlercount() ? battlers.battlerat(i) : nullptr;
}

SSTR settingtext(const char (&text)[25]) { return SSTR(text, 24); }

} // namespace

CSELECTTARGET::CSELECTTARGET(SBATTLESCENE &b, const CESSENCE &battletask, int16_t start, uint8_t filter, uint8_t flags,
                             int8_t n, uint8_t keys, uint8_t inspect)
    : CESSENCE(&battletask), battle(b), cursor(start), statefilter(filter), count(n), keymode(keys),
      targetflags(flags), inspection(inspect)
{
    // The list belongs to the battle, so picks of an earlier selection must go before they count
    // toward this one.
    battle.chosentargets() = SINDEXCOMBI();
}

int16_t CSELECTTARGET::move(int direction) const
{
    const CBCHARA *b = battlerof(battle, cursor);
    // Movement stays on the side of the battler under the cursor; with none there, side 0 is used.
    return nextindirection(battle, cursor, direction, b ? b->side : 0, -1, statefilter);
}

int CSELECTTARGET::step()
{
    blink++;
    // A move or side switch that found nobody leaves -1, which is brought back to 0 here before
    // the keys are read.
    if (cursor < 0)
        cursor = 0;
    if (keystate.fire()) {
        // Direction keys act whenever fire() lets them; switching, deciding and cancelling also
        // need a first press, so holding the key does not repeat them.
        bool first = keystate.firstpress();
        bool sound = true;
        if (keystate.down(KEY_DOWN)) {
            cursor = move(1);
        } else if (keystate.down(KEY_UP)) {
            cursor = move(-1);
        } else if (keystate.down(KEY_RIGHT)) {
            cursor = move(2);
        } else if (keystate.down(KEY_LEFT)) {
            cursor = move(-2);
        } else if (first && keystate.down(KEY_EXTRA1) && (keymode & TARGETKEY_SWITCH)) {
            const CBCHARA *b = battlerof(battle, cursor);
            uint8_t other = b && b->side == 0 ? 1 : 0;
            // Tries the other side with state filter 1 first. Failing that, the loop takes the
            // first battler by index that matches the wider filter 7.
            int16_t next = nextindirection(battle, cursor, 1, other, -1, 1);
            if (next < 0) {
                for (int i = 0; i < battle.battlercount() && next < 0; i++)
                    if (const CBCHARA *c = battle.battlerat(i))
                        if (matches(*c, other, -1, 7, 0))
                            next = int16_t(i);
            }
            cursor = next;
        } else if (first && keystate.down(KEY_DECIDE)) {
            if (keymode & TARGETKEY_PICK) {
                SINDEXCOMBI &chosen = battle.chosentargets();
                // With a count of 3, the selection finishes when the list holds three entries. The
                // finish value is only the last pick; the whole set stays in chosentargets.
                chosen.add(cursor);
                // A count of 0 or less is met by the first pick.
                if (chosen.count() >= count) {
                    finish(cursor);
                    return 1;
                }
                queuesound(SOUND_DECIDE);
            } else if (inspection && !child) {
                if (std::unique_ptr<CESSENCE> dialog = battle.descriptiondialog(cursor))
                    attachchild(std::move(dialog), CHILD_DIALOG);
            } else {
                sound = false;
            }
        } else if (first && keystate.down(KEY_CANCEL) && (keymode & TARGETKEY_CANCEL)) {
            // Takes back one pick at a time and ends with -1 only when none is left.
            SINDEXCOMBI &chosen = battle.chosentargets();
            if (chosen.count() == 0)
                finish(-1);
            else
                chosen.removelast();
        } else {
            sound = false;
        }
        if (sound)
            queuesound(SOUND_CURSOR);
    }
    if ((gamestate.flags.get(4) & 0x20000) && inspection)
        if (const CBCHARA *b = battlerof(battle, cursor))
            battle.setviewtarget(b->x - basewidth() / 2, b->y - baseheight() / 2);
    return 1;
}

void CSELECTTARGET::draw()
{
    int16_t acting = battle.actingbattler();
    // Flag 0x40 centres the marks on the acting battler, wherever the cursor is.
    int16_t c = (targetflags & 0x40) ? acting : cursor;
    int32_t remaining = count - battle.chosentargets().count();
    const CBCHARA *cb = battlerof(battle, c);
    if (cb) {
        if (!(targetflags & 0x3F)) {
            drawmark(battle, c, remaining, inspection ? 0 : 1, winstyle);
        } else {
            // The flags decide how far the marks spread from that battler. 0x01 keeps its side and
            // group, 0x02 keeps the side but drops the group, and 0x04 drops both.
            uint8_t side = (targetflags & 0x24) ? 0xFF : cb->side;
            int8_t group = (targetflags & 0x36) ? int8_t(-1) : int8_t(cb->group);
            // Blinks the cursors by passing a count of 0 for two steps in eight: blink 8 and 9
            // hide them, 10 to 15 show them. The names stay, since drawmark writes them for any
            // count.
            int32_t shown = (targetflags & 0x38) && (blink / 2) % 4 == 0 ? 0 : remaining;
            for (int i = 0; i < battle.battlercount(); i++) {
                const CBCHARA *b = battle.battlerat(i);
                // Mode 2 adds the frame and is kept for the central battler while the group is not
                // widened.
                if (b && matches(*b, side, group, statefilter, 0))
                    drawmark(battle, i, shown, i == c && !(targetflags & 0x36) ? 2 : 1, winstyle);
            }
        }
    }
    drawtext();
}

SSTR CSELECTTARGET::windowtext() const
{
    SSTR text;
    if (inspection) {
        // The battler's values only where the battle shows them beside it.
        const CBCHARA *b = battlerof(battle, cursor);
        if (b && b->present)
            battlernametext(text, *b, showsvalues(*b, battle.mapshowsvalues()) ? 2 : 0);
    } else {
        text = battle.actionname();
    }
    text += "\n%ct3";
    text += gamedb.systexts[43];
    text += "%cd";
    return text;
}

void CSELECTTARGET::drawtext() const
{
    const SSTR text = windowtext();
    TEXTWINDOWPARAMS w;
    w.x = screenrect.left;
    w.y = screenrect.bottom;
    w.body = text.c_str();
    w.colour = uint32_t(winstyle.head.colours[0]);
    w.margin = int8_t(gamedb.base.margins[0]);
    w.gap = int8_t(gamedb.base.margins[1]);
    w.hanchor = 0;
    w.vanchor = 4;
    drawtextwindow(w, winstyle, 1);
}

SSTR previewtext(SBATTLESCENE &battle, int index)
{
    SSTR text;
    SDMG result;
    SACTIONPREVIEW p;
    p.result = &result;
    // The preview changes nothing, the random sequence included.
    uint32_t seed = getrandseed();
    bool have = battle.previewaction(index, result, p);
    // Restored before the test below, so a preview that fails leaves the sequence untouched too.
    setrandseed(seed);
    if (!have)
        return text;
    // Bits of flag word 4 switch each kind of preview line on by itself; with none set the text
    // stays empty.
    int32_t switches = gamestate.flags.get(4), group = gamestate.flags.get(7);
    const SGAMEDB_C &base = gamedb.base;
    auto line = [&](const SSTR &label, const SSTR &value) {
        text.addsep("\n");
        text += label;
        text += "：";
        text += value;
    };
    auto rate = [](int32_t v) {
        SSTR s;
        valuetext(s, v);
        return s;
    };
    if (switches & 0x40)
        for (int i = 0; i < result.points.count(); i++) {
            const SCDPINFO *info = gamedb.cdps.at(i);
            int32_t change = result.points.get(i);
            if (info && info->cdpc.getu8(SCDPINFO::VALUE42) && change != 0)
                line(info->getname() + settingtext(base.damagetexts[8]), groupednumber(change, group));
        }
    if (switches & 0x01) {
        SSTR v = rate(result.dmgc.get32(SDMG::HITCHANCE));
        if (p.hitcount > 1)
            v = v + "×" + int32_t(p.hitcount);
        line(settingtext(base.navtexts[0]), v);
    }
    // A condition defence of 0 (or less) lets every try succeed: a power over it is infinite.
    if ((switches & 0x02) && (result.dmgc.getu16(SDMG::FLAGS) & DMGFLAG_CONDPART)) {
        // Held as a double so that a power of 50 over a defence of 200 gives 0.25 instead of 0. A
        // defence of exactly 0 is never divided by.
        const double power = result.dmgc.get32(SDMG::CONDPOWER);
        const double share = p.conddefence != 0 ? power / p.conddefence
                             : power == 0       ? 0
                                                : (power > 0 ? GAMEINF : -GAMEINF);
        line(settingtext(base.navtexts[1]), rate(ratepermyriad(share)));
    }
    if (switches & 0x04)
        line(settingtext(base.navtexts[2]), rate(result.dmgc.get32(SDMG::CRITCHANCE)));
    if (switches & 0x08)
        line(settingtext(base.navtexts[3]), rate(result.dmgc.get32(SDMG::NONBLOCK)));
    return text;
}

void drawmark(SBATTLESCENE &battle, int index, int n, int mode, const SWINSTYLE &style)
{
    const CBCHARA *b = battlerof(battle, index);
    const SBCHARAVIEW *v = battle.battlerview(index);
    if (!b || !v)
        return;
    int32_t x = screenx(*b, *v, battle.viewx()), y = screeny(*b, *v, battle.viewy());
    int32_t d = b->side == 0 ? 1 : -1;
    // Draws one cursor per remaining pick, each 4 further on: to the right for side 0, to the left
    // otherwise. Three at x 100 stand at 100, 104 and 108, or 100, 96 and 92; a count of 0 or less
    // draws none.
    for (int k = 0; k < n; k++)
        style.cursors[0].drawcursor(x + 4 * k * d, y, 0, 1);
    if (mode & 2) {
        SBATTLERDRAW dr;
        dr.viewx = battle.viewx();
        dr.viewy = battle.viewy();
        dr.style = &style;
        drawbattlerframe(*b, *v, dr);
    }
    SSTR text = (gamestate.flags.get(4) & 0x200000) ? displayname(*b) : b->getname();
    if (mode != 0) {
        SSTR preview = previewtext(battle, index);
        // An empty preview adds no line break, which would otherwise count as a line below.
        if (preview.notempty()) {
            text += "\n";
            text += preview;
        }
    }
    int32_t lines = 1;
    for (const char *p = text.c_str(); *p; p++)
        lines += *p == '\n';
    TEXTWINDOWPARAMS w;
    w.x = x;
    // Puts the window at the foot of the picture but lifts it to stay above the screen's bottom. A
    // name with two preview lines counts 3, so its top is at most 16 * 3 + 16 = 64 above that
    // edge.
    w.y = std::min(y + picheight(*v) / 2, screenrect.bottom - 16 * lines - 16);
    w.body = text.c_str();
    w.colour = uint32_t(style.head.colours[0]);
    w.margin = int8_t(gamedb.base.margins[0]);
    w.gap = int8_t(gamedb.base.margins[1]);
    w.hanchor = 0;
    w.vanchor = 0;
    drawtextwindow(w, style, 1);
}
