/*
 * Decides whether a battler may use an effect, as a chain in which canuseaction adds the rules of
 * the place to canuse, and canuse adds the job test to checkactionnamed. A text pointer is handed
 * down the chain: with one, the later tests still run after a refusal so that their lines are
 * collected too. installactiontests puts these tests into the hooks of the dialogs and item lists,
 * and must run before those ask.
 */
#include "runtime/dialogs/actiontests.h"

#include <vector>

#include "core/base/sstr.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/partyrecords.h"
#include "core/data/skillrecords.h"
#include "runtime/dialogs/fielduse.h"
#include "runtime/members/itemlist.h"
#include "runtime/members/memberexp.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/effectuse.h"
#include "runtime/script/dialogseams.h"
#include "runtime/text/msgtemplate.h"

bool checkactionnamed(const CBCHARA &battler, const SSKILLINFO0 &definition, SSTR *text)
{
    if (!text)
        return checkaction(battler, definition, nullptr);
    std::vector<SREFUSAL> refusals;
    const bool ok = actionrefusals(battler, definition, &refusals);
    // The refusal texts name the battler, and a missing point value by its record.
    for (const SREFUSAL &r : refusals) {
        // A refusal without a valid text number adds no line, so the result can be false while the
        // text stays empty.
        if (r.text < 0 || r.text >= SGAMEDB::systextcount)
            continue;
        MSGTEMPLATE t;
        t.text = gamedb.systexts[r.text];
        t.actor = &battler;
        t.second = r.cdp >= 0 ? gamedb.cdps.at(r.cdp) : nullptr;
        appendline(*text, filltemplate(t));
    }
    return ok;
}

bool canuse(const CBCHARA &battler, const SSKILLINFO0 &definition, SSTR *text)
{
    bool ok = true;
    if (battler.owner && !canuseskill(*battler.owner, definition, text)) {
        ok = false;
        if (!text)
            return false;
    }
    // The action test stands left of the && so that its refusal lines are added even when the job
    // test has already failed.
    return checkactionnamed(battler, definition, text) && ok;
}

bool canuseaction(const CBCHARA &battler, const SSKILLINFO0 &definition, CFIELD *field, CBATTLE *battle,
                  SSTR *text)
{
    // This refusal adds no line, even when a text is given.
    if (effectkind(definition) == EFFECTNONE)
        return false;
    SPARTY *party = battler.owner ? currentpartyrecord() : nullptr;
    bool ok = canuseat(definition, field, battle, party ? &party->bag : nullptr, text);
    if (!ok && !text)
        return false;
    return canuse(battler, definition, text) && ok;
}

namespace {

const SSKILLINFO0 *useeffect(int16_t item)
{
    const SITEMINFO *r = SITEMBAG::validitem(item) ? gamedb.items.at(item) : nullptr;
    return r ? r->effect.get() : nullptr;
}

} // namespace

bool itemusablenow(int16_t item)
{
    const SSKILLINFO0 *effect = useeffect(item);
    // A non-null effect shows that the item number is valid and its record exists, so the record
    // can be looked up again here.
    return effect && SFLDKOUKA::usewith(*effect, nullptr, gamedb.items.at(item), item, nullptr, nullptr, nullptr,
                                        nullptr, 0);
}

bool canstartuseitem(const CBCHARA &holder, int16_t item)
{
    const SSKILLINFO0 *effect = useeffect(item);
    return effect && canuseaction(holder, *effect, nullptr, nullptr, nullptr);
}

void installactiontests()
{
    // The item number is ignored, and a null member is refused.
    dialogseams.canuse = [](const CBCHARA *member, const SSKILLINFO0 &effect, int16_t, SSTR *refusal) {
        return member && canuse(*member, effect, refusal);
    };
    itemlisttests.usablenow = itemusablenow;
    itemlisttests.canstartuse = [](CBCHARA &holder, int16_t item) { return canstartuseitem(holder, item); };
}
