#pragma once
// Drawing primitives: vertex lists, untextured fills and lines, and the two screen copies.
// Coordinates are pixels in the render texture (game code adds screenrect's left and top).
// Colours are 0x00BBGGRR with a separate alpha; vertices carry 0xAARRGGBB.
#include <cstdint>
#include <vector>

#include "platform/gldevice.h"
#include "runtime/host/screengeometry.h"

// 0xAARRGGBB from an alpha and a 0x00BBGGRR colour.
uint32_t makeargb(int alpha, uint32_t colour);
// Per channel (a x alpha + b x (255 - alpha)) / 255, top byte 0.
uint32_t blendcolour(uint32_t a, uint32_t b, int alpha);
SRECT offsetrectcopy(const SRECT &r, int32_t dx, int32_t dy);
// {centre x, centre y, width, height} as signed 16-bit values.
struct SRECTCENTRE {
    int16_t x, y, width, height;
};
SRECTCENTRE rectcentre(const SRECT &r);

// A list of vertices built per call and drawn at once. It holds at most 32767 vertices; a
// primitive that would not fit whole is refused.
class SVERTEXLIST {
public:
    static constexpr int maxcount = 32767;

    void addvertex(float x, float y, float z, uint32_t argb, float u, float v);
    // Two triangles (top-left, top-right, bottom-right; bottom-right, bottom-left, top-left),
    // texture coordinates 0 and 1 at the corners.
    void addrect(float left, float top, float right, float bottom, float z, int alpha, uint32_t colour);
    // The destination rectangle turned by the angle (degrees, clockwise on screen) about its
    // centre, with texel coordinates divided by the texture size.
    void addquad(float left, float top, float right, float bottom, float z, int alpha, uint32_t colour,
                 float texleft, float textop, float texright, float texbottom, double angle, int texwidth,
                 int texheight);
    int16_t count() const { return int16_t(vertices.size()); }
    const omra::GLVERTEX *data() const { return vertices.data(); }
    const omra::GLVERTEX &at(int i) const { return vertices[size_t(i)]; }
    void clear()
    {
        vertices.clear();
        dropped = 0;
    }
    bool room(int n) const { return int(vertices.size()) + n <= maxcount; }
    // Vertices offered after the list was full: work that could not be drawn.
    int64_t overflow() const { return dropped; }

private:
    std::vector<omra::GLVERTEX> vertices;
    int64_t dropped = 0;
};

// Untextured drawing: colour and alpha from the vertices.
void fillrect(uint32_t colour, int alpha, const SRECT &r, float z);
void drawlines(const SVERTEXLIST &list);
void drawtriangles(const SVERTEXLIST &list);
void fillellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, float z, int alpha, uint32_t colour);
// Fills the part of the clip rectangle outside the ellipse inscribed in the rectangle.
void fillaroundellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, float z, int alpha,
                       uint32_t colour, const SRECT &clip);
// The ellipse columns as triangles (for tests and the two fills above).
void ellipsecolumns(SVERTEXLIST &list, int32_t left, int32_t top, int32_t right, int32_t bottom, float z,
                    uint32_t argb, bool outside);

// Draws region (flag ? b : a) of the render texture into rectangle a of the offscreen texture,
// turned by the angle, then region a of that into rectangle b of the render texture, turned
// again. Flag 0 moves or scales a onto b; flag 1 coarsens b through the smaller a.
void copyscreenrect(const SRECT &a, const SRECT &b, int flag, double angle);
// Each channel of the rectangle becomes colour - screen (at least 0): white negates.
void negatescreen(uint32_t colour, const SRECT &r);
