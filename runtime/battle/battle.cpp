/*
 * Runs a battle as a task: construct() turns the parameter block into battlers and their states,
 * and step() then picks what to do on each call. battlers and states run in parallel, so one index
 * names a battler in both, members first and enemies after them. acting holds the index of whoever
 * takes a turn; rungauge(), runqueue() and runreflected() set it, and step() passes it to
 * stepaction(). checkend() fixes the outcome once and starts the end event, after which step() no
 * longer reaches the gauges.
 */
#include "runtime/battle/battle.h"

#include <algorithm>
#include <cmath>

#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "runtime/battle/battlehost.h"
#include "runtime/battle/battleseams.h"
#include "runtime/battle/enemyload.h"
#include "runtime/battle/gauge.h"
#include "runtime/battle/settlement.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/field/field.h"
#include "runtime/host/keys.h"
#include "runtime/host/screengeometry.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/partyrules.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/text/tagtext.h"

// animate() moves it on by 6 and wraps it at 512, so 510 is followed by 4, not 0.
int16_t battlephase = 0;

const SBATTLEVIEW battleview = {
    [](const CESSENCE *child) -> const SMUSICSET * {
        // The cast gives null for a child that is not a battle. The pointer returned leads to the
        // first of three entries inside the battle and is good for as long as the battle exists.
        const CBATTLE *battle = dynamic_cast<const CBATTLE *>(child);
        return battle ? &battle->music[0] : nullptr;
    },
};

namespace {

// The strike byte of the parameter block: 1 the party strikes first, 2 surprise.
constexpr size_t STRIKEBYTE = 20;
// The system message that names a repeated action.
constexpr int REPEATNAME = 44;

constexpr const char *CHILDLEFT = "戦闘中：child回避が不十分。";
constexpr const char *HOSTFAULT = "本体の不具合";

// The group counter: after each battler it grows by one with the chance 1/sqrt(n).
void nextgroup(int16_t &g, int n)
{
    // Keeps the division below away from zero, as when there is no party record.
    if (n <= 0)
        return;
    // With 4 battlers the chance is 1/2 each time; with a single one it is 1.
    g = int16_t(g + randomround(1.0 / std::sqrt(double(n))));
}

} // namespace

CBATTLE::CBATTLE(CESSENCE *parentTask, CFIELD *fieldTask, const SBTLPARAM &block)
    : CFLBTBASE(parentTask), field(fieldTask), param(block)
{
    parent = parentTask;
    coverparents = 1;
    construct();
}

