/*
 * Applies an experience gain to one member and reports it in message lines, and decides whether a
 * slot takes an item or a job. Both paths word their lines through addline, which fills a system
 * text with the member, a second name and a number and appends it to the caller's text. gainexp
 * keeps the level and the stats from before setexp and compares them afterwards, so its lines show
 * what the recalculation changed. With a null text both work silently, and gainexp then leaves out
 * the sound too.
 */
#include "runtime/members/memberexp.h"

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/host/sound.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"
#include "runtime/rules/statmerge.h"
#include "runtime/text/msgtemplate.h"

namespace {

// System texts.
enum : int {
    LEVELUP = 3,
    EXPGAINED = 4,
    EXPLOST = 5,
    NEWSKILL = 9,
    STATRAISED = 10,
    NEEDSJOB = 14,
    WRONGSLOT = 16,
};
// System messages.
enum : int { LEVELWORD = 52, EXPWORD = 53 };
constexpr int32_t SHOWRAISEDSTATS = 0x100000;
constexpr int LEVELUPSOUND = 3;  // the fourth system sound

void addline(SSTR &text, int systext, const SNMIC *actor, const SNMIC *second, int64_t number)
{
    MSGTEMPLATE t;
    t.text = gamedb.systexts[systext];
    t.actor = actor;
    t.second = second;
    t.number = number;
    appendline(text, filltemplate(t));
}

} // namespace

int64_t gainexp(CMEMBER &member, int64_t amount, int mode, SSTR *text)
{
    const int16_t before = member.memc.get16(SMEMVARIA_C::LEVEL);
    const SJSKSTAT old = member.current;
    int64_t v = scaleexp(member, amount, int8_t(uint8_t(mode & 0xFF)));
    if (v != 0 && text)
        addline(*text, v > 0 ? EXPGAINED : EXPLOST, &member, getsysmsg(EXPWORD), v < 0 ? -v : v);
    setexp(member, v, '+');
    // A loss or an unchanged level ends below, so a falling level gives no line. From level 4 to 6
    // n is 2, and one line states both levels.
    const int n = member.memc.get16(SMEMVARIA_C::LEVEL) - before;
    if (n <= 0 || !text)
        return v;
    addline(*text, LEVELUP, &member, getsysmsg(LEVELWORD), n);
    if ((gamestate.flags.get(4) & SHOWRAISEDSTATS) && gamedb.systexts[STATRAISED].notempty()) {
        const SMAINSTATUS &now = member.current.main;
        for (int i = 0; i < now.count() && i < gamedb.stats.count(); i++) {
            // Widened to 64 bits before subtracting so that the difference can't wrap.
            int64_t rise = int64_t(now.get(i)) - old.main.get(i);
            if (rise > 0)
                addline(*text, STATRAISED, &member, gamedb.stats.at(i), rise);
        }
    }
    if (gamedb.systexts[NEWSKILL].notempty()) {
        for (const SSKILLUSE &e : member.current.skilluse.items) {
            if (e.skill < 0 || e.skill >= gamedb.skills.count() || old.skilluse.find(e.skill) >= 0)
                continue;
            addline(*text, NEWSKILL, &member, gamedb.skills.at(e.skill), 0);
        }
    }
    soundqueue.addunique(gamedb.base.systemsounds[LEVELUPSOUND]);
    return v;
}

bool canequip(const CMEMBER &member, int slot, int16_t id, int kind, SSTR *text)
{
    // A negative slot passes on purpose-free callers such as the item descriptions, which ask with
    // -1; a refusal line then has no slot type to name.
    if (id < 0 || slot >= slottypecount(kind))
        return false;
    if (!canequipslot(slot, id, kind)) {
        if (text && kind == SLOTITEM)
            addline(*text, WRONGSLOT, &member, slot >= 0 ? gamedb.eqtypes.at(slot) : nullptr, 0);
        return false;
    }
    if (kind != SLOTITEM)
        return true;
    const SITEMINFO *item = gamedb.items.at(id);
    // matchcondset gives the failing job type, negative when none fails; an item without equipment
    // data skips the test.
    int failing = item && item->equip ? matchcondset(item->equip->jobsets, member.jobs) : -1;
    if (failing < 0)
        return true;
    if (text)
        addline(*text, NEEDSJOB, &member, gamedb.jobtypes.at(failing), 0);
    return false;
}
