/*
 * Lets the player sort an item bag in one of eight orders or flip automatic sorting. The lines are
 * put in the cells once by the constructor; later layouts only refresh the help text through
 * buildlist. selected takes ids 0 to 7 as orders, which close the box, and 8 as the switch, which
 * leaves it open.
 */
#include "runtime/dialogs/sortdialog.h"

#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/tables.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

namespace {

constexpr int SORTORDERS = 8;

const char *const sortlines = "リスト順↑\nリスト順↓\n名前順↑\n名前順↓\n値段順↑\n値段順↓\n装備箇所順↑\n装備箇所順↓\n"
                              "常時自動整理ON/OFF";

SSELECTOPTS sortopts()
{
    SSELECTOPTS o;
    o.margin = 0;
    o.mincolwidth = 2;
    o.helpwrap = 64;
    o.anchorx = 120;
    o.anchory = 120;
    // buildlist does not refill the cells, so clearing them on a layout would empty the box.
    o.clearonrebuild = 0;
    return o;
}

// "［items：sort］" with the records' display names.
SSTR sortlabel()
{
    const SDTPINFO *t = gamedb.datatype(DATATYPE_ITEM);
    const SNMICEX *m = getsysmsg(23);
    return bracketlabel(t ? displayname(*t).c_str() : "", m ? displayname(*m).c_str() : "");
}

} // namespace

bool autosorton()
{
    return !(gamestate.flags.count() > 3 && gamestate.flags.get(3) < 0);
}

void storesortflag(int32_t value)
{
    SLONGVECTOR &f = gamestate.flags;
    if (f.count() < 4) {
        if (value == 0)
            return;
        f.resize(4);
    }
    f.at(3) = value;
    if (value == 0 && f.count() == 4)
        f.trim();
}

CSORTDIALOG::CSORTDIALOG(CSELECTBASE *itemdialog, SITEMBAG *items)
    : CSELECTBOX(itemdialog, itemdialog ? itemdialog->field : nullptr, itemdialog ? itemdialog->battle : nullptr,
                 sortopts()),
      bag(items)
{
    cells.setlines(sortlines, SORTORDERS + 1);
    // Started here rather than in the base constructor, so the virtual buildlist is already this
    // class's own.
    start(sortopts());
}

void CSORTDIALOG::buildlist()
{
    help = sortlabel() + "\n常時自動整理：" + (autosorton() ? "入" : "切");
}

void CSORTDIALOG::selected(int index, int16_t id)
{
    if (id < 0 || id > SORTORDERS)
        return;
    (void)index;
    if (id < SORTORDERS) {
        if (bag)
            bag->sort(int8_t(id));
        // Storing an order while automatic sorting is off would replace the negative value and so
        // turn it on.
        if (autosorton())
            storesortflag(id);
        playdialogsound(DLGSOUND_DECIDE);
        close(0);
        return;
    }
    // Switching on stores 0, so the order remembered before is not restored.
    storesortflag(autosorton() ? -1 : 0);
    layout();
    playdialogsound(DLGSOUND_CURSOR);
}