// Order matters here: the flags are read before the first enemyonly() call, the members are added
// before the enemies, and the start event is launched when the battlers are in place.
void CBATTLE::construct()
{
    flags = param.battleflags;
    backlayers.load(param.backlayers);
    frontlayers.load(param.frontlayers);
    // Markers left by a start other than the battle command: the map's values, or without a map
    // the defaults (no main fade).
    const CFLDMAPINFO_C *map = field && evworld.mapsettings ? evworld.mapsettings(field) : nullptr;
    param.resolvemainfade(map ? *map : CFLDMAPINFO_C());
    view.mainfade = uint16_t(param.block.get16(SBTLPARAM_C::FADEVALUE));
    view.mainfadecolour = uint32_t(param.block.get32(SBTLPARAM_C::FADECOLOUR));
    for (int k = 0; k < 3; ++k) {
        // Each entry takes 8 bytes, a 16-bit music number and a 32-bit mode 4 bytes further on, so
        // the third one starts 16 bytes after MUSIC1.
        size_t at = SBTLPARAM_C::MUSIC1 + 8 * size_t(k);
        music[k].music = param.block.get16(at);
        music[k].mode = param.block.get32(at + 4);
        parammusic[k] = music[k];
    }
    globalcondlist = param.condlist;
    // With the field: a map's own battle fades reach the opening.
    SFADEMAP fieldfades;
    const SFADEMAP *mapfades = field && evworld.fademap && evworld.fademap(field, &fieldfades) ? &fieldfades : nullptr;
    setfade(param.block.get32(4), param.block.get32(8), param.block.get32(12), param.block.get32(16), FADE_IN,
            mapfades);

    SENEMYGROUP group;
    // With a negative group number no record is loaded; the group stays as constructed and the
    // database's start and end events apply.
    groupid = param.block.get16(SBTLPARAM_C::GROUP);
    if (groupid >= 0 && loadrecord(group, SECTION_ENEMYGROUPS, groupid))
        gamestate.addzuk(6, groupid);
    int enemycount = group.enemies.count();

    // Every member of the member table takes a place, present or not.
    SPARTY *party = currentpartyrecord();
    int slots = party ? party->formation.count() : 0;
    int16_t g = 0;
    // The members are pushed in table order and before the enemies, so a member's battler index
    // equals its index in the member table. The formation loop below relies on this when it picks
    // states by member number.
    for (int m = 0; m < members.count(); ++m) {
        CMEMBER *member = members.at(m);
        CBCHARA &b = *member;
        b.battle = this;
        battlers.push_back(&b);
        states.emplace_back();
        resetbattle(b);
        // Off the screen until the formation places it.
        states.back().view = SBCHARAVIEW();
        // In an enemy-only battle nothing below sets this again, so the party keeps its places in
        // the list but stays absent.
        b.present = 0;
        b.group = g;
        nextgroup(g, slots);
    }
    if (!enemyonly() && party) {
        // The formation puts the members on their standing positions and makes them present.
        placemembers(party->formation);
        for (int s = 0; s < party->formation.count(); ++s) {
            int16_t m = party->formation[s].member;
            if (m >= 0 && m < members.count())
                showatstart(*members.at(m), states[size_t(m)].view, 1);
        }
    }

    int16_t g2 = 0;
    int positions = gamedb.positions.count();
    for (int k = 0; k < enemycount; ++k) {
        const SENEMYENTRY &e = group.enemies[k];
        // The unique_ptr owns the enemy, so the raw pointer kept in battlers stays good when the
        // enemies vector grows.
        enemies.push_back(std::make_unique<CBCHARA>());
        CBCHARA &b = *enemies.back();
        b.battle = this;
        battlers.push_back(&b);
        states.emplace_back();
        // A downefc of -5 means the entry has none of its own and takes the one from the parameter
        // block.
        int16_t parameter = e.downefc == -5 ? param.block.get16(SBTLPARAM_C::DOWNEFC) : e.downefc;
        battleseams.setenemy(b, e.kind, e.id, parameter);
        // In an enemy-only battle each enemy gets its own side, 1 for the first and 2 for the
        // second, so they fight one another; otherwise they share side 1.
        b.side = enemyonly() ? uint8_t(1 + k) : 1;
        b.x = e.x;
        b.y = e.y;
        b.present = e.q;
        b.standpos = e.gdpos;
        // A standing position outside the database's list is replaced by a random one from it, or
        // by 0 when the list is empty.
        if (e.gdpos < 0 || e.gdpos >= positions)
            b.standpos = positions > 0 ? int16_t(randvalue() % positions) : 0;
        if (e.subgrp >= 0)
            b.group = e.subgrp;
        else {
            b.group = g2;
            nextgroup(g2, enemycount);
        }
        SBTLSTATE &st = states.back();
        showatstart(b, st.view, e.q);
        st.sourcekind = e.kind;
        st.sourceid = e.id;
    }

    int8_t strike = param.block.get8(STRIKEBYTE);
    for (size_t i = 0; i < battlers.size(); ++i) {
        CBCHARA &b = *battlers[i];
        // The start value lies between 0 and GAUGEFULL - 1. Taking off a full gauge puts it
        // between -GAUGEFULL and -1, so with a strike each battler of the side set back starts
        // below everyone on the other side.
        int32_t gauge = random31() % GAUGEFULL;
        if (strike == 1 && b.side != 0)
            gauge -= GAUGEFULL;
        if (strike == 2 && b.side == 0)
            gauge -= GAUGEFULL;
        if (gamedb.base.gaugecdp >= 0)
            b.points.set(gamedb.base.gaugecdp, gauge);
        states[i].lasttarget = -1;
    }

    // The group's own events come before the database's. The end event is only remembered here;
    // checkend() has it started once there is an outcome.
    SEVREF start = group.event1.isset() ? group.event1 : gamedb.battlestartevent;
    endevent = group.event2.isset() ? group.event2 : gamedb.battleendevent;
    startevent(&evchain, scene(), start, -1, -1, nullptr);
    hintdelay = enemyonly() ? 0 : 10;
}

