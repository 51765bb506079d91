#pragma once
// A battler on the battle screen: its sprite with poses and appear/leave/down motions, condition
// icons over it, point-value lines and the action gauge beside it, displayed values that step
// toward the real ones, and the turn settlement that applies its pending result.
#include <cstdint>
#include <vector>

#include "runtime/battle/visualeffects.h"
#include "runtime/host/pictureplayer.h"

class CBCHARA;
class SCOND;
struct SWINSTYLE;

// The display state the battle keeps beside each battler.
struct SBCHARAVIEW {
    SANIPLAYER sprite;     // category 4; sprite.base is the base picture, the action its motion
    uint8_t stillshown = 0; // the sprite still shows after the battler left
    int32_t visible = 0;   // the base picture was last set to the visible one
    uint8_t shown = 0;     // on screen as a member of the battle
    int16_t balloontime = 0;

    int16_t basepicture() const { return int16_t(sprite.base); }
};

// Geometry: the battle position is where the sprite's pivot stands; the scene position is the centre
// of the base picture, the battle position plus its offset (0 offset and size without one).
int32_t scenex(const CBCHARA &b, const SBCHARAVIEW &v);
int32_t sceney(const CBCHARA &b, const SBCHARAVIEW &v);
int32_t screenx(const CBCHARA &b, const SBCHARAVIEW &v, int32_t viewx);
int32_t screeny(const CBCHARA &b, const SBCHARAVIEW &v, int32_t viewy);
int32_t picwidth(const SBCHARAVIEW &v);
int32_t picheight(const SBCHARAVIEW &v);
SEFCRECT picrect(const CBCHARA &b, const SBCHARAVIEW &v);

// One displayed value a step closer to the real one: the action gauge by 6,249,999 (stopping at
// the real value), any other by the largest power of ten not above the difference.
int32_t steptoward(int32_t shown, int32_t real, bool gauge);
// Every displayed point value of the battler one step closer.
void stepdisplayedvalues(CBCHARA &b);

// One condition icon over a battler.
struct SICONPLACE {
    int16_t icon = -1; // picture of category 7
    int32_t x = 0, y = 0;
    bool infinity = false; // the infinity marker goes on top
};
// The icons of the turn-start conditions of a battler at screen (sx, sy) with a picture of
// pw x ph, at most n (any number for n < 0); the more-icon takes place n when more would follow.
// Icon k sits 16 k pixels along, mirrored for battlers not of the party.
std::vector<SICONPLACE> conditionicons(const SCOND &turnstart, int16_t n, int32_t sx, int32_t sy, int32_t pw,
                                       int32_t ph, bool party);

// What drawing a battler needs of the battle.
struct SBATTLERDRAW {
    int32_t viewx = 0, viewy = 0;
    uint8_t escape = 0;       // the battle's escape flag
    int32_t phase = 0;        // the battle's phase counter, 0..511
    bool choosing = false;    // in action state 1 or 4 with no action or one with a caster
    bool framed = false;      // choosing, or state 9 with no one-shot pose pending
    bool enemiesable = true;  // some enemy can still act
    bool mapshows = false;    // the current map's flags show every battler's values
    const SWINSTYLE *style = nullptr;
};
void drawbattler(const CBCHARA &b, const SBCHARAVIEW &v, const SBATTLERDRAW &d);
// The white glow over a choosing battler at a battle phase: its alpha is half a triangle of the
// phase (taken modulo 512) that rises to 255 and falls back.
uint32_t glowoverlay(int32_t phase);
// The window-skin frame around the battler's picture.
void drawbattlerframe(const CBCHARA &b, const SBCHARAVIEW &v, const SBATTLERDRAW &d);

// Whether the battler's values are shown: a party battler unless hidden by a condition, every
// battler on a map that shows them, an enemy with a condition that shows them.
bool showsvalues(const CBCHARA &b, bool mapshows);

// One animation step of a present or shown battler: its sprite, its displayed values, its
// pose, its name balloon. While an event holds the poses (or a one-shot pose runs) the pose is
// left alone.
struct SPOSESTATE {
    uint8_t escape = 0;      // the battle's escape flag
    bool enemiesable = true;
    bool poseheld = false;   // an event runs with the pose hold bit
};
void tickdisplay(CBCHARA &b, SBCHARAVIEW &v, const SPOSESTATE &s);
// At battle start: a battler on screen (shown) stands visible in its standing picture; one not
// on screen shows nothing.
void showatstart(const CBCHARA &b, SBCHARAVIEW &v, uint8_t shown);
void updatepose(CBCHARA &b, SBCHARAVIEW &v, const SPOSESTATE &s);
// The base picture of the battler for its conditions, or -1.
int16_t posepicture(const CBCHARA &b);
