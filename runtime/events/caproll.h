#pragma once
// A caption roll: a text scrolled up over the screen line by line, as the closing credits.
#include <cstdint>
#include <vector>

#include "core/base/sstr.h"
#include "runtime/host/task.h"

class CCAPROLL : public CESSENCE {
public:
    CCAPROLL(CESSENCE *parent, const char *text, int32_t colour, int32_t outline, int16_t fontsize, int16_t wait,
             int16_t lines, int16_t speed);
    int step() override;
    void draw() override;

    // The height of one line slot: the screen height plus two font sizes, shared by the lines on
    // screen (at least one).
    int slotheight() const;

    std::vector<SSTR> textlines;
    int16_t fontsize = 16;
    int16_t wait = 0; // kept for the event; the roll itself does not use it
    int16_t lines = 1;
    int16_t speed = 1;
    int32_t colour = 0, outline = 0;
    int16_t offset = 0;
    int16_t current = 0;
};
