/*
 * Each drawing override appends one EFCCALL to calls through add and fills in the fields its kind
 * uses, leaving the others at their defaults. The list therefore keeps the drawing order, and a
 * test reads it directly or through count and find. Nothing here empties it, so calls build up
 * over the recorder's life.
 */
#pragma once
// A canvas that records what effect layers draw, in place of the display.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/battle/visualeffects.h"
#include "runtime/host/picture.h"
#include "runtime/host/task.h"

struct EFCCALL {
    enum KIND { LINES, TRIANGLES, FILL, NEGATE, COPY, SHAKE, PICTURE, FRAME } kind = LINES;
    int vertices = 0;     // lists
    int64_t dropped = 0;  // lists: vertices offered past the list's limit
    std::vector<omra::GLVERTEX> points; // lists: the vertices themselves
    SRECT rect;           // fill, negate; copy: the destination
    SRECT rect2;          // copy: the smaller rectangle
    uint32_t colour = 0;  // fill, negate
    int alpha = 0;        // fill, frame
    // The meaning depends on kind, so check kind before reading them.
    int32_t a = 0, b = 0; // shake phases; picture and frame positions
    int32_t n = 0;        // picture frame number
    int32_t direction = 0; // picture
    double zoom = 1;
    int32_t ampx = 0, ampy = 0; // shake amplitudes
};

class EFCRECORDER : public SEFCCANVAS {
public:
    std::vector<EFCCALL> calls;

    void lines(const SVERTEXLIST &list) override
    {
        EFCCALL &c = add(EFCCALL::LINES);
        c.vertices = list.count();
        c.dropped = list.overflow();
        // Copies the vertices, so they stay readable after the caller changes or frees its list;
        // an empty list leaves points empty.
        c.points.assign(list.data(), list.data() + list.count());
    }
    void triangles(const SVERTEXLIST &list) override
    {
        EFCCALL &c = add(EFCCALL::TRIANGLES);
        c.vertices = list.count();
        c.points.assign(list.data(), list.data() + list.count());
    }
    void fill(uint32_t colour, int alpha, const SRECT &r) override
    {
        EFCCALL &c = add(EFCCALL::FILL);
        c.colour = colour;
        c.alpha = alpha;
        c.rect = r;
    }
    void negate(uint32_t colour, const SRECT &r) override
    {
        EFCCALL &c = add(EFCCALL::NEGATE);
        c.colour = colour;
        c.rect = r;
    }
    void copyrect(const SRECT &a, const SRECT &b, int) override
    {
        EFCCALL &c = add(EFCCALL::COPY);
        // The arguments are stored crosswise: copyrect(A, B, n) gives rect = B and rect2 = A, and
        // n is not kept.
        c.rect = b;
        c.rect2 = a;
    }
    void shake(const SSHAKE &s, int px, int py) override
    {
        EFCCALL &c = add(EFCCALL::SHAKE);
        c.a = px;
        c.b = py;
        c.ampx = s.ampx;
        c.ampy = s.ampy;
    }
    // The picture itself is not recorded, so two pictures drawn with equal arguments look the
    // same.
    void picture(const SPICTURE &, int32_t direction, int32_t n, int32_t x, int32_t y, double zoom) override
    {
        EFCCALL &c = add(EFCCALL::PICTURE);
        c.direction = direction;
        c.a = x;
        c.b = y;
        c.n = n;
        c.zoom = zoom;
    }
    void frame(const SPICTUREFRAME &, int32_t x, int32_t y, int32_t, int32_t, int alpha) override
    {
        EFCCALL &c = add(EFCCALL::FRAME);
        c.a = x;
        c.b = y;
        c.alpha = alpha;
    }

    size_t count(EFCCALL::KIND k) const
    {
        size_t n = 0;
        for (const EFCCALL &c : calls)
            n += c.kind == k;
        return n;
    }
    // Returns the earliest call of the kind, or null if there is none. The pointer leads into
    // calls, so a later drawing call may invalidate it.
    const EFCCALL *find(EFCCALL::KIND k) const
    {
        for (const EFCCALL &c : calls)
            if (c.kind == k)
                return &c;
        return nullptr;
    }

private:
    // The reference holds only until the next add, which may move the vector's storage.
    EFCCALL &add(EFCCALL::KIND k)
    {
        calls.emplace_back();
        calls.back().kind = k;
        return calls.back();
    }
};
