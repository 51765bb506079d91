/*
 * Carries out the use of an item or skill on the current party outside battle. SFLDKOUKA::use runs
 * the checks, branches on the effect's kind, and then applies a prepared effect to the targets,
 * opens a member selection, or starts an event. Test and real use share this path: mode 0 passes
 * no text, so the checks stop at the first refusal and nothing is shown or paid. A selection
 * opened here comes back through the fielduse hook with its chosen slots, and that second pass
 * applies the effect. installfielduse fills the hooks, so it must run before a dialog relies on
 * them.
 */
#include "runtime/dialogs/fielduse.h"

#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/base/sstr.h"
#include "core/data/gamedb.h"
#include "core/data/memberlist.h"
#include "core/data/skillrecords.h"
#include "runtime/dialogs/actiontests.h"
#include "runtime/dialogs/dialog.h"
#include "runtime/dialogs/itemmemdialog.h"
#include "runtime/dialogs/memselect.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/screengeometry.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/effectuse.h"
#include "runtime/rules/recalc.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/script/fieldseam.h"
#include "runtime/text/msgtemplate.h"

namespace {

constexpr uint8_t SKILLFLAGANYONE = 0x01; // "j": no test whether the user or the party may use it

bool targetslot(uint8_t scope, int from, int to)
{
    return istargetslot(scope, from, to);
}

// Goes from formation slot to member id to battler. It gives null without a current party, and
// callers test the result before using it.
CBCHARA *slotbattler(int slot)
{
    const SPARTY *party = currentpartyrecord();
    return party ? members.at(party->slotmember(slot)) : nullptr;
}

// The reverse of slotbattler. A battler without a member index, or a missing party, gives -1, so a
// negative index is not looked up in the formation.
int16_t slotof(const CBCHARA *battler)
{
    const SPARTY *party = currentpartyrecord();
    int16_t member = memberindex(battler);
    return party && member >= 0 ? party->formation.slotbyid(member) : -1;
}

// Applies the prepared effect to the listed targets; whether anything happened (in test mode:
// whether some application would change a target).
bool applytargets(const SKOUKA2 &effect, CBCHARA *user, const std::vector<CBCHARA *> &targets, int mode)
{
    const uint8_t scope = effectscope(effect);
    // Slots are measured from the user only when there is one and the scope has SCOPESELF;
    // otherwise each target is its own centre.
    const bool fromuser = user && (scope & SCOPESELF);
    const SPARTY *party = currentpartyrecord();
    const int slots = party ? party->formation.count() : 0;
    bool happened = false;
    for (CBCHARA *t : targets) {
        if (!t)
            continue;
        // The test looks at the listed targets themselves and leaves out the random draw and the
        // spread to other slots, so asking twice cannot give two answers through chance.
        if (mode == 0) {
            if (fromuser && !targetslot(scope, slotof(user), slotof(t)))
                continue;
            happened |= applyone(effect, *t, 0);
            continue;
        }
        // The centre slot that targetslot measures the other slots from.
        int s = slotof(fromuser ? user : t);
        if (scope & SCOPERANDOM) {
            // Only slots where the test application reports a change enter the draw, so a random
            // effect is not wasted on a member it cannot help.
            std::vector<int> changed;
            for (int slot = 0; slot < slots; ++slot) {
                CBCHARA *m = slotbattler(slot);
                // The draw ignores the low three scope bits: a scope of 0x4F is matched as 0x48.
                if (m && targetslot(uint8_t(scope & ~0x07), s, slot) && applyone(effect, *m, 0))
                    changed.push_back(slot);
            }
            // With slots 0, 2 and 3 in the list and a random value of 7, 7 % 3 = 1 picks slot 2.
            // An empty list keeps the old centre.
            if (!changed.empty())
                s = changed[size_t(randvalue() % (int)changed.size())];
        }
        for (int slot = 0; slot < slots; ++slot) {
            CBCHARA *m = slotbattler(slot);
            // The real application matches on bits 0 to 2, 6 and 7, so 0x5F is matched as 0x47.
            // The test application comes first so that a member it would not change is skipped and
            // does not count as something having happened.
            if (m && targetslot(uint8_t(scope & 0xC7), s, slot) && applyone(effect, *m, 0)) {
                applyone(effect, *m, mode);
                happened = true;
            }
        }
    }
    return happened;
}

// Starts the definition's event for the use: the caller is the user's member, else the leader's.
void startuseevent(const SSKILLINFO0 &definition, CBCHARA *user, CESSENCE *task, CFIELD *field)
{
    // Without an event hook or a task to hold the chain, nothing starts and the caller is not
    // told.
    if (!eventinterpreter.startevent || !task)
        return;
    int16_t caller = memberindex(user);
    if (!user) {
        const SPARTY *party = currentpartyrecord();
        // The leader is stored as a formation slot, so it has to be turned into a member id first.
        caller = party ? party->slotmember(party->partyc.get16(SPARTY_C::LEADER)) : -1;
    }
    SEVSCENE scene;
    scene.task = task;
    scene.field = field;
    eventinterpreter.startevent(&task->evchain, scene, effectevent(definition), -1, caller, &definition);
}

// The item member selection's use on the slots it collected, one per repetition.
bool dialogfielduse(CITEMMEMDIALOG *dialog, const std::vector<int16_t> &slots, bool test)
{
    // A selection without an effect has nothing to apply.
    if (!dialog || !dialog->effect)
        return false;
    // Empty slots drop out, but a slot listed twice stays twice, so that member receives the
    // effect once per repetition.
    std::vector<CBCHARA *> targets;
    for (int16_t slot : slots)
        if (CBCHARA *t = slotbattler(slot))
            targets.push_back(t);
    // An empty list must stop here: use() takes it as a request to open a member selection, not as
    // nothing to do.
    if (targets.empty())
        return false;
    // Refusals and results show over the selection's window.
    return SFLDKOUKA::use(*dialog->effect, dialog->user, &dialog->record, dialog->value, dialog, &dialog->rect,
                          dialog->field, &targets, test ? 0 : 1);
}

} // namespace

