/*
 * Builds short texts about records: filled templates, names with icon or ruby tags, and shortage
 * messages. The name helpers stack on each other, from icontag through displayname and rubyname up
 * to namevariant and recordtext, which alone goes back into expandmessage. Whether a record may be
 * listed is decided apart from its wording, by displaystate, and visiblerecord turns that answer
 * into the record to print.
 */
#include "runtime/text/msgtemplate.h"

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/namedrecords.h"
#include "core/data/tables.h"
#include "runtime/script/expreval.h"
#include "runtime/text/msgexpand.h"
#include "runtime/text/textpieces.h"

DISPLAYCONDITION displaycondition = nullptr;

int groupsize()
{
    return gamestate.flags.count() >= 8 ? int(gamestate.flags.get(7)) : 0;
}

SSTR filltemplate(const MSGTEMPLATE &t)
{
    SSTR s = t.text;
    if (!s.notempty())
        return SSTR("");
    s.replace("%[m]", t.actor ? displayname(*t.actor).c_str() : "", -1);
    s.replace("%[mn]", t.actor ? t.actor->getname().c_str() : "", -1);
    s.replace("%[s]", t.second ? displayname(*t.second).c_str() : "", -1);
    s.replace("%[sn]", t.second ? t.second->getname().c_str() : "", -1);
    s.replace("%[n]", groupednumber(t.number, groupsize()).c_str(), -1);
    return s;
}

bool hasrequireditems(const SSRCSHORTARRAY &required, const SSRCSHORTARRAY *held, SSTR *out)
{
    if (!held)
        return true;
    // A negative result means nothing is short; otherwise the low 16 bits carry the item number.
    int32_t shortfall = required.firstshortfall(*held);
    if (shortfall < 0)
        return true;
    if (out) {
        MSGTEMPLATE t;
        t.text = gamedb.systexts[36];
        t.second = gamedb.items.at(int16_t(shortfall & 0xFFFF));
        addline(out, filltemplate(t).c_str());
    }
    return false;
}

SSTR icontag(int16_t icon)
{
    // The sign bit of the 16-bit icon means no icon, so -1 gives an empty text while 12 gives
    // "%o[12]".
    if (icon & 0x8000)
        return SSTR("");
    return SSTR("%o[") + int32_t(icon) + "]";
}

SSTR displayname(const SNMIC &r)
{
    return icontag(r.icon) + r.getname();
}

SSTR rubyname(const SNMIC &r)
{
    return SSTR("%rs") + r.getname() + "%rc" + r.names.getat(1) + "%re";
}

SSTR iconrubyname(const SNMIC &r)
{
    return icontag(r.icon) + rubyname(r);
}

SSTR namevariant(const SNMIC &r, int kind, int index)
{
    switch (kind) {
    case 1: return icontag(r.icon);
    case 2: return displayname(r);
    case 3: return rubyname(r);
    case 4: return iconrubyname(r);
    default: return r.names.getat(index);
    }
}

SSTR recordtext(const SNMIC &r, int kind, int index, int flags, const SEXPANDENV &context)
{
    if (kind != 5)
        return namevariant(r, kind, index);
    const SNMICEX *x = dynamic_cast<const SNMICEX *>(&r);
    if (!x)
        return SSTR("");
    if (flags & 2)
        return x->text;
    // A text inside a text is not expanded further.
    SEXPANDENV env = context;
    // Bit 2 makes a nested kind 5 request return its raw text, so records that name each other
    // cannot recurse without end.
    env.flags = flags | 2;
    SSTR out;
    expandmessage(out, x->text.c_str(), env);
    return out;
}

SNMICEX cutname(const SNMICEX &r, int n)
{
    SNMICEX copy(r);
    if (SSTR *name = copy.names.at(0))
        name->truncate(n);
    return copy;
}

SNMICEX moneyname(int64_t amount)
{
    SNMICEX money;
    if (const SNMICEX *m = getsysmsg(55))
        money.assign(*m);
    SSTR word = money.getname();
    *money.names.atgrow(0) = groupednumber(amount, groupsize()) + word;
    return money;
}

int displaystate(const SNMICEX &r, int type, int id)
{
    int64_t value = displaycondition ? displaycondition(r) : evalexpr(r.equation, nullptr, nullptr, nullptr, nullptr);
    // Just the low 16 bits count: 65536 becomes 0 and hides the record.
    int16_t v = int16_t(value & 0xFFFF);
    if (v == 0)
        return 0;
    // A type without a dictionary slot has nothing to look up, so a nonzero value is enough to
    // show it.
    if (v == 3 || SEVVARIA::zukslot(type) < 0)
        return 3;
    if (gamestate.inzuk(type, id))
        return 3;
    return v == 2 ? 2 : 1;
}

const SNMICEX *visiblerecord(const SNMICEX *r, int type, int id)
{
    if (!r)
        return nullptr;
    switch (displaystate(*r, type, id)) {
    case 3: return r;
    case 2: return getsysmsg(43);
    default: return nullptr;
    }
}
