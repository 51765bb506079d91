// The item dialog in battle: a battler's skills and items as its battle command menu opens them,
// each choice started as the battler's action through the menu's battle.
#include "core/data/battler.h"
#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/partyrecords.h"
#include "core/data/skillrecords.h"
#include "runtime/dialogs/btlcmddialog.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/script/evrunner.h"

namespace {

// The last context of an event chain, or none.
const SEVRUNNER *lastevent(const SEVRUNNER *chain)
{
    while (chain && chain->nested)
        chain = chain->nested;
    return chain;
}

// The battle command menu that the list belongs to, or none.
CBTLBASESLCDIALOG *battlemenu(CESSENCE *parent)
{
    for (CESSENCE *t = parent; t; t = t->parent)
        if (auto *menu = dynamic_cast<CBTLBASESLCDIALOG *>(t))
            return menu;
    return nullptr;
}

} // namespace

int16_t lastbattlechoice(const CBCHARA *battler, int datatype)
{
    const CMEMBER *m = battler && battler->ismember ? battler->owner : nullptr;
    if (!m)
        return -1;
    return m->memc.get16(datatype == DATATYPE_SKILL ? LASTBATTLESKILL : LASTBATTLEITEM);
}

void setlastbattlechoice(CBCHARA *battler, int datatype, int16_t id)
{
    if (CMEMBER *m = battler && battler->ismember ? battler->owner : nullptr)
        m->memc.set16(datatype == DATATYPE_SKILL ? LASTBATTLESKILL : LASTBATTLEITEM, id);
}

int CITEMDIALOG::battletest(int16_t skill)
{
    CBTLBASESLCDIALOG *menu = battlemenu(parent ? parent : creator);
    return menu ? menu->host.testskill(menu->battlerindex, skill, true) : 1;
}

SSTR CITEMDIALOG::battleescapetext(int16_t id)
{
    CBTLBASESLCDIALOG *menu = battlemenu(parent ? parent : creator);
    if (!menu)
        return SSTR();
    return datatype == DATATYPE_SKILL ? menu->host.escapetext(menu->battlerindex, id)
                                      : menu->host.itemescapetext(menu->battlerindex, id);
}

void CITEMDIALOG::choosebattle(int16_t id)
{
    CBTLBASESLCDIALOG *menu = battlemenu(parent ? parent : creator);
    bool skill = datatype == DATATYPE_SKILL;
    // Ids outside the tables (from a build event) are no record: nothing starts.
    bool valid = skill ? gamedb.skills.at(id) != nullptr : id >= 0 && gamedb.items.at(id) != nullptr;
    if (!menu || !valid) {
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    SSTR refusal;
    // An event starts at the end of the dialog's own chain, which may already hold contexts.
    const SEVRUNNER *before = lastevent(evchain);
    bool started = skill ? menu->host.startskill(menu->battlerindex, id, true, refusal, this)
                         : menu->host.useitem(menu->battlerindex, id, refusal, this);
    if (started) {
        setlastbattlechoice(battler, datatype, id);
        close(0);
        return;
    }
    if (refusal.notempty() && !child)
        openmessagebox(this, refusal.c_str(), rect);
    // A skill whose effect runs its event here was not refused.
    playdialogsound(lastevent(evchain) != before ? DLGSOUND_DECIDE : DLGSOUND_BUZZER);
}

std::unique_ptr<CITEMDIALOG> makebattleskilllist(CSELECTBASE *owner, CBCHARA *battler, uint8_t mode, int rows,
                                                 const SITEMBAG *filter)
{
    SSELECTOPTS o = itemdialogopts();
    o.maxrows = int16_t(rows);
    o.maxcolumns = 2;
    o.mincolwidth = 32;
    o.cursorid = lastbattlechoice(battler, DATATYPE_SKILL);
    return std::make_unique<CITEMDIALOG>(owner, owner ? owner->field : nullptr, owner ? owner->battle : nullptr,
                                         battler, nullptr, mode, 0, int16_t(DATATYPE_SKILL), "", -1, o, filter, 0,
                                         100);
}

std::unique_ptr<CITEMDIALOG> makebattleitemlist(CSELECTBASE *owner, CBCHARA *battler, int rows)
{
    SSELECTOPTS o = itemdialogopts();
    o.maxrows = int16_t(rows);
    o.cursorid = lastbattlechoice(battler, DATATYPE_ITEM);
    return std::make_unique<CITEMDIALOG>(owner, owner ? owner->field : nullptr, owner ? owner->battle : nullptr,
                                         battler, nullptr, ITEMDLG_BATTLE, 0, int16_t(DATATYPE_ITEM), "", -1, o,
                                         nullptr, 0, 100);
}
