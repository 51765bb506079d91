/*
 * Lists a party's items, a battler's skills or conditions, shop goods, stored items and other
 * records in one dialog, and acts on the chosen cell. The mode and data type together decide what
 * buildlist fills in and where selected sends a choice. Record cells have ids from 0 up and
 * command cells negative ones, so selected can tell them apart; commands mostly switch the mode in
 * place. After a choice the list is laid out again unless the dialog is closing. Sort order and
 * switches live in the game state's flag words, so they outlast the dialog. The base class pages
 * and draws the detail panel.
 */
#include "runtime/dialogs/itemdialog.h"

#include <algorithm>

#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/numinput.h"
#include "runtime/dialogs/shopentry.h"
#include "runtime/dialogs/sortdialog.h"
#include "runtime/host/glyph.h"
#include "runtime/host/music.h"
#include "runtime/host/winstyle.h"
#include "runtime/members/itemlist.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/condpictures.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/tagtext.h"
#include "runtime/text/textpieces.h"

namespace {

constexpr int SWITCHWORD = 4;
constexpr int SORTWORD = 3;
constexpr int16_t STORAGELIMIT = 9999;

// System messages of the command cells and labels.
enum {
    MSG_USE = 22, MSG_SORT = 23, MSG_ARRANGE = 24, MSG_DISCARD = 25, MSG_SHOP = 26, MSG_SELL = 27,
    MSG_QUANTITYON = 28, MSG_QUANTITYOFF = 29, MSG_EMPTYSLOT = 30, MSG_LISTSOME = 31, MSG_LISTALL = 32,
    MSG_DEPOSIT = 33, MSG_WITHDRAW = 34, MSG_STORAGE = 35, MSG_EMPTYJOB = 36, MSG_DETAILA = 39, MSG_DETAILB = 40,
    MSG_PLACEHOLDER = 43, MSG_MONEY = 48,
};
// System texts of the refusals.
enum {
    TEXT_MONEYFULL = 13, TEXT_NOROOM = 20, TEXT_KEEPSELL = 21, TEXT_KEEPDISCARD = 22, TEXT_NOTSTORABLE = 23,
    TEXT_STORAGEFULL = 24,
};

SSTR msgname(int n)
{
    const SNMICEX *m = getsysmsg(n);
    return m ? displayname(*m) : SSTR("");
}

// Negative ids are stopped here, so callers may pass an empty slot's value and test for null.
const SITEMINFO *itemrecord(int16_t id) { return id >= 0 ? gamedb.items.at(id) : nullptr; }

} // namespace

// A flag array too short to hold the word reads as 0, which means that each switch is off.
int32_t switchword() { return gamestate.flags.count() > SWITCHWORD ? gamestate.flags.get(SWITCHWORD) : 0; }

void toggleswitch(int32_t bits)
{
    // The array must be long enough before the word is changed in place: word 4 needs five
    // entries.
    if (gamestate.flags.count() < SWITCHWORD + 1)
        gamestate.flags.resize(SWITCHWORD + 1);
    gamestate.flags.at(SWITCHWORD) ^= bits;
}

void sortpartyitems(SPARTY &p)
{
    p.bag.normalize();
    int32_t order = gamestate.flags.count() > SORTWORD ? gamestate.flags.get(SORTWORD) : 0;
    // The bag is normalized in any case, but a negative order leaves the items in the player's own
    // arrangement.
    if (order >= 0)
        p.bag.sort(int8_t(order));
}

SSELECTOPTS itemdialogopts()
{
    SSELECTOPTS o;
    o.anchorx = screenrect.left + 64;
    o.anchory = screenrect.top + 48;
    o.linegap = gamedb.base.margins[3]; // the item dialogs' own line gap (top bit set: the default)
    o.frames = 0;
    o.helpwrap = 64;
    o.helpwidth = 64;
    o.maxcolumns = 2;
    o.mincolwidth = 32;
    return o;
}

SSELECTOPTS fullformlimits(SSELECTOPTS o)
{
    // Where no minimum is given, the maximum becomes the minimum, so the box keeps its full size
    // with few cells: a limit of 16 rows also gives at least 16.
    if (o.minrows <= 0)
        o.minrows = o.maxrows;
    if (o.mincolumns <= 0)
        o.mincolumns = o.maxcolumns;
    return o;
}

// ---- CITEMDLGBASE ----

CITEMDLGBASE::CITEMDLGBASE(CESSENCE *creator, CFIELD *fieldtask, CBATTLE *battletask, const SSELECTOPTS &opts)
    : CSELECTBOX(creator, fieldtask, battletask, opts), detaillines(gamedb.base.boxheights[0])
{
    // Must be at least 1, since detailpages divides by it.
    if (detaillines < 1)
        detaillines = 16;
}

void CITEMDLGBASE::extra1()
{
    detailon = !detailon;
    playdialogsound(DLGSOUND_CURSOR);
}

namespace {

// The detail panel's wrap in cells for its text at x.
int32_t detailwrap(int32_t x, int32_t margin) { return std::max<int32_t>((screenrect.right - 2 * margin - x) / 8, 1); }

} // namespace

