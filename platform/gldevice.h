#pragma once
// The drawing device: an OpenGL 3.3 core context with one shader pair that does what the
// runtime's drawing needs in one pass (vertex colour, the texture colour operations, a tint
// stage, alpha test, three blend modes, point sampling), a square render texture with depth,
// an offscreen copy target of the same size, and the copy to the window's back buffer.
// Colours are 0xAARRGGBB words throughout; texel and pixel rows run top to bottom.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct SDL_Window;

namespace omra {

// One vertex as the drawing code builds it (36 bytes): screen position in pixels of the
// current target, depth, reciprocal w (always 1), colour, two equal texture coordinate pairs.
struct GLVERTEX {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v, u2, v2;
};
static_assert(sizeof(GLVERTEX) == 36, "vertex layout");

// Texture colour operations (stage 0: argument 1 the texture, argument 2 the vertex colour).
enum {
    COLOUROP_TEXTURE = 2,   // texture colour
    COLOUROP_VERTEX = 3,    // vertex colour
    COLOUROP_MODULATE = 4,  // texture x vertex colour
    COLOUROP_ADD = 7,       // texture + vertex colour, saturated
    COLOUROP_SUBTRACT = 10, // vertex colour - texture colour, at least 0
};

enum { BLEND_ALPHA = 0, BLEND_ADD = 1, BLEND_SUBTRACT = 2 };
enum { PRIM_TRIANGLES = 0, PRIM_LINES = 1, PRIM_FAN = 2 };
// Draw targets: the render texture (with depth), the offscreen texture, the window.
enum { TARGET_RENDER = 0, TARGET_OFFSCREEN = 1, TARGET_WINDOW = 2 };

// A texture made on the device; id 0 means none.
struct GLTEXTURE {
    unsigned id = 0;
    int width = 0, height = 0;
};

class GLDEVICE {
public:
    GLDEVICE();
    ~GLDEVICE();
    GLDEVICE(const GLDEVICE &) = delete;
    GLDEVICE &operator=(const GLDEVICE &) = delete;

    // Creates the context on the window (made with SDL_WINDOW_OPENGL); with no window a
    // hidden one of its own is made, for tests and headless runs. False with a reason in
    // lasterror() when it cannot be made.
    bool create(SDL_Window *window);
    // A context on a hidden window of its own.
    bool createhidden() { return create(nullptr); }
    void release();
    bool ready() const;
    const char *lasterror() const;

    // Render texture and offscreen texture, side x side; re-made on every call.
    bool maketargets(int side);
    void releasetargets();
    int side() const;
    GLTEXTURE rendertexture() const;
    GLTEXTURE offscreentexture() const;

    // A texture from 0xAARRGGBB pixels, rows top first (pixels may be null: cleared).
    GLTEXTURE maketexture(int width, int height, const uint32_t *pixels);
    void freetexture(GLTEXTURE &texture);

    // The back buffer: its logical size (the coordinates drawn with) is stretched over the
    // window's drawable area.
    void setbackbuffer(int width, int height);
    void settarget(int target);
    int target() const;
    void clear(uint32_t argb, bool depth);
    // Limits drawing to a rectangle of the current target (pixels, rows from the top).
    void setclip(bool on, int x, int y, int width, int height);

    // Draws a vertex list. texture.id 0 draws untextured (colour and alpha from the vertices).
    // tint: 0 none, else the result is lerped towards its colour by its alpha.
    void draw(int prim, const GLVERTEX *vertices, int count, const GLTEXTURE &texture,
              int colourop, uint32_t tint, int blend = BLEND_ALPHA);

    // Reads a rectangle of the render or offscreen texture as 0xAARRGGBB, rows top first.
    bool readpixels(int target, int x, int y, int width, int height, uint32_t *out);

    void present();

    // The window's contents as last drawn (0xAARRGGBB, rows top first).
    bool readwindow(std::vector<uint32_t> &pixels, int &width, int &height);
    // Full screen on the desktop's mode, or back to a window.
    void setfullscreen(bool on);

private:
    struct IMPL;
    std::unique_ptr<IMPL> impl;
};

} // namespace omra
