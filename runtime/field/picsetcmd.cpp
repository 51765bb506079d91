// The picture-set command, shared by the field-character and the battler commands: one entry
// or the whole table of pictures by action of a character or a battler, judged, copied into the
// result register, put into or taken from the dictionary, assigned, or taken from another
// member's or record's pictures.
#include "core/data/battler.h"
#include "core/data/fieldchara.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "runtime/events/evcommands.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/field.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/recalc.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"

namespace {

// Picture types: faces, field-character pictures, battle pictures.
constexpr int TYPE_FACE = 19;
constexpr int TYPE_WALK = 20;
constexpr int TYPE_BATTLE = 21;

// Operators past the judgements and assignments.
constexpr uint8_t OP_COPY = 0xFF;
constexpr uint8_t OP_INZUK = 0xFE;
constexpr uint8_t OP_ADDZUK = 0xFD;
constexpr uint8_t OP_SUBZUK = 0xFC;

// Keys below 0: the accompanying picture, the picture the conditions choose.
constexpr int16_t KEY_ACCOMPANYING = -2;
constexpr int16_t KEY_CONDITIONS = -3;

// Operands below 0: the selected value, and the first and last of the other-table selectors.
constexpr int16_t FROM_SELECTED = -4;
constexpr int16_t FROM_RECORD = -5;
constexpr int16_t FROM_SELECTEDMEMBER = -8;

SSRCINDARRAY *typetable(SPICSET &set, int type)
{
    return type == TYPE_FACE ? &set.facepics : type == TYPE_WALK ? &set.walkpics : type == TYPE_BATTLE ? &set.battlepics : nullptr;
}

// The picture that accompanies a type's table; faces have none (null).
int16_t *accompanying(SPICSET &set, int type)
{
    return type == TYPE_WALK ? &set.walkspeed : type == TYPE_BATTLE ? &set.battlespeed : nullptr;
}

// A table's picture for an action: by the action and its fallbacks when the lookup byte is
// set, else the plain entry.
int16_t lookup(const SSRCINDARRAY &table, int16_t key, uint8_t bylookup)
{
    return bylookup ? findpicture(table, key, false) : table.findvalue(key);
}

void setentry(SSRCINDARRAY &table, int16_t key, int16_t value)
{
    if (key < 0)
        return;
    int16_t at = table.findoradd(key);
    if (at >= 0 && at < int16_t(table.items.size()))
        table.items[size_t(at)] = SSRCIND{key, value};
}

// Every pair of the source whose key is an action, found or added.
void setall(SSRCINDARRAY &table, const SSRCINDARRAY &source)
{
    for (const SSRCIND &e : source.items)
        if (e.key >= 0)
            setentry(table, e.key, e.value);
}

// The picture the conditions of a battler choose; a field character asks the member it shows.
int16_t conditionpicture(const CBCHARA *battler, const CFCHARA *character, int type)
{
    if (!battler && character)
        battler = members.at(character->chara.member);
    return battler ? condpicture(*battler, type) : int16_t(-1);
}

} // namespace

bool readmembertable(SEVRUNNER &context, int selector, SSRCINDARRAY &table, int16_t &value, const SBCHLOAD *enemy,
                     const CFCHARA *character, int16_t &member, int type)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    const SPICSET *set = nullptr;
    SFCHLOAD stored;
    int16_t chosen = -1;
    switch (selector) {
    case -8:
    case -7:
    case -6: {
        if (selector == -8)
            chosen = context.caller.member;
        else if (selector == -7)
            chosen = context.field ? partyleader() : int16_t(-1);
        else
            chosen = codes16(code, pc);
        uint8_t current = codeu8(code, pc);
        const CMEMBER *m = members.at(chosen);
        if (!m)
            return false;
        set = current ? &m->current.pictures : &m->stats.pictures;
        break;
    }
    case FROM_RECORD:
        if (character && character->field && storedchara(*character->field, character->index, stored))
            set = &stored.pictures;
        else if (enemy)
            set = &enemy->stats.pictures;
        break;
    default: return false;
    }
    if (!set)
        return false;
    SPICSET copy = *set;
    table = type == TYPE_FACE ? copy.facepics : type == TYPE_BATTLE ? copy.battlepics : copy.walkpics;
    value = type == TYPE_FACE ? int16_t(0) : type == TYPE_BATTLE ? copy.battlespeed : copy.walkspeed;
    if (selector != FROM_RECORD)
        member = chosen;
    return true;
}