// The members are not owned by the battle, so their pointer to it must be cleared, though not
// where it already names another battle. The enemies go with the enemies vector.
CBATTLE::~CBATTLE()
{
    // A child still open is ended first: it may read the battle while it goes.
    deletechildren();
    // Presence stays as the battle's end placed the formation: reserve members stay absent.
    for (int m = 0; m < members.count(); ++m)
        if (members.at(m)->battle == this)
            members.at(m)->battle = nullptr;
}

SEVSCENE CBATTLE::scene() { return SEVSCENE{this, field, this, nullptr}; }

CBCHARA *CBATTLE::battlerat(int i) const
{
    // Null for an index out of range, which lets callers pass -1 for no battler.
    return i >= 0 && i < battlercount() ? battlers[size_t(i)] : nullptr;
}

int CBATTLE::indexof(const CBCHARA *b) const
{
    for (size_t i = 0; i < battlers.size(); ++i)
        if (battlers[i] == b)
            return int(i);
    return -1;
}

int32_t CBATTLE::gaugeof(const CBCHARA &b)
{
    return gamedb.base.gaugecdp >= 0 ? b.points.get(gamedb.base.gaugecdp) : 0;
}

int32_t CBATTLE::turnof(const CBCHARA &b)
{
    return gamedb.base.turncdp >= 0 ? b.points.get(gamedb.base.turncdp) : 0;
}

// Enemies, members that act by themselves, auto-battle and a condition that takes control away
// each rule the player out. The flag and conditions are read on each call, so the answer can
// change during the battle.
bool CBATTLE::playercontrolled(int i) const
{
    const CBCHARA *b = battlerat(i);
    if (!b || b->side != 0 || !b->owner)
        return false;
    // Member flag 0x08: the member acts by itself.
    if (b->owner->memc.get8(SMEMVARIA_C::DEFVALUE) & 0x08)
        return false;
    if (gamestate.flags.get(4) & AUTOBATTLEBIT)
        return false;
    return controlloss(effectiveconds(*b)) < 0;
}

void CBATTLE::queueaction(CBCHARA &user, int16_t skill, CBCHARA &target)
{
    // A user who is not in this battle becomes -1, and runqueue() drops such an entry. A target of
    // -1 is accepted there as no target.
    queueaction(int16_t(indexof(&user)), skill, int16_t(indexof(&target)), 0, 0);
}

void CBATTLE::queueaction(int16_t battler, int16_t skill, int16_t target, uint8_t flaga, uint8_t flagb)
{
    // Entries are taken from the front, so actions start in the order queued. runqueue() reads
    // flaga as no counters and flagb as no costs.
    queue.push_back(SBTLQUEUE{battler, skill, target, flaga, flagb});
}

