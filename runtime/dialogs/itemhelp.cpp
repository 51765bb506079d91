// The help line and the detail page of the item dialog's cell under the cursor.
#include "core/data/datatypes.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/dialogs/shopentry.h"
#include "runtime/events/msgexpand.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/recorddesc.h"
#include "runtime/text/textpieces.h"

namespace {

constexpr int MSG_PRICE = 65, MSG_CURRENCY = 55, MSG_PLACEHOLDER = 43;
constexpr int TEXT_NOTFORSALE = 898, TEXT_STORED = 948;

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

// The description page of a record of a data type other than items.
void describerecord(int type, int16_t id, SSTR &text, SSTR &titletext)
{
    switch (type) {
    case DATATYPE_ENEMY:
        if (id >= 0) {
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
    case 19: case 20: case 21: case 22:
        return;
    default:
        if (const SVOIDARRAY *list = gamedb.infolist(type))
            if (const auto *r = dynamic_cast<const SNMICEX *>(id >= 0 ? list->get(id) : nullptr))
                ::describe(*r, &text, &titletext);
        return;
    }
}

} // namespace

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
    if (!(cell->flags & 4) || cell->id < 0 || datatype != DATATYPE_ITEM || mode == ITEMDLG_SHOP)
        return;
    int16_t item = cell->id;
    const SITEMINFO *r = gamedb.items.at(item);
    if (!r)
        return;
    int64_t price = r->itemc.get64(SITEMINFO_C::PRICE);
    switch (mode) {
    case ITEMDLG_SELL:
        if (price < 0) {
            text = basetext(TEXT_NOTFORSALE);
            return;
        }
        text = msgdisplay(MSG_PRICE) + "：" + groupednumber(itemprice(item, pricerate), groupsize()) +
               msgname0(MSG_CURRENCY);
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

void CITEMDIALOG::detailtext(SSTR &text, SSTR &titletext)
{
    const SSLCCELL *cell = cells.at(cursorindex());
    if (!cell || !(cell->flags & 4))
        return;
    if (datatype != DATATYPE_ITEM) {
        describerecord(datatype, cell->id, text, titletext);
        return;
    }
    if (mode != ITEMDLG_SHOP) {
        if (const SITEMINFO *r = cell->id >= 0 ? gamedb.items.at(cell->id) : nullptr)
            describeitem(*r, cell->id, &text, &titletext);
        return;
    }
    if (cell->id < 0 || cell->id >= shop.count())
        return;
    const SSHOPENTRY &e = shop.entries[size_t(cell->id)];
    int16_t item = shopitem(e);
    const SITEMINFO *r = item >= 0 ? gamedb.items.at(item) : nullptr;
    if (!r)
        return;
    SSTR body;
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
        if (held < m.value)
            page += "%cdw";
        page += displayname(*mr) + "×" + SSTR(int32_t(m.value)) + " (" + (p ? helditemtext(*p, m.key) : SSTR("0")) +
                ")%cd";
    }
    text = page + "\r" + body;
}
