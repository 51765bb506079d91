// The party command: a party's formation, leader, money and names, and its counts.
#include <memory>

#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/dialogs/memchange.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/events/listdlgcmd.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/partyrules.h"
#include "runtime/script/codereader.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/script/fieldseam.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"

namespace {

enum : uint8_t {
    P_OFF, P_ON, P_CHECK, P_CHANGE, P_ALL, P_COUNT, P_ALVCOUNT, P_MXCOUNT, P_HEADIS, P_HEADSET, P_HEADINC,
    P_RESIZE, P_RESETPOS, P_NAMES, P_GOLD, P_ISZENMETSU, P_CHANGEDLG, P_ADDABLE, P_ADDPARTY, P_STCD,
};
// The mode byte of a mode word the compiler did not know.
constexpr uint8_t P_UNKNOWN = 0xFF;
// The operator that puts the party's initial money back.
constexpr uint8_t GOLD_RESET = 0xFE;

bool validmember(int16_t m) { return m >= 0 && m < members.count(); }

// The first member that may join the party: listed and movable, not out, and (unless flag)
// held by no other party; -1 when there is none.
int16_t findfreemember(int16_t party, uint8_t flag)
{
    for (int16_t m = 0; m < members.count(); m++) {
        const CMEMBER &member = *members.at(m);
        if ((memberflags(member) & 3) != 3 || !testcondstate(member, 3))
            continue;
        if (flag || parties.findparty(m, party) < 0)
            return m;
    }
    return -1;
}

// After a change of the formation: the members placed again, a leader that holds a member,
// the field's characters showing the party.
void settle(SEVRUNNER &context, SPARTY &party)
{
    if (dialogseams.placemembers)
        dialogseams.placemembers();
    party.fixleader();
    if (fieldscene(context.field))
        fieldseam.refreshcharas(context.field);
}

int16_t leadermember(const SPARTY &party) { return party.slotmember(party.partyc.get16(SPARTY_C::LEADER)); }

// The member sub-commands: an optional flag byte, a member, for change a second member.
void memberpart(SEVRUNNER &context, SPARTY *party, uint8_t sub, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t flag = sub == P_ON || sub == P_CHANGE ? codeu8(code, pc) : 0;
    int16_t m = readid(code, pc, context.selected);
    int16_t second = sub == P_CHANGE ? readid(code, pc, context.selected) : int16_t(-1);
    if (!party || !validmember(m))
        return;
    SFORMATION &f = party->formation;
    switch (sub) {
    case P_OFF:
        if (f.membercount() < 2)
            return;
        f.removemember(m);
        break;
    case P_ON:
        f.addmember(m, flag);
        break;
    case P_CHECK:
        judge.apply(f.slotbyid(m) >= 0);
        return;
    case P_CHANGE:
        // No second member (an empty field) leaves the slot empty; one beyond the table changes nothing.
        if (second >= members.count())
            return;
        f.putmember(m, second < 0 ? int16_t(-1) : second, flag);
        break;
    case P_HEADIS:
        judge.apply(leadermember(*party) == m);
        return;
    case P_HEADSET: {
        int16_t slot = f.slotbyid(m);
        if (slot < 0)
            return;
        party->partyc.set16(SPARTY_C::LEADER, slot);
        break;
    }
    default:
        return;
    }
    settle(context, *party);
}

void countpart(SEVRUNNER &context, SPARTY *party, uint8_t sub, SJUDGE &judge)
{
    uint8_t op = codeu8(context.code, context.pc);
    int16_t value = op & 0x80 ? int16_t(0) : codes16(context.code, context.pc);
    if (!party)
        return;
    const SFORMATION &f = party->formation;
    int16_t c = sub == P_COUNT ? f.membercount() : sub == P_ALVCOUNT ? countable(f) : f.count();
    if (value < 0)
        value = f.count();
    if (!(op & 0x80))
        judge.apply(op < 20 ? judgeint(c, value, op) : 0);
    gamestate.flags.set(1, c);
}

void gold(SEVRUNNER &context, SPARTY *party, SJUDGE &judge)
{
    uint8_t op = codeu8(context.code, context.pc);
    if (op == GOLD_RESET) {
        SPARTY stored;
        if (party && stored.load(gamestate.party))
            party->addmoney(stored.money() - party->money());
        return;
    }
    if (op & 0x80) {
        if (party)
            gamestate.flags.set(1, int32_t(party->money()));
        return;
    }
    int64_t v = readevalexpr(context.code, context.pc, &context, context.field, context.battle, &judge);
    if (!party)
        return;
    int64_t money = party->money();
    if (op < 20)
        judge.apply(judgeint(money, v, op));
    else
        party->addmoney(assignint(money, v, op) - money);
}

// The member change dialog over the party: opened on the first run (the command runs again),
// its result taken on the run after it has ended.
int changedialog(SEVRUNNER &context, SPARTY *party, int16_t id, uint32_t start, SJUDGE &judge)
{
    uint8_t flags = codeu8(context.code, context.pc);
    CESSENCE *owner = context.owner;
    CFIELD *field = fieldscene(context.field) ? context.field : nullptr;
    if (!owner || !field || !party)
        return 0;
    if (owner->resultpending) {
        judge.apply(owner->childresult >= 0);
        owner->resultpending = 0;
        return 0;
    }
    if (alldown(party->formation) && findfreemember(id, flags) < 0) {
        judge.apply(0);
        return 0;
    }
    if (owner->child)
        return 0;
    owner->attachchild(std::make_unique<CMEMCHANGEDIALOG>(owner, field, id, flags), CHILD_ASK);
    context.pc = start;
    return 1;
}

} // namespace

int partycmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int16_t id = readid(code, pc, context.selected);
    if (id < 0)
        id = gamestate.party;
    SPARTY *party = parties.at(id);
    uint8_t sub = codeu8(code, pc);
    switch (sub) {
    case P_OFF:
    case P_ON:
    case P_CHECK:
    case P_CHANGE:
    case P_HEADIS:
    case P_HEADSET:
        memberpart(context, party, sub, judge);
        break;
    case P_ALL: {
        SINDEXARRAY list;
        codeidlist(code, pc, list);
        uint8_t takeall = codeu8(code, pc);
        if (!party)
            break;
        SFORMATION &f = party->formation;
        for (int i = 0; i < f.count() && i < list.count(); i++) {
            int16_t m = list[i];
            if (m >= 0 && parties.findparty(m, id) >= 0 && !takeall)
                continue;
            f[i].member = m;
        }
        f.validate();
        f.unshare();
        settle(context, *party);
        break;
    }
    case P_COUNT:
    case P_ALVCOUNT:
    case P_MXCOUNT:
        countpart(context, party, sub, judge);
        break;
    case P_HEADINC:
        if (party) {
            party->nextleader();
            settle(context, *party);
        }
        break;
    case P_RESIZE: {
        SFORMATION f;
        if (coderecord(f, code, pc) && party) {
            party->copyformation(f);
            settle(context, *party);
        }
        break;
    }
    case P_RESETPOS:
        if (party) {
            party->reloadformation();
            settle(context, *party);
        }
        break;
    case P_NAMES:
        return namescmd(context, party, -1, id, start, judge);
    case P_GOLD:
        gold(context, party, judge);
        break;
    case P_ISZENMETSU:
        if (party)
            judge.apply(alldown(party->formation));
        break;
    case P_CHANGEDLG:
        return changedialog(context, party, id, start, judge);
    case P_ADDABLE: {
        uint8_t flag = codeu8(code, pc);
        if (party)
            judge.apply(!alldown(party->formation) || findfreemember(id, flag) >= 0);
        break;
    }
    case P_ADDPARTY: {
        int16_t other = readid(code, pc, context.selected);
        if (party && party->formation.takeparty(other))
            settle(context, *party);
        break;
    }
    case P_STCD:
        return party ? partylistdialog(context, party) : 0;
    case P_UNKNOWN:
        // A mode word the compiler did not know still carries its member: read over it.
        codes16(code, pc);
        break;
    default:
        break;
    }
    return 0;
}