// The first call builds the repeat from the caster's current action; later calls, until
// runreflected() takes it, add a target and a source to the same one. Nothing happens if either
// battler is not in this battle or the caster has no action.
void CBATTLE::queuerepeat(CBCHARA &caster, CBCHARA &target)
{
    int at = indexof(&target);
    int from = indexof(&caster);
    if (from < 0 || at < 0 || !states[size_t(from)].action)
        return;
    if (!reflected) {
        // A copy of the action under the repeat's own name, without pose, cost or caster, that
        // triggers nothing further, aimed back at its user once.
        reflected = std::make_unique<SBTLKOUKA>(*states[size_t(from)].action);
        // applyaction() stops early without a caster, so the repeat brings no gains, drains or
        // counters.
        reflected->caster = nullptr;
        // The roles are swapped: the user of the action becomes the target, and the battler it was
        // aimed at becomes the source.
        reflected->targets = SINDEXCOMBI{int16_t(from)};
        reflected->sources = SINDEXCOMBI{int16_t(at)};
        reflected->k0c.set16(SKOUKA0_C::FLAGS, reflected->effectflags() | EFFECTNOCOUNTER);
        reflected->costitems.clear();
        reflected->costs.entries.clear();
        SKOUKA1::HEAD h = reflected->head();
        const SNMIC *name = getsysmsg(REPEATNAME);
        reflected->names = name ? name->names : SSTRARRAY();
        reflected->icon = name ? name->icon : int16_t(-1);
        // Asked after names has been replaced, so it goes by the repeat's own name and not by that
        // of the copied action.
        h.last = reflected->getname().notempty() ? 1 : 0;
        h.action = -2;
        h.targets = 0;
        h.count = 1;
        reflected->sethead(h);
        return;
    }
    SKOUKA1::HEAD h = reflected->head();
    // The count stops at 127; a call beyond that adds neither target nor source.
    if (h.count < 127) {
        reflected->targets.add(int16_t(from));
        reflected->sources.add(int16_t(at));
        ++h.count;
        reflected->sethead(h);
    }
}

int CBATTLE::countmatching(uint8_t side, int8_t group, uint8_t statemask, uint8_t filterflags) const
{
    int n = 0;
    for (CBCHARA *b : battlers)
        if (b && matches(*b, side, group, statemask, filterflags))
            ++n;
    return n;
}

int CBATTLE::findmatching(int start, int direction, uint8_t side, int8_t group, uint8_t statemask,
                          uint8_t filterflags) const
{
    int n = battlercount();
    if (n == 0)
        return -1;
    // A negative start counts as 0, so with direction 1 battler 1 is looked at first and battler 0
    // last.
    if (start < 0)
        start = 0;
    int step = direction == -1 ? -1 : 1;
    // Directions 1 and -1 begin beside start and come to start itself last; other values begin at
    // start and go up. With 5 battlers, start 4 and direction 1 the order is 0, 1, 2, 3, 4.
    int first = direction == 1 ? start + 1 : direction == -1 ? start - 1 : start;
    for (int k = 0; k < n; ++k) {
        int i = posmod(first + step * k, n);
        const CBCHARA *b = battlers[size_t(i)];
        if (b && matches(*b, side, group, statemask, filterflags))
            return i;
    }
    return -1;
}

const SNMIC *CBATTLE::soleenemy() const
{
    const SNMIC *found = nullptr;
    for (CBCHARA *b : battlers)
        if (b && b->present && b->side != 0) {
            // A second enemy settles the answer, so the search ends with the shared name for
            // several.
            if (found)
                return getsysmsg(46);
            found = static_cast<const SBCHLOAD *>(b);
        }
    return found;
}

namespace {

// Battle-start events run at once with the battler as the actor; one that waits stays on the
// chain, which holds the other battlers' start events back.
class SSTARTHOST : public SSETTLEHOST {
public:
    SSTARTHOST(CBATTLE &b, SEVRUNNER **c) : battle(b), chain(c) {}
    // A start event has no escape to report, so the value is dropped.
    void setescape(uint8_t) override {}
    void runcommonevent(int16_t id, int battler) override
    {
        SEVCALLER caller(-1, int16_t(battler), -1, -1, -1);
        runeventex(chain, SEVSCENE{&battle, battle.field, &battle, nullptr}, SEVREF(0, id), &caller, false, -1,
                   nullptr);
    }
    CBATTLE &battle;
    SEVRUNNER **chain;
};

} // namespace

