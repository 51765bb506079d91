#include "runtime/battle/presentation.h"

#include "core/data/battletables.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/battle/actionstart.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battlehost.h"
#include "runtime/battle/battlerview.h"
#include "runtime/battle/battleseams.h"
#include "runtime/battle/popups.h"
#include "runtime/battle/targetselect.h"
#include "runtime/battle/visualeffects.h"
#include "runtime/host/picture.h"
#include "runtime/members/fieldhooks.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/script/evworld.h"

namespace {

// The battle's battlers as the effects place themselves over them.
class SEFCBATTLEVIEW : public SEFCBATTLERS {
public:
    explicit SEFCBATTLEVIEW(CBATTLE &b) : battle(b) {}
    int count() const override { return battle.battlercount(); }
    const CBCHARA *battler(int i) const override { return battle.battlerat(i); }
    SEFCRECT picrect(int i) const override
    {
        const CBCHARA *b = battle.battlerat(i);
        if (!b || i < 0 || size_t(i) >= battle.states.size())
            return SEFCRECT{};
        return ::picrect(*b, battle.states[size_t(i)].view);
    }
    CBATTLE &battle;
};

// The action's visual effect over its targets, each hit from its source: the target flags widen
// a target to its group or every side; the state mask (3, or 7 for a revival) picks who shows it.
void starteffectinbattle(CBATTLE &battle, const SBTLKOUKA &action, int statemask)
{
    if (action.visual() < 0)
        return;
    SEFCREF ref;
    ref.id = uint16_t(action.visual());
    ref.count = action.targetcount();
    SEFCBATTLEVIEW view(battle);
    battle.backobjects.add(
        new CEFFECT(ref, view, action.targets, action.sources, action.targetflags(), uint8_t(statemask), 1));
}

// Second result flags: no pop-up, no damaged or healed pose.
constexpr uint16_t RESULT_NOPOPUP = 0x200;
constexpr uint16_t RESULT_NOPOSE = 0x400;
// Result flags that count as damage and as healing without a point change.
constexpr uint16_t RESULT_HURT = 0x0020;
constexpr uint16_t RESULT_HEALED = 0x0010;

// The damaged pose of a result: its success level's label row, each field that is negative
// (and a level without a row) taking the base settings' own.
struct SDAMAGELOOK {
    int16_t pose, loops, hide;
};
SDAMAGELOOK damagelook(int8_t level)
{
    const int16_t *base = gamedb.base.damageaction;
    SDAMAGELOOK look{base[0], base[1], base[2]};
    if (const SDMGLABELROW *row = labelrow(level)) {
        if (row->action >= 0)
            look.pose = row->action;
        if (row->loops >= 0)
            look.loops = row->loops;
        if (row->time >= 0)
            look.hide = row->time;
    }
    return look;
}

// The result's pop-up at the foot of the battler's picture, and its damaged or healed pose; a
// damaged battler whose pose does not play stays hidden for the look's hide time.
void showresultinbattle(CBATTLE &battle, CBCHARA &battler, const SDMG &result)
{
    const int i = battle.indexof(&battler);
    if (i < 0 || size_t(i) >= battle.states.size())
        return;
    SBCHARAVIEW &v = battle.states[size_t(i)].view;
    const uint16_t flags = result.dmgc.getu16(SDMG::FLAGS), flags2 = result.dmgc.getu16(SDMG::FLAGS2);
    if (!(flags2 & RESULT_NOPOPUP))
        battle.frontobjects.add(new SDMGOBJ(result, scenex(battler, v), sceney(battler, v) + picheight(v) / 2));
    if (flags2 & RESULT_NOPOSE)
        return;
    SCOND after = battler.conds;
    addconds(after, result.conds, 1);
    const bool still = hascondflag(battler.conds, CONDNOPOSE) && hascondflag(after, CONDNOPOSE);
    SANIPLAYER &sprite = v.sprite;
    if (anyloss(result) || (flags & RESULT_HURT)) {
        const SDAMAGELOOK look = damagelook(result.dmgc.get8(SDMG::SUCCESSLEVEL));
        sprite.oneshot = 0xFFFE;
        sprite.oneshottime = look.hide;
        sprite.loopcount = look.loops;
        if (!still && setpose(battler, look.pose, look.loops))
            sprite.oneshottime = 0;
    } else if (anygain(result) || (flags & RESULT_HEALED)) {
        sprite.oneshot = 0xFFFE;
        if (!still)
            setpose(battler, gamedb.base.recoveraction[0], gamedb.base.recoveraction[1]);
    }
}

// The display state beside a battler of the battle; null for one not in it.
SBCHARAVIEW *viewof(const CBCHARA &b)
{
    CBATTLE *battle = dynamic_cast<CBATTLE *>(b.battle);
    const int i = battle ? battle->indexof(&b) : -1;
    return i >= 0 && size_t(i) < battle->states.size() ? &battle->states[size_t(i)].view : nullptr;
}

std::unique_ptr<CESSENCE> commandmenu(CBATTLE &battle, int i)
{
    return std::make_unique<CBTLBASESLCDIALOG>(battlehost(battle), i);
}

std::unique_ptr<CESSENCE> targetselection(CBATTLE &battle, int start, int statefilter, uint8_t targetflags, int count,
                                          int keymode, bool inspect)
{
    return std::make_unique<CSELECTTARGET>(battlehost(battle), battle, int16_t(start), uint8_t(statefilter),
                                           targetflags, int8_t(count), uint8_t(keymode), uint8_t(inspect));
}

// The action's pose, played once.
bool playpose(CBATTLE &, CBCHARA &b, int16_t kind) { return setpose(b, kind, 0); }

// A one-shot pose still shows one of its frames.
bool posebusy(const CBCHARA &b)
{
    const SBCHARAVIEW *v = viewof(b);
    if (!v || v->sprite.oneshot == 0xFFFE)
        return false;
    const SPICTURE *p = piccategories[PIC_BATTLE].getpict(v->sprite.oneshot);
    return p && v->sprite.oneshotframe < p->framesperdir;
}

// The leave or down motion (kind 1) still runs.
bool downbusy(const CBCHARA &b)
{
    const SBCHARAVIEW *v = viewof(b);
    return v && v->sprite.action >= 0 && v->sprite.actioncounter >= 1 && v->sprite.actionmode == 1;
}

void tickbattler(CBATTLE &battle, CBCHARA &b)
{
    SBCHARAVIEW *v = viewof(b);
    if (!v)
        return;
    SBATTLEHOST &host = battlehost(battle);
    SPOSESTATE s;
    s.escape = host.escapeflag();
    s.enemiesable = enemiesable(host);
    s.poseheld = host.poseheld();
    tickdisplay(b, *v, s);
}

void drawinbattle(CBATTLE &battle, CBCHARA &b)
{
    const int i = battle.indexof(&b);
    SBCHARAVIEW *v = viewof(b);
    if (i < 0 || !v)
        return;
    SBATTLEHOST &host = battlehost(battle);
    SBATTLERDRAW d;
    d.viewx = host.viewx();
    d.viewy = host.viewy();
    d.escape = host.escapeflag();
    d.phase = host.phase();
    d.choosing = host.choosing(i);
    d.framed = host.framed(i);
    d.enemiesable = enemiesable(host);
    d.mapshows = host.mapshowsvalues();
    d.style = host.scenestyle();
    drawbattler(b, *v, d);
}

int32_t battlersceney(const CBCHARA &b)
{
    const SBCHARAVIEW *v = viewof(b);
    return v ? sceney(b, *v) : b.y;
}

int32_t battlerheight(const CBCHARA &b)
{
    const SBCHARAVIEW *v = viewof(b);
    return v ? picheight(*v) : 0;
}

// The name balloons of battlers whose balloon is counting down: present and not knocked out, or
// still shown by their sprite.
void drawballoons(CBATTLE &battle)
{
    const int16_t length = gamedb.base.namedisplay[0];
    const bool withicon = (gamestate.flags.get(4) & 0x200000) != 0;
    for (int i = 0; i < battle.battlercount(); ++i) {
        const CBCHARA *b = battle.battlerat(i);
        const SBCHARAVIEW &v = battle.state(i).view;
        if (!b || v.balloontime <= 0 || v.balloontime >= length)
            continue;
        if (!((b->present && !hascondflag(b->conds, CONDKNOCKOUT)) || v.stillshown))
            continue;
        SNMIC name(static_cast<const SNMIC &>(*b));
        if (!withicon)
            name.icon = -1;
        battle.drawballoon(screenx(*b, v, battle.view.viewx), screeny(*b, v, battle.view.viewy) + picheight(v) / 2,
                           name, v.balloontime, length, gamedb.base.namedisplay[1], 1);
    }
}

// The event commands' view of the battle scene.
bool selectforevent(CBATTLE *battle, int16_t battler, uint8_t kind, int mode)
{
    if (!battle || battle->child)
        return false;
    // One battler, picked from the selected one with the kind byte as the state filter.
    battle->attachchild(std::make_unique<CSELECTTARGET>(battlehost(*battle), *battle, battler, kind, 0, 1,
                                                        uint8_t(mode), 0),
                        CHILD_ASK);
    return true;
}

const SINDEXCOMBI *chosenforevent(CBATTLE *battle) { return battle ? &battle->chosentargets : nullptr; }

void poseforevent(CBCHARA *battler, int64_t kind, int16_t loops)
{
    if (battler && kind >= INT16_MIN && kind <= INT16_MAX)
        setpose(*battler, int16_t(kind), loops);
}

const CBCHARA *charaforevent(CBATTLE *battle, int i) { return battle ? battle->battlerat(i) : nullptr; }

void topdisplayforevent(CBATTLE *battle, const SNMIC &record)
{
    if (battle)
        battle->topdsp.addtopdsp(record);
}

void effectforevent(CBATTLE *battle, int16_t effect, uint8_t count, const SINDEXARRAY &elements,
                    const SINDEXARRAY &area, uint8_t mode, uint8_t mask, uint8_t busy)
{
    if (!battle || effect < 0)
        return;
    SEFCREF ref;
    ref.id = uint16_t(effect);
    ref.count = int8_t(count);
    SEFCBATTLEVIEW view(*battle);
    SINDEXCOMBI e, a;
    static_cast<SINDEXARRAY &>(e) = elements;
    static_cast<SINDEXARRAY &>(a) = area;
    battle->backobjects.add(new CEFFECT(ref, view, e, a, mode, mask, busy));
}

// A field damage result pops up as a battle result does, anchored at its point of the map.
SOBJECT *fieldpopup(const SDMG &result, int32_t x, int32_t y) { return new SDMGOBJ(result, x, y); }

} // namespace

void installbattlepresentation()
{
    fieldhooks.damagepopup = fieldpopup;
    evworld.targetselect = selectforevent;
    evworld.chosentargets = chosenforevent;
    evworld.setpose = poseforevent;
    evworld.battlerchara = charaforevent;
    evworld.topdisplay = topdisplayforevent;
    evworld.battleeffect = effectforevent;
    battleseams.starteffect = starteffectinbattle;
    battleseams.showresult = showresultinbattle;
    battleseams.commanddialog = commandmenu;
    battleseams.selecttarget = targetselection;
    battleseams.playpose = playpose;
    battleseams.posebusy = posebusy;
    battleseams.downbusy = downbusy;
    battleseams.tickdisplay = tickbattler;
    battleseams.drawbattler = drawinbattle;
    battleseams.sceney = battlersceney;
    battleseams.picheight = battlerheight;
    battleseams.drawballoons = drawballoons;
}
