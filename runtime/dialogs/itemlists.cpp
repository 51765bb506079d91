// The item dialog's lists of a member: its skills for use outside battle and its equipment and
// job slots; and the short forms that the member selection opens them with.
#include <algorithm>

#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/numinput.h"
#include "runtime/members/itemlist.h"
#include "runtime/members/memberexp.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/effectuse.h"
#include "runtime/rules/equipment.h"
#include "runtime/rules/statmerge.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "runtime/text/battlerdesc.h"
#include "runtime/text/msgtemplate.h"

namespace {

constexpr uint8_t KIND_FOLDER = 7;
// The flags form pairs for typeflags, one required and one forbidden, with the forbidding bit 16
// times the granting one: 1 and 16, 4 and 64, 8 and 128.
enum : int32_t {
    TYPE_HAS = 1,
    TYPE_HIDDEN = 16,
    TYPE_CHANGE = 4,
    TYPE_NOCHANGE = 64,
    TYPE_BATTLECHANGE = 8,
    TYPE_BATTLENOCHANGE = 128,
};

const SSKILLINFO *skillrecord(int16_t id) { return id >= 0 ? gamedb.skills.at(id) : nullptr; }

// The battler's skill list: its computed one, or its record's while nothing was computed yet.
const SJSKILLLIST &skilllistof(const CBCHARA &b)
{
    // An empty computed list counts as not computed, so the record's list is shown then. The
    // result is a reference into the battler and is valid only as long as the battler is.
    return b.current.skilluse.count() > 0 ? b.current.skilluse : b.stats.skilluse;
}

// The member rules' slot-type test by the list's data type.
bool typeflags(const CBCHARA &b, int datatype, int type, int32_t required, int32_t forbidden)
{
    // Any data type other than DATATYPE_EQTYPE is tested as a job slot, so callers must pass one
    // of the two slot types.
    return hastypeflags(b, datatype == DATATYPE_EQTYPE ? SLOTITEM : SLOTJOB, type, required, forbidden);
}

// What a member holds in a slot type: {found, id}.
int16_t slotcontent(const CMEMBER &m, int datatype, int type, bool *hasentry)
{
    // hasentry separates an entry that holds -1 from no entry at all, which the return value alone
    // cannot do. buildslots colours the content by it.
    const SSRCINDARRAY &table = datatype == DATATYPE_EQTYPE ? m.equipment : m.jobs;
    for (int i = 0; i < table.count(); i++)
        if (table[i].key == type) {
            *hasentry = true;
            return table[i].value;
        }
    *hasentry = false;
    return -1;
}

} // namespace

// Offers what can go into the one slot this dialog was opened for: jobs come from the whole job
// table, items from the party's bag.
void CITEMDIALOG::buildslotchoices()
{
    const CMEMBER *m = dynamic_cast<const CMEMBER *>(battler);
    if (!m)
        return;
    if (datatype == DATATYPE_JOB) {
        for (int j = 0; j < gamedb.jobs.count(); j++)
            if (const SJOBINFO *r = gamedb.jobs.at(j); r && canequipslot(slot, int16_t(j), SLOTJOB))
                cells.addcell(*r, nullptr, 7, COLOUR_T1, int16_t(j));
        // Emptying is offered as for an equipment slot: not on a fixed slot type.
        if (typechangeable(*m, SLOTJOB, slot, nullptr))
            cells.addcommand(36);
        return;
    }
    // Items need a party, since its bag is the source; without one the list stays empty.
    if (SPARTY *p = itemparty())
        filllist(p->bag, cells, battler, p, ITEMDLG_EQUIP, listflags, slot, pricerate);
}

