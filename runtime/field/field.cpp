// The field task: its step, its per-tick work (characters, camera, music) and its drawing.
#include "runtime/field/field.h"

#include <cmath>

#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/sections.h"
#include "runtime/events/evoptions.h"
#include "runtime/field/charawalk.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/music.h"
#include "runtime/host/sound.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/fieldseam.h"

// Characters that belong to no single map. The field's charas list holds pointers into this one,
// so it must be rebuilt with buildcharalist after loadfieldcharas has filled it anew.
SFCHARALIST fieldcharas;
// A function here may be unset and has to be tested before the call.
SFIELDHOOKS fieldhooks;

const SFIELDSEAM fieldseam = {
    [](CFIELD *field) -> CESSENCE * { return field; },
    [](const CFIELD *field) { return field->mapnumber; },
    [](CFIELD *field) { return &field->mapinfo; },
    [](CFIELD *field) { field->refreshcharas(); },
    [](CFIELD *field, const SDMG &result, int member) { field->showmemberdamage(result, member); },
    [](CFIELD *field) { return field->partydown(); },
    [](const CFIELD *field, const char *filename) { return field->savegame(filename); },
};

// Play time stops at 999 hours of 10 ms steps.
static constexpr uint64_t PLAYTIMELIMIT = 359640000;
// A parallel event that never ends within this many steps is cut off for the tick.
static constexpr int PARALLELSTEPS = 100000;

// Fresh runtime state of a character made from its definition.
static void newchara(CFCHARA &c)
{
    c.chara.tmpmvpat = -1;
    c.chara.tmppc = 0;
    c.forcex = c.forcey = c.forcespeed = 0;
}

// The list is emptied first, so data without this section leaves no characters rather than the old
// ones.
static void loadfieldcharas()
{
    fieldcharas.clear();
    SBUFFER buffer;
    DATAFILEREADS datareads;
    loadsection(&buffer, SECTION_FIXEDCHARAS, -1);
    if (buffer.empty())
        return;
    uint32_t cursor = 0;
    fieldcharas.read(buffer, cursor);
    for (CFCHARA &c : fieldcharas.charas)
        newchara(c);
}

CFIELD::CFIELD() : CFLBTBASE(nullptr)
{
    coverparents = 1;
}

CFIELD::CFIELD(CESSENCE *parentgame, const char *savefile) : CFLBTBASE(parentgame)
{
    parent = parentgame;
    coverparents = 1;
    numtext.reset();
    SFADES::clear();
    loadfieldcharas();
    if (fieldhooks.loadtables)
        fieldhooks.loadtables();
    gamestate.reset();
    playerindex = cameraindex = -1;
    // This comes last, since the resets above would wipe whatever game state it sets.
    start(savefile);
}

// Events are deleted first, while the field they were started with still has its tables,
// characters and game state.
CFIELD::~CFIELD()
{
    hostdeleteevents(evchain);
    if (fieldhooks.cleartables)
        fieldhooks.cleartables();
    fieldcharas.clear();
    gamestate.reset();
    charas.clear();
}

bool CFIELD::startevent(const SEVREF &ref, int16_t character)
{
    CFCHARA *c = chara(character);
    return hoststartevent(&evchain, SEVSCENE{this, this, nullptr, nullptr}, ref, character,
                         c ? c->chara.member : int16_t(-1)) != 0;
}

// Tries the field's work in a fixed order: fade, forced steps, running events, timers, keys. The
// first that has something to do ends the step, so a key can't start an event while a character is
// on a forced step.
int CFIELD::step()
{
    if (stepfade(this))
        return 1;
    if (!eventrunning() && fadestate != FADE_NONE) {
        SFADES::clear();
        return 0;
    }
    if (charasmoving())
        return 1;
    int r = runevents(this, nullptr);
    if (r == 2)
        return 1;
    if (r == 1)
        return 0;
    if (firetimers(this, nullptr))
        return 0;
    return keyevents() ? 0 : 1;
}

bool CFIELD::keyevents()
{
    CFCHARA *p = player();
    // Keys count only when newly pressed and when the player stands exactly on a cell; without a
    // player only the press matters.
    if (!keystate.firstpress() || (p && (p->chara.subx || p->chara.suby)))
        return false;
    for (int k = 0; k < 7; ++k) {
        if (!keystate.down(KEY_DECIDE + k))
            continue;
        startevent(ordefault(mapinfo.keyevents[k], gamedb.keyevents[k]), playerindex);
        if (eventrunning()) {
            // Clearing the first press keeps the same key press from starting another event.
            keystate[KEY_FIRSTPRESS] = 0;
            return true;
        }
    }
    return false;
}

void CFIELD::pretick()
{
    resultpending = 0;
    if (uint64_t(gamestate.playtime) < PLAYTIMELIMIT)
        ++gamestate.playtime;
    ticktimers();
}