// The panel's window (not its text) starts beside the box.
int32_t CITEMDLGBASE::detailx() const { return rect.right + 2 * winstyle.skin.border + margin; }

int32_t CITEMDLGBASE::detailpages() const
{
    // Counts by laying out the text from each page's first line until a page has no lines. A
    // picture adds a page of its own, and the result is at least 1, because extra2 and extra3 take
    // a remainder by it.
    int32_t pages = 0;
    if (detailbody.notempty() && detaillines > 0) {
        // Laid out page by page as the panel shows them, so that a page break ("\r") starts a
        // page of its own; a page exists while its layout reaches a line. Each page holds at
        // least one byte of the text or one break.
        const int32_t wrap = detailwrap(detailx(), margin);
        // Bounds the loop: a body of 40 bytes can have at most 41 pages. The other limit keeps
        // pages * detaillines within 32 bits.
        const int32_t most = int32_t(std::min<size_t>(detailbody.length(), INT32_MAX / detaillines - 1)) + 1;
        pages = 1;
        while (pages < most &&
               layouttext(detailbody.c_str(), UINT32_MAX, wrap, detaillines, pages * detaillines, 0, winstyle).lines > 0)
            pages++;
    }
    if (detailpicture())
        pages++;
    return std::max(pages, 1);
}

void CITEMDLGBASE::drawtab(int32_t x, int32_t y, int text) const
{
    const SSTR &t = text >= 0 && text < SGAMEDB::systextcount ? gamedb.systexts[text] : SSTR();
    if (!t.notempty())
        return;
    // Eight pixels per byte of the text, which is how the window is made to fit the 8 by 16 font.
    int32_t w = 8 * int32_t(t.length());
    SRECT r{x, y - 16, x + w, y};
    winstyle.skin.draw(r, !child, winstyle.head.tiling, uint32_t(winstyle.head.colours[5]));
    drawtext(x, y - 16, t.c_str(), winstyle.head.colours[0], winstyle.head.colours[5], 8, 16, systemface, 1);
}

void CITEMDLGBASE::drawdetailpanel(int32_t x, int32_t y) const
{
    TEXTWINDOWPARAMS w;
    w.x = x;
    w.y = y;
    w.title = detailtitle.c_str();
    w.body = detailbody.c_str();
    w.colour = uint32_t(winstyle.head.colours[0]);
    w.wrap = detailwrap(x, margin);
    w.pagelines = detaillines;
    w.firstline = detailpage * detaillines;
    // Animation stops while a child dialog is open over the list.
    w.flags = TAG_SHADOW | (child ? 0 : TAG_ANIMATE);
    w.margin = int8_t(margin);
    w.gap = linegap;
    w.mincells = 24;
    if (detailpicture()) {
        w.picturecategory = detailcategory();
        w.picture = &detailplayer;
        w.picturedirection = detaildirection;
    }
    // The window sizes itself, so the arrows and the page number are placed from the rectangle it
    // returns.
    SRECT r = drawtextwindow(w, winstyle, 1);
    int32_t pages = detailpages();
    const auto &c = winstyle.head.colours;
    // The characters beside each arrow are drawn only when there is a page on that side.
    if (detailpage + 1 < pages) {
        winstyle.drawarrowright(r, !child);
        drawtext(r.right - 4, r.top + r.height() / 2 - 16, "3", c[0], c[5], 4, 8, systemface, 1);
        drawtext(r.right - 4, r.top + r.height() / 2 + 8, "S", c[0], c[5], 4, 8, systemface, 1);
    }
    if (detailpage > 0) {
        winstyle.drawarrowleft(r, !child);
        drawtext(r.left, r.top + r.height() / 2 - 16, "1", c[0], c[5], 4, 8, systemface, 1);
        drawtext(r.left, r.top + r.height() / 2 + 8, "A", c[0], c[5], 4, 8, systemface, 1);
    }
    SSTR page = pagenumbertext(detailpage, pages);
    if (page.notempty())
        drawtext((r.left + r.right - 4 * int32_t(page.length())) / 2, r.bottom - 8, page.c_str(), c[0], c[5], 4, 8,
                 systemface, 1);
}

// ---- CITEMDIALOG ----

