#pragma once
// Damage pop-ups: the bouncing lines that show an effect result over a battler or a field
// character, and the four-line top display of a battle in which action names appear.
#include <cstdint>
#include <vector>

#include "core/base/sstr.h"
#include "core/data/battler.h"
#include "core/data/namedrecords.h"
#include "runtime/host/sceneobjects.h"

class CFLBTBASE;
struct SDMGLABELROW;

// The label row of a success level: critical levels count up from 1, block levels down from -1;
// null for level 0 and for a level beyond its table.
const SDMGLABELROW *labelrow(int8_t level);

// Flags of a result's flag word that the pop-up reads.
enum : uint16_t {
    DMGFLAG_COMPUTED = 0x0002, // an amount was computed (so 0 is shown)
    DMGFLAG_HITS = 0x0004,     // hits are counted
    DMGFLAG_CONDPART = 0x0008, // the effect has a condition part
    DMGFLAG_NOACTION = 0x0100,
    DMGFLAG_SCALED = 0x0200,   // the hits fell below one and were scaled
};

// Flags of the point-value records read by the battle display (byte 43) and the preview
// (byte 42, not 0 = previewed).
enum : uint8_t {
    CDPSHOW_BATTLELINE = 0x01, // a line under the battler
    CDPSHOW_NUMBERS = 0x02,    // pop-ups show the number, not the gain or loss text
    CDPSHOW_OWNLABEL = 0x08,   // the number follows the point value's own label
};
// Flags of a condition record's second flag byte (68) read by the battle display.
enum : uint8_t {
    CONDSHOW_ICON = 0x01,
    CONDSHOW_POPUP = 0x02,
};

// One line of a pop-up and the sign its colour follows.
struct SPOPUPLINE {
    SSTR text;
    int sign = 0;
};
// The lines of a result with success level k; digit grouping from event flag 7.
std::vector<SPOPUPLINE> popuplines(const SDMG &result);
// The pop-up life of a success level: its label row's, else the default.
int16_t popuplife(int8_t level);

class SDMGOBJ : public SOBJECT, public SDMG {
public:
    SDMGOBJ(const SDMG &result, int32_t anchorx, int32_t anchory);
    int step() override;
    void draw(int32_t viewx, int32_t viewy, const SWINSTYLE &style) override;
    // Draws the lines from (x, y) down, or with a width or line count to fill only measures.
    void drawlines(int32_t x, int32_t y, const SWINSTYLE &style, int32_t *width = nullptr,
                   int32_t *lines = nullptr) const;

    int16_t life = 0;
    int32_t anchorx = 0, anchory = 0;
    double offsetx = 0, offsety = 0;
    double velocityx = 0, velocityy = 0;
};

// The top display of a battle: four slots in which action names open as balloons and scroll up.
struct STOPSLOT {
    SNMIC name;
    int16_t life = 0;
    int16_t y = 0;
};
class STOPDSP {
public:
    static constexpr int slots = 4;
    STOPSLOT slot[slots];

    // Takes the name into the slot with the least life (below the line length); its index.
    int addtopdsp(const SNMIC &record);
    // One animation step: every line ages, and the lines scroll toward the top.
    void ticktopdsp();
    // Every live line as a balloon of the scene.
    void drawtopdsp(CFLBTBASE &scene) const;
    void clear();
};
