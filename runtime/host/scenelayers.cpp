#include "runtime/host/scenelayers.h"

#include <algorithm>

#include "core/base/datafile.h"
#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/gamestate.h"
#include "core/data/sections.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"
#include "runtime/host/screengeometry.h"
#include "runtime/host/picture.h"
#include "runtime/host/texture.h"

SBTFLIST::SBTFLIST() = default;
SBTFLIST::~SBTFLIST() = default;

CBTFIELD *SBTFLIST::get(int i) const { return i >= 0 && i < count() ? slots[size_t(i)].get() : nullptr; }

void SBTFLIST::load(const SINDEXARRAY &ids)
{
    clear();
    slots.resize(size_t(std::max<int>(ids.count(), 0)));
    for (int i = 0; i < ids.count(); ++i) {
        if (ids[i] < 0)
            continue;
        slots[size_t(i)] = std::make_unique<CBTFIELD>();
        slots[size_t(i)]->load(ids[i]);
    }
}

void SBTFLIST::tick()
{
    for (auto &l : slots)
        if (l)
            l->tick();
}

void SBTFLIST::draw(int32_t x, int32_t y)
{
    for (auto &l : slots)
        if (l)
            l->draw(x, y);
}

void SBTFLIST::clear() { slots.clear(); }

int16_t CBTFIELD::texture() const
{
    if (!picture.notempty())
        return -1;
    const char *name = picture.c_str();
    // A name beginning with ":" is a picture of the general folder, not of the layers' own.
    SSTR path = name[0] == ':' ? SSTR("image/") + picturefolder(2) + (name + 1)
                               : SSTR("image/") + picturefolder(8) + name;
    return picturecache.lookup(path.c_str(), btfc.get32(CBTFLOAD_C::COLOURKEY), TEXKIND_FILE);
}

bool loadmapcells(CMAP &grid, const char *name)
{
    SSTR path = SSTR("map/") + name;
    // Read over a copy, so that a file refused leaves the grid as it was. A grid without a cell
    // has nothing to show or walk on: such a file is as unreadable as a missing one.
    CMAP loaded(grid);
    if (!loaded.load(path.c_str()) || loaded.cellcount() <= 0) {
        report3("マップデータ「", name, "」が読めません。", "エラー");
        return false;
    }
    grid = loaded;
    return true;
}

void CBTFIELD::load(int16_t id)
{
    sublayers.clear();
    phase = 0;
    scrollx = scrolly = 0;
    grid = CMAP();
    static_cast<CBTFLOAD &>(*this) = CBTFLOAD();
    SBUFFER record;
    if (id >= 0)
        loadsection(&record, SECTION_BATTLEFIELDS, id);
    // No layer, or none to be read (the loader has said why; a damaged record is said to be
    // damage in the data file): nothing is drawn, not even a fill.
    uint32_t cursor = 0;
    if (record.empty() || !readdatarecord(static_cast<CBTFLOAD &>(*this), record, cursor)) {
        btfc.set8(CBTFLOAD_C::MODE, NONE);
        btfc.set32(CBTFLOAD_C::COLOUR, -1);
        return;
    }
    int16_t tex = texture();
    SCHARTEX *image = tex >= 0 ? picturecache.get(tex) : nullptr;
    if (image && image->width > 0 && image->height > 0) {
        if (tilewidth() <= 0)
            btfc.set16(CBTFLOAD_C::TILEWIDTH, image->width);
        if (tileheight() <= 0)
            btfc.set16(CBTFLOAD_C::TILEHEIGHT, image->height);
        // An image of no width or height leaves the tile size 0 and the layer without tiles.
        if (tilesperrow() == 0 && tilewidth() > 0)
            btfc.set16(CBTFLOAD_C::TILESPERROW, image->width / tilewidth());
        if (kind() == MAPGRID) {
            btfc.set8(CBTFLOAD_C::COLUMNS, std::min<int>(tilesperrow(), 127));
            btfc.set8(CBTFLOAD_C::ROWS, std::min<int>(tileheight() > 0 ? image->height / tileheight() : 0, 127));
            btfc.set8(CBTFLOAD_C::FRAMES, 1);
            if (!loadmapcells(grid, mapfile.c_str()))
                btfc.set8(CBTFLOAD_C::MODE, NONE);
        } else if (kind() == GRID) {
            int w = btfc.getu8(CBTFLOAD_C::COLUMNS), h = btfc.getu8(CBTFLOAD_C::ROWS);
            int layers = std::max<int>(btfc.get8(CBTFLOAD_C::FRAMES), 0);
            grid = CMAP(w, h, layers, CMAP::EMPTY);
            for (int k = 0; k < layers; ++k)
                for (int j = 0; j < h; ++j)
                    for (int i = 0; i < w; ++i) {
                        int at = i + w * (j + h * k);
                        grid.setcell(i, j, k, at < tiles.count() ? uint16_t(tiles[at]) : CMAP::EMPTY);
                    }
        }
    }
    gamestate.addzuk(27, id);
    sublayers.load(children);
}

void CBTFIELD::tick()
{
    const int32_t animspeed = btfc.get16(CBTFLOAD_C::VALUEA);
    const int32_t frames = btfc.get8(CBTFLOAD_C::FRAMES);
    const int32_t sx = speed(0), sy = speed(1);
    switch (kind()) {
    case GRID:
    case MAPGRID:
        if (frames != 0)
            phase = int16_t(posmod(phase + animspeed, frames * 256));
        if (btfc.getu8(CBTFLOAD_C::COLUMNS) != 0 && tilewidth() != 0)
            scrollx = posmod(scrollx + sx, btfc.getu8(CBTFLOAD_C::COLUMNS) * tilewidth() * 16);
        if (btfc.getu8(CBTFLOAD_C::ROWS) != 0 && tileheight() != 0)
            scrolly = posmod(scrolly + sy, btfc.getu8(CBTFLOAD_C::ROWS) * tileheight() * 16);
        break;
    case TUNNEL:
    case FLYING:
    case DRIFTING:
        if (frames != 0)
            phase = int16_t(posmod(phase + animspeed, frames * 256));
        if (kind() == TUNNEL) {
            scrollx = posmod(scrollx + sx, 512);
        } else if (kind() == FLYING) {
            scrollx = posmod(scrollx + sx, 9600);
            scrolly = posmod(scrolly + sy, 5760);
        } else {
            // The drifting field wraps round the game area.
            int32_t w = std::max<int32_t>(screenrect.width(), 1), h = std::max<int32_t>(screenrect.height(), 1);
            scrollx = posmod(scrollx + sx, w * 16);
            scrolly = posmod(scrolly + sy, h * 16);
        }
        break;
    case SPEEDLINES:
        scrollx = posmod(scrollx + sx, 32);
        break;
    default:
        break;
    }
    sublayers.tick();
}

void CBTFIELD::draw(int32_t x, int32_t y)
{
    int16_t tex = texture();
    if (fillcolour() >= 0) {
        int32_t s = rendertextureside(basewidth(), baseheight());
        fillrect(uint32_t(fillcolour()), 255, SRECT{0, 0, s, s}, 0);
    }
    SVERTEXLIST list;
    if (kind() == SPEEDLINES) {
        vertices(x, y, list, 0, 0);
        drawlines(list);
    } else if (SCHARTEX *image = tex >= 0 ? picturecache.get(tex) : nullptr; image && image->exists()) {
        // All tiles of a layer at once, in the texture's own colours.
        vertices(x, y, list, image->width, image->height);
        image->drawlist(list, 2, 0);
    }
    sublayers.draw(x, y);
}
