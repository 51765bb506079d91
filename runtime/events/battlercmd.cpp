// The battler commands: a battler's names, stats, resistance tables, skills, point values and
// conditions, pictures, sides and state tests. The battle command runs them on a battler of the
// battle, the member command on a member's battler part.
#include <cmath>
#include <vector>

#include "core/code/evcode.h"
#include "core/code/oplayout.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "runtime/events/battleract.h"
#include "runtime/events/battlerref.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/events/listdlgcmd.h"
#include "runtime/host/picture.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/equipment.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"
#include "runtime/script/codereader.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"

namespace {

// The kind byte in the code is the position in this list, so the order is fixed. Kinds 10, 11, 13
// to 15, 17, 18 and 24 are handed on to battleractcmd(), which keeps the same numbers.
enum : uint8_t {
    B_EXIS, B_NAMES, B_STATUS, B_CUTCOND, B_CUTELEM, B_AMPELEM, B_AUTCOND, B_SKILL, B_PICSET, B_DOWNEFC,
    B_RECOVER, B_ATTACK, B_PCOND, B_ENEKIND, B_BCHIND, B_DROPIT, B_APR, B_MOVE, B_ACTION, B_ANIM, B_FMT,
    B_EXILEV, B_CDTP2, B_RANNRATE, B_SEALELEM, B_CHECKFMT,
};
// The down-effect operand that names the source record's.
constexpr int16_t SOURCEDOWN = -4;
// The skill mode byte of a mode word the compiler did not know.
constexpr uint8_t SKILL_UNKNOWN = 0xFF;
// Stat block modes.
enum : uint8_t { MODE_ORG = 0, MODE_ALL = 1, MODE_RESET = 3, MODE_CAPTURE = 4, MODE_ENCD = 5 };

// Flag 1 receives the values that commands copy out, cut to 32 bits.
void setflag1(int64_t v) { gamestate.flags.set(1, int32_t(v)); }

// Reads a 16-bit count and then that many pairs of key and value. The end of the code ends the
// loop early, whatever the count says.
void readtable(const SBUFFER &code, uint32_t &pc, SSRCSHORTARRAY &table)
{
    uint16_t n = codeu16(code, pc);
    for (uint16_t i = 0; i < n && pc < code.len(); i++) {
        int16_t key = codes16(code, pc);
        int16_t value = codes16(code, pc);
        table.set(key, value);
    }
}

// The resistance table of a kind in a stat block.
SSRCSHORTARRAY &kindtable(SEXSTATUS &block, uint8_t kind)
{
    // Every kind other than the first two gets the third table, so callers must have dealt with
    // stats and conditions before they come here.
    return kind == B_CUTCOND ? block.condtable : kind == B_CUTELEM ? block.elemtable : block.elemtable2;
}

// The table under conditions (mode encd).
SSRCSHORTARRAY condmods(const CBCHARA &b, uint8_t kind)
{
    SCOND conds = effectiveconds(b);
    SSRCSHORTARRAY mods = kind == B_CUTCOND ? condresistmods(conds) : kind == B_CUTELEM ? elemresistmods(conds)
                                                                                        : attackelemmods(conds);
    // The sum is made in a copy, so the battler's current table stays as it is. The const is cast
    // away only to share kindtable().
    SSRCSHORTARRAY out = kindtable(const_cast<CBCHARA &>(b).current, kind);
    // The limit holds in both directions: a resistlimit of 200 allows -200 to 200. Zero or less
    // falls back to the table's built-in limit.
    int16_t limit = gamedb.base.resistlimit > 0 ? gamedb.base.resistlimit : SSRCSHORTARRAY::LIMIT;
    out.addtable(mods, limit, int16_t(-limit), true);
    return out;
}

// Judges, copies or changes one stat, one of the three resistance tables or the condition list. A
// battler has two blocks: stats is its own and current is the one in force. Lasting changes go
// into stats and are followed by recalc(). Judging in mode encd adds the influence of conditions
// on top of current.
void statcmd(SEVRUNNER &context, CBCHARA *b, uint8_t kind, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    // The condition list has no key in the code; reading one for it would shift the operands after
    // it.
    int16_t key = kind == B_AUTCOND ? int16_t(-1) : codes16(code, pc);
    uint8_t mode = codeu8(code, pc);
    // Reset and capture carry no op or value, so this branch ends before those are read.
    if (mode == MODE_RESET || mode == MODE_CAPTURE) {
        if (!b)
            return;
        CMEMBER holder;
        int16_t sourcekind = -1, sourceid = -1;
        battlersource(context, *b, sourcekind, sourceid);
        // Capture makes the values now in force the battler's own; reset takes them from the
        // record it was made from. The holder stays in scope for as long as source is used, since
        // the pointer may lead into it.
        const SJSKSTAT *source = mode == MODE_CAPTURE ? &b->current : sourcestats(*b, sourcekind, sourceid, holder);
        if (!source)
            return;
        const SJSKSTAT &from = *source;
        if (kind == B_STATUS)
            b->stats.main.set(key, from.main.get(key));
        else if (kind == B_AUTCOND)
            b->stats.conds = from.conds;
        else if (key < 0)
            kindtable(b->stats, kind) = kindtable(const_cast<SJSKSTAT &>(from), kind);
        else
            kindtable(b->stats, kind).set(key, kindtable(const_cast<SJSKSTAT &>(from), kind).get(key));
        // Brings the battler in line with its changed own block; the assignments further down do
        // the same.
        recalc(*b);
        return;
    }
    uint8_t op = codeu8(code, pc);
    bool copy = op & 0x80;
    if (kind == B_STATUS) {
        if (key < 0)
            return;
        // The expression is evaluated before the battler is tested, so that pc passes it in both
        // cases.
        int64_t v = copy ? 0 : int32_t(readevalexpr(code, pc, &context, context.field, context.battle, &judge));
        if (!b)
            return;
        // Mode encd gives the stat under conditions with its fraction cut off, so 12.9 counts as
        // 12. Mode org reads the own value, and any other mode the one in force.
        int64_t current = mode == MODE_ENCD ? int64_t(std::trunc(statvalue(*b, key)))
                          : mode == MODE_ORG ? b->stats.main.get(key)
                                             : b->current.main.get(key);
        // Only the own value can be assigned; in other modes the operand is read and nothing
        // changes.
        if (!copy && op >= 20) {
            if (mode == MODE_ORG) {
                b->stats.main.set(key, int32_t(assignint(current, v, op)));
                recalc(*b);
            }
            return;
        }
        if (!copy)
            judge.apply(judgeint(current, v, op));
        // Reached by judgements as well as copies, so a judgement also leaves the current value in
        // flag 1.
        setflag1(current);
        return;
    }
    if (kind == B_AUTCOND) {
        SSRCSHORTARRAY table;
        if (!copy)
            readtable(code, pc, table);
        // A copy does nothing here: a whole list has no single number to put into flag 1.
        if (!b || copy)
            return;
        SCOND &target = mode == MODE_ORG ? b->stats.conds : b->current.conds;
        condop(target, table, op, &judge);
        if (op >= 20)
            recalc(*b);
        return;
    }
    // A key of 0 or more means a single entry with one 16-bit value; a negative key means the
    // whole table, read further down.
    if (key >= 0) {
        int16_t v = copy ? int16_t(0) : codes16(code, pc);
        if (!b)
            return;
        int16_t current = mode == MODE_ENCD ? condmods(*b, kind).get(key)
                          : mode == MODE_ORG ? kindtable(b->stats, kind).get(key)
                                             : kindtable(b->current, kind).get(key);
        if (!copy && op >= 20) {
            if (mode != MODE_ORG)
                return;
            int16_t limit = gamedb.base.resistlimit > 0 ? gamedb.base.resistlimit : SSRCSHORTARRAY::LIMIT;
            // Op 20 replaces the entry, while op 21 adds to it within the limit.
            if (op == 20)
                kindtable(b->stats, kind).set(key, v);
            else if (op == 21)
                kindtable(b->stats, kind).addpair(SSRCSHORT{key, v}, limit, int16_t(-limit), true);
            recalc(*b);
            return;
        }
        if (!copy)
            judge.apply(judgeint(current, v, op));
        setflag1(current);
        return;
    }
    SSRCSHORTARRAY table;
    if (!copy)
        readtable(code, pc, table);
    if (!b || copy)
        return;
    // A judgement of a whole table looks at the battler's own table whatever the mode; changing it
    // needs mode org.
    if (op < 20) {
        tableop(kindtable(b->stats, kind), table, op, &judge);
    } else if (mode == MODE_ORG) {
        int16_t limit = gamedb.base.resistlimit > 0 ? gamedb.base.resistlimit : SSRCSHORTARRAY::LIMIT;
        if (op == 20)
            kindtable(b->stats, kind) = table;
        else if (op == 21)
            kindtable(b->stats, kind).addtable(table, limit, int16_t(-limit), true);
        recalc(*b);
    }
}

// Changes or judges a battler's skills. Changes are made to its own list and followed by recalc(),
// after which the list in force can be asked for. The selection dialog is the one case that can
// return something other than 0.
int skillcmd(SEVRUNNER &context, CBCHARA *b, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t sub = codeu8(code, pc);
    switch (sub) {
    case 0: {
        SBUFFER raw;
        // The rule lies in the code as a raw record, so its full size is read even when there is
        // no battler to receive it.
        for (uint32_t i = 0; i < SSKILLUSE::SIZE; i++)
            raw.adddata(codeu8(code, pc), 1);
        SSKILLUSE rule;
        rule.get(raw.data());
        // Skill -2 stands for the skill selected last in this script.
        if (rule.skill == -2)
            rule.skill = context.selected;
        if (b) {
            b->stats.skilluse.addskill(rule, 1, false);
            recalc(*b);
            // A new skill may change where a member stands.
            if (b->ismember && dialogseams.placemembers)
                dialogseams.placemembers();
        }
        break;
    }
    case SKILL_UNKNOWN:
        // A mode word the compiler did not know still carries its skill: read over it.
        codes16(code, pc);
        break;
    case 1:
    case 2:
    case 3: {
        int16_t id = readid(code, pc, context.selected);
        if (!b) {
            // Modes 2 and 3 are judgements and become undefined without a battler; removing then
            // just does nothing.
            if (sub != 1)
                judge.apply(-1);
            break;
        }
        if (sub == 1) {
            b->stats.skilluse.removeskill(id, 1);
            recalc(*b);
        } else {
            // Mode 2 looks among the battler's own skills, mode 3 among those in force now.
            judge.apply((sub == 2 ? b->stats.skilluse : b->current.skilluse).find(id) >= 0);
        }
        break;
    }
    case 4:
        // A member's skills as its initial record has them.
        if (b && b->ismember) {
            CMEMBER initial;
            // When the initial record cannot be loaded, the skills stay as they are.
            if (loadinitial(initial, memberindex(b))) {
                b->stats.skilluse = initial.stats.skilluse;
                recalc(*b);
            }
        }
        break;
    case 5:
        if (b) {
            b->stats.skilluse.clear();
            recalc(*b);
        }
        break;
    case 6:
        // The skills it has now become its own, whatever level they came with.
        if (b) {
            // The loop runs over a copy of the list, so changing the battler's skills inside it
            // cannot disturb the iteration.
            for (const SSKILLUSE &rule : std::vector<SSKILLUSE>(b->current.skilluse.items))
                b->stats.skilluse.addskill(rule, 1, false);
            for (SSKILLUSE &rule : b->stats.skilluse.items)
                rule.level = 0;
            recalc(*b);
        }
        break;
    case 7:
        // The dialog may have to wait for the player, so it gets the command's start and its
        // return value is passed on.
        return skillselectdialog(context, start, b, judge);
    default:
        break;
    }
    return 0;
}

// Judges, copies or changes a point value, a single condition or the whole condition list of a
// battler.
void pointcmd(SEVRUNNER &context, CBCHARA *b, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int16_t n = gamedb.cdps.count();
    int16_t a = codes16(code, pc);
    // The first operand doubles as a switch: with 3 kinds of points, 0 to 2 name a point value and
    // 3 means conditions. A condition id then follows, negative for the whole list.
    bool conds = a == n;
    int16_t cond = conds ? codes16(code, pc) : int16_t(-1);
    uint8_t op = codeu8(code, pc);
    bool copy = op & 0x80;
    int64_t operand = 0;
    SSRCSHORTARRAY table;
    // Three forms of operand: an expression for points, a 16-bit level for one condition, a table
    // for the whole list. All of it is read before the battler is tested.
    if (!copy) {
        if (!conds)
            operand = int32_t(readevalexpr(code, pc, &context, context.field, context.battle, &judge));
        else if (cond >= 0)
            operand = codes16(code, pc);
        else
            readtable(code, pc, table);
    }
    if (!b)
        return;
    if (conds && cond < 0) {
        if (copy)
            return;
        // The whole list is judged or changed as a set; after a change its conditions are also
        // noted as known.
        condop(b->conds, table, op, &judge);
        if (op >= 20)
            logknownids(10, b->conds);
        return;
    }
    int64_t current = conds ? b->conds.get(cond) : b->points.get(a);
    if (copy || op < 20) {
        if (!copy)
            judge.apply(judgeint(current, operand, op));
        // As with the stats, judgements write the current value to flag 1 too.
        setflag1(current);
        return;
    }
    if (!conds) {
        // Op 20 stores the value as given. Op 21 adds with 0 and the battler's maximum as bounds,
        // so adding 50 to 80 with a maximum of 100 gives 100.
        if (op == 20)
            b->points.set(a, int32_t(operand));
        else if (op == 21)
            addclamped(b->points, a, cdpmax(*b, a), 0, int32_t(operand), true);
        return;
    }
    if (op == 20) {
        // Setting a level directly goes past the condition rules that op 21 applies, so the list
        // has to be put in order here.
        b->conds.set(cond, int16_t(operand));
        b->conds.sort(0);
    } else if (op == 21) {
        // Through the condition rules: levels do not add up, a negative amount removes, cancels apply.
        addcond(b->conds, cond, int16_t(operand), 2);
    }
    // Notes the single condition as known, under the same number 10 that logknownids() gets for a
    // whole list.
    gamestate.addzuk(10, cond);
}

// Side judgements: 255 the actor's side, 254 any side.
void sidecmd(SEVRUNNER &context, CBCHARA *b, SJUDGE &judge)
{
    uint8_t side = codeu8(context.code, context.pc);
    uint8_t relation = codeu8(context.code, context.pc);
    uint8_t flip = codeu8(context.code, context.pc);
    // Sides are compared within a battle only; elsewhere the judgement is undefined.
    if (!b || !battlescene(context.battle)) {
        judge.apply(-1);
        return;
    }
    int16_t actor = context.caller.actor;
    // The actor is needed for side 255 and for the loss of control. A fixed side is judged without
    // one.
    const CBCHARA *a = evworld.battlerat ? evworld.battlerat(context.battle, actor) : nullptr;
    if (side == 255) {
        if (!a) {
            judge.apply(-1);
            return;
        }
        side = a->side;
    }
    // A battler that has lost control may take friend for foe.
    if (flip && a && evworld.controllossdraw && evworld.controllossdraw(context.battle, actor))
        relation = relation ? 0 : 1;
    // Relation 0 asks for the same side, anything else for a different one. A battler of side 1
    // tested against side 1 with relation 0 gives true, and false once the relation has been
    // flipped. Side 254 is true for both.
    judge.apply(side == 254 || (relation == 0 ? b->side == side : b->side != side));
}

// An enemy made present or absent: mode 0 hides one that leaves, 1 one that comes, 2 lets one that
// comes appear from no picture at all.
void presence(SEVRUNNER &context, CBCHARA &b, uint8_t value, uint8_t mode)
{
    // The old state is kept because only a real change concerns the battle. Going from 1 to 0
    // hides with mode 0, going from 0 to 1 hides with mode 1 or appears with mode 2, and the same
    // state again does nothing more.
    bool was = b.present != 0;
    b.present = value;
    bool now = b.present != 0;
    CBATTLE *battle = battlescene(context.battle) ? context.battle : nullptr;
    int16_t index = battlerindex(battle, &b);
    // Outside a battle the presence has still been stored; there is just no picture to update.
    if (index < 0)
        return;
    if (((was && !now && mode == 0) || (!was && now && mode == 1)) && evworld.battlerhidden)
        evworld.battlerhidden(battle, index);
    else if (!was && now && mode == 2 && evworld.battlerappears)
        evworld.battlerappears(battle, index);
}

// Steps over the rest of a battler command whose kind byte stands at `at`.
void skipkind(SEVRUNNER &context, uint32_t at)
{
    // Entry 1 of the layout describes the kind byte together with its operands, which is why the
    // walk starts at the kind byte itself.
    const SCMDLAYOUT *layout = cmdlayout(EV_BC);
    SOPCURSOR c(context.code, at);
    if (layout && layout->ops.size() > 1 && walkoperand(c, layout->ops[1]))
        context.pc = c.pos();
    else
        context.pc = context.code.len();
}

} // namespace

