// Entering the field, changing maps and drawing the map with its characters row by row.
#include <cstdio>

#include "core/base/numeric.h"
#include "core/base/readoverruns.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/savestate.h"
#include "core/data/sections.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/field.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/host.h"
#include "runtime/host/texture.h"

const SEVREF &CFIELD::ordefault(const SEVREF &own, const SEVREF &game)
{
    return own.index == -1 ? game : own;
}

const SEVREF &CFIELD::ordefault(const SEVREF &own, int general)
{
    return ordefault(own, gamedb.generalevents[general]);
}

// Runs an event at once: its first step now, the rest on the field's chain.
static void runevent(CFIELD *field, const SEVREF &ref)
{
    hostrunevent(&field->evchain, SEVSCENE{field, field, nullptr, nullptr}, ref, field->playerindex, -1);
}

void CFIELD::start(const char *savefile)
{
    hostdeleteevents(evchain);
    resultpending = 0;
    // Only a file that cannot be opened or is of another version starts a new game; a damaged
    // one has been reported and the game goes on with what was read.
    SSAVESTATE saved;
    int read = savefile ? readsavefile(savefile, saved) : 0;
    if (read != 0) {
        // The records in a state read whole can still be damaged inside their blocks: that is
        // the same one warning, not a report per record.
        bool damaged;
        {
            READOVERRUNS reads;
            damaged = !applystate(saved);
            damaged = reads.claim() || damaged;
        }
        if (damaged && read == 1)
            report(SAVEDAMAGED, "警告");
        if (fieldhooks.afterload)
            fieldhooks.afterload();
        applymapinfo();
        runevent(this, ordefault(mapinfo.loadevent, DEFAULT_AFTERLOAD));
        return;
    }
    gamestate.loadinitial();
    gamestate.addzuk(16, gamedb.base.systemmusic.music);
    int first = fieldcharas.count() > 0 ? fieldcharas.get(0)->chara.map : -1;
    if (fieldhooks.newgame)
        fieldhooks.newgame();
    gamestate.items.addzuk();
    gamestate.addzuk(4, gamestate.party);
    if (fieldcharas.count() > 0)
        playerkey = camerakey = fieldcharas.get(0)->chara.id;
    changemap(first);
    if (fieldhooks.recalcmembers)
        fieldhooks.recalcmembers();
    runevent(this, gamedb.generalevents[DEFAULT_NEWGAME]);
}

void CFIELD::changemap(int map)
{
    // A number past the data file's maps would leave the party on no map at all, one it could
    // even save and load again: the party stays where it is.
    if (map >= 0 && map >= recordcount(SECTION_MAPS)) {
        char text[120];
        std::snprintf(text, sizeof text, "マップ番号%dのマップがありません。マップは変わりません。", map);
        report(text, "エラー");
        return;
    }
    backobjects.clear();
    frontobjects.clear();
    if (playerindex >= fieldcharas.count())
        playerindex = -1;
    if (CFCHARA *p = player()) {
        p->chara.map = int16_t(map);
        if (CFCHARA *carrier = chara(p->chara.carrier)) {
            if (carrier->index < fieldcharas.count())
                carrier->chara.map = int16_t(map);
            else
                getoff(*p);
        }
        if (p->chara.leader >= fieldcharas.count())
            p->chara.leader = -1;
        syncattached(*p);
    }
    mapnumber = int16_t(map);
    bool recorded = loadmapinfo();
    gamestate.addzuk(28, mapnumber);
    applymapinfo();
    // A record that could not be read has been reported; it names no grid file to look for, and
    // the grid shown before stays as for a missing file.
    owngrid = recorded ? loadmapcells(grid, mapinfo.gridfile.c_str()) : false;
    newmapload();
    if (mapinfo.getname().notempty())
        balloon = gamedb.base.mapnametimes[0];
    startevent(ordefault(mapinfo.initevent, DEFAULT_MAPLOAD), -1);
    if (CFCHARA *cam = chara(cameraindex)) {
        view.viewx = cameraviewx(*cam, 0, 0);
        view.viewy = cameraviewy(*cam, 0, 0);
    }
}

bool CFIELD::loadmapinfo()
{
    if (mapnumber < 0)
        return true;
    bool recorded = mapinfo.load(mapnumber);
    loadedsettings = mapinfo.settings;
    parallellooped = false;
    for (CFCHARA &c : mapinfo.charas.charas) {
        c.chara.tmpmvpat = -1;
        c.chara.tmppc = 0;
    }
    newmapload();
    return recorded;
}