CITEMDIALOG::CITEMDIALOG(CESSENCE *parent, CFIELD *fieldtask, CBATTLE *battletask, CBCHARA *battlerarg,
                         SPARTY *partyarg, uint8_t modearg, uint8_t listflagsarg, int16_t datatypearg,
                         const char *titlearg, int16_t slotarg, const SSELECTOPTS &opts, const SITEMBAG *filterarg,
                         uint8_t detail, int16_t rate)
    : CITEMDLGBASE(parent, fieldtask, battletask, opts), battler(battlerarg), party(partyarg), mode(modearg),
      listflags(listflagsarg), datatype(datatypearg), title(titlearg), slot(slotarg), pricerate(rate), creator(parent)
{
    // A style given in the options wins over the parent's.
    if (parent && !opts.style)
        winstyle.copy(parent->winstyle);
    decidedisabled = 1;
    detailon = detail;
    // Copied because chooseskill later replaces the dialog's filter, which must not touch the
    // caller's bag.
    if (filterarg)
        filter.copy(*filterarg);
    // Without a title of its own the dialog is headed by the name of its data type.
    if (!title.notempty())
        if (const SDTPINFO *t = gamedb.datatype(datatype))
            title = displayname(*t);
    // Sorted before start, so that the first list already stands in the chosen order.
    SPARTY *p = itemparty();
    if (datatype == DATATYPE_ITEM && p)
        sortpartyitems(*p);
    if (mode == ITEMDLG_WITHDRAW || mode == ITEMDLG_STORAGE)
        gamestate.items.sort(0);
    // Kept apart because buildlist overwrites mincolumns each time it runs.
    if (opts.mincolumns > 0)
        givenmincolumns = opts.mincolumns;
    start(opts);
    if (datatype == DATATYPE_ITEM && p)
        p->bag.addzuk();
    if (mode == ITEMDLG_WITHDRAW || mode == ITEMDLG_STORAGE)
        gamestate.items.addzuk();
}

CITEMDIALOG::~CITEMDIALOG()
{
    SPARTY *p = itemparty();
    if (datatype == DATATYPE_ITEM && p)
        sortpartyitems(*p);
    // The mode is read at closing, and commands may have changed it since the constructor ran, so
    // this tests the last mode and not the first.
    if (mode == ITEMDLG_DEPOSIT || mode == ITEMDLG_WITHDRAW)
        gamestate.items.sort(0);
    musicoverride.music = -2;
    musicoverride.mode = 2;
}

// Without a party of its own, the dialog asks for the current one on each call. The result may be
// null, so callers test it.
SPARTY *CITEMDIALOG::itemparty() const { return party ? party : currentpartyrecord(); }

bool CITEMDIALOG::quantityon() { return (switchword() & SWITCH_QUANTITY) != 0; }

SSTR CITEMDIALOG::moneyline() const
{
    const SNMICEX *m = getsysmsg(MSG_MONEY);
    SPARTY *p = itemparty();
    return (m ? m->getname() : SSTR("")) + "：" + groupednumber(p ? p->money() : 0, groupsize());
}

SSTR CITEMDIALOG::helptext() const
{
    SSTR s = title;
    if (battler)
        s += SSTR("：") + displayname(*battler);
    int label = -1;
    switch (mode) {
    case ITEMDLG_USE: label = MSG_USE; break;
    case ITEMDLG_DISCARD: label = MSG_DISCARD; break;
    case ITEMDLG_SELL: label = MSG_SELL; break;
    case ITEMDLG_ARRANGE: label = MSG_ARRANGE; break;
    case ITEMDLG_DEPOSIT: label = MSG_DEPOSIT; break;
    case ITEMDLG_WITHDRAW: label = MSG_WITHDRAW; break;
    case ITEMDLG_STORAGE: label = MSG_STORAGE; break;
    default: break;
    }
    // A shop may bring its own heading, which is why buildlist loads the shop before it asks for
    // this text.
    if (mode == ITEMDLG_SHOP)
        s += SSTR("：") + (shop.text.notempty() ? shop.text : msgname(MSG_SHOP));
    else if (label >= 0)
        s += SSTR("：") + msgname(label);
    if (mode == ITEMDLG_DISCARD || mode == ITEMDLG_SELL || mode == ITEMDLG_DEPOSIT || mode == ITEMDLG_WITHDRAW ||
        mode == ITEMDLG_SHOP)
        s += SSTR("：") + msgname(quantityon() ? MSG_QUANTITYOFF : MSG_QUANTITYON);
    SSTR text = SSTR("［") + s + "］";
    // These two modes move money, so the balance stands on a second line and changes with each
    // rebuild.
    if (mode == ITEMDLG_SELL || mode == ITEMDLG_SHOP)
        text += SSTR("\n") + moneyline();
    // Only members have the equipment and job tables; for another battler the cast gives null and
    // the slot line is left out.
    const CMEMBER *m = dynamic_cast<const CMEMBER *>(battler);
    bool equip = datatype == DATATYPE_ITEM;
    const SJTYPE *type = !m || slot < 0 ? nullptr : equip ? gamedb.eqtypes.at(slot) : gamedb.jobtypes.at(slot);
    if (mode == ITEMDLG_EQUIP && type && (equip || datatype == 9)) {
        const SSRCINDARRAY &table = equip ? m->equipment : m->jobs;
        SSTR held;
        // The first pair with the slot's key decides. An empty slot, or a value without a record,
        // leaves the name blank.
        for (int i = 0; i < table.count(); i++)
            if (table[i].key == slot) {
                const SNMICEX *r = equip ? static_cast<const SNMICEX *>(itemrecord(table[i].value))
                                         : static_cast<const SNMICEX *>(gamedb.jobs.at(table[i].value));
                if (r)
                    held = displayname(*r);
                break;
            }
        text += SSTR("\n(") + type->getname() + "：" + held + ")";
    }
    return text;
}