void installfielduse()
{
    installactiontests();
    // No user and no targets are given, so use() asks the party's members and opens the selection
    // where the kind needs one. The skill id is passed as -1 - skill: skill 0 becomes -1 and skill
    // 5 becomes -6, which keeps skill 0 apart from item 0.
    dialogseams.useskill = [](CSELECTBASE *menu, int16_t skill) {
        if (const SSKILLINFO *record = gamedb.skills.at(skill))
            SFLDKOUKA::use(record->skill, nullptr, record, int16_t(-1 - skill), menu, menu ? &menu->rect : nullptr,
                           menu ? menu->field : nullptr, nullptr, 1);
    };
    dialogseams.fielduse = dialogfielduse;
    dialogseams.dependsonuser = [](const SSKILLINFO0 &effect) { return haseffect(effect); };
    dialogseams.preparedscope = [](const SSKILLINFO0 &effect, const CBCHARA *user) {
        if (!user)
            return effectscope(effect);
        // With a user known, the scope is read after fromdef, so the selection sees the same scope
        // that applytargets will work with.
        SKOUKA2 prepared;
        fromdef(effect, prepared, user);
        return effectscope(prepared);
    };
    // The copy belongs to the caller, who gives it back through deletecost; a null cost stays
    // null.
    evworld.copycost = [](const SCOST *cost) { return cost ? new SCOST(*cost) : nullptr; };
    evworld.deletecost = [](SCOST *cost) { delete cost; };
}

bool anymembercanuse(CBCHARA *user, const SSKILLINFO0 &definition, int16_t value, SSTR *text)
{
    if (!dialogseams.canuse)
        return true;
    if (user)
        return dialogseams.canuse(user, definition, value, text);
    const SPARTY *party = currentpartyrecord();
    // Each member's refusal is kept aside and told only when nobody may.
    SSTR refusals;
    // The first member who may use it ends the search. Without a party the loop does not run and
    // the answer is no.
    for (int slot = 0; party && slot < party->formation.count(); ++slot) {
        const CBCHARA *m = slotbattler(slot);
        if (m && dialogseams.canuse(m, definition, value, text ? &refusals : nullptr))
            return true;
    }
    if (text)
        appendline(*text, refusals);
    return false;
}

bool checklist(CFIELD *field, CBATTLE *battle, const SINDEXARRAY &ids, SSTR *text)
{
    bool ok = true;
    for (int16_t id : ids.ids()) {
        // Ids outside the table count as no rule, so an empty list passes.
        if (id < 0 || id >= gamedb.ustimes.count())
            continue;
        const SUSTIME &rule = gamedb.ustimes.records[size_t(id)];
        if (evalexpr(rule.condition, nullptr, field, battle, nullptr) != 0)
            continue;
        // With a text the loop goes on after a refusal, so the message of each failed rule is
        // collected.
        ok = false;
        if (!text)
            return false;
        addline(text, rule.message.c_str());
    }
    return ok;
}