// Runs one battler command on b, which may be null: operands are still read, and judgements mostly
// become undefined. A return other than 0 comes from a kind that has to wait and be run again from
// start.
int battlercmd(SEVRUNNER &context, CBCHARA *b, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    // Kept from before the kind byte is read, for skipkind() at the end.
    uint32_t kindat = pc;
    uint8_t kind = codeu8(code, pc);
    switch (kind) {
    case B_EXIS:
        judge.apply(b ? 1 : 0);
        return 0;
    case B_NAMES:
        return namescmd(context, b, memberindex(b), -1, start, judge);
    case B_STATUS:
    case B_CUTCOND:
    case B_CUTELEM:
    case B_AMPELEM:
    case B_AUTCOND:
        statcmd(context, b, kind, judge);
        return 0;
    case B_SKILL:
        return skillcmd(context, b, start, judge);
    case B_PICSET:
        return picsetcmd(context, b, nullptr, judge);
    case B_DOWNEFC: {
        uint8_t op = codeu8(code, pc);
        int16_t id = op & 0x80 ? int16_t(0) : readid(code, pc, context.selected);
        if (!b) {
            // A copy has bit 7 set and so is above 20; this test lets judgements alone through.
            if (op < 20)
                judge.apply(-1);
            return 0;
        }
        int16_t current = b->stats.statc.get16(SJSKSTAT_C::DOWNEFC);
        // The special id is replaced by the source record's down effect before the op is looked
        // at, so it works for judging and assigning alike. Without a source it becomes -1.
        if (id == SOURCEDOWN && !(op & 0x80)) {
            // The down effect the battler's source record gives it.
            CMEMBER holder;
            // This kind is the source record's and hides the command's kind byte within the block.
            int16_t kind = -1, record = -1;
            battlersource(context, *b, kind, record);
            const SJSKSTAT *source = sourcestats(*b, kind, record, holder);
            id = source ? source->statc.get16(SJSKSTAT_C::DOWNEFC) : int16_t(-1);
        }
        if (op & 0x80) {
            setflag1(current);
        } else if (op < 20) {
            judge.apply(judgeint(current, id, op));
        } else {
            b->stats.statc.set16(SJSKSTAT_C::DOWNEFC, int16_t(assignint(current, id, op)));
            recalc(*b);
        }
        return 0;
    }
    case B_PCOND:
        pointcmd(context, b, judge);
        return 0;
    case B_APR: {
        uint8_t op = codeu8(code, pc);
        uint8_t value = op & 0x80 ? 0 : codeu8(code, pc);
        // The mode byte exists only for the changing ops, 20 to 127; judgements and copies must
        // not read it.
        uint8_t mode = op >= 20 && op < 0x80 ? codeu8(code, pc) : 0;
        // Presence concerns enemies. A judgement on a member is undefined, while one without a
        // battler is left as it was.
        if (!b || b->ismember) {
            if (b && op < 20)
                judge.apply(-1);
            return 0;
        }
        if (op & 0x80)
            setflag1(int8_t(b->present));
        else if (op < 20)
            judge.apply(judgeint(int8_t(b->present), int8_t(value), op));
        else
            presence(context, *b, value, mode);
        return 0;
    }
    case B_ANIM: {
        // The battler's sprite in the battle; a member's battler part outside a battle has none.
        SANIPLAYER *player = b && battlescene(context.battle) && evworld.battlerplayer
                                 ? evworld.battlerplayer(context.battle, b)
                                 : nullptr;
        // A null player is allowed: animcmd() reads the operands in any case and does not wait
        // without one.
        return animcmd(context, player, PIC_BATTLE, nullptr, b, start, judge);
    }
    case B_FMT: {
        uint8_t op = codeu8(code, pc);
        uint8_t side = op & 0x80 ? 0 : codeu8(code, pc);
        // Side 255 stands for the actor's side; without an actor it stays 255.
        if (side == 255 && battlescene(context.battle) && evworld.battlerat)
            if (const CBCHARA *a = evworld.battlerat(context.battle, context.caller.actor))
                side = a->side;
        if (!b) {
            if (op < 20)
                judge.apply(-1);
            return 0;
        }
        if (op & 0x80)
            setflag1(b->side);
        else if (op < 20)
            judge.apply(judgeint(b->side, side, op));
        else
            b->side = uint8_t(assignint(b->side, side, op));
        return 0;
    }
    case B_EXILEV: {
        uint8_t level = codeu8(code, pc);
        // The state test gives the judgement directly; no battler makes it undefined.
        judge.apply(b ? teststate(*b, int8_t(level)) : -1);
        return 0;
    }
    case B_CDTP2: {
        uint8_t op = codeu8(code, pc);
        uint32_t v = op & 0x80 ? 0 : codeu32(code, pc);
        if (!b) {
            if (op < 20)
                judge.apply(-1);
            return 0;
        }
        // The flag bits of all conditions in effect are taken as one number, so a judgement
        // compares the whole set and not a single bit.
        uint32_t m = uint32_t(condflags(effectiveconds(*b)));
        if (op & 0x80)
            setflag1(int32_t(m));
        else if (op < 20)
            judge.apply(judgeint(m, v, op));
        return 0;
    }
    case B_RANNRATE: {
        uint8_t op = codeu8(code, pc);
        int16_t v = op & 0x80 ? int16_t(0) : codes16(code, pc);
        if (!b) {
            if (op < 20)
                judge.apply(-1);
            return 0;
        }
        // The value comes from the conditions in effect on the battler and can be judged or
        // copied, but not assigned.
        int16_t c = controlloss(effectiveconds(*b));
        if (op & 0x80)
            setflag1(c);
        else if (op < 20)
            judge.apply(judgeint(c, v, op));
        return 0;
    }
    case B_CHECKFMT:
        sidecmd(context, b, judge);
        return 0;
    default:
        // True means the kind was known there and its operands have been read, so nothing must be
        // skipped.
        if (battleractcmd(context, b, kind, judge))
            return 0;
        // Any other kind is stepped over as the code layout has it.
        skipkind(context, kindat);
        return 0;
    }
}

// Reads the battler reference that stands before the kind byte and runs the command on the battler
// it names. An index that names nobody may give null, which battlercmd() accepts.
int bccmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    int16_t index = readbattlerref(context);
    CBCHARA *b = nullptr;
    if (battlescene(context.battle))
        b = evworld.battlerat ? evworld.battlerat(context.battle, index) : nullptr;
    else
        // Outside a battle the fixed references name a member, whose battler part is meant.
        b = members.at(index);
    return battlercmd(context, b, start, judge);
}
