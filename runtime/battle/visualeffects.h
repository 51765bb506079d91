#pragma once
// Visual effects: an effect record of the data file played over a set of targets in the field
// or in battle. A record is one layer (pictures in patterns, mosaic, inversion, jagged lines,
// bands, rings, with its sound, flash and shake) and names further records as sub-layers with
// offsets and start frames. The effect is a scene object of the back list; the targets play
// one after another, each until all of its layers have passed their lengths.
#include <cstdint>
#include <vector>

#include "core/data/partyrecords.h"
#include "runtime/host/drawing.h"
#include "runtime/host/sceneobjects.h"

class CBCHARA;
class SINDEXCOMBI;
class SPICTURE;
class SPICTUREFRAME;
struct SSHAKE;

// A rectangle by its centre and size.
struct SEFCRECT {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SEFCRECT &) const = default;
};
SEFCRECT screenefcrect();

// Something drawn on: a rectangle and the side that mirrors several drawing kinds (1, or 255
// for -1).
struct SEFCELEMENT {
    SEFCRECT rect;
    uint8_t side = 1;
};

struct SEFCTARGET {
    std::vector<SEFCELEMENT> elements;
    SEFCRECT area;
};

// The effect id and the number of targets it plays over.
struct SEFCREF {
    uint16_t id = 0xFFFF;
    int8_t count = 0;
};

// Where the layers draw. The default draws on the display; tests put a recorder in its place.
class SEFCCANVAS {
public:
    virtual ~SEFCCANVAS() = default;
    virtual void lines(const SVERTEXLIST &list);
    virtual void triangles(const SVERTEXLIST &list);
    virtual void fill(uint32_t colour, int alpha, const SRECT &r);
    virtual void negate(uint32_t colour, const SRECT &r);
    virtual void copyrect(const SRECT &a, const SRECT &b, int flag);
    virtual void shake(const SSHAKE &shake, int phasex, int phasey);
    // A copy of the picture with its pivot at (x, y), clipped to the screen.
    virtual void picture(const SPICTURE &p, int32_t direction, int32_t n, int32_t x, int32_t y, double zoom);
    // One frame centred at (x, y), w x h, clipped to the screen.
    virtual void frame(const SPICTUREFRAME &f, int32_t x, int32_t y, int32_t w, int32_t h, int alpha);
};
// The canvas in use; null puts the display's back. Returns the one it replaced.
SEFCCANVAS *setefccanvas(SEFCCANVAS *canvas);
SEFCCANVAS &efccanvas();

// Where effect records come from: the data file unless set (tests set their own). False when
// the record cannot be had.
using EFFECTSOURCE = bool (*)(int id, SEFCLOAD &record);
extern EFFECTSOURCE effectsource;

// The colour itself, or for a negative colour the eight-colour cycle: red on when f / 4 is
// odd, green when f / 8 is, blue when f / 16 is.
uint32_t cyclecolour(int32_t colour, int32_t f);
// The flash strength 0..255 of frame f for a layer of length L and fade Q.
int32_t flashstrength(int32_t f, int32_t L, int32_t Q);
// The fixed scatter value 0..2,000,000 of n.
int32_t sinscaled(double n);

// One layer: an effect record.
class CEFFECT_SUB : public SEFCLOAD {
public:
    // The fields of the layer block.
    uint16_t picture() const { return efcc.getu16(0); }
    int16_t speed() const { return efcc.get16(2); }
    uint8_t kind() const { return efcc.getu8(4); }
    uint8_t mode() const { return efcc.getu8(5); }
    uint8_t placement() const { return efcc.getu8(6); }
    int16_t length() const { return efcc.get16(8); }
    uint16_t sound() const { return efcc.getu16(10); }
    int8_t repeats() const { return efcc.get8(12); }
    int16_t period() const { return efcc.get16(14); }
    int16_t param(int i) const { return efcc.get16(size_t(16 + 2 * i)); }
    int32_t colourA() const { return efcc.get32(36); }
    int32_t colourB() const { return efcc.get32(40); }
    int32_t flashcolour() const { return efcc.get32(44); }
    int16_t flashlength() const { return efcc.get16(48); }
    int16_t flashfade() const { return efcc.get16(50); }
    uint8_t flashalpha() const { return efcc.getu8(52); }
    int16_t shakelength() const { return efcc.get16(64); }

