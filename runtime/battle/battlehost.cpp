/*
 * Answers the battle's drawing side and command menu by reading the battle task, and passes their
 * requests on to the functions that start actions and build dialogs. It adds no state beyond its
 * reference to the battle, so each answer reflects the battle at the moment of the call. Battlers
 * are addressed by index, and a missing one gives null, -1, false, 0 or empty text. Starting a
 * skill or item first goes through canuseaction, whose refusal text returns to the caller.
 */
#include "runtime/battle/battlehost.h"

#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/battle/actionstart.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battlerview.h"
#include "runtime/battle/battleseams.h"
#include "runtime/dialogs/actiontests.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/field/field.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/numbertext.h"
#include "runtime/text/msgtemplate.h"

namespace {

// Event flag word 4: the escape chances shown in the lists' help.
constexpr int32_t ESCAPESHOWN = 0x10, KEEPSHOWN = 0x20;
// The system text of an item that has no use.
constexpr int NOUSE = 25;
// An event's hold of the poses (battle flag word 1).
constexpr int32_t BATTLE_HOLDPOSES = 0x80;
// The definition's own flag bit 0: usable without being in the battler's list.
constexpr uint8_t SKILL_FREE = 0x01;
// Effect kind of a folder of skills.
constexpr uint8_t KIND_FOLDER = 7;
// Action states the presentation reads.
enum : uint8_t { STATE_COMMAND = 1, STATE_TARGETS = 4, STATE_APPLY = 9 };

// A negative id stands for no skill and gives null, so callers need one test for both a missing id
// and a missing record.
const SSKILLINFO *skillrecord(int16_t id) { return id >= 0 ? gamedb.skills.at(id) : nullptr; }

// The rows of the battle's lists over the command menu.
constexpr int LISTROWS = 16;

} // namespace

SBATTLEHOST &battlehost(CBATTLE &battle)
{
    // The battle owns the host, so the returned reference must not outlive the battle.
    if (!battle.host)
        battle.host = std::make_unique<SBATTLEHOST>(battle);
    return *battle.host;
}

int SBATTLEHOST::battlercount() const { return owner.battlercount(); }
CBCHARA *SBATTLEHOST::battlerat(int i) const { return owner.battlerat(i); }
const SINDEXARRAY *SBATTLEHOST::globalconds() const { return owner.globalconds(); }

SBCHARAVIEW *SBATTLEHOST::battlerview(int i)
{
    // Points into the battle's own state entry, so changes made through it are changes to the
    // battle; an index outside the states gives null.
    return i >= 0 && size_t(i) < owner.states.size() ? &owner.states[size_t(i)].view : nullptr;
}

SINDEXCOMBI &SBATTLEHOST::chosentargets() { return owner.chosentargets; }
int16_t SBATTLEHOST::actingbattler() const { return owner.acting; }

bool SBATTLEHOST::previewaction(int i, SDMG &result, SACTIONPREVIEW &preview)
{
    CBCHARA *target = owner.battlerat(i);
    // The acting index has to name a battler before its state is read below. Without the apply
    // hook there is nothing to compute a preview with.
    if (!target || !owner.battlerat(owner.acting) || !battleseams.apply)
        return false;
    const SBTLKOUKA *action = owner.state(owner.acting).action.get();
    // The last way out with false: up to here neither result nor preview has been written, so the
    // caller's values are untouched.
    if (!action || (action->targetkind() != 1 && action->targetkind() != 2))
        return false;
    battleseams.apply(*action, *target, result, 3);
    // Keeps the address of the caller's result, which therefore has to live as long as the preview
    // is read.
    preview.result = &result;
    preview.hitcount = effecthitcount(*action);
    // A damage type outside the equation sets, negative ones included, has no equation to evaluate
    // and previews a condition defence of 0.
    const int16_t type = action->damagetype();
    preview.conddefence = type >= 0 && type < gamedb.dmgeqsets.count()
                              ? evalequation(gamedb.dmgeqsets.sets[size_t(type)].conddefence, target)
                              : 0;
    return true;
}

SSTR SBATTLEHOST::actionname() const
{
    const CBCHARA *b = owner.battlerat(owner.acting);
    const SBTLKOUKA *action = b ? owner.state(owner.acting).action.get() : nullptr;
    return action ? displayname(*action) : SSTR();
}

std::unique_ptr<CESSENCE> SBATTLEHOST::descriptiondialog(int i)
{
    CBCHARA *b = owner.battlerat(i);
    if (!b)
        return nullptr;
    // The battler's conditions as a read-only list.
    SSELECTOPTS o = itemdialogopts();
    o.maxrows = 16;
    o.maxcolumns = 2;
    o.mincolwidth = 32;
    o.caller[1] = int16_t(i);
    return std::make_unique<CITEMDIALOG>(&owner, owner.field, &owner, b, nullptr, ITEMDLG_READONLY, 0, DATATYPE_COND,
                                         "", -1, fullformlimits(o), nullptr, 1, 100);
}