bool CBATTLE::runfirstevents(SEVRUNNER **chain)
{
    if (!chain)
        chain = &evchain;
    SSTARTHOST host(*this, chain);
    // The loop ends as soon as an event stays on the chain. The battlers after it get their turn
    // on a later call, since step() comes back here once the chain is free.
    for (size_t i = 0; i < battlers.size() && !*chain; ++i) {
        CBCHARA *b = battlers[i];
        SBTLSTATE &s = states[i];
        if (!b || s.startevents || !teststate(*b, 2))
            continue;
        // Marked before the events run, so a battler whose event waits is not started again by the
        // next call. A knocked-out battler is passed over unmarked and can still have its turn
        // later.
        s.startevents = 1;
        // Only a battler made from a record of kind 0 passes its enemy number on; members keep
        // kind -1 and pass -1.
        const int16_t enemy = s.sourcekind == 0 ? s.sourceid : int16_t(-1);
        runstartevents(*b, s.view, int(i), enemy, host);
    }
    return *chain != nullptr;
}

void CBATTLE::startendevent() { startevent(&evchain, scene(), endevent, -1, -1, nullptr); }

int8_t CBATTLE::checkend()
{
    // An outcome once set is kept, so the end event is started a single time.
    if (outcome != 0)
        return outcome;
    // An enemy-only battle ends with 4 when those still counted share one side or nobody is left.
    // Otherwise the tests go in order: ended by the menu (2), party beaten (2), other sides beaten
    // (1), escaped (3). If both sides fall together the party's defeat comes first, and an escape
    // counts last.
    if (enemyonly()) {
        int firstside = -1;
        bool reachedend = true;
        for (CBCHARA *b : battlers) {
            if (!b || !matches(*b, ANYSIDE, ANYGROUP, 1, 1))
                continue;
            if (firstside < 0)
                firstside = b->side;
            else if (b->side != firstside) {
                reachedend = false;
                break;
            }
        }
        if (menustate == 2 || reachedend)
            outcome = 4;
    } else if (menustate == 2)
        outcome = 2;
    else if (countmatching(0, ANYGROUP, 1, 1) == 0)
        outcome = 2;
    else if (countmatching(0, ANYGROUP, 1, 3) == 0)
        outcome = 1;
    else if (escaped)
        outcome = 3;
    if (outcome)
        startendevent();
    return outcome;
}

void CBATTLE::checksides()
{
    // Counts one camp, either side 0 or the other sides taken together, with a different filter
    // for each.
    auto able = [&](bool party) {
        int n = 0;
        for (CBCHARA *b : battlers)
            if (b && (b->side == 0) == party && matches(*b, ANYSIDE, ANYGROUP, 1, party ? 0 : 1))
                ++n;
        return n;
    };
    // Counted before and after settling, because a side is told of its defeat at the moment its
    // count drops to zero. With one enemy left before and none after, the enemies are told; on the
    // next call the count is already 0 and nobody is.
    int p0 = able(true), e0 = able(false);
    for (CBCHARA *b : battlers)
        if (b)
            battleseams.settle(*b);
    int p1 = able(true), e1 = able(false);
    // A second loop, since the counts hold only once everyone has been settled.
    for (CBCHARA *b : battlers) {
        if (!b)
            continue;
        if ((b->side == 0 && p0 > 0 && p1 == 0) || (b->side != 0 && e0 > 0 && e1 == 0))
            battleseams.sidedefeated(*b);
    }
}

void CBATTLE::pretick() { ticktimers(); }

void CBATTLE::animate()
{
    // A battler that is no longer present but still shown is kept moving too, so that it can
    // finish leaving the screen.
    if (battleseams.tickdisplay)
        for (size_t i = 0; i < battlers.size(); ++i)
            if (battlers[i] && (battlers[i]->present || states[i].view.shown))
                battleseams.tickdisplay(*this, *battlers[i]);
    battlephase = int16_t((battlephase + 6) % 512);
    CFLBTBASE::animate();
    topdsp.ticktopdsp();
    // The view glides towards its target while no fade or event is running. The target is set back
    // to 0, 0 after each move, so it must be set anew for each tick or the view returns to the
    // middle.
    if (fadestate == FADE_NONE && !evchain) {
        int32_t dx = viewtargetx - view.viewx, dy = viewtargety - view.viewy;
        double d = std::sqrt(double(dx) * dx + double(dy) * dy);
        // Close enough to jump there, which also avoids overshooting and dividing by zero. Farther
        // off the view moves about 16 along the line: for 30 and 40 the distance is 50, and the
        // moves are 10 and 13.
        if (d < 16) {
            view.viewx = viewtargetx;
            view.viewy = viewtargety;
        } else {
            view.viewx += roundaway(16.0 * dx / d);
            view.viewy += roundaway(16.0 * dy / d);
        }
        viewtargetx = viewtargety = 0;
    }
}

