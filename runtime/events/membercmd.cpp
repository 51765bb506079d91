// The member command: a party member's experience, job and equipment slots, level values,
// flags and pictures.
#include <algorithm>

#include "core/code/evcode.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/events/cmdskip.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/events/listdlgcmd.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/equipment.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"
#include "runtime/rules/statmerge.h"
#include "runtime/script/codereader.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/script/fieldseam.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"
#include "runtime/text/battlerdesc.h"

namespace {

// These are the sub-command bytes of the event code, numbered from 0 in this order, so a name
// inserted in the middle would change what existing events do.
enum : uint8_t {
    M_EXP, M_JOB, M_EQUIP, M_LEVEL, M_LVM, M_LVS, M_JBBASE, M_EQBASE, M_SUBFLG, M_RESETPIC, M_IS, M_RESET,
    M_BATTLER,
};
// Record types of the slots.
constexpr int JOBKIND = 9, ITEMKIND = 7;
// Experience sources.
enum : uint8_t { EXP_VALUE, EXP_MEMBER, EXP_LEVEL, EXP_LEVELUP };

void placemembers()
{
    if (dialogseams.placemembers)
        dialogseams.placemembers();
}

void refreshfield(SEVRUNNER &context)
{
    if (fieldscene(context.field))
        fieldseam.refreshcharas(context.field);
}

int64_t experience(const CMEMBER &m) { return m.memc.get64(SMEMVARIA_C::EXP); }

int64_t levelexp(const CMEMBER &m, int level)
{
    return gamedb.expneeded(int16_t(level), m.memc.get16(SMEMVARIA_C::MAXLEVEL), m.memc.get16(SMEMVARIA_C::REFLEVEL));
}

// Judges, sets or reports a member's experience. An operator below 20 judges, 20 to 127 assigns,
// and one with the top bit set copies the experience to flag 1. All operands are read before the
// member is checked, so pc ends behind the command even without a member.
void expcmd(SEVRUNNER &context, CMEMBER *m, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t op = codeu8(code, pc);
    uint8_t source = codeu8(code, pc);
    int64_t operand = 0;
    if (source == EXP_VALUE) {
        operand = readevalexpr(code, pc, &context, context.field, context.battle, &judge);
    } else {
        // The other sources share one 16-bit operand: a member index, a level, or a number of
        // levels to add. At level 12 an operand of 3 makes EXP_LEVELUP take the experience needed
        // for level 15.
        int16_t v = codes16(code, pc);
        const CMEMBER *other = source == EXP_MEMBER ? members.at(v) : nullptr;
        // -1 stands for a value that could not be had; below, it makes a judgement false and stops
        // an assignment.
        if (source == EXP_MEMBER)
            operand = other ? experience(*other) : -1;
        else if (source == EXP_LEVEL)
            operand = m ? levelexp(*m, v) : -1;
        else if (source == EXP_LEVELUP)
            operand = m ? levelexp(*m, m->memc.get16(SMEMVARIA_C::LEVEL) + v) : -1;
        else
            operand = v;
    }
    // Only assigning operators carry the rate and share bytes; reading them for others would eat
    // into the next command.
    bool assignment = op >= 20 && op < 0x80;
    uint8_t rate = assignment ? codeu8(code, pc) : 0;
    int8_t share = assignment ? int8_t(codeu8(code, pc)) : 0;
    if (!m)
        return;
    if (op & 0x80) {
        gamestate.flags.set(1, int32_t(experience(*m)));
        return;
    }
    if (op < 20) {
        // A negative operand fails whatever the operator, so even a test for more than -5 is
        // false.
        judge.apply(operand >= 0 && judgeint(experience(*m), operand, op));
        return;
    }
    if (operand < 0)
        return;
    const SPARTY *party = currentpartyrecord();
    // The share is taken of the operand alone, before the operator joins it with the present
    // experience; the rate is applied to the joined result. Without a party record the operand
    // counts in full.
    int64_t shared = party ? shareexp(party->formation, share, operand) : operand;
    int64_t total = scaleexp(*m, assignint(experience(*m), shared, op), int8_t(rate));
    setexp(*m, total, '=');
    placemembers();
}

// The value a slot of a member's job or equipment table holds; -1 when empty.
int16_t slotvalue(const SSRCINDARRAY &table, int slot)
{
    for (const SSRCIND &e : table.items)
        if (e.key == slot)
            return e.value;
    return -1;
}

// Runs one mode on a job or equipment slot, or on several. Modes 0 and 1 fill slots, 2 to 4 search
// or empty them, 5 exchanges ids, 6 restores, 7 names and 9 tests against a list. Only the dialog
// of mode 8 can return nonzero.
int slotcmd(SEVRUNNER &context, CMEMBER *m, int16_t index, int kind, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int16_t k = codes16(code, pc);
    uint8_t mode = codeu8(code, pc);
    int count = kind == JOBKIND ? gamedb.jobtypes.count() : gamedb.eqtypes.count();
    // The slots the command names; the ids per slot come in that order.
    int first = k >= 0 ? k : 0;
    // first and last bound the searching modes; rounds counts the slots of the modes that read ids
    // per slot. With five types, k = 2 gives slot 2 and one round, k = -2 gives slots 0 to 4 and
    // five rounds, and k = -1 searches all five but does no rounds.
    int last = k >= 0 ? k + 1 : count;
    int rounds = k >= 0 ? 1 : (k == -2 || k == -3) ? count : 0;
    SSRCINDARRAY *table = m ? (kind == JOBKIND ? &m->jobs : &m->equipment) : nullptr;
    switch (mode) {
    case 0:
    case 1:
        for (int i = 0; i < rounds; i++) {
            // The id is read before the test, so a missing member or a slot past the last type
            // still uses up its operand.
            int16_t id = readid(code, pc, context.selected);
            if (m && first + i < count)
                equip(*m, first + i, id, mode == 0 ? 2 : 3, kind);
        }
        if (m)
            placemembers();
        break;
    case 5:
        for (int i = 0; i < rounds; i++) {
            int16_t a = readid(code, pc, context.selected);
            int16_t b = readid(code, pc, context.selected);
            if (!m || first + i >= count)
                continue;
            int16_t held = slotvalue(*table, first + i);
            // The two ids trade places: with a = 3 and b = 8, a slot holding 3 gets 8, one holding
            // 8 gets 3, and one holding 5 stays as it is.
            if (held == a)
                equip(*m, first + i, b, 0, kind);
            else if (held == b)
                equip(*m, first + i, a, 0, kind);
            recalc(*m);
        }
        break;
    case 2:
    case 3:
    case 4: {
        int16_t id = readid(code, pc, context.selected);
        if (!m)
            break;
        bool found = false, emptied = false;
        for (int s = first; s < last && s < count; s++) {
            int16_t held = slotvalue(*table, s);
            // An empty slot is no match, and a negative id matches any filled slot.
            if (held < 0 || (id >= 0 && held != id))
                continue;
            found = true;
            if (mode != 3) {
                equip(*m, s, -1, mode == 2 ? 3 : 2, kind);
                emptied = true;
            }
            // Only k = -2 goes on through all matches; any other k stops at the first.
            if (k != -2)
                break;
        }
        judge.apply(found);
        if (emptied)
            refreshfield(context);
        break;
    }
    case 6:
        if (m) {
            CMEMBER initial;
            // The initial record is loaded into a scratch member, so only the named slot or table
            // is taken over. A single slot that the record lacks is set to -1.
            if (loadinitial(initial, index)) {
                const SSRCINDARRAY &from = kind == JOBKIND ? initial.jobs : initial.equipment;
                if (k < 0)
                    *table = from;
                else
                    equip(*m, k, slotvalue(from, k), 0, kind);
            }
        }
        break;
    case 7: {
        // Without a member there is no slot to name: string variable 0 stays as it is.
        if (!m)
            break;
        SSTR name;
        // An empty slot gives its type's word for nothing, as the status page shows it.
        if (k >= 0 && k < count)
            if (const SNMICEX *record = slotinfo(*m, k, kind))
                name = record->names.getat(0);
        *gamestate.firststr() = name;
        break;
    }
    case 9: {
        uint8_t flags = codeu8(code, pc);
        SINDEXARRAY ids;
        codeidlist(code, pc, ids);
        if (!m)
            break;
        // Flag bit 1: only slots that may be changed now count.
        bool inbattle = battlescene(context.battle) != nullptr;
        int16_t hit = -1;
        for (int s = first; s < last && s < count && hit < 0; s++) {
            int16_t held = slotvalue(*table, s);
            if ((flags & 2) && !(inbattle ? hastypeflags(*m, kind, s, 8, 0x80) : hastypeflags(*m, kind, s, 4, 0x40)))
                continue;
            if (held >= 0 && ids.contains(held))
                hit = held;
        }
        judge.apply(hit >= 0);
        // Flag bit 0 passes the id found on as the selection; without a hit the old selection
        // stays.
        if ((flags & 1) && hit >= 0)
            context.selected = hit;
        break;
    }
    case 8:
        return m ? memberslotdialog(context, start, m, kind, k) : 0;
    default:
        break;
    }
    return 0;
}

// A judgement or assignment on a 16-bit level value (assignments keep it at 0 or more).
void levelcmd(SEVRUNNER &context, CMEMBER *m, size_t field, SJUDGE &judge)
{
    uint8_t op = codeu8(context.code, context.pc);
    int64_t v = readevalexpr(context.code, context.pc, &context, context.field, context.battle, &judge);
    if (!m)
        return;
    int16_t value = m->memc.get16(field);
    if (op < 20) {
        judge.apply(judgeint(value, v, op));
    } else if (op < 0x80) {
        // The clamp comes before the cut to 16 bits, so a result of 33000 is stored as 32767
        // instead of turning negative.
        m->memc.set16(field, int16_t(std::clamp<int64_t>(assignint(value, v, op), 0, INT16_MAX)));
        recalc(*m);
        placemembers();
    }
    // Flag 1 gets the field's value after any operator; from 0x80 on, that is all the command
    // does.
    gamestate.flags.set(1, m->memc.get16(field));
}

// Works as levelcmd does, but on one entry of a type table in the member's current or stats block.
// Nothing is clamped, so an entry may go negative.
void basetablecmd(SEVRUNNER &context, CMEMBER *m, bool jobs, SJUDGE &judge)
{
    uint8_t current = codeu8(context.code, context.pc);
    int16_t key = codes16(context.code, context.pc);
    uint8_t op = codeu8(context.code, context.pc);
    int64_t v = readevalexpr(context.code, context.pc, &context, context.field, context.battle, &judge);
    if (!m)
        return;
    SJSKSTAT &block = current ? m->current : m->stats;
    SSRCVALARRAY &table = jobs ? block.jbtflags : block.eqtflags;
    int32_t value = table.valueof(key);
    if (op < 20) {
        judge.apply(judgeint(value, v, op));
    } else if (op < 0x80) {
        table.setvalue(key, int32_t(assignint(value, v, op)));
        recalc(*m);
        placemembers();
    }
    // Read again because recalc ran after the write; the flag must hold what the table has now.
    gamestate.flags.set(1, table.valueof(key));
}

} // namespace

