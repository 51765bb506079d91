// Items and skills used outside battle from an item dialog: the record's use effect runs through
// the field use, which picks its targets with the item member selection.
#include "core/data/gamedb.h"
#include "core/data/skillrecords.h"
#include "runtime/dialogs/fielduse.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/host/screengeometry.h"
#include "runtime/text/msgtemplate.h"

namespace {
constexpr int TEXT_CANNOTUSE = 25;
}

bool useitem(int16_t item, CSELECTBASE *dialog, const SRECT *area, CFIELD *field, CBCHARA *target, int mode)
{
    const SITEMINFO *r = item >= 0 ? gamedb.items.at(item) : nullptr;
    if (!r)
        return false;
    if (!r->effect) {
        if (mode != 0 && dialog) {
            MSGTEMPLATE t;
            t.text = gamedb.systexts[TEXT_CANNOTUSE];
            t.actor = r;
            t.second = r;
            openmessage(dialog, t, area ? *area : screenrect);
        }
        return false;
    }
    return SFLDKOUKA::usewith(*r->effect, nullptr, r, item, dialog, area, field, target, mode);
}

bool useskill(CBCHARA *battler, int16_t skill, CSELECTBASE *dialog, const SRECT *area, CFIELD *field,
              CBCHARA *target, int mode)
{
    const SSKILLINFO *r = skill >= 0 ? gamedb.skills.at(skill) : nullptr;
    if (!r)
        return false;
    // The member selection takes a skill as a negative value.
    return SFLDKOUKA::usewith(r->skill, battler, r, int16_t(-1 - skill), dialog, area, field, target, mode);
}