void CITEMDIALOG::buildlist()
{
    // Loaded on each rebuild and before the help text, which uses the shop's heading.
    if (mode == ITEMDLG_SHOP)
        loadshop(shop, slot);
    help = helptext();
    // The equip views keep the columns they were given; elsewhere the open panel takes half the
    // width, so the list falls to one column. A given minimum of 2 becomes min(2, 1) = 1 with the
    // panel on and is 2 again once it is off.
    if (mode != ITEMDLG_EQUIP) {
        maxcolumns = detailon ? 1 : 2;
        // The layout's own column count holds over a minimum the full form took from the
        // maximum it was given; that minimum comes back when the panel is turned off again.
        mincolumns = int16_t(std::min<int32_t>(givenmincolumns, maxcolumns));
        helpwrap = helpboxwidth = detailon ? 32 : 64;
    }
    SPARTY *p = itemparty();
    // The order of these branches matters. Plain mode wins over each data type, and the equip test
    // has to stand before the general item branch, or a slot's choices would be filled in like an
    // ordinary bag.
    if (mode == ITEMDLG_PLAIN) {
        // Move points are offered by their conditions on this dialog's field and battle.
        SEVRUNNER context(SEVSCENE{this, field, battle, this}, static_cast<const SBUFFER *>(nullptr), nullptr,
                          nullptr, false, -1, nullptr);
        // List flags 2 to 0x10 (selectable, show all, show unknown, no sound) are the fill
        // flags one bit higher; bit 0 stays the dialog's own.
        cells.fill(nullptr, datatype, (listflags & 0x1E) << 1, datatype == 5 || datatype == 16, &context);
    } else if (datatype == DATATYPE_MEMBER) {
        if (p)
            for (int i = 0; i < p->formation.count(); i++) {
                // The cell carries the member id and not the formation slot, since openconditions
                // looks the member up by id.
                int16_t m = p->slotmember(i);
                if (const CMEMBER *mem = members.at(m))
                    cells.addcell(cutname(*mem, 24), nullptr, 7, COLOUR_T1, m);
            }
    } else if (datatype == DATATYPE_COND) {
        buildconditions();
    } else if (datatype == DATATYPE_ENEMYGROUP) {
        buildcellgroups();
    } else if (datatype == 8) {
        buildskills();
    } else if (datatype == 14 || datatype == 15) {
        buildslots();
    } else if (mode == ITEMDLG_EQUIP && (datatype == DATATYPE_ITEM || datatype == 9)) {
        buildslotchoices();
    } else if (datatype == DATATYPE_ITEM) {
        if (mode == ITEMDLG_SHOP)
            buildshop();
        else if (mode == ITEMDLG_WITHDRAW || mode == ITEMDLG_STORAGE)
            filllist(gamestate.items, cells, battler, p, mode, listflags, slot, pricerate);
        else if (p)
            filllist(p->bag, cells, battler, p, mode, listflags, slot, pricerate);
        // Has to follow the filling, because it changes the flags of cells already made.
        if (mode == ITEMDLG_USE)
            markusableitems();
    } else {
        cells.fill(nullptr, datatype, 4, false);
    }
    // The base builds last, when the cells, the help text and the column limits are settled.
    CSELECTBOX::buildlist();
}

void CITEMDIALOG::markusableitems()
{
    // An item is offered when its use would do something now, tested on this dialog's field.
    for (int i = 0; i < cells.count(); i++) {
        SSLCCELL *c = cells.at(i);
        // Cells without flag 4 and command cells, whose ids are negative, keep the state they were
        // filled with.
        if (!c || !(c->flags & 4) || c->id < 0)
            continue;
        // Flag 2 alone is set or cleared; the other flags of the cell stay as they are.
        if (useitem(c->id, this, &rect, field, nullptr, 0))
            c->flags |= 2;
        else
            c->flags &= uint8_t(~2);
    }
}

void CITEMDIALOG::buildconditions()
{
    if (!battler)
        return;
    // Conditions its equipment and job grant first, then its own with their levels.
    SNMICEX granted;
    // One shared label marks each granted condition, where the battler's own get a level text
    // instead. A condition present in both tables is listed twice.
    granted.names.add(" A");
    for (const SSRCSHORT &p : battler->current.conds.slots())
        if (p.key >= 0 && p.value != 0)
            if (const SNMICEX *r = visiblerecord(gamedb.conds.at(p.key), DATATYPE_COND, p.key))
                cells.addcell(*r, &granted, 6, COLOUR_T2, p.key);
    for (const SSRCSHORT &p : battler->conds.slots())
        if (p.key >= 0 && p.value != 0)
            if (const SNMICEX *r = visiblerecord(gamedb.conds.at(p.key), DATATYPE_COND, p.key)) {
                SNMICEX level;
                SSTR text;
                condlisttext(text, p.value);
                level.names.add(text.c_str());
                cells.addcell(*r, &level, 6, COLOUR_T1, p.key);
            }
}

