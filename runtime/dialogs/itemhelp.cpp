// The help line, the detail page and the detail picture of the item dialog's cell under the cursor.
#include "core/data/battler.h"
#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/dialogs/shopentry.h"
#include "runtime/host/picture.h"
#include "runtime/members/recorddesc.h"
#include "runtime/rules/condpictures.h"
#include "runtime/text/battlerdesc.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgexpand.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

namespace {

// The MSG_ numbers are keys for getsysmsg and the TEXT_ numbers are keys for basetext, so they
// cannot be exchanged.
constexpr int MSG_PRICE = 65, MSG_CURRENCY = 55, MSG_PLACEHOLDER = 43;
constexpr int TEXT_NOTFORSALE = 898, TEXT_STORED = 948;

// Gives the bare name, while msgdisplay gives the display form. Both turn a null system message
// into an empty string, so callers can join the results without testing them.
SSTR msgname0(int n)
{
    const SNMICEX *m = getsysmsg(n);
    return m ? m->getname() : SSTR("");
}

SSTR msgdisplay(int n)
{
    const SNMICEX *m = getsysmsg(n);
    return m ? displayname(*m) : SSTR("");
}

// The description page of a record of a data type other than items. The cell holds a copy of
// the record: records read from the data file's sections are not kept, so it stands for them.
void describerecord(int type, int16_t id, const SNMICEX &cell, SSTR &text, SSTR &titletext)
{
    // A branch writes to text and titletext only when its record is found. For an unknown or
    // negative id both keep what the caller passed in.
    switch (type) {
    case DATATYPE_MEMBER:
        if (const CMEMBER *m = members.at(id))
            describemember(*m, &text, &titletext);
        return;
    case DATATYPE_ENEMY:
        if (id >= 0) {
            // The enemy is loaded into a local object, which lasts just until the end of this
            // block, so nothing may keep a pointer into it.
            SBCHLOAD enemy(id);
            describeenemy(enemy, id, &text, &titletext);
        }
        return;
    case DATATYPE_PARTY:
        if (const SPARTY *p = id >= 0 ? parties.at(id) : nullptr)
            describeparty(*p, &text, &titletext);
        return;
    case DATATYPE_ENEMYGROUP: {
        SENEMYGROUP group;
        if (loadrecord(group, SECTION_ENEMYGROUPS, id))
            describeenemygroup(group, &text, &titletext, nullptr, id);
        return;
    }
    case DATATYPE_ITEM:
        if (const SITEMINFO *r = id >= 0 ? gamedb.items.at(id) : nullptr)
            describeitem(*r, id, &text, &titletext);
        return;
    case DATATYPE_SKILL:
        if (const SSKILLINFO *r = id >= 0 ? gamedb.skills.at(id) : nullptr)
            describeskill(*r, &text, &titletext);
        return;
    case DATATYPE_JOB:
        if (const SJOBINFO *r = id >= 0 ? gamedb.jobs.at(id) : nullptr)
            describejob(*r, &text, &titletext);
        return;
    case DATATYPE_COND:
        if (const SCONDINFO *r = id >= 0 ? gamedb.conds.at(id) : nullptr)
            describecond(*r, &text, &titletext);
        return;
    default:
        // The cell's copy is used only when infolist has no list for the type. If there is a list
        // but the id is negative, or the entry is not an SNMICEX, nothing is written.
        if (const SVOIDARRAY *list = gamedb.infolist(type)) {
            if (const auto *r = dynamic_cast<const SNMICEX *>(id >= 0 ? list->get(id) : nullptr))
                ::describe(*r, &text, &titletext);
        } else {
            ::describe(cell, &text, &titletext);
        }
        return;
    }
}

// What a member holds in a slot type: an item (kind 7) or a job (kind 9); -1 when nothing.
int16_t slotholding(const CMEMBER &m, int kind, int16_t type)
{
    // Each entry pairs a slot type as key with the held id as value. The first match wins, and a
    // stored -1 reads the same as a missing entry.
    const SSRCINDARRAY &table = kind == DATATYPE_ITEM ? m.equipment : m.jobs;
    for (const SSRCIND &e : table.items)
        if (e.key == type)
            return e.value;
    return -1;
}

// The stat block of an item's equipment part or of a job; none for anything else.
const SJSKSTAT *choiceblock(int kind, int16_t id)
{
    // A negative id gives null, so the -1 that slotholding returns for an empty slot passes
    // straight through slotblock. The pointer refers into the gamedb record and is not a copy.
    if (kind == DATATYPE_ITEM) {
        const SITEMINFO *r = id >= 0 ? gamedb.items.at(id) : nullptr;
        return r && r->equip ? &r->equip->stats : nullptr;
    }
    const SJOBINFO *r = id >= 0 ? gamedb.jobs.at(id) : nullptr;
    return r ? &r->stats : nullptr;
}

const SJSKSTAT *slotblock(const CMEMBER &m, int kind, int16_t type)
{
    return choiceblock(kind, slotholding(m, kind, type));
}

} // namespace