    // The most picture copies a particle or tile layer draws over one element in a frame. Each
    // copy is a draw of its own, so no list limits them; the guard lies far above any effect a
    // game shows and only keeps P3 x P4 (up to about 10^9) or tiles of a pixel or two, from bad
    // data, from holding up the frame.
    static constexpr int32_t maxcopies = 65536;

    // Loads record id (nothing for an id with the high bit set).
    void load(uint16_t id);
    // Plays the layer's sound for frame f; true while the layer runs after this frame.
    bool stepframe(int32_t f) const;
    // Frame f of the layer over a target: the kind's drawing, then the shake and the flash.
    void draw(const SEFCTARGET &target, int32_t ox, int32_t oy, int32_t dx, int32_t dy, int32_t f) const;
    // The kind drawn once over one element.
    void drawat(const SEFCELEMENT &element, const SEFCRECT &area, int32_t ox, int32_t oy, int32_t f) const;

private:
    void drawpicture(const SEFCELEMENT &e, const SEFCRECT &area, int32_t ox, int32_t oy, int32_t f) const;
    void drawparticles(const SPICTURE &p, int32_t direction, int32_t n, const SEFCELEMENT &e, const SEFCRECT &area,
                       int32_t ox, int32_t oy, int32_t f) const;
    void drawtiles(const SPICTURE &p, int32_t n, const SEFCELEMENT &e, int32_t ox, int32_t oy, int32_t f) const;
    void drawmosaic(const SEFCELEMENT &e, int32_t ox, int32_t oy, int32_t f) const;
    void drawchains(const SEFCELEMENT &e, int32_t ox, int32_t oy, int32_t f) const;
    void drawband(const SEFCELEMENT &e, int32_t ox, int32_t oy, int32_t f) const;
    void drawrings(const SEFCELEMENT &e, int32_t ox, int32_t oy, int32_t f) const;
};

// What the battle form reads of the battle's battlers: the rectangle of battler i's picture in
// scene coordinates, and the battler itself (null for an empty place).
class SEFCBATTLERS {
public:
    virtual ~SEFCBATTLERS() = default;
    virtual int count() const = 0;
    virtual const CBCHARA *battler(int i) const = 0;
    virtual SEFCRECT picrect(int i) const = 0;
};

// What the field form reads of the field's characters: whether character i exists and is
// visible, and its picture's rectangle.
class SEFCCHARAS {
public:
    virtual ~SEFCCHARAS() = default;
    virtual int count() const = 0;
    virtual bool exists(int i) const = 0;
    virtual bool visible(int i) const = 0;
    virtual SEFCRECT picturepos(int i) const = 0;
};

class CEFFECT : public SOBJECT, public CEFFECT_SUB {
public:
    // Battle form: per target j, elements[j] is the battler drawn on and areas[j] the battler
    // whose rectangle is the target's area; mode & 7 widens the elements to every battler that
    // passes the filter with the state mask.
    CEFFECT(SEFCREF reference, const SEFCBATTLERS &battlers, const SINDEXCOMBI &elements,
            const SINDEXCOMBI &areas, uint8_t mode, uint8_t statemask, uint8_t busy);
    // Field form: one target over the listed visible characters, its area on character area.
    CEFFECT(uint16_t id, const SEFCCHARAS &charas, const SINDEXCOMBI &indexes, int32_t area, uint8_t side,
            uint8_t busy);
    // A bare effect over count empty targets (what both forms start from).
    CEFFECT(SEFCREF reference, uint8_t busy);

    int step() override;
    void draw(int32_t viewx, int32_t viewy, const SWINSTYLE &style) override;
    bool busy() const override { return busyflag != 0; }

    int16_t frame = 0;
    int8_t current = 0;
    uint8_t busyflag = 0;
    SEFCREF reference;
    std::vector<SEFCTARGET> targets;
    std::vector<CEFFECT_SUB> sublayers;

private:
    void loadeffectlayers(SEFCREF ref, uint8_t busy);
};