// In the battle menu the first entry, result 0, sets menustate to 2, which checkend() takes as the
// end of the battle. Any other result sets 0 and the fight goes on.
void CBATTLE::childended()
{
    // Message boxes, dialogs and the target selection leave a result for whoever waits; the
    // battle menu may end the battle; the command dialog leaves its choice in the battler.
    if (childkind == CHILD_ASK || childkind == CHILD_DIALOG)
        resultpending = 1;
    else if (childkind == CHILD_PARTYCOMMAND)
        menustate = childresult == 0 ? 2 : 0;
}

bool CBATTLE::animating() const
{
    // With no presentation attached nothing is ever busy, so step() does not wait for poses.
    if (!battleseams.posebusy)
        return false;
    for (size_t i = 0; i < battlers.size(); ++i)
        if (battlers[i] && (battlers[i]->present || states[i].view.shown) && battleseams.posebusy(*battlers[i]))
            return true;
    return false;
}

bool CBATTLE::downpending() const
{
    if (!battleseams.downbusy)
        return false;
    for (size_t i = 0; i < battlers.size(); ++i)
        if (battlers[i] && (battlers[i]->present || states[i].view.shown) && battleseams.downbusy(*battlers[i]))
            return true;
    return false;
}

void CBATTLE::draw()
{
    // The view position names the middle of the screen and the layers want the top left corner, so
    // a view at 0 on a screen 640 wide gives -320.
    backlayers.draw(view.viewx - screenrect.width() / 2, view.viewy - screenrect.height() / 2);
    if (battleseams.drawbattler) {
        // Farther battlers first: by half the picture height plus the scene y, ties in list order.
        std::vector<std::pair<int32_t, size_t>> order;
        for (size_t i = 0; i < battlers.size(); ++i)
            if (battlers[i]) {
                int32_t h = battleseams.picheight ? battleseams.picheight(*battlers[i]) : 0;
                int32_t y = battleseams.sceney ? battleseams.sceney(*battlers[i]) : battlers[i]->y;
                order.emplace_back(h / 2 + y, i);
            }
        // A picture 40 high at y 220 gives 240 and one 100 high at y 200 gives 250, so the second
        // is drawn later and lies in front.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto &o : order)
            battleseams.drawbattler(*this, *battlers[o.second]);
    }
    drawscene(nullptr);
    topdsp.drawtopdsp(*this);
    if (battleseams.drawballoons)
        battleseams.drawballoons(*this);
    drawhint();
}

SSTR CBATTLE::navigationhint() const
{
    SSTR hint;
    // No hint before the first action, after the end or while a child such as a menu is open.
    if (outcome || child || !actionseen)
        return hint;
    // The texts of the battle's navigation lines.
    enum { HINT = 45, HINTENEMYONLY = 44, HINTMENU = 46, HINTAUTO = 47 };
    if (!(battleflags() & BATTLENOMENU) && hintdelay == 0) {
        appendline(hint, gamedb.systexts[enemyonly() ? HINTENEMYONLY : HINT]);
        if (menustate == 1)
            appendline(hint, gamedb.systexts[HINTMENU]);
    }
    // Stands apart from the lines above, so auto-battle is announced even where the menu is not
    // allowed or the delay still runs.
    if (!enemyonly() && (gamestate.flags.get(4) & AUTOBATTLEBIT))
        appendline(hint, gamedb.systexts[HINTAUTO]);
    return hint;
}