void CFIELD::animate()
{
    for (CFCHARA *c : charas)
        if (c && c->chara.visible && c->chara.map == mapnumber)
            animatechara(*c);
    for (SMAPCELL &k : mapinfo.cells.cells) {
        int n = k.pictures.count();
        if (n == 0)
            continue;
        // anw gathers 256ths of a frame and ans is added each tick: 200 + 100 = 300 moves ani on
        // by 1 and leaves 44. A negative ans runs backwards: 10 - 20 = -10 moves ani by -1 and
        // leaves 246.
        int phase = k.cell.anw + k.cell.ans;
        if (phase < 0 || phase > 255) {
            k.cell.ani = int16_t(posmod(k.cell.ani + floordiv(phase, 256), n));
            phase = posmod(phase, 256);
        }
        k.cell.anw = int16_t(phase);
    }
    CFLBTBASE::animate();
    if (balloon > 0)
        --balloon;
}

void CFIELD::clampview()
{
    view.viewx = clampscrollx(view.viewx);
    view.viewy = clampscrolly(view.viewy);
}

void CFIELD::posttick()
{
    // still means that nobody walks in this tick: a child is open, counter is nonzero or the field
    // is done. The music below is settled either way.
    bool still = false;
    if (child) {
        if (!child->coverparents)
            refreshcharas();
        still = true;
    } else if (counter != 0 || isdone()) {
        refreshcharas();
        still = true;
    }
    bool ownmusic = mapinfo.flags.get(1) == 0;
    if (!still) {
        if (mapinfo.frameevent.isset()) {
            // All its runs in this tick share one step's commands; one that has not ended when
            // they are spent is cut off, and a looping one is reported once, not at every tick.
            SEVSTEPBUDGET budget(&parallellooped);
            SEVRUNNER *parallel = nullptr;
            if (hoststartevent(&parallel, SEVSCENE{this, this, nullptr, nullptr}, mapinfo.frameevent, -1, -1))
                for (int i = 0; i < PARALLELSTEPS && hoststepevent(&parallel) && !stepcommandsspent(); ++i) {
                }
            hostdeleteevents(parallel);
        }
        for (size_t i = 0; i < charas.size(); ++i) {
            CFCHARA *c = charas[i];
            if (!c || !c->chara.visible || c->chara.map != mapnumber)
                continue;
            walkstep(*c);
            // The view and the recorded position are renewed after each character's step, so the
            // next walkstep finds them up to date.
            if (CFCHARA *cam = chara(cameraindex)) {
                const int32_t *m = mapinfo.settings.scrollbend;
                view.viewx = cameraviewx(*cam, m[0], m[1]);
                view.viewy = cameraviewy(*cam, m[2], m[3]);
            }
            CFCHARA *p = player();
            if (ownmusic && p && fieldhooks.recordposition)
                fieldhooks.recordposition(mapnumber, p->chara.x, p->chara.y, p->chara.dir);
        }
        refreshcharas();
    }

    // Later sources win: map, player, carrier, battle, musicfield, musicoverride. With map music
    // 5, carrier music 12, no battle and -2 in the rest, the result is 12. A battle without music
    // of its own swaps in the map's second setting, dropping what was gathered so far.
    SMUSICSET music = mapinfo.settings.music[0];
    // Each override gives its music and its volume on their own: a music of -2 or a volume
    // offset of 1 or more keeps what is there.
    auto take = [&music](const SMUSICSET &m) { mergemusic(music, m); };
    if (ownmusic)
        if (CFCHARA *p = player()) {
            take(p->chara.music);
            if (CFCHARA *carrier = chara(p->chara.carrier))
                take(carrier->chara.music);
        }
    if (child && childkind == CHILD_BATTLE) {
        // The battle plays its own music, taken like the player's.
        if (const SMUSICSET *battlemusic = battleview.music(child.get()))
            take(*battlemusic);
        else
            music = mapinfo.settings.music[1];
    }
    take(musicfield);
    take(musicoverride);
    if (!isdone())
        musicplayer.request(music, !(child && childkind == CHILD_BATTLE));
    gamestate.addzukset(17, soundqueue);
    if (music.music != musicplayer.current && music.music >= 0)
        gamestate.addzuk(16, music.music);
}

void CFIELD::childended()
{
    // The result of these children stays in resultpending until the next pretick clears it.
    if (childkind == CHILD_BATTLE || childkind == CHILD_ASK || childkind == CHILD_DIALOG)
        resultpending = child ? child->isdone() : 0;
    if (childkind == CHILD_BATTLE || childkind == CHILD_CAMP)
        refreshcharas();
}

