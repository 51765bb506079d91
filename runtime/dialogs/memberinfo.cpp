// Member cells that events put into their choice lists: the member's name, and beside it one
// attribute the event asks for.
#include "core/base/sstr.h"
#include "core/data/gamedb.h"
#include "core/data/infoclasses.h"
#include "core/data/memberlist.h"
#include "runtime/dialogs/memchange.h"
#include "runtime/rules/statmerge.h"
#include "runtime/script/evworld.h"
#include "runtime/script/slclist.h"
#include "runtime/text/battlerdesc.h"
#include "runtime/text/msgtemplate.h"

namespace {

// Member flag bits shown as on or off by attributes 4 and 5; the first bit lists a member among
// all members.
constexpr uint8_t FLAG_LISTED = 1;
constexpr uint8_t FLAG_SHOWN4 = 4;
constexpr uint8_t FLAG_SHOWN8 = 8;

SNMICEX textrecord(const char *text)
{
    SNMICEX r;
    r.names.add(text);
    return r;
}

} // namespace

void SSLCLIST::addmemberinfo(int16_t member, int16_t attribute, int16_t index)
{
    const CMEMBER *m = members.at(member);
    if (!m)
        return;
    SNMICEX label;
    label.names = m->names;
    label.icon = m->icon;
    SNMICEX sub;
    const SNMICEX *shown = nullptr;
    switch (attribute) {
    // An empty slot shows what its type shows for nothing.
    case 1: shown = slotinfo(*m, index, SLOTITEM); break;
    case 2: shown = slotinfo(*m, index, SLOTJOB); break;
    case 3:
        sub = textrecord(m->names.getat(index).c_str());
        shown = &sub;
        break;
    case 4:
    case 5: {
        uint8_t bit = attribute == 4 ? FLAG_SHOWN4 : FLAG_SHOWN8;
        sub = textrecord(memberflags(*m) & bit ? "ON" : "OFF");
        shown = &sub;
        break;
    }
    case 6:
        sub = textrecord(groupednumber(m->memc.get64(SMEMVARIA_C::EXP), groupsize()).c_str());
        shown = &sub;
        break;
    default: break;
    }
    addcell(label, shown, 3, COLOUR_T1, member, CELLSOUND_DECIDE, COLOUR_LABEL, 2);
}

void installmemberinfo()
{
    evworld.memberinfocell = [](SSLCLIST &list, int16_t member, int16_t attribute, int16_t index) {
        list.addmemberinfo(member, attribute, index);
    };
    evworld.memberlisted = [](int member) {
        const CMEMBER *m = members.at(member);
        return m && (memberflags(*m) & FLAG_LISTED);
    };
}