// Reads the member reference and the sub-command byte and leaves the other operands to the
// sub-command. The member may be null, which each branch checks or passes on. The slot and battler
// sub-commands can return nonzero to yield, and get start so that the command can run again.
int membercmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int16_t index = readmemref(code, pc, &context, context.field, context.battle, &judge);
    CMEMBER *m = members.at(index);
    uint8_t sub = codeu8(code, pc);
    switch (sub) {
    case M_EXP: expcmd(context, m, judge); break;
    case M_JOB: return slotcmd(context, m, index, JOBKIND, start, judge);
    case M_EQUIP: return slotcmd(context, m, index, ITEMKIND, start, judge);
    case M_LEVEL: levelcmd(context, m, SMEMVARIA_C::LEVEL, judge); break;
    case M_LVM: levelcmd(context, m, SMEMVARIA_C::MAXLEVEL, judge); break;
    case M_LVS: levelcmd(context, m, SMEMVARIA_C::REFLEVEL, judge); break;
    case M_JBBASE: basetablecmd(context, m, true, judge); break;
    case M_EQBASE: basetablecmd(context, m, false, judge); break;
    case M_SUBFLG: {
        uint8_t op = codeu8(code, pc);
        uint8_t value = codeu8(code, pc);
        if (!m)
            break;
        uint8_t flags = m->memc.getu8(SMEMVARIA_C::DEFVALUE);
        if (op < 20) {
            judge.apply(judgeint(flags, value, op));
        } else if (op < 0x80) {
            // The result is cut to 8 bits, so 260 is stored as 4.
            m->memc.set8(SMEMVARIA_C::DEFVALUE, uint8_t(assignint(flags, value, op)));
            recalc(*m);
        }
        gamestate.flags.set(1, m->memc.getu8(SMEMVARIA_C::DEFVALUE));
        break;
    }
    case M_RESETPIC: {
        uint8_t flags = codeu8(code, pc);
        if (m) {
            refresh(*m, flags);
            refreshfield(context);
        }
        break;
    }
    case M_IS: {
        int16_t other = readmemref(code, pc, &context, context.field, context.battle, &judge);
        // Two references to the same index without a member do not match, and the judgement is set
        // to false.
        judge.apply(m && members.at(other) && other == index);
        break;
    }
    case M_RESET:
        if (m && loadinitial(*m, index)) {
            recalc(*m);
            refreshfield(context);
        }
        break;
    case M_BATTLER:
        return battlercmd(context, m, start, judge);
    default:
        break;
    }
    return 0;
}
