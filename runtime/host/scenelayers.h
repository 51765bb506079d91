#pragma once
// Scene layers: animated backgrounds and foregrounds of the title, the field and the battle.
// Each layer is a record of data section 8 made live: its tile grid, its animation phase, its
// scroll position and its child layers. A scene keeps a back and a front list of layer trees.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/map/cmap.h"
#include "runtime/host/scenelayerdraw.h"

class CBTFIELD;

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

class CBTFIELD : public CLAYERSHAPE {
public:
    SBTFLIST sublayers;

    // Reads layer id of section 8 and builds its grid; an id with the high bit set empties it.
    void load(int16_t id);
    // One step of the animation and the scroll, then the children's.
    void tick();
    // The fill and the layer's tiles or lines at view position (x, y), then the children.
    void draw(int32_t x, int32_t y);

private:
    // The image's texture index in picturecache (-1 none); looked up again each frame.
    int16_t texture() const;
};
