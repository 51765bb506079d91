#pragma once
// The target selection task: a cursor over the battlers, moved by direction, that picks
// battlers into the battle's chosen-target list, marks what the action would hit and previews
// its result on the battler under the cursor. Its result is the last picked battler, -1 when
// cancelled.
#include <cstdint>

#include "core/base/sstr.h"

#include "runtime/host/task.h"

class SBATTLESCENE;
class CBCHARA;
struct SBCHARAVIEW;

enum : uint8_t {
    TARGETKEY_PICK = 0x01,   // the decide key picks
    TARGETKEY_CANCEL = 0x02, // the cancel key takes a pick back
    TARGETKEY_SWITCH = 0x04, // extra 1 switches sides
};

class CSELECTTARGET : public CESSENCE {
public:
    // The creator attaches the task to the battle task (child kind 9).
    CSELECTTARGET(SBATTLESCENE &battle, const CESSENCE &battletask, int16_t start, uint8_t statefilter,
                  uint8_t targetflags, int8_t count, uint8_t keymode, uint8_t inspection);

    int step() override;
    void draw() override;
    int16_t move(int direction) const;
    // The text window's text: the inspected battler's name text (its named point values too
    // where the battle shows its values), else the action's name; then the key hint.
    SSTR windowtext() const;

    SBATTLESCENE &battle;
    int16_t cursor = 0;
    uint8_t statefilter = 1;
    int8_t count = 1;
    uint8_t keymode = 0;
    uint8_t targetflags = 0;
    uint8_t inspection = 0;
    int32_t blink = 0; // steps, for the blinking count of random targets

private:
    void drawtext() const;
};

// The mark of a battler: n cursors, the frame (mode bit 2), its name and the preview lines
// (mode not 0).
void drawmark(SBATTLESCENE &battle, int index, int n, int mode, const SWINSTYLE &style);
// The preview lines of the acting battler's action on battler index (empty without a preview).
SSTR previewtext(SBATTLESCENE &battle, int index);