void CFIELD::draw()
{
    backlayers.draw(view.viewx, view.viewy);
    drawmap();
    SSCENEFOCUS focus;
    CFCHARA *p = player();
    if (p) {
        // A cell is 32 pixels and subx counts quarter pixels: x 10, subx 64 and viewx 100 give 320
        // + 16 - 100 = 236.
        focus.screenx = p->chara.x * 32 + p->chara.subx / 4 - view.viewx;
        focus.screeny = p->chara.y * 32 + (p->chara.suby - p->chara.z) / 4 - view.viewy;
        focus.cellx = p->chara.x;
        focus.celly = p->chara.y;
    }
    drawscene(p ? &focus : nullptr);
    if (balloon != 0 && mapnumber >= 0)
        drawballoon(screenrect.left + 32, screenrect.top + 32, mapinfo, balloon, gamedb.base.mapnametimes[0],
                    gamedb.base.mapnametimes[1], 0);
}

// Global characters come first, so their indexes stay the same from map to map while the map's own
// follow. The list points into the two source lists, which must not be reallocated while it is in
// use.
void CFIELD::buildcharalist()
{
    charas.clear();
    for (CFCHARA &c : fieldcharas.charas) {
        c.field = this;
        c.index = int16_t(charas.size());
        charas.push_back(&c);
    }
    for (CFCHARA &c : mapinfo.charas.charas) {
        c.field = this;
        c.index = int16_t(charas.size());
        c.chara.map = mapnumber;
        charas.push_back(&c);
    }
    auto find = [this](int16_t &key) -> int16_t {
        for (size_t i = 0; i < charas.size(); ++i)
            if (charas[i]->chara.id == key)
                return int16_t(i);
        // An unknown key falls back to the first character and is rewritten to that one's id, so
        // the next build finds it directly; an unmatched negative key gives -1.
        if (key >= 0 && !charas.empty()) {
            key = charas[0]->chara.id;
            return 0;
        }
        return -1;
    };
    cameraindex = find(camerakey);
    playerindex = find(playerkey);
}

void CFIELD::refreshcharas()
{
    for (CFCHARA *c : charas) {
        SFCHLOAD_C &k = c->chara;
        if (k.visible && k.map == mapnumber)
            k.picture = picturekind(c->pictures, 0);
        if (CFCHARA *l = chara(k.leader)) {
            // A follower is hidden while its leader is hidden or riding. When it reappears it
            // starts on the leader's cell; one already visible keeps its place.
            bool show = l->chara.visible && !chara(l->chara.carrier);
            if (show && !k.visible) {
                k.x = l->chara.x;
                k.y = l->chara.y;
                k.map = l->chara.map;
            }
            k.visible = show ? 1 : 0;
        }
        if (k.partypos >= 0 && fieldhooks.walker) {
            k.member = fieldhooks.walker(k.partypos);
            updatepicture(*c);
        }
    }
}

bool CFIELD::charasmoving() const
{
    for (const CFCHARA *c : charas)
        if (c->chara.visible && c->chara.map == mapnumber && (c->forcex || c->forcey))
            return true;
    return false;
}

void CFIELD::playerstep(const CFCHARA &p, int cellkind, bool charathere)
{
    const SMAPCELL *kind = cellkind >= 0 ? mapinfo.cells.get(cellkind) : nullptr;
    int n = kind ? kind->cell.encount : 0;
    int32_t flags = mapflags();
    // An encount of 30 gives ceil(33.3) = 34; 0 means no encounters. A rate of 0.5 then makes it
    // 17, cut to a whole number below, and a result under 1 starts nothing.
    double chance = n > 0 ? std::ceil(1000.0 / n) : 0.0;
    if (fieldhooks.encounterrate)
        chance *= fieldhooks.encounterrate((flags & 0x10) != 0, (flags & 0x20) != 0);
    int32_t c = int32_t(chance);
    // While riding, the carrier's noencounter and nostepeffects decide, not the player's.
    const CFCHARA &m = mover(p);
    if (!m.chara.noencounter && (flags & 4) && !charathere && c > 0 && fieldhooks.encounterstep &&
        fieldhooks.encounterstep(c))
        startevent(ordefault(mapinfo.encevent, DEFAULT_ENCOUNTER), -1);
    if (fieldhooks.conditionstep)
        fieldhooks.conditionstep(this, cellkind, (flags & 2) && !m.chara.nostepeffects);
    // Tested last so that it sees the party after conditionstep has done its work.
    partydown();
}

bool CFIELD::partydown()
{
    if (!fieldhooks.partycanact || fieldhooks.partycanact())
        return false;
    startevent(ordefault(mapinfo.flstevent, DEFAULT_PARTYDOWN), playerindex);
    return true;
}

int32_t CFIELD::mapflags() const
{
    if (mapinfo.flags.count() == 0 || gamestate.flags.count() == 0)
        return 0;
    // A flag holds only if both the map and the game state have it: 0x06 and 0x04 give 0x04.
    return mapinfo.flags.get(0) & gamestate.flags.get(0);
}

void CFIELD::showmemberdamage(const SDMG &result, int member)
{
    // Several characters can stand for the same member, and each visible one gets the pop-up.
    for (CFCHARA *c : charas)
        if (c && c->chara.visible && c->chara.member == member)
            showdamage(*c, result);
}
