/*
 * Decides whether a battler may use an effect and whether an item is usable, without changing game
 * state. canuseaction puts the start-of-action checks in front of canuse, which joins the member's
 * own test to checkaction. The item tests first resolve an id to its use effect and fail when
 * there is none. installusetests must run before the dialogs and item lists can reach these tests
 * through their hooks.
 */
#include "runtime/members/usetests.h"

#include "core/base/sstr.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/partyrecords.h"
#include "core/data/skillrecords.h"
#include "runtime/dialogs/dialogseams.h"
#include "runtime/members/fielduse.h"
#include "runtime/members/itemlist.h"
#include "runtime/members/memberexp.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/effectuse.h"
#include "runtime/text/msgtemplate.h"

namespace {

const CMEMBER *memberof(const CBCHARA &battler) { return battler.ismember ? battler.owner : nullptr; }

const SSKILLINFO0 *useeffect(int16_t item)
{
    const SITEMINFO *r = SITEMBAG::validitem(item) ? gamedb.items.at(item) : nullptr;
    return r ? r->effect.get() : nullptr;
}

} // namespace

// Without a text the first failure ends the test; with one, the later checks still run so that the
// text gathers their refusals too.
bool canuse(const CBCHARA &battler, const SSKILLINFO0 &definition, SSTR *text)
{
    bool ok = true;
    if (const CMEMBER *m = memberof(battler); m && !canuseskill(*m, definition, text)) {
        if (!text)
            return false;
        ok = false;
    }
    // checkaction stands left of ok so that it still writes its lines after a failed member test.
    return checkaction(battler, definition, text) && ok;
}

bool canuseaction(const CBCHARA &battler, const SSKILLINFO0 &definition, SSTR *text)
{
    if (effectkind(definition) == EFFECTNONE)
        return false;
    bool ok = checklist(nullptr, nullptr, definition.skillids, text);
    if (!ok && !text)
        return false;
    if (memberof(battler)) {
        const SPARTY *party = currentpartyrecord();
        if (!hasrequireditems(definition.costitems, party ? &party->bag : nullptr, text)) {
            if (!text)
                return false;
            ok = false;
        }
    }
    return canuse(battler, definition, text) && ok;
}

bool itemusablenow(int16_t item)
{
    const SSKILLINFO0 *effect = useeffect(item);
    // A non-null effect means the id was valid and had a record, so this second lookup finds it
    // again.
    return effect && SFLDKOUKA::usewith(*effect, nullptr, gamedb.items.at(item), item, nullptr, nullptr, nullptr,
                                        nullptr, 0);
}

bool canstartuseitem(const CBCHARA &holder, int16_t item)
{
    const SSKILLINFO0 *effect = useeffect(item);
    return effect && canuseaction(holder, *effect, nullptr);
}

void installusetests()
{
    dialogseams.canuse = [](const CBCHARA *member, const SSKILLINFO0 &effect, int16_t, SSTR *refusal) {
        return member && canuse(*member, effect, refusal);
    };
    itemlisttests.usablenow = itemusablenow;
    itemlisttests.canstartuse = [](CBCHARA &holder, int16_t item) { return canstartuseitem(holder, item); };
}