// Starts from the cell's own text, then lets the mode and data type add to it or replace it. The
// branches are tried in order and each one that applies returns, so moving one changes which text
// wins.
void CITEMDIALOG::describe(SSTR &text)
{
    const SSLCCELL *cell = cells.at(cursorindex());
    if (!cell)
        return;
    if (cell->text.notempty()) {
        SEXPANDENV env;
        env.field = field;
        expandmessage(text, cell->text.c_str(), env);
    }
    // The skill and slot lists create their cells with flags 7 or 5, and both contain bit 4, so an
    // entry that cannot be used still gets its help. A negative id has no record to describe.
    if (!(cell->flags & 4) || cell->id < 0)
        return;
    if (mode == ITEMDLG_EQUIP && (datatype == DATATYPE_EQTYPE || datatype == DATATYPE_JOBTYPE)) {
        // The own text of what the member holds in the slot.
        const CMEMBER *member = dynamic_cast<const CMEMBER *>(battler);
        // In a slot list the cell's id is a slot type, not an item or job, so the held id has to
        // be looked up before there is a record to show.
        bool equip = datatype == DATATYPE_EQTYPE;
        int16_t held = member ? slotholding(*member, equip ? DATATYPE_ITEM : DATATYPE_JOB, cell->id) : -1;
        const SNMICEX *r = held < 0 ? nullptr
                           : equip  ? static_cast<const SNMICEX *>(gamedb.items.at(held))
                                    : static_cast<const SNMICEX *>(gamedb.jobs.at(held));
        if (r) {
            // The clear drops the slot type's text expanded above, so the held record's text
            // stands alone. For an empty slot this is skipped and the type's text stays.
            text.clear();
            SEXPANDENV env;
            expandmessage(text, r->text.c_str(), env);
        }
        return;
    }
    if (mode == ITEMDLG_BATTLE && (datatype == DATATYPE_SKILL || datatype == DATATYPE_ITEM)) {
        // This text is added below the cell's own text, whereas the sell, deposit and withdraw
        // cases below replace it.
        text.addwithsep("\n", battleescapetext(cell->id).c_str());
        return;
    }
    // Shop cells must leave here because their id is an index into shop.entries, as detailtext
    // reads it. Used as an item id, it would describe the wrong item.
    if (datatype != DATATYPE_ITEM || mode == ITEMDLG_SHOP)
        return;
    int16_t item = cell->id;
    const SITEMINFO *r = gamedb.items.at(item);
    if (!r)
        return;
    int64_t price = r->itemc.get64(SITEMINFO_C::PRICE);
    switch (mode) {
    case ITEMDLG_SELL:
        // A negative price marks an item that cannot be sold, so it must be caught before any
        // amount is formatted.
        if (price < 0) {
            text = basetext(TEXT_NOTFORSALE);
            return;
        }
        text = msgdisplay(MSG_PRICE) + "：" + groupednumber(itemprice(item, pricerate), groupsize()) +
               msgname0(MSG_CURRENCY);
        // The base price is added only when the rate changes it: at rate 50 an item priced 200
        // shows itemprice's result followed by 200 in brackets, while at rate 100 the bracket
        // would only repeat the amount.
        if (pricerate != 100)
            text += SSTR("（基本：") + groupednumber(price, groupsize()) + msgname0(MSG_CURRENCY) + "）";
        return;
    case ITEMDLG_DEPOSIT:
        text = basetext(TEXT_STORED) + "：" + SSTR(int32_t(gamestate.items.get(item)));
        return;
    case ITEMDLG_WITHDRAW:
        if (SPARTY *p = itemparty())
            text = helditemtext(*p, item);
        return;
    default:
        return;
    }
}

