#pragma once
// The geometry of a scene layer: what its record, grid, animation phase and scroll give as
// vertices, kept apart from the layer's loading, stepping and drawing (scenelayers.h) so the
// geometry can be built and checked on its own.
#include <cstdint>

#include "core/data/battlefieldrecord.h"
#include "core/map/cmap.h"

class SVERTEXLIST;

class CLAYERSHAPE : public CBTFLOAD {
public:
    enum : int8_t { NONE = 0, GRID = 1, TUNNEL = 2, FLYING = 3, DRIFTING = 4, MAPGRID = 5, SPEEDLINES = 6 };

    CMAP grid;
    int16_t phase = 0;              // frame = phase / 256
    int32_t scrollx = 0, scrolly = 0; // 1/16 pixel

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