void CFIELD::applymapinfo()
{
    backlayers.load(mapinfo.backlayers);
    frontlayers.load(mapinfo.frontlayers);
    view.mainfade = uint16_t(mapinfo.settings.mainfadedepth);
    view.mainfadecolour = uint32_t(mapinfo.settings.mainfadecolour);
    view.spotradius = mapinfo.settings.holcircleradius;
    view.spotcolour = uint32_t(mapinfo.settings.holcirclecolour);
    buildcharalist();
    refreshcharas();
}

void CFIELD::drawcharasrow(int row, int dy, int copy, int mode)
{
    // While the screen zooms into a point, only the draws that ask for it show characters.
    if (fadestate != FADE_NONE && fadeset.kind == 2 && !(mode & 4))
        return;
    for (size_t n = charas.size(); n-- > 0;) {
        const CFCHARA *c = charas[n];
        const SFCHLOAD_C &k = c->chara;
        if (!k.visible || k.map != mapnumber)
            continue;
        int r = k.y + dy + (k.suby > 0 ? 1 : 0);
        if (!(r == row || ((mode & 2) && r > row)))
            continue;
        int8_t priority = int8_t(c->pos.priority);
        if ((mode & 1) ? priority <= 0 : priority > 0)
            continue;
        drawchara(*c, copy);
    }
}

void CFIELD::drawmap()
{
    SCHARTEX *image = nullptr;
    if (mapinfo.picturefile.notempty()) {
        SSTR path = SSTR("image/") + picturefolder(8) + mapinfo.picturefile.c_str();
        image = picturecache.get(picturecache.lookup(path.c_str(), mapinfo.settings.picturecolour, TEXKIND_FILE));
        if (image && !image->exists())
            image = nullptr;
    }
    int perrow = mapinfo.settings.picturenumber;
    if (perrow <= 0 && image)
        perrow = image->width / 32;
    if (perrow <= 0)
        image = nullptr; // an image narrower than one tile has no tiles
    // The first column and row that reach into the game area; the area's own offset in the
    // render target moves the drawing, not the cells chosen.
    int col0 = floordiv(view.viewx + 16, 32);
    int row0 = floordiv(view.viewy + 16, 32);
    int cols = ceildiv(basewidth(), 32) + 1, rows = ceildiv(baseheight(), 32) + 2;
    int mh = grid.height;
    auto tile = [&](int u, int qx, int qy, int size, int x, int y) {
        if (u < 0)
            return;
        float tx = float((u % perrow) * 32 + qx), ty = float((u / perrow) * 32 + qy);
        image->drawrect(float(x), float(y), 0, float(size), float(size), tx, ty, tx + size, ty + size, 255,
                        0xFFFFFFFF, omra::COLOUROP_TEXTURE, 0, 0);
    };
    for (int row = row0; row < row0 + rows; ++row) {
        for (int layer = 0; image && layer < grid.layers; ++layer)
            for (int col = col0; col < col0 + cols; ++col) {
                int k = getmapcell(col, row, layer);
                if (k < 0 || (layer > 0 && k == 0))
                    continue;
                const SMAPCELL *kind = cellkind(k);
                int frame = kind->cell.ani;
                if (frame < 0 || frame >= kind->pictures.count())
                    continue;
                int t = kind->pictures[frame];
                if (t < 0)
                    continue;
                int x = col * 32 - view.viewx + screenrect.left - 16;
                int y = row * 32 - view.viewy + screenrect.top - 16;
                int mask = 0;
                if (kind->bdmodes.count() > 0)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            if (!dx && !dy)
                                continue;
                            const SMAPCELL *n = cellkind(getmapcell(col + dx, row + dy, layer));
                            if (n && !kind->bdmodes.contains(n->cell.bdtype))
                                mask |= 1 << ((dx + 1) + 3 * (dy + 1));
                        }
                int quarters[4];
                autotilequarters(mask, quarters);
                for (int j = 0; j < kind->cell.blh; ++j) {
                    int base = t - j * perrow;
                    if (base < 0)
                        continue;
                    if (mask == 0) {
                        tile(base, 0, 0, 32, x, y - 16 * j);
                        continue;
                    }
                    for (int q = 0; q < 4; ++q) {
                        int qx = (q & 1) * 16, qy = (q >> 1) * 16;
                        tile(base + quarters[q], qx, qy, 16, x + qx, y + qy - 16 * j);
                    }
                }
            }
        bool last = row == row0 + rows - 1;
        for (int mode : {0, 5}) {
            int m = mode | (last ? 2 : 0);
            drawcharasrow(row, 0, 0, m);
            if (sideloops(SIDE_BOTTOM))
                drawcharasrow(row, mh, 1, m);
            if (sideloops(SIDE_TOP))
                drawcharasrow(row, -mh, -1, m);
        }
    }
}