// Fills the page body and its title for the cell under the cursor. With the detail off, the equip
// mode compares stats here instead of describing a record.
void CITEMDIALOG::detailtext(SSTR &text, SSTR &titletext)
{
    const SSLCCELL *cell = cells.at(cursorindex());
    if (!cell || !(cell->flags & 4))
        return;
    const CMEMBER *member = dynamic_cast<const CMEMBER *>(battler);
    bool slotlist = datatype == DATATYPE_EQTYPE || datatype == DATATYPE_JOBTYPE;
    if (mode == ITEMDLG_EQUIP && !detailon) {
        // What the choice would change against what the slot holds now.
        if (member && (datatype == DATATYPE_ITEM || datatype == DATATYPE_JOB))
            stattext(text, slotblock(*member, datatype, slot), choiceblock(datatype, cell->id),
                     member->memc.get16(SMEMVARIA_C::LEVEL), member, 0);
        return;
    }
    if (mode == ITEMDLG_EQUIP && slotlist) {
        if (!member)
            return;
        bool equip = datatype == DATATYPE_EQTYPE;
        int16_t held = slotholding(*member, equip ? DATATYPE_ITEM : DATATYPE_JOB, cell->id);
        if (held >= 0)
            describerecord(equip ? DATATYPE_ITEM : DATATYPE_JOB, held, *cell, text, titletext);
        return;
    }
    if (datatype >= 19 && datatype <= 22) {
        // Only the title is asked for; the null body argument leaves text as the caller passed it.
        describenames(*cell, nullptr, &titletext);
        return;
    }
    if (datatype != DATATYPE_ITEM) {
        describerecord(datatype, cell->id, *cell, text, titletext);
        return;
    }
    if (mode != ITEMDLG_SHOP) {
        if (const SITEMINFO *r = cell->id >= 0 ? gamedb.items.at(cell->id) : nullptr)
            describeitem(*r, cell->id, &text, &titletext);
        return;
    }
    // In a shop the id is a position in shop.entries, so it is checked against the count before it
    // is used as an index. The item id then comes from shopitem.
    if (cell->id < 0 || cell->id >= shop.count())
        return;
    const SSHOPENTRY &e = shop.entries[size_t(cell->id)];
    int16_t item = shopitem(e);
    const SITEMINFO *r = item >= 0 ? gamedb.items.at(item) : nullptr;
    if (!r)
        return;
    SSTR body;
    // The real description needs display state 3 or the entry's DSPUNKNOWN value; otherwise the
    // placeholder message supplies both body and title. The material list below is added in either
    // case.
    if (displaystate(*r, DATATYPE_ITEM, item) == 3 || e.entryc.get8(SSHOPENTRY_C::DSPUNKNOWN)) {
        describeitem(*r, item, &body, &titletext);
    } else if (const SNMICEX *m = getsysmsg(MSG_PLACEHOLDER)) {
        describenames(*m, &body, &titletext);
    }
    if (e.materials.count() == 0) {
        text = body;
        return;
    }
    SSTR page;
    SPARTY *p = itemparty();
    addheading(page, msgdisplay(73).c_str());
    for (const SSRCSHORT &m : e.materials.slots()) {
        const SITEMINFO *mr = m.key >= 0 ? gamedb.items.at(m.key) : nullptr;
        if (!mr)
            continue;
        int16_t held = p ? p->bag.get(m.key) : 0;
        page += "\n";
        // A line gets the extra code when the party holds too little: with 3 needed, holding 2
        // marks it and holding 3 does not. Without a party the count is 0, so any positive need is
        // marked.
        if (held < m.value)
            page += "%cdw";
        page += displayname(*mr) + "×" + SSTR(int32_t(m.value)) + " (" + (p ? helditemtext(*p, m.key) : SSTR("0")) +
                ")%cd";
    }
    // The materials come first, and the "\r" separates them from the item's own description.
    text = page + "\r" + body;
}