void CITEMDIALOG::buildcellgroups()
{
    // The cell's own encounter table with those of the cells it refers to; no field, no groups.
    // A pair whose frequency fell to 0 is free: its group is no longer met there.
    SSRCSHORTARRAY table;
    // The slot field carries the cell's number here.
    if (fieldscene(field) && evworld.cellgroups)
        table = evworld.cellgroups(field, slot);
    SINDEXCOMBI groups;
    // A group that several cells contribute is listed once.
    for (const SSRCSHORT &p : table.slots())
        if (SSRCSHORTARRAY::pairnonzero(p))
            groups.addunique(p.key);
    cells.fill(&groups, DATATYPE_ENEMYGROUP, 4, false);
}

void CITEMDIALOG::openconditions(int16_t member)
{
    CMEMBER *m = members.at(member);
    // An id without a member does nothing, and neither does a choice made while another dialog is
    // open over the list.
    if (!m || child)
        return;
    SSELECTOPTS o = itemdialogopts();
    // fullformlimits turns these maxima into minima too, so the condition list keeps 16 rows and 2
    // columns even for a member with few conditions.
    o.maxrows = 16;
    o.maxcolumns = 2;
    o.mincolwidth = 32;
    std::copy(caller, caller + 5, o.caller);
    attachchild(std::make_unique<CITEMDIALOG>(this, field, battle, m, party, ITEMDLG_READONLY, 0, DATATYPE_COND, "", -1,
                                              fullformlimits(o), nullptr, 1, 100),
                CHILD_SUBDIALOG);
}

void CITEMDIALOG::buildshop()
{
    SPARTY *p = itemparty();
    for (int i = 0; i < shop.count(); i++) {
        const SSHOPENTRY &e = shop.entries[size_t(i)];
        int16_t item = shopitem(e);
        const SITEMINFO *r = itemrecord(item);
        if (!r)
            continue;
        // An entry without a requirement is offered; one whose expression gives 0 is left out of
        // the list altogether.
        if (!e.requirement.empty() && !evalexpr(e.requirement, nullptr, field, battle, nullptr))
            continue;
        // Real names show for items in display state 3 or for entries that allow it; the others
        // get the placeholder, and their description is blanked below so that the detail does not
        // give them away.
        bool known = displaystate(*r, DATATYPE_ITEM, item) == 3 || e.entryc.get8(SSHOPENTRY_C::DSPUNKNOWN);
        const SNMICEX *shown = known ? r : getsysmsg(MSG_PLACEHOLDER);
        SNMICEX label;
        if (shown)
            label.assign(*shown);
        label.text = known ? r->text : SSTR("");
        SNMICEX price;
        price.names.add(groupednumber(shopprice(e), groupsize()).c_str());
        // 7 and 5 differ by flag 2, the one markusableitems uses for an item that can be used now.
        // What the party cannot buy stays listed without it.
        uint8_t flags = p && canbuy(e, nullptr, 1, *p) ? 7 : 5;
        // The id is the entry's index and not the item's, so chooseshop can find the price and
        // sound, and two entries may sell the same item.
        cells.addcell(label, &price, flags, COLOUR_T1, int16_t(i), e.entryc.get16(SSHOPENTRY_C::SOUND), COLOUR_LABEL, 2);
    }
    cells.addcommand(quantityon() ? MSG_QUANTITYON : MSG_QUANTITYOFF);
    // Bit 0 of the list flags takes the sell command out of the shop.
    if (!(listflags & 1))
        cells.addcommand(MSG_SELL);
}

bool CITEMDIALOG::command(int16_t id)
{
    SPARTY *p = itemparty();
    // Most commands change what the cells mean, so the armed choice is dropped; those that clear
    // this flag keep it.
    bool disarm = true;
    // Command cells are numbered -n - 2 for system message n, so message 22 is id -24. That leaves
    // -1 free to mean no cell: it decodes to -1 and falls through to the default.
    if (-id - 2 == MSG_EMPTYSLOT || -id - 2 == MSG_EMPTYJOB) {
        // Choosing the empty entry goes the same way as choosing an item or job, with -1 for none.
        equipselected(-1);
        return true;
    }
    switch (-id - 2) {
    case MSG_USE:
        mode = ITEMDLG_USE;
        // A mark from arranging is a cell index and would point at the wrong cell in another mode.
        marked.clear();
        break;
    case MSG_SORT:
        if (!child && p)
            attachchild(std::make_unique<CSORTDIALOG>(this, &p->bag), CHILD_SUBDIALOG);
        disarm = false;
        break;
    case MSG_ARRANGE:
        mode = ITEMDLG_ARRANGE;
        marked.clear();
        break;
    case MSG_DISCARD:
        mode = ITEMDLG_DISCARD;
        marked.clear();
        break;
    case MSG_SHOP:
        mode = ITEMDLG_SHOP;
        disarm = false;
        break;
    case MSG_SELL:
        mode = ITEMDLG_SELL;
        if (p)
            sortpartyitems(*p);
        break;
    // Either label flips the same switch, since only one of them is shown at a time.
    case MSG_QUANTITYON:
    case MSG_QUANTITYOFF:
        toggleswitch(SWITCH_QUANTITY);
        break;
    case MSG_LISTSOME:
    case MSG_LISTALL:
        // The same command works on a different switch in the equip view than elsewhere, so the
        // two views remember their choice separately.
        toggleswitch(mode == ITEMDLG_EQUIP ? SWITCH_EQUIPALL : SWITCH_BATTLEALL);
        break;
    case MSG_DEPOSIT:
        mode = ITEMDLG_DEPOSIT;
        if (p)
            sortpartyitems(*p);
        break;
    case MSG_WITHDRAW:
        mode = ITEMDLG_WITHDRAW;
        gamestate.items.sort(0);
        break;
    case MSG_DETAILA:
    case MSG_DETAILB:
        toggleswitch(SWITCH_DETAILALT);
        // The other detail text may have fewer pages, so reading starts again at the first.
        detailpage = 0;
        disarm = false;
        break;
    default:
        // Unknown ids go back to selected, which hands them to the select box without a sound or
        // layout here.
        return false;
    }
    if (disarm)
        armed = 0;
    playdialogsound(DLGSOUND_DECIDE);
    // Rebuilds the list for the new mode or switch; selected therefore returns without a layout of
    // its own after a command.
    layout();
    return true;
}

