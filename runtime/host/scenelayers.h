#pragma once
// Scene layers: animated backgrounds and foregrounds of the title, the field and the battle.
// Each layer is a record of data section 8 made live: its tile grid, its animation phase, its
// scroll position and its child layers. A scene keeps a back and a front list of layer trees.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/battlefieldrecord.h"
#include "core/map/cmap.h"

class CBTFIELD;
class SVERTEXLIST;

// Reads "map/" + name into the grid; reports and keeps the old grid when it cannot. The field's
// maps and the layers that take their grid from a map file both load through it.
bool loadmapcells(CMAP &grid, const char *name);

class SBTFLIST {
public:
    SBTFLIST();
    ~SBTFLIST();
    SBTFLIST(const SBTFLIST &) = delete;
    SBTFLIST &operator=(const SBTFLIST &) = delete;

    int count() const { return int(slots.size()); }
    CBTFIELD *get(int i) const;
    // One slot per id; ids below 0 leave their slot empty.
    void load(const SINDEXARRAY &ids);
    void tick();
    void draw(int32_t x, int32_t y);
    void clear();

private:
    std::vector<std::unique_ptr<CBTFIELD>> slots;
};

class CBTFIELD : public CBTFLOAD {
public:
    enum : int8_t { NONE = 0, GRID = 1, TUNNEL = 2, FLYING = 3, DRIFTING = 4, MAPGRID = 5, SPEEDLINES = 6 };

    CMAP grid;
    int16_t phase = 0;              // frame = phase / 256
    int32_t scrollx = 0, scrolly = 0; // 1/16 pixel
    SBTFLIST sublayers;

    // Reads layer id of section 8 and builds its grid; an id with the high bit set empties it.
    void load(int16_t id);
    // One step of the animation and the scroll, then the children's.
    void tick();
    // The fill and the layer's tiles or lines at view position (x, y), then the children.
    void draw(int32_t x, int32_t y);
    // The layer's own vertices for an image of texw x texh: tile quads for the textured kinds,
    // line pairs for speed lines.
    void vertices(int32_t x, int32_t y, SVERTEXLIST &list, int texw, int texh) const;

    int8_t kind() const { return btfc.get8(CBTFLOAD_C::MODE); }
    int16_t tilewidth() const { return btfc.get16(CBTFLOAD_C::TILEWIDTH); }
    int16_t tileheight() const { return btfc.get16(CBTFLOAD_C::TILEHEIGHT); }
    int16_t tilesperrow() const { return btfc.get16(CBTFLOAD_C::TILESPERROW); }
    int32_t fillcolour() const { return btfc.get32(CBTFLOAD_C::COLOUR); }
    int8_t parallax(int axis) const { return btfc.get8(CBTFLOAD_C::LAYERBYTES + axis); }
    int8_t speed(int axis) const { return btfc.get8(CBTFLOAD_C::LAYERBYTES + 2 + axis); }
    uint8_t edgemode(int axis) const { return btfc.getu8(CBTFLOAD_C::LAYERBYTES + 4 + axis); }

private:
    // The image's texture index in picturecache (-1 none); looked up again each frame.
    int16_t texture() const;
    // The tile list entry at a 16-bit index; tile 0 outside the list.
    int16_t tileat(int32_t index) const;
    void addtile(SVERTEXLIST &list, int16_t v, float left, float top, float right, float bottom, int texw,
                 int texh) const;
    void gridvertices(int32_t x, int32_t y, SVERTEXLIST &list, int texw, int texh) const;
    void tunnelvertices(SVERTEXLIST &list, int texw, int texh) const;
    // Flying tiles (scattered in depth, coming closer) and drifting tiles (wrapping round).
    void tilesvertices(SVERTEXLIST &list, int texw, int texh) const;
    void speedlinevertices(SVERTEXLIST &list) const;
};