TEXTWINDOWPARAMS CBATTLE::hintwindow(const char *hint) const
{
    // Both anchors keep the margin and the window skin's border inside the screen, so the lower
    // border is not cut off at the bottom edge.
    TEXTWINDOWPARAMS w;
    w.x = screenrect.left;
    w.y = screenrect.bottom;
    w.body = hint;
    w.hanchor = 0;
    w.vanchor = 4;
    return w;
}

void CBATTLE::drawhint()
{
    const SSTR hint = navigationhint();
    if (hint.notempty())
        drawtextwindow(hintwindow(hint.c_str()), winstyle, 1);
}

// Each call takes the first thing that applies and returns, so the order is the priority: keys,
// fade, the running turn, poses, reflected and queued actions, events, the end, timers, start
// events, the menu and finally the gauges. Moving a part changes what can interrupt what.
int CBATTLE::step()
{
    // Needs a fresh press, or a held key would flip auto-battle on every step.
    if (keystate.firstpress() && keystate.down(KEY_EXTRA1) && !enemyonly()) {
        if (gamestate.flags.count() < 5)
            gamestate.flags.resize(5);
        gamestate.flags.set(4, gamestate.flags.get(4) ^ AUTOBATTLEBIT);
        return 1;
    }
    // This only asks for the menu. It opens further down, once the running turn, poses, queue and
    // events have let the step through.
    if (keystate.down(KEY_EXTRA5) && menustate == 0 && actionseen && !(battleflags() & BATTLENOMENU)) {
        menustate = 1;
        return 0;
    }
    if (stepfade(this))
        return 1;
    if (acting >= 0) {
        stepaction(acting);
        actionseen = 1;
        return 1;
    }
    if (animating())
        return 1;
    if (reflected) {
        runreflected();
        return 1;
    }
    // After an escape the queue is left alone. Either bit of BATTLEQUEUEWAITS also holds it back
    // while an event is on the chain.
    if (!queue.empty() && escaped == 0 && !(evchain && (battleflags() & BATTLEQUEUEWAITS))) {
        runqueue();
        return 1;
    }
    int c = runevents(field, this);
    if (c > 0)
        return c - 1;
    // From here on nothing runs once there is an outcome: no timers, menu or gauges.
    if (outcome)
        return 1;
    if (checkend())
        return 0;
    if (firetimers(field, this))
        return 0;
    if (runfirstevents())
        return 1;
    if (menustate == 1 && !child && !outcome) {
        if (battleseams.battlemenu)
            if (auto menu = battleseams.battlemenu(*this))
                attachchild(std::move(menu), CHILD_PARTYCOMMAND);
        // If no menu could be opened the request is dropped, so the battle does not stay stuck on
        // it.
        if (!child)
            menustate = 0;
        return 0;
    }
    // A child still open here is reported, and the gauges run all the same.
    if (child)
        report(CHILDLEFT, HOSTFAULT);
    rungauge();
    return 1;
}

void CBATTLE::runreflected()
{
    // Moved out first, so the repeat runs once and queuerepeat() can build a new one from then on.
    std::unique_ptr<SBTLKOUKA> pending = std::move(reflected);
    if (pending->targets.count() == 0)
        return;
    // The first user of the original action becomes the acting battler and its own target. If it
    // is knocked out by now the whole repeat is dropped.
    int i = pending->targets[0];
    CBCHARA *b = battlerat(i);
    if (!b || !teststate(*b, 2))
        return;
    SBTLSTATE &s = states[size_t(i)];
    acting = int16_t(i);
    s.actionstate = 3;
    s.action = std::make_unique<SBTLKOUKA>(*pending);
    s.presettarget = int16_t(i);
    s.extra = 1;
}