int32_t SBATTLEHOST::viewx() const { return owner.view.viewx; }
int32_t SBATTLEHOST::viewy() const { return owner.view.viewy; }

// Sets only the target position; viewx and viewy go on reporting the current view.
void SBATTLEHOST::setviewtarget(int32_t x, int32_t y)
{
    owner.viewtargetx = x;
    owner.viewtargety = y;
}

bool SBATTLEHOST::mapshowsvalues() const { return owner.field && (owner.field->mapflags() & 8); }
uint8_t SBATTLEHOST::escapeflag() const { return uint8_t(owner.escaped); }
int32_t SBATTLEHOST::phase() const { return battlephase; }

bool SBATTLEHOST::choosing(int i) const
{
    if (!owner.battlerat(i))
        return false;
    const SBTLSTATE &s = owner.state(i);
    // An action without a caster rules choosing out, while a battler that has no action yet still
    // counts.
    return (s.actionstate == STATE_COMMAND || s.actionstate == STATE_TARGETS) && (!s.action || s.action->caster);
}

bool SBATTLEHOST::framed(int i) const
{
    if (choosing(i))
        return true;
    const SBTLSTATE *s = owner.battlerat(i) ? &owner.state(i) : nullptr;
    return s && s->actionstate == STATE_APPLY && s->view.sprite.oneshot == 0xFFFE;
}

// The hold bit counts only while an event chain exists, so a bit left set after the event does not
// freeze the poses.
bool SBATTLEHOST::poseheld() const { return owner.evchain && (owner.battleflags() & BATTLE_HOLDPOSES); }
const SWINSTYLE *SBATTLEHOST::scenestyle() const { return &owner.winstyle; }

CESSENCE &SBATTLEHOST::battletask() { return owner; }
CFIELD *SBATTLEHOST::fieldtask() { return owner.field; }

int16_t SBATTLEHOST::actionstate(int i) const { return owner.battlerat(i) ? owner.state(i).actionstate : -1; }

// The state is cut to eight bits, so the -1 that actionstate reports for a missing battler must
// not be handed back: it would become 255.
void SBATTLEHOST::setactionstate(int i, int16_t state)
{
    if (owner.battlerat(i))
        owner.state(i).actionstate = uint8_t(state);
}

int32_t SBATTLEHOST::battleflags() const { return owner.battleflags(); }
void SBATTLEHOST::setmenustate(int8_t state) { owner.menustate = state; }

int16_t SBATTLEHOST::lastcommand(int i) const
{
    const CBCHARA *b = owner.battlerat(i);
    // The value is kept with the battler's owner, not with the battler, so a battler without an
    // owner reads as -1 and setlastcommand ignores it.
    return b && b->owner ? b->owner->memc.get16(SMEMVARIA_C::LASTCOMMAND) : int16_t(-1);
}

// A field of its own: the selected skill is reset by every recalculation and moves the skill
// list's cursor.
void SBATTLEHOST::setlastcommand(int i, int16_t id)
{
    if (CBCHARA *b = owner.battlerat(i))
        if (b->owner)
            b->owner->memc.set16(SMEMVARIA_C::LASTCOMMAND, id);
}

bool SBATTLEHOST::knowsskill(int i, int16_t skill)
{
    // The skill-use list, which also holds the common skills every member takes; the skill id
    // list is only the part of it that the member's own records name.
    const CBCHARA *b = owner.battlerat(i);
    return b && b->current.skilluse.find(skill) >= 0;
}

bool SBATTLEHOST::freeskill(int16_t skill)
{
    const SSKILLINFO *r = skillrecord(skill);
    return r && (r->skill.sk0head.getu8(0) & SKILL_FREE);
}

// The returned list belongs to the skill record in the database and must not be freed; null means
// the skill is missing or is no folder.
const SSRCSHORTARRAY *SBATTLEHOST::skillfolder(int16_t skill)
{
    const SSKILLINFO *r = skillrecord(skill);
    return r && r->skill.head().kind == KIND_FOLDER ? &r->skill.elements : nullptr;
}

int SBATTLEHOST::testskill(int i, int16_t skill, bool fromlist)
{
    CBCHARA *b = owner.battlerat(i);
    const SSKILLINFO *r = skillrecord(skill);
    // The list route passes the skill's position in the skill-use list, no task and a final 0,
    // where startskill passes its task and 1. Its result is returned unchanged.
    if (b && r && fromlist)
        return startlistskill(*b, nullptr, b->current.skilluse.find(skill), 0);
    // Outside the list the hook alone decides, and a missing hook counts as a refusal. A startable
    // skill gives 1, or 2 for an effect of kind 4 while the battle flags make the escape sure.
    if (!b || !r || !battleseams.startskill || !battleseams.startskill(*b, *r, 0))
        return 0;
    // An escape in a battle whose escape is certain.
    return r->skill.head().kind == 4 && (owner.battleflags() & BATTLESUREESCAPE) ? 2 : 1;
}