int picsetcmd(SEVRUNNER &context, CBCHARA *battler, CFCHARA *character, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int type = codes16(code, pc);
    uint8_t current = codeu8(code, pc);
    int16_t key = codes16(code, pc);
    uint8_t bylookup = key >= 0 ? codeu8(code, pc) : uint8_t(0);
    uint8_t op = codeu8(code, pc);

    SPICSET *set = battler ? (current ? &battler->current.pictures : &battler->stats.pictures)
                           : character ? &character->pictures : nullptr;
    SSRCINDARRAY *table = set ? typetable(*set, type) : nullptr;
    int16_t *extra = set ? accompanying(*set, type) : nullptr;
    // The record a reset takes its pictures from: the battler's base record.
    const SBCHLOAD *enemy = battler;

    if (key >= 0 || key == KEY_ACCOMPANYING || key == KEY_CONDITIONS) {
        // The entry as it stands.
        auto stored = [&]() -> int64_t {
            if (key == KEY_ACCOMPANYING)
                return extra ? *extra : 0;
            if (key == KEY_CONDITIONS)
                return conditionpicture(battler, character, type);
            return lookup(*table, key, bylookup);
        };
        switch (op) {
        case OP_COPY:
            // The plain entry, whatever the lookup byte says: a copy neither falls back to other
            // actions nor records the action as seen.
            if (table)
                gamestate.flags.set(1, key >= 0 ? int32_t(table->findvalue(key)) : int32_t(stored()));
            return 0;
        case OP_INZUK: {
            if (!table) {
                judge.apply(-1);
                return 0;
            }
            int16_t v = key >= 0 ? table->findvalue(key) : int16_t(-1);
            judge.apply(key >= 0 && v >= 0 && gamestate.inzuk(type, v) ? 1 : 0);
            return 0;
        }
        case OP_ADDZUK:
        case OP_SUBZUK: {
            int16_t v = table && key >= 0 ? table->findvalue(key) : int16_t(-1);
            if (v >= 0) {
                if (op == OP_ADDZUK)
                    gamestate.addzuk(type, v);
                else
                    gamestate.subzuk(type, v);
            }
            return 0;
        }
        default: break;
        }
        if (op >= 0x80)
            return 0;

        int64_t operand = codes16(code, pc);
        if (operand >= FROM_SELECTEDMEMBER && operand <= FROM_RECORD) {
            SSRCINDARRAY other;
            int16_t othervalue = -1;
            int16_t othermember = -1;
            readmembertable(context, int(operand), other, othervalue, enemy, character, othermember, type);
            if (key == KEY_ACCOMPANYING) {
                operand = othervalue;
            } else {
                int16_t otherkey = codes16(code, pc);
                uint8_t otherlookup = otherkey >= 0 ? codeu8(code, pc) : uint8_t(0);
                if (otherkey == KEY_CONDITIONS) {
                    const CMEMBER *m = members.at(othermember);
                    operand = m ? condpicture(*m, type) : int16_t(-1);
                } else {
                    operand = lookup(other, otherkey, otherlookup);
                }
            }
        } else if (operand == FROM_SELECTED) {
            operand = context.selected;
        }

        if (op < 20) {
            judge.apply(table ? judgeint(stored(), operand, op) : -1);
            return 0;
        }
        if (!table)
            return 0;
        if (key >= 0)
            setentry(*table, key, int16_t(assignint(table->findvalue(key), operand, op)));
        else if (extra)
            *extra = int16_t(assignint(*extra, operand, op));
    } else {
        switch (op) {
        case OP_INZUK: {
            if (!table) {
                judge.apply(-1);
                return 0;
            }
            bool all = true;
            for (const SSRCIND &e : table->items)
                if (e.key >= 0 && !gamestate.inzuk(type, e.value))
                    all = false;
            judge.apply(all ? 1 : 0);
            return 0;
        }
        case OP_ADDZUK:
        case OP_SUBZUK:
            if (table)
                for (const SSRCIND &e : SSRCINDARRAY(*table).items) {
                    if (e.key < 0 || e.value < 0)
                        continue;
                    if (op == OP_ADDZUK)
                        gamestate.addzuk(type, e.value);
                    else
                        gamestate.subzuk(type, e.value);
                }
            return 0;
        default: break;
        }
        if (op >= 0x80)
            return 0;
        int8_t source = int8_t(codeu8(code, pc));
        SSRCINDARRAY other;
        bool found = true;
        if (source >= FROM_SELECTEDMEMBER && source <= FROM_RECORD) {
            int16_t othervalue = -1;
            int16_t othermember = -1;
            found = readmembertable(context, source, other, othervalue, enemy, character, othermember, type);
        } else {
            found = coderecord(other, code, pc);
        }
        // A member or record that is not there gives nothing to copy: the table stays as it is
        // rather than being emptied.
        if (!table || !found)
            return 0;
        if (op == 20)
            *table = other;
        else
            setall(*table, other);
    }

    if (battler)
        recalc(*battler);
    if (type != TYPE_BATTLE && context.field)
        context.field->refreshcharas();
    return 0;
}