void CBATTLE::runqueue()
{
    // Entries that cannot start are thrown away until one does, so one call starts at most one
    // action.
    while (!queue.empty()) {
        SBTLQUEUE e = queue.front();
        queue.erase(queue.begin());
        CBCHARA *b = battlerat(e.battler);
        CBCHARA *t = battlerat(e.target);
        if (!b || e.skill < 0 || (e.target >= 0 && !(t && teststate(*t, 2))))
            continue;
        const SSKILLINFO *record = gamedb.skills.at(e.skill);
        if (!record)
            continue;
        // The flags and costs are changed on a copy, so the database record stays as it was for
        // later uses.
        SSKILLINFO copy(*record);
        if (e.flaga)
            copy.skill.k0c.set16(SKOUKA0_C::FLAGS, copy.skill.k0c.getu16(SKOUKA0_C::FLAGS) | EFFECTNOCOUNTER);
        if (e.flagb) {
            copy.skill.costitems.clear();
            copy.skill.costs.entries.clear();
        }
        if (!battleseams.startskill(*b, copy, 1))
            continue;
        SBTLSTATE &s = states[size_t(e.battler)];
        // startskill() may already have put the action in place; it is built here only when it has
        // not.
        if (s.actionstate != 3 || !s.action) {
            s.action = std::make_unique<SBTLKOUKA>(copy, copy.skill, b);
            s.actionstate = 3;
        }
        acting = e.battler;
        gamestate.addzuk(8, e.skill);
        s.presettarget = e.target;
        // Marks the action as no turn of its own, as in runreflected().
        s.extra = 1;
        break;
    }
}

void CBATTLE::rungauge()
{
    std::vector<SGAUGESLOT> slots(battlers.size());
    for (size_t i = 0; i < battlers.size(); ++i) {
        CBCHARA *b = battlers[i];
        // An absent battler or one whose gauge is stopped leaves its slot ineligible, and its
        // gauge is not written back below.
        if (!b || !b->present || hascondflag(effectiveconds(*b), CONDSTOPGAUGE))
            continue;
        slots[i].eligible = true;
        slots[i].speed = battlerspeed(*b);
        slots[i].gauge = gaugeof(*b);
    }
    // Works on the slots and returns the index of the next to act, negative for nobody yet. Slots
    // and battlers share their indices, so that index can be used directly.
    int next = gaugestep(slots, escaped != 0);
    if (gamedb.base.gaugecdp >= 0)
        for (size_t i = 0; i < battlers.size(); ++i)
            if (slots[i].eligible)
                battlers[i]->points.set(gamedb.base.gaugecdp, slots[i].gauge);
    if (next >= 0) {
        acting = int16_t(next);
        // A gauge turn begins at state 0, whereas queued and reflected actions enter at 3 with
        // their action already chosen.
        states[size_t(next)].actionstate = 0;
    }
}

std::unique_ptr<CESSENCE> openbattlemenu(CBATTLE &battle)
{
    // One child at a time. makebattlemenu() does not test this, because it serves another parent
    // task.
    if (battle.child)
        return nullptr;
    return makebattlemenu(battle, battle);
}

std::unique_ptr<CESSENCE> makebattlemenu(CBATTLE &battle, CESSENCE &parent)
{
    // The game-database texts of the two entries; the enemy-only battle has its own.
    const int first = battle.enemyonly() ? 41 : 39;
    // The two entries stand next to each other in the texts: 41 and 42 for an enemy-only battle,
    // 39 and 40 otherwise.
    SSTR lines = SSTR(gamedb.systexts[first].c_str()) + "\n" + gamedb.systexts[first + 1].c_str();
    SSELECTOPTS o;
    o.anchorx = screenrect.left + screenrect.width() / 2 - 80;
    o.anchory = screenrect.top + screenrect.height() / 2 - 16;
    o.style = &battle.winstyle;
    o.clearonrebuild = 0;
    return std::make_unique<CSELECTBOX>(&parent, battle.field, &battle, lines.c_str(), 2, o);
}

CBATTLE *startbattle(CESSENCE *owner, CFIELD *field, const SBTLPARAM &param)
{
    if (!owner)
        return nullptr;
    // The owner takes the battle over as its child, so the pointer returned must not be deleted by
    // the caller.
    return owner->attachchild(std::make_unique<CBATTLE>(owner, field, param), CHILD_BATTLE);
}
