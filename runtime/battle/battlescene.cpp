#include "runtime/battle/battlescene.h"

#include <algorithm>
#include <vector>

#include "core/data/battler.h"
#include "runtime/battle/battlerview.h"
#include "runtime/rules/conditions.h"

bool enemiesable(const SBATTLERSET &battlers)
{
    for (int i = 0; i < battlers.battlercount(); i++)
        if (const CBCHARA *b = battlers.battlerat(i))
            // Another side than the party's, able by its turn-start conditions.
            if (matches(*b, 0, -1, 1, 0x0B))
                return true;
    return false;
}

void drawbattlers(SBATTLESCENE &scene)
{
    struct ENTRY {
        int32_t bottom;
        int index;
    };
    std::vector<ENTRY> order;
    for (int i = 0; i < scene.battlercount(); i++) {
        const CBCHARA *b = scene.battlerat(i);
        const SBCHARAVIEW *v = scene.battlerview(i);
        if (b && v && (b->present || v->stillshown))
            order.push_back(ENTRY{sceney(*b, *v) + picheight(*v) / 2, i});
    }
    std::stable_sort(order.begin(), order.end(), [](const ENTRY &a, const ENTRY &b) { return a.bottom < b.bottom; });
    SBATTLERDRAW d;
    d.viewx = scene.viewx();
    d.viewy = scene.viewy();
    d.escape = scene.escapeflag();
    d.phase = scene.phase();
    d.enemiesable = enemiesable(scene);
    d.mapshows = scene.mapshowsvalues();
    d.style = scene.scenestyle();
    for (const ENTRY &e : order) {
        d.choosing = scene.choosing(e.index);
        d.framed = scene.framed(e.index);
        drawbattler(*scene.battlerat(e.index), *scene.battlerview(e.index), d);
    }
}

void animatebattlers(SBATTLESCENE &scene)
{
    SPOSESTATE s;
    s.escape = scene.escapeflag();
    s.enemiesable = enemiesable(scene);
    s.poseheld = scene.poseheld();
    for (int i = 0; i < scene.battlercount(); i++) {
        CBCHARA *b = scene.battlerat(i);
        SBCHARAVIEW *v = scene.battlerview(i);
        if (b && v && (b->present || v->shown))
            tickdisplay(*b, *v, s);
    }
}
