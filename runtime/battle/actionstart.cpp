/*
 * Turns a chosen skill or item into the action that the battle's turn sequence carries out.
 * startlistskill leads to startskill, and that and useitem find the record and hand it to
 * beginaction, which tests it and stores the new action in the battler's state. The mode passes
 * through them all and decides whether anything changes and whether a refusal is shown. The
 * setpose pair stands apart and only puts a pose picture on a sprite.
 */
#include "runtime/battle/actionstart.h"

#include <memory>

#include "core/base/sstr.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/skillrecords.h"
#include "runtime/battle/battle.h"
#include "runtime/dialogs/actiontests.h"
#include "runtime/dialogs/dialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/host/screengeometry.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/effect.h"
#include "runtime/script/evrunner.h"
#include "runtime/text/msgtemplate.h"

namespace {

// The system text of an item that has no use.
constexpr int NOUSE = 25;
// Event flag word 4: every pose is held.
constexpr int32_t POSESHELD = 0x8000;

// Null outside a battle, which the callers take as a normal case.
CBATTLE *battleof(const CBCHARA &b) { return dynamic_cast<CBATTLE *>(b.battle); }

// A refusal over the task: over a dialog as its message, else over the screen as the task's
// child when it has none.
void showrefusal(CESSENCE *task, CBATTLE *battle, const SSTR &text)
{
    if (!task || !text.notempty())
        return;
    if (CSELECTBASE *dialog = dynamic_cast<CSELECTBASE *>(task)) {
        openmessagebox(dialog, text.c_str(), screenrect);
        return;
    }
    // A child already open is left in place and the refusal goes unshown.
    if (task->child)
        return;
    SMESSAGEOPTS opts;
    opts.x = screenrect.left;
    opts.y = screenrect.top;
    task->attachchild(std::make_unique<CMESSAGEBOX>(task, battle ? battle->field : nullptr, battle, text.c_str(), opts),
                      CHILD_ASK);
}

} // namespace

int beginaction(CBCHARA &battler, CESSENCE *task, const SNMIC &record, const SSKILLINFO0 &definition, int mode)
{
    CBATTLE *battle = battleof(battler);
    SSTR refusal;
    // The reason is asked for only in mode 2, the one mode that shows it.
    if (!canuseaction(battler, definition, battle ? battle->field : nullptr, battle, mode == 2 ? &refusal : nullptr)) {
        if (mode == 2)
            showrefusal(task, battle, refusal);
        return ACTIONNOTSTARTED;
    }
    const int started =
        effectkind(definition) == EFFECTESCP && battle && (battle->battleflags() & BATTLESUREESCAPE) ? ACTIONSUREESCAPE
                                                                                                    : ACTIONSTARTED;
    // Leaves before anything is changed. An effect that opens an event therefore answers as
    // startable here, while the real start below answers ACTIONNOTSTARTED.
    if (mode == 0)
        return started;
    const int index = battle ? battle->indexof(&battler) : -1;
    if (effectkind(definition) == EFFECTDLGEV) {
        // The event is the whole effect, so no action is stored and the battler's turn stays at
        // its step. Outside a battle nothing is started.
        CESSENCE *owner = task ? task : battle;
        if (owner && battle) {
            SEVCALLER caller(-1, int16_t(index), -1, -1, -1);
            starteventex(&owner->evchain, SEVSCENE{owner, battle->field, battle, nullptr}, effectevent(definition),
                         &caller, false, -1, &definition);
        }
        return ACTIONNOTSTARTED;
    }
    if (index < 0)
        return ACTIONNOTSTARTED;
    SBTLSTATE &s = battle->state(index);
    // Replaces and frees an action the battler still held.
    s.action = std::make_unique<SBTLKOUKA>(record, definition, &battler);
    // The VALIDATE step of CBATTLE::stepaction, which checks the action once more before targets
    // and costs. The number has to follow that enum.
    s.actionstate = 3;
    s.action->logids();
    return started;
}

int startskill(CBCHARA &battler, CESSENCE *task, int16_t skill, int mode)
{
    const SSKILLINFO *record = skill >= 0 ? gamedb.skills.at(skill) : nullptr;
    return record ? beginaction(battler, task, *record, record->skill, mode) : ACTIONNOTSTARTED;
}

int startlistskill(CBCHARA &battler, CESSENCE *task, int n, int mode)
{
    const SJSKILLLIST &list = battler.current.skilluse;
    if (n < 0 || n >= list.count())
        return ACTIONNOTSTARTED;
    const int16_t skill = list[n].skill;
    // Comes before the start, so the skill becomes known even when its use is then refused.
    if (mode != 0 && skill >= 0)
        gamestate.addzuk(8, skill);
    return startskill(battler, task, skill, mode);
}

int useitem(CBCHARA &battler, CESSENCE *dialog, int16_t item, int mode)
{
    const SITEMINFO *record = item >= 0 ? gamedb.items.at(item) : nullptr;
    if (!record)
        return ACTIONNOTSTARTED;
    // An item without a use effect is refused before any test, and only mode 2 says so.
    if (!record->effect) {
        if (mode == 2) {
            MSGTEMPLATE t;
            t.text = gamedb.systexts[NOUSE];
            t.second = record;
            t.actor = &battler;
            showrefusal(dialog, battleof(battler), filltemplate(t));
        }
        return ACTIONNOTSTARTED;
    }
    return beginaction(battler, dialog, *record, *record->effect, mode);
}

// Finds the sprite through the battle's state, so it answers false for a battler that is in no
// battle.
bool setpose(CBCHARA &battler, int16_t kind, int16_t loops)
{
    CBATTLE *battle = battleof(battler);
    const int index = battle ? battle->indexof(&battler) : -1;
    if (index < 0)
        return false;
    return setpose(battler, battle->state(index).view.sprite, kind, loops);
}

bool setpose(const CBCHARA &battler, SANIPLAYER &sprite, int16_t kind, int16_t loops)
{
    const int16_t picture = findpicture(battler.current.pictures.battlepics, kind, false);
    // Any negative picture number is refused here, before the cast below would turn it into a
    // large positive one.
    if (picture == -2 || picture < 0 || hascondflag(battler.conds2, CONDNOPOSE) ||
        (gamestate.flags.get(4) & POSESHELD))
        return false;
    sprite.setpict(uint16_t(picture), loops);
    return true;
}