void CITEMDIALOG::refuse(int text, int16_t item)
{
    MSGTEMPLATE t;
    t.text = gamedb.systexts[text];
    // The item fills both places of the template, so a message may name it through either.
    t.actor = itemrecord(item);
    t.second = itemrecord(item);
    openmessage(this, t, rect);
}

void CITEMDIALOG::openquantity(const char *label, int64_t unit, const SSHOPENTRY *entry, uint8_t kind, int16_t item)
{
    // Only one dialog may stand over the list; a second request is dropped. The kinds passed by
    // this dialog's methods are 1 for buying, 2 for selling or discarding, 3 for withdrawing and 4
    // for depositing.
    if (child)
        return;
    SSTR prompt = bracketlabel(label, nullptr);
    attachchild(std::make_unique<CINPNUMDLG>(this, prompt.c_str(), 4, screenrect.left + 64, screenrect.top + 64, unit,
                                             entry, 0, -1, 0, kind, item, 1),
                CHILD_SUBDIALOG);
}

void CITEMDIALOG::chooseitem(int16_t id)
{
    SPARTY *p = itemparty();
    const SITEMINFO *r = itemrecord(id);
    // Cells outside the item table (from a build event) are no record: nothing is done.
    if (!r || !p) {
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    int64_t price = r->itemc.get64(SITEMINFO_C::PRICE);
    switch (mode) {
    case ITEMDLG_DISCARD:
    case ITEMDLG_SELL: {
        bool sell = mode == ITEMDLG_SELL;
        // A negative price marks an item that can be neither sold nor discarded.
        if (price < 0) {
            refuse(sell ? TEXT_KEEPSELL : TEXT_KEEPDISCARD, id);
            playdialogsound(DLGSOUND_BUZZER);
            return;
        }
        // Discarding is selling for nothing: the amount 0 runs through the same steps and adds no
        // money.
        int64_t amount = sell ? itemprice(id, pricerate) : 0;
        // Checked before anything is taken, so an item is not lost when its price no longer fits
        // into the purse.
        if (!p->canaddmoney(amount)) {
            refuse(TEXT_MONEYFULL, id);
            playdialogsound(DLGSOUND_BUZZER);
            return;
        }
        if (quantityon()) {
            openquantity(msgname(sell ? MSG_SELL : MSG_DISCARD).c_str(), amount, nullptr, 2, id);
        } else if (p->bag.get(id) > 0) {
            p->addmoney(amount);
            p->bag.removeone(id, false);
            // When the last one has gone its cell disappears, so the armed choice must not carry
            // over to the cell that takes its place.
            if (p->bag.get(id) <= 0)
                armed = 0;
        }
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    case ITEMDLG_DEPOSIT:
        if (!r->itemc.get8(SITEMINFO_C::STORABLE)) {
            refuse(TEXT_NOTSTORABLE, id);
        } else if (gamestate.items.get(id) > STORAGELIMIT - 1) {
            // 9999 in storage is full; with 9998 one more still fits.
            refuse(TEXT_STORAGEFULL, id);
        } else if (p->bag.get(id) > 0) {
            if (quantityon()) {
                openquantity(msgname(MSG_DEPOSIT).c_str(), 0, nullptr, 4, id);
            } else {
                p->bag.removeone(id, false);
                // The base class's addpair is named outright, so the limit passed here is the one
                // that counts.
                gamestate.items.SSRCSHORTARRAY::addpair({id, 1}, STORAGELIMIT, 0, true);
            }
            playdialogsound(DLGSOUND_DECIDE);
            return;
        }
        // Reached by both refusals and by an item the bag no longer holds.
        playdialogsound(DLGSOUND_BUZZER);
        return;
    case ITEMDLG_WITHDRAW:
        if (gamestate.items.get(id) > 0) {
            // Room is tested before the move, since the item is added to the bag first and taken
            // out of storage after.
            if (p->bag.room(id) <= 0) {
                refuse(TEXT_NOROOM, id);
                playdialogsound(DLGSOUND_BUZZER);
                return;
            }
            if (quantityon()) {
                openquantity(msgname(MSG_WITHDRAW).c_str(), 0, nullptr, 3, id);
            } else {
                p->bag.addone(id);
                gamestate.items.removeone(id, false);
                gamestate.addzuk(DATATYPE_ITEM, id);
            }
            playdialogsound(DLGSOUND_DECIDE);
            return;
        }
        playdialogsound(DLGSOUND_BUZZER);
        return;
    case ITEMDLG_USE: {
        // The use opens the member selection over this list, or refuses an item without a use.
        bool used = useitem(id, this, &rect, field, nullptr, 1);
        // Remembered only when the use was accepted, so a refused item does not become the last
        // one.
        if (used)
            p->partyc.set16(SPARTY_C::LASTITEM, id);
        playdialogsound(used ? DLGSOUND_DECIDE : DLGSOUND_BUZZER);
        return;
    }
    // The remaining modes have no action of their own: the choice goes to the select box and is
    // remembered.
    default:
        CSELECTBOX::selected(cursorindex(), id);
        p->partyc.set16(SPARTY_C::LASTITEM, id);
        return;
    }
}

void CITEMDIALOG::chooseskill(int16_t id)
{
    const SSKILLINFO *r = gamedb.skills.at(id);
    // Nothing is used or closed here. The new filter takes effect when selected lays out the list
    // after this returns.
    if (r && r->skill.head().kind == 7) {
        // A folder: its element table chooses the skills listed.
        filter.copy(r->skill.elements);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    if (mode == ITEMDLG_USE) {
        // Stored before the use and whatever its outcome, unlike the last item; only a member has
        // a place for it.
        if (CMEMBER *m = dynamic_cast<CMEMBER *>(battler))
            m->memc.set16(SMEMVARIA_C::SKILL, id);
        playdialogsound(useskill(battler, id, this, &rect, field, nullptr, 1) ? DLGSOUND_DECIDE : DLGSOUND_BUZZER);
        return;
    }
    if (mode == ITEMDLG_BATTLE) {
        choosebattle(id);
        return;
    }
    CSELECTBOX::selected(cursorindex(), id);
}

void CITEMDIALOG::chooseshop(int16_t id)
{
    SPARTY *p = itemparty();
    // The id is an index into the entries loaded by the last build, so it is checked against their
    // count.
    if (id < 0 || id >= shop.count() || !p) {
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    const SSHOPENTRY &e = shop.entries[size_t(id)];
    if (shopitem(e) < 0) {
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    // Asked again although the cell was flagged when built, this time with the dialog itself in
    // place of null.
    if (!canbuy(e, this, 1, *p)) {
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    if (quantityon()) {
        SSTR name = shop.text.notempty() ? shop.text : msgname(MSG_SHOP);
        // The entry goes along to the quantity dialog, and nothing is bought at this point.
        openquantity(name.c_str(), shopprice(e), &e, 1, shopitem(e));
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    buy(e, 1, *p);
    int16_t sound = e.entryc.get16(SSHOPENTRY_C::SOUND);
    // A negative sound means that the entry has none of its own.
    if (sound < 0)
        playdialogsound(DLGSOUND_DECIDE);
    else
        playsound(sound);
}

void CITEMDIALOG::selected(int index, int16_t id)
{
    // A negative id is a command cell's, or no record at all (a decide where no cell stands or
    // on a disabled cell gives -1): that one is the select box's plain choice, never the mode's.
    if (id < 0) {
        if (!command(id))
            CSELECTBOX::selected(index, id);
        return;
    }
    if (mode == ITEMDLG_EQUIP && (datatype == 14 || datatype == 15) && id >= 0) {
        chooseslot(id);
        // A choice may have closed the dialog, and then no new list is built.
        if (!closeflag)
            layout();
        return;
    }
    // Equip choices are dealt with before the data type is looked at, so a slot's items do not
    // reach chooseitem.
    if (mode == ITEMDLG_EQUIP) {
        equipselected(id);
        return;
    }
    if (datatype == 8 && id >= 0 && id < gamedb.skills.count()) {
        chooseskill(id);
        if (!closeflag)
            layout();
        return;
    }
    if (datatype == DATATYPE_ITEM && mode == ITEMDLG_ARRANGE) {
        SPARTY *p = itemparty();
        // The first choice marks a cell and the second swaps. The mark is a cell index, so it is
        // turned into an item id through the list before the bag is changed.
        if (marked.count() > 0) {
            const SSLCCELL *other = cells.at(marked[0]);
            if (p && other)
                p->bag.swapitems(other->id, id);
            marked.clear();
        } else {
            marked.add(int16_t(index));
        }
        playdialogsound(DLGSOUND_DECIDE);
    } else if (datatype == DATATYPE_ITEM && mode == ITEMDLG_SHOP) {
        chooseshop(id);
    } else if (datatype == DATATYPE_ITEM && mode == ITEMDLG_BATTLE) {
        choosebattle(id);
    } else if (datatype == DATATYPE_ITEM && mode != ITEMDLG_PLAIN) {
        // Plain mode is kept out of chooseitem, since it only reports the choice and must not
        // alter the bag.
        chooseitem(id);
    } else if (datatype == DATATYPE_MEMBER && !(mode == ITEMDLG_PLAIN && (listflags & 2))) {
        // Members open their conditions, except in a plain list whose flag 2 makes them
        // selectable.
        openconditions(id);
        playdialogsound(DLGSOUND_DECIDE);
    } else {
        CSELECTBOX::selected(index, id);
        if (SPARTY *p = itemparty(); p && datatype == DATATYPE_ITEM)
            p->partyc.set16(SPARTY_C::LASTITEM, id);
    }
    if (!closeflag)
        layout();
}

void CITEMDIALOG::afterinput()
{
    setdetailpicture();
    // Cleared on each pass, so a cell without a detail text does not keep showing that of the cell
    // before.
    detailtitle.clear();
    detailbody.clear();
    detailtext(detailbody, detailtitle);
    CSELECTBOX::afterinput();
}

void CITEMDIALOG::extra1()
{
    detailon = !detailon;
    playdialogsound(DLGSOUND_CURSOR);
    // Needs a layout, which the base version does without: the panel changes the columns and the
    // wrap of the help text.
    layout();
}

void CITEMDIALOG::extra2()
{
    // In a member's slot view with the panel closed and no battle, this key goes to the previous
    // member; otherwise it turns the page back.
    if (mode == ITEMDLG_EQUIP && (datatype == DATATYPE_EQTYPE || datatype == DATATYPE_JOBTYPE) && !detailon &&
        !battle && dynamic_cast<CMEMBER *>(battler)) {
        switchmember(-1);
        return;
    }
    int32_t pages = detailpages();
    // Adding pages - 1 steps back without going below 0: from page 0 of 3, (0 + 2) % 3 gives page
    // 2.
    detailpage = int16_t((detailpage + pages - 1) % pages);
    playdialogsound(DLGSOUND_CURSOR);
}

void CITEMDIALOG::extra3()
{
    if (mode == ITEMDLG_EQUIP && (datatype == DATATYPE_EQTYPE || datatype == DATATYPE_JOBTYPE) && !detailon &&
        !battle && dynamic_cast<CMEMBER *>(battler)) {
        switchmember(1);
        return;
    }
    int32_t pages = detailpages();
    // Wraps forward: from page 2 of 3 it returns to page 0.
    detailpage = int16_t((detailpage + 1) % pages);
    playdialogsound(DLGSOUND_CURSOR);
}

int32_t CITEMDIALOG::detailx() const
{
    // The slot view of a member puts the panel under the list.
    if (mode == ITEMDLG_EQUIP && (datatype == DATATYPE_EQTYPE || datatype == DATATYPE_JOBTYPE))
        return rect.left + margin;
    return CITEMDLGBASE::detailx();
}

void CITEMDIALOG::drawcontents(int32_t x, int32_t y)
{
    bool slotview = mode == ITEMDLG_EQUIP && (datatype == DATATYPE_EQTYPE || datatype == DATATYPE_JOBTYPE);
    // The slot view gives way to the choices of a slot.
    if (slotview && child)
        return;
    CSELECTBOX::drawcontents(x, y);
    if (detailtitle.notempty())
        drawtab(rect.left, rect.top, detailon ? 49 : slotview && !battle ? 50 : 48);
    // The slot view is finished here, with its panel drawn below the list instead of beside it.
    if (slotview) {
        if (detailon)
            drawdetailpanel(detailx(), rect.bottom + 2 * winstyle.skin.border + margin);
        return;
    }
    // The choices of a slot show what they would change even with the panel off.
    bool choices = mode == ITEMDLG_EQUIP && (detailtitle.notempty() || detailbody.notempty() || detailpicture());
    if (detailon || choices)
        drawdetailpanel(detailx(), rect.top + margin);
}

std::unique_ptr<CITEMDIALOG> makeshopdialog(CESSENCE *owner, CFIELD *fieldtask, CBATTLE *battletask, int16_t shopid,
                                            uint8_t listflags, int16_t rate)
{
    // The shop's number travels in the slot argument, from which buildlist loads it. No party is
    // given, so purchases go to the current one.
    return std::make_unique<CITEMDIALOG>(owner, fieldtask, battletask, nullptr, nullptr, ITEMDLG_SHOP, listflags,
                                         DATATYPE_ITEM, "", shopid, itemdialogopts(), nullptr, 0, rate);
}

std::unique_ptr<CITEMDIALOG> makeitemdialog(CESSENCE *owner, CFIELD *fieldtask, CBATTLE *battletask, uint8_t mode,
                                            uint8_t listflags, int16_t rate)
{
    // Here the slot is -1, as no shop or equipment slot is meant.
    return std::make_unique<CITEMDIALOG>(owner, fieldtask, battletask, nullptr, nullptr, mode, listflags,
                                         DATATYPE_ITEM, "", -1, itemdialogopts(), nullptr, 0, rate);
}