namespace {

// The battle picture a battler shows with no condition: its first stand picture.
int16_t standpicture(const SSRCINDARRAY &battlepics)
{
    // Only key 0 counts, and the entries with other keys are passed over. The -1 result makes
    // setdetailpicture leave the player's base unset.
    for (const SSRCIND &e : battlepics.items)
        if (e.key == 0)
            return e.value;
    return -1;
}

// Covers eight consecutive data types, so their numbers must stay adjacent. detailcategory and
// setdetailpicture both rely on this test and so agree on what a cell's id means.
bool picturelist(int datatype) { return datatype >= DATATYPE_PICTURE_FIRST && datatype <= DATATYPE_PICTURE_FIRST + 7; }

} // namespace

int CITEMDIALOG::detailcategory() const
{
    if (picturelist(datatype))
        return typetocategory(datatype);
    return PIC_BATTLE;
}

void CITEMDIALOG::setdetailpicture()
{
    // The player is reset before any early return, so a cell without a picture does not keep
    // showing the previous cell's.
    detailplayer = SANIPLAYER();
    const SSLCCELL *cell = cells.at(cursorindex());
    if (!cell || cell->id < 0)
        return;
    int16_t picture = -1;
    if (datatype == DATATYPE_MEMBER) {
        if (const CMEMBER *m = members.at(cell->id))
            picture = standpicture(m->current.pictures.battlepics.count() ? m->current.pictures.battlepics
                                                                            : m->stats.pictures.battlepics);
    } else if (datatype == DATATYPE_ENEMY) {
        SBCHLOAD enemy(cell->id);
        picture = standpicture(enemy.stats.pictures.battlepics);
    } else if (picturelist(datatype)) {
        picture = cell->id;
        // The turning display holds before its first turn.
        detailplayer.loopcount = 64;
    }
    if (picture >= 0)
        detailplayer.base = uint16_t(picture);
}

// Applies the frame or cursor picture under the cursor to the live window style. The comparison
// with the style's present value keeps the skin or cursors from being reloaded on every call while
// the choice stays the same.
void CITEMDIALOG::previewpicture()
{
    const SSLCCELL *cell = cells.at(cursorindex());
    if (!detailpicture() || !cell || !(cell->flags & 4))
        return;
    int category = detailcategory();
    if (category == PIC_FRAME && winstyle.head.frame != int16_t(detailplayer.base)) {
        winstyle.head.frame = int16_t(detailplayer.base);
        winstyle.loadskin();
    } else if (category == PIC_CURSOR && winstyle.head.cursors[0] != int16_t(detailplayer.base)) {
        winstyle.head.cursors[0] = int16_t(detailplayer.base);
        winstyle.loadcursors();
    }
    detailplayer.stepturning(8, category, detaildirection);
}

void CITEMDIALOG::readinput()
{
    // The base class goes first because it may move the cursor, and the preview must look up the
    // cell where the cursor ends.
    CSELECTBOX::readinput();
    previewpicture();
}