bool SBATTLEHOST::startskill(int i, int16_t skill, bool fromlist, SSTR &refusal, CESSENCE *task)
{
    CBCHARA *b = owner.battlerat(i);
    const SSKILLINFO *r = skillrecord(skill);
    // This failure leaves the refusal text as it was, so a caller can get false without a message.
    if (!b || !r)
        return false;
    // The refusal goes back to the menu, which shows it over itself.
    if (!canuseaction(*b, r->skill, owner.field, &owner, &refusal))
        return false;
    // A skill of the battler's own list starts from its entry there, which makes it known.
    if (fromlist)
        return startlistskill(*b, task, b->current.skilluse.find(skill), 1) != ACTIONNOTSTARTED;
    // The leading :: is needed, since the plain name would find this method instead of the free
    // function.
    return ::startskill(*b, task, skill, 1) != ACTIONNOTSTARTED;
}

bool SBATTLEHOST::useitem(int i, int16_t item, SSTR &refusal, CESSENCE *task)
{
    CBCHARA *b = owner.battlerat(i);
    const SITEMINFO *r = item >= 0 ? gamedb.items.at(item) : nullptr;
    if (!b || !r)
        return false;
    // An item may have no effect record. This has to be settled before canuseaction, which is
    // given the dereferenced effect; the message is filled with the item and the battler.
    if (!r->effect) {
        MSGTEMPLATE t;
        t.text = gamedb.systexts[NOUSE];
        t.second = r;
        t.actor = b;
        refusal.addwithsep("\n", filltemplate(t).c_str());
        return false;
    }
    if (!canuseaction(*b, *r->effect, owner.field, &owner, &refusal))
        return false;
    return ::useitem(*b, task, item, 1) != ACTIONNOTSTARTED;
}

SSTR SBATTLEHOST::escapetext(int i, int16_t skill)
{
    CBCHARA *b = owner.battlerat(i);
    const SSKILLINFO *r = skillrecord(skill);
    return b && r ? escapeline(*b, *r, r->skill) : SSTR();
}

SSTR SBATTLEHOST::itemescapetext(int i, int16_t item)
{
    CBCHARA *b = owner.battlerat(i);
    const SITEMINFO *r = item >= 0 ? gamedb.items.at(item) : nullptr;
    return b && r && r->effect ? escapeline(*b, *r, *r->effect) : SSTR();
}

SSTR SBATTLEHOST::escapeline(CBCHARA &b, const SNMIC &record, const SSKILLINFO0 &definition) const
{
    SSTR line;
    if (effectkind(definition) != EFFECTESCP)
        return line;
    const int32_t switches = gamestate.flags.get(4);
    // A temporary action, built just to work out the chances for this battler. Its constructor
    // runs the prepare hook, so the chances come from the prepared effect, and the battler's
    // current action is not replaced.
    const SBTLKOUKA effect(record, definition, &b);
    // The first test's chance, then the money-keeping test's, each behind its label.
    const struct {
        int32_t bit;
        const char *label;
        int mode;
    } tests[] = {{ESCAPESHOWN, gamedb.base.navtexts[4], 1}, {KEEPSHOWN, gamedb.base.navtexts[5], 3}};
    // With both bits set (0x30) the line holds two chances separated by a space; with 0x20 alone
    // it holds just the money-keeping one, and with neither it stays empty.
    for (const auto &t : tests) {
        if (!(switches & t.bit))
            continue;
        SSTR word(t.label), chance;
        word += "：";
        valuetext(chance, owner.escapechance(effect, t.mode));
        word += chance;
        line.addwithsep(" ", word.c_str());
    }
    return line;
}

std::unique_ptr<CESSENCE> SBATTLEHOST::partymenu(CESSENCE &menu) { return makebattlemenu(owner, menu); }

std::unique_ptr<CSELECTBASE> SBATTLEHOST::skilllist(CSELECTBASE &menu, int i, const SSRCSHORTARRAY *filter)
{
    CBCHARA *b = owner.battlerat(i);
    if (!b)
        return nullptr;
    SITEMBAG only;
    // A null filter is passed on as null, so it stays distinct from a filter without entries,
    // which arrives as an empty bag.
    if (filter)
        only.copy(*filter);
    return makebattleskilllist(&menu, b, ITEMDLG_BATTLE, LISTROWS, filter ? &only : nullptr);
}

std::unique_ptr<CSELECTBASE> SBATTLEHOST::itemlist(CSELECTBASE &menu, int i)
{
    CBCHARA *b = owner.battlerat(i);
    return b ? makebattleitemlist(&menu, b, LISTROWS) : nullptr;
}
