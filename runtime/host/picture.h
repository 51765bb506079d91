#pragma once
// Pictures as the runtime draws them: an image file cut into frames grouped by direction,
// loaded by category on first use, with the frame for a direction and frame number, drawing
// with zoom, rotation, alpha, tint, silhouette and a raster wave, and tiling.
#include <cstdint>
#include <vector>

#include "core/base/sstr.h"
#include "runtime/host/screengeometry.h"

class SPICTURE;

// The raster wave of a frame (all 0: none). S is the slice height; see SPICTUREFRAME::drawfull.
struct SWAVE {
    double a0 = 0;  // amplitude
    int32_t S = 0;  // slice height (0: no wave)
    int32_t p = 0;  // phase
    int32_t C = 0;  // decay (negative: slices from the bottom)
    double T = 0;   // vertical factor
    double U = 0;   // horizontal factor
    double D = 0;   // wave length (0: no sine)
    int32_t E = 0;  // strips (negative: mirrored)
    double A = 0;   // amplitude step
    double B = 0;   // spread
};

// One frame: a rectangle of the image with its pivot, angle and display time.
class SPICTUREFRAME {
public:
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t pivotx = 0, pivoty = 0, angle = 0, duration = 0;
    const SPICTURE *pict = nullptr;

    // Flags bit 1: a black silhouette with the texture's alpha. clip: null draws unclipped.
    void draw(int32_t x, int32_t y, float z, int32_t w, int32_t h, int alpha, uint32_t tint, double angle,
              int flags, const SRECT *clip) const;
    void drawfull(int32_t x, int32_t y, float z, int32_t w, int32_t h, int alpha, uint32_t tint, double angle,
                  int flags, const SWAVE &wave, const SRECT *clip) const;
};

class SPICTURE {
public:
    uint8_t directions = 0;
    // Nonzero: the first direction group starts at direction 0; zero: the groups are centred
    // on their directions.
    uint8_t firstdirection = 0;
    int16_t framesperdir = 0;
    int8_t waitframe = 0;
    uint8_t loopstart = 0, loopend = 0;
    int32_t colourkey = -1;
    int16_t corner = 0, edge = 0, border = 0; // window frame pictures
    SSTR file;                                // the image's path as game data names it
    std::vector<SPICTUREFRAME> frames;
    int16_t cacheindex = -1;

    SPICTURE() = default;
    SPICTURE(const SPICTURE &o) { *this = o; }
    SPICTURE &operator=(const SPICTURE &o);

    bool hasframes() const { return framesperdir > 0 && !frames.empty(); }
    const SPICTUREFRAME *frameat(int32_t direction, int32_t n) const;
    // The bounding box of all frames around their pivots.
    int32_t left() const;
    int32_t right() const;
    int32_t top() const;
    int32_t bottom() const;
    int32_t width() const { return right() - left(); }
    int32_t height() const { return bottom() - top(); }
    // Duration of frame n of the first direction group (0 when there is none).
    int32_t duration(int32_t n) const;

    // Flags bit 0: (x, y) is the pivot, else the box's top-left corner; bit 1: silhouette.
    void draw(int32_t direction, int32_t n, int32_t x, int32_t y, float z, int32_t extrawidth,
              int32_t extraheight, double zoomx, double zoomy, int alpha, uint32_t tint, double angle, int flags,
              const SRECT *clip) const;
    void drawfull(int32_t direction, int32_t n, int32_t x, int32_t y, float z, int32_t extrawidth,
                  int32_t extraheight, double zoomx, double zoomy, int alpha, uint32_t tint, double angle,
                  int flags, const SWAVE &wave, const SRECT *clip) const;
    // The first frame's size, from the image's top-left, tiled (flags bit 0 across, bit 1
    // down) or stretched over the rectangle.
    void drawtiled(const SRECT &r, int flags) const;
};

// One picture category: its pictures are read once, on first use.
class SPICCATEGORY {
public:
    std::vector<SPICTURE> pictures;
    bool loaded = false;
    int16_t category = 0;

    // The picture (resolving its texture for this frame), or null for an index with the high
    // bit set or beyond the count.
    SPICTURE *getpict(uint16_t index);
    void drawpict(int32_t index, int32_t direction, int32_t n, int32_t x, int32_t y, float z, int32_t extrawidth,
                  int32_t extraheight, double zoomx, double zoomy, int alpha, uint32_t tint, double angle, int flags,
                  const SRECT *clip);
    // Sets the pictures directly (tests, tools).
    void setpictures(std::vector<SPICTURE> list);
    void clear();
};

enum {
    PIC_CURSOR = 0,
    PIC_FRAME = 1,
    PIC_PICTURE = 2,
    PIC_WALK = 3,
    PIC_BATTLE = 4,
    PIC_EFFECT = 5,
    PIC_FACE = 6,
    PIC_ICON = 7,
    PIC_CATEGORIES = 11
};

class SPICTABLE {
public:
    SPICCATEGORY categories[PIC_CATEGORIES];
    SPICTABLE();
    SPICCATEGORY &operator[](int i) { return categories[i >= 0 && i < PIC_CATEGORIES ? i : PIC_CATEGORIES - 1]; }
    // Frees every category's pictures (when the root task is deleted).
    void clear();
};
extern SPICTABLE piccategories;

// Data section and dictionary data type of each category (0 and -1 for the unused ones).
int picturesection(int category);
int picturedatatype(int category);

// Where a category's pictures come from: fills the list from the category's data section and
// gives its record count. Tests and tools may set their own.
using PICTURESOURCE = int (*)(int category, std::vector<SPICTURE> &pictures);
extern PICTURESOURCE picturesource;
// Called with (data type, index) for every picture fetched, for the dictionary.
using PICTURESEEN = void (*)(int datatype, int index);
extern PICTURESEEN pictureseen;
// The folder under "image/" of a category (Shift-JIS).
const char *picturefolder(int category);