bool canuseat(const SSKILLINFO0 &definition, CFIELD *field, CBATTLE *battle, const SITEMBAG *bag, SSTR *text)
{
    bool ok = checklist(field, battle, definition.skillids, text);
    if (!ok && !text)
        return false;
    // Applies only with a battle; the field use passes none and skips it. The count test protects
    // the read of word 1.
    if (battle && effectkind(definition) == EFFECTESCP) {
        const SLONGVECTOR *flags = battleflags(battle);
        if (flags && flags->count() >= 2 && (flags->get(1) & 0x08)) {
            ok = false;
            if (!text)
                return false;
            addline(text, gamedb.systexts[32].c_str());
        }
    }
    // Runs even after an earlier refusal, so that the player also reads about missing items.
    if (!hasrequireditems(definition.costitems, bag, text))
        ok = false;
    return ok;
}

bool SFLDKOUKA::use(const SSKILLINFO0 &definition, CBCHARA *user, const SNMIC *record, int16_t value, CSELECTBASE *owner,
                    const SRECT *area, CFIELD *field, const std::vector<CBCHARA *> *targets, int mode)
{
    SPARTY *party = currentpartyrecord();
    SITEMBAG *bag = party ? &party->bag : nullptr;
    SSTR text;
    // A null text is what makes the checks below silent and quick in test mode.
    SSTR *t = mode != 0 ? &text : nullptr;
    bool ok = canuseat(definition, field, nullptr, bag, t);
    if (!ok && mode == 0)
        return false;
    if (!(definition.sk0head.getu8(0) & SKILLFLAGANYONE) && !anymembercanuse(user, definition, value, t)) {
        if (mode == 0)
            return false;
        // A real use does not return here, so the refusals of both checks reach one message box.
        ok = false;
    }
    bool happened = false;
    if (ok) {
        const uint8_t kind = effectkind(definition);
        if (kind == EFFECTRECV || kind == EFFECTATTK || kind == EFFECTWAIT) {
            // Without targets the answer is yes for a test, while a real use opens the selection.
            // Nothing is paid on this pass; the cost falls due when the selection comes back with
            // targets.
            if (!targets || targets->empty()) {
                if (mode != 0 && owner) {
                    // An owner holds one child at a time, so a second selection is reported
                    // instead of replacing the open one.
                    if (owner->child)
                        report("SFLDKOUKAでgameを上書きしようとしました。", "本体の不具合");
                    else if (record)
                        owner->attachchild(std::make_unique<CITEMMEMDIALOG>(owner, &definition, *record, value, user,
                                                                            owner->parent),
                                           CHILD_SUBDIALOG);
                }
                return true;
            }
            SKOUKA2 effect;
            fromdef(definition, effect, user);
            happened = applytargets(effect, user, *targets, mode);
            if (mode != 0 && !happened)
                addline(&text, gamedb.systexts[38].c_str());
        } else if (kind == EFFECTEVENT || kind == EFFECTDLGEV) {
            if (mode != 0) {
                // One kind runs on the field's task and closes the owner; the other runs on the
                // owner's own chain, so the owner has to stay open.
                if (kind == EFFECTEVENT) {
                    startuseevent(definition, user, fieldseam.task(field), field);
                    if (owner)
                        owner->close(0);
                } else
                    startuseevent(definition, user, owner, field);
            }
            // Returns ahead of paycost, so an event use is not charged here.
            return true;
        }
    }
    if (mode == 0)
        return happened;
    if (text.notempty() && owner)
        openmessagebox(owner, text.c_str(), area ? *area : screenrect);
    // Paid after the effect and only if it changed somebody, once for the whole list however many
    // targets it held.
    if (happened)
        paycost(definition, user, bag);
    return happened;
}

bool SFLDKOUKA::usewith(const SSKILLINFO0 &definition, CBCHARA *user, const SNMIC *record, int16_t value,
                        CSELECTBASE *owner, const SRECT *area, CFIELD *field, CBCHARA *target, int mode)
{
    std::vector<CBCHARA *> targets;
    // A null target leaves the list empty, which use() treats as no choice made yet.
    if (target)
        targets.push_back(target);
    return use(definition, user, record, value, owner, area, field, &targets, mode);
}
