/*
 * Picks the picture a battler shows by the priorities of its active conditions, and maps data
 * types to picture categories and sections. condpicture chooses the list for the type, picturekind
 * finds the winning condition, and findpicture resolves its kind within that list.
 */
#include "runtime/rules/condpictures.h"

#include "core/base/sstr.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/rules/conditions.h"

int16_t findpicture(const SSRCINDARRAY &pictures, int16_t kind, bool wantdefault)
{
    auto lookup = [&](int16_t k, int16_t &out) {
        for (const SSRCIND &e : pictures.items)
            if (e.key == k) {
                // With duplicate keys the first entry wins.
                out = e.value;
                return true;
            }
        return false;
    };
    int16_t found = -1;
    if (kind >= 0) {
        gamestate.addzuk(29, kind);
        // A direct entry ends the search even when its value is negative, whereas the related ids
        // below must give 0 or more.
        if (lookup(kind, found))
            return found;
        if (const SACTINFO *record = gamedb.actions.at(kind)) {
            for (int16_t k : record->ids.ids())
                if (k >= 0 && lookup(k, found) && found >= 0)
                    return found;
        }
    }
    if (!wantdefault)
        return -2;
    // A failed lookup returns -1 explicitly, since found may still hold a negative value rejected
    // above.
    return lookup(0, found) ? found : -1;
}

int16_t picturekind(const SCOND &table, const SSRCINDARRAY &pictures, int type)
{
    // Each slot is four bytes, the kind first and the priority at offset 2: type 21 reads them at
    // 4 and 6.
    size_t slot = type == 20 ? 0 : type == 21 ? 4 : 8;
    int best = 0;
    int16_t winner = -2;
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) {
        int16_t kind = info.condc.get16(SCONDINFO::PICTURES + slot);
        int priority = info.condc.get8(SCONDINFO::PICTURES + slot + 2);
        // Priorities of 0 or less never win, and on a tie the earlier condition stays.
        if (priority <= best)
            return;
        int16_t picture = findpicture(pictures, kind, false);
        if (picture == -2)
            return;
        // Raised only once a picture is found: if priority 9 has none, priority 3 can still win.
        best = priority;
        winner = picture;
    });
    if (best > 0)
        return winner;
    return findpicture(pictures, 0, false);
}

int16_t condpicture(const CBCHARA &battler, int type)
{
    const SPICSET &set = battler.current.pictures;
    const SSRCINDARRAY &pictures = type == 20 ? set.walkpics : type == 21 ? set.battlepics : set.facepics;
    return picturekind(effectiveconds(battler), pictures, type);
}

namespace {
// Both tables are indexed by category and must change together: type 23 is category 0 with section
// 17.
const int categorytypes[8] = {23, 24, 25, 20, 21, 22, 19, 18};
const int categorysections[8] = {17, 18, 19, 14, 15, 16, 13, 12};
} // namespace

int typetocategory(int type)
{
    for (int c = 0; c < 8; ++c)
        if (categorytypes[c] == type)
            return c;
    return -1;
}

int categorytotype(int category)
{
    return category >= 0 && category < 8 ? categorytypes[category] : 0;
}

int categorysection(int category)
{
    return category >= 0 && category < 8 ? categorysections[category] : 0;
}

void condlisttext(SSTR &text, int level)
{
    if (level == -SSRCSHORTARRAY::INFINITE)
        text = " -∞";
    else if (level == SSRCSHORTARRAY::INFINITE)
        text = " ∞";
    else
        text = SSTR(" ") + (int32_t)level;
}