// Puts the chosen id into the slot, where -1 means emptying it. On success the dialog closes, and
// on refusal it stays open for another choice.
void CITEMDIALOG::equipselected(int16_t id)
{
    CMEMBER *m = dynamic_cast<CMEMBER *>(battler);
    int kind = datatype == DATATYPE_ITEM ? SLOTITEM : SLOTJOB;
    // An open child, such as the message box of an earlier refusal, blocks a second choice until
    // it is gone.
    if (!m || child) {
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    SSTR refusal;
    // Emptying has no record to test, so only the slot itself is asked whether it may change.
    // Either test can fill refusal with the reason.
    bool allowed = id == -1 ? typechangeable(*m, kind, slot, &refusal) : canequip(*m, slot, id, kind, &refusal);
    // equip can still fail after the test has passed. The refusal may then be empty, in which case
    // no box opens and only the buzzer sounds.
    if (allowed && equip(*m, slot, id, 0x01 | 0x02, kind)) {
        armed = 0;
        close(0);
        // The hook is optional and runs after the change has succeeded, so it sees the member with
        // the new equipment or job.
        if (dialogseams.placemembers)
            dialogseams.placemembers();
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    if (refusal.notempty())
        openmessagebox(this, refusal.c_str(), rect);
    playdialogsound(DLGSOUND_BUZZER);
}

// Opens the choices for one slot type as a child dialog. It repeats the two tests by which
// buildslots marks a slot as changeable, so a slot that cannot be changed can be chosen but
// answers with the reason.
void CITEMDIALOG::chooseslot(int16_t type)
{
    CMEMBER *m = dynamic_cast<CMEMBER *>(battler);
    if (!m || child)
        return;
    const SJTYPE *t = datatype == DATATYPE_EQTYPE ? gamedb.eqtypes.at(type) : gamedb.jobtypes.at(type);
    MSGTEMPLATE refusal;
    // The actor and the slot type are set once, because both refusal messages below use them.
    refusal.actor = m;
    refusal.second = t;
    if (!typeflags(*m, datatype, type, TYPE_CHANGE, TYPE_NOCHANGE)) {
        refusal.text = gamedb.systexts[17];
        openmessage(this, refusal, rect);
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    // In battle a slot changes only where the type allows it there.
    if (battle && !typeflags(*m, datatype, type, TYPE_BATTLECHANGE, TYPE_BATTLENOCHANGE)) {
        refusal.text = gamedb.systexts[18];
        openmessage(this, refusal, rect);
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    // Passing a slot type of 0 or more makes makememberslots build the list of choices and not
    // another slot list.
    attachchild(makememberslots(this, field, battle, m, party, datatype, type), CHILD_SUBDIALOG);
    playdialogsound(DLGSOUND_DECIDE);
}

void CITEMDIALOG::buildskills()
{
    if (!battler)
        return;
    const SJSKILLLIST &list = skilllistof(*battler);
    int16_t costcdp = gamedb.base.costcdp;
    for (int i = 0; i < list.count(); i++) {
        int16_t id = list[i].skill;
        const SSKILLINFO *r = skillrecord(id);
        if (!r)
            continue;
        bool folder = r->skill.head().kind == KIND_FOLDER;
        // A folder's element table chooses its skills: those whose elements it turns to a factor
        // other than 1, read as resistances against them; the top list shows every skill.
        if (!folder && filter.count() > 0 && elementfactor(filter, r->skill.elements) == 1)
            continue;
        // Outside battle the field use is tested, in battle the battle's start test.
        int test = 1;
        if (!folder && mode == ITEMDLG_USE)
            test = useskill(battler, id, this, &rect, field, nullptr, 0) ? 1 : 0;
        else if (!folder && mode == ITEMDLG_BATTLE)
            test = battletest(id);
        bool usable = test != 0;
        // A skill without a cost entry shows "+0", so the column reads alike for every skill.
        SNMICEX cost;
        // The cost is shown as the change it causes: a cost of 5 gives "-5", a cost of -3 gives
        // "+3". Negating as unsigned avoids signed overflow for the lowest value. With a negative
        // costcdp there is no name, and the cell gets no second part.
        if (costcdp >= 0)
            cost.names.add(strformat("%+d", int32_t(0u - uint32_t(cdpcost(r->skill, *battler, costcdp)))).c_str());
        int32_t colour = folder ? COLOUR_T3 : test == 2 ? COLOUR_T2 : COLOUR_T1;
        cells.addcell(*r, cost.names.count() ? &cost : nullptr, usable ? 7 : 5, colour, id);
    }
}

void CITEMDIALOG::buildslots()
{
    const CMEMBER *m = dynamic_cast<const CMEMBER *>(battler);
    if (!m)
        return;
    bool equip = datatype == DATATYPE_EQTYPE;
    int count = equip ? gamedb.eqtypes.count() : gamedb.jobtypes.count();
    for (int type = 0; type < count; type++) {
        bool hasentry = false;
        int16_t held = slotcontent(*m, datatype, type, &hasentry);
        // A type is listed when it has the slot flag and is not hidden. An equipment type that
        // holds an item is listed regardless, so the item stays visible; job types have no such
        // exception.
        if (!typeflags(*m, datatype, type, TYPE_HAS, TYPE_HIDDEN) && !(equip && held >= 0))
            continue;
        const SJTYPE *t = equip ? gamedb.eqtypes.at(type) : gamedb.jobtypes.at(type);
        if (!t)
            continue;
        // An empty slot shows what its type shows for nothing.
        const SNMICEX *what = slotinfo(*m, type, equip ? SLOTITEM : SLOTJOB);
        SNMICEX sub = what ? cutname(*what, 24) : SNMICEX();
        // In battle a slot is changed only where its type allows it there too.
        bool changeable = typeflags(*m, datatype, type, TYPE_CHANGE, TYPE_NOCHANGE) &&
                          (!battle || typeflags(*m, datatype, type, TYPE_BATTLECHANGE, TYPE_BATTLENOCHANGE));
        // The flags tell whether the slot can be changed, while the second colour tells whether
        // the member has an entry for it, so the two can differ.
        cells.addcell(*t, &sub, changeable ? 7 : 5, COLOUR_T3, int16_t(type), CELLSOUND_DECIDE,
                      hasentry ? COLOUR_T1 : COLOUR_T3, 0);
    }
    int32_t shown = std::min<int32_t>(cells.count(), maxrows);
    // Rows and detail lines share 18 lines: 5 rows leave 13 for the detail, 16 rows leave 2, and
    // above 16 the detail keeps 1.
    detaillines = int16_t(shown > 16 ? 1 : 18 - shown);
}

// Moves the dialog to the next occupied formation slot in the direction of step, skipping empty
// ones.
void CITEMDIALOG::switchmember(int step)
{
    const SPARTY *p = itemparty();
    const CMEMBER *now = dynamic_cast<const CMEMBER *>(battler);
    int slots = p ? p->formation.count() : 0;
    if (slots <= 0 || !now)
        return;
    // If the present member is not in the formation, the search starts from slot 0.
    int from = 0;
    for (int i = 0; i < slots; i++)
        if (members.at(p->slotmember(i)) == now)
            from = i;
    // The last round, n equal to slots, lands on the starting slot again, so a member who is alone
    // in the party is simply kept.
    for (int n = 1; n <= slots; n++) {
        // The second remainder makes negative steps wrap: from slot 0 with step -1 and 4 slots, -1
        // % 4 is -1, adding 4 gives 3, and the result is slot 3.
        int slot = ((from + step * n) % slots + slots) % slots;
        if (CMEMBER *m = members.at(p->slotmember(slot))) {
            battler = m;
            break;
        }
    }
    playdialogsound(DLGSOUND_CURSOR);
    // The layout comes after battler has been replaced, so it works with the new member.
    layout();
}

std::unique_ptr<CSELECTBASE> makeskilllist(CSELECTBASE *owner, CMEMBER *member)
{
    if (!member)
        return nullptr;
    SSELECTOPTS o = itemdialogopts();
    o.maxcolumns = 2;
    o.mincolwidth = 32;
    // The cursor is to start on the skill id stored in the member's own variables.
    o.cursorid = member->memc.get16(SMEMVARIA_C::SKILL);
    return std::make_unique<CITEMDIALOG>(owner, owner ? owner->field : nullptr, owner ? owner->battle : nullptr, member,
                                         nullptr, ITEMDLG_USE, 0, DATATYPE_SKILL, "", -1, o, nullptr, 0, 100);
}

// Builds either of two lists. A negative slot gives the member's slot types; a slot of 0 or more
// gives the choices for that slot, with the data type turned from slot type to item or job. Any
// other data type, or a null member, gives a null pointer.
std::unique_ptr<CITEMDIALOG> makememberslots(CESSENCE *owner, CFIELD *field, CBATTLE *battle, CMEMBER *member,
                                             SPARTY *party, int datatype, int16_t slot)
{
    if (!member || (datatype != DATATYPE_EQTYPE && datatype != DATATYPE_JOBTYPE))
        return nullptr;
    bool equip = datatype == DATATYPE_EQTYPE;
    SSELECTOPTS o = itemdialogopts();
    o.maxcolumns = 1;
    o.mincolwidth = 32;
    const SNMICEX *t = getsysmsg(equip ? 16 : 17);
    SSTR title = t ? displayname(*t) : SSTR("");
    if (slot >= 0) {
        o.maxrows = 16;
        return std::make_unique<CITEMDIALOG>(owner, field, battle, member, party, ITEMDLG_EQUIP, 0,
                                             int16_t(equip ? DATATYPE_ITEM : DATATYPE_JOB), title.c_str(), slot, o,
                                             nullptr, 0, 100);
    }
    o.maxrows = 8;
    o.maxcolwidth = 64;
    o.cursorid = 0;
    return std::make_unique<CITEMDIALOG>(owner, field, battle, member, party, ITEMDLG_EQUIP, 0, int16_t(datatype),
                                         title.c_str(), -1, o, nullptr, 0, 100);
}

std::unique_ptr<CSELECTBASE> makeslotlist(CSELECTBASE *owner, CMEMBER *member, int datatype)
{
    return makememberslots(owner, owner ? owner->field : nullptr, owner ? owner->battle : nullptr, member, nullptr,
                           datatype, -1);
}

std::unique_ptr<CESSENCE> makeeventnumberdialog(CESSENCE *owner, CFIELD *, CBATTLE *, const SNUMBERENTRY &e)
{
    // The field and battle arguments are unnamed because the number dialog takes neither; they
    // remain so that the signature fits the evworld hook.
    return std::make_unique<CINPNUMDLG>(owner, e.prompt, e.digits, e.x, e.y, e.rate, nullptr, e.minimum, e.maximum,
                                        e.initial, e.mode, e.source, e.cancelable);
}

std::unique_ptr<CESSENCE> makeeventitemdialog(CESSENCE *owner, CFIELD *fieldtask, CBATTLE *battletask, int32_t x,
                                              int32_t y, int16_t count, int mode, int flag, int16_t param)
{
    SSELECTOPTS o = itemdialogopts();
    o.anchorx = x;
    o.anchory = y;
    // With count 3 and param 120 a shop opens as number 3 at rate 120. In another mode a count of
    // 120 is the rate, the slot is -1 and param is not used.
    bool shop = mode == ITEMDLG_SHOP;
    // A shop's count names the shop and its operand is the price rate; other lists take the count
    // as their price rate.
    return std::make_unique<CITEMDIALOG>(owner, fieldtask, battletask, nullptr, nullptr, uint8_t(mode), uint8_t(flag),
                                         int16_t(DATATYPE_ITEM), "", shop ? count : int16_t(-1), o, nullptr, 0,
                                         shop ? param : count);
}

void installitemdialogs()
{
    // Only function pointers are stored here. Each dialog is built when its hook is called, so
    // this must run before script or member selection code opens one.
    dialogseams.skilllist = makeskilllist;
    dialogseams.slotlist = makeslotlist;
    evworld.numberdialog = makeeventnumberdialog;
    evworld.itemdialog = makeeventitemdialog;
}
