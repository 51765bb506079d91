#pragma once
// The short logo animation before the title: the logo falls, bounces on a spring until it rests,
// then rushes towards the viewer while the name logo under it flattens away.
#include <cstdint>

#include "runtime/host/task.h"

class SCHARTEX;

class COPENING : public CESSENCE {
public:
    // The child kind the opening gives itself once the logo has landed (it has no child).
    static constexpr int32_t LANDED = 13;

    explicit COPENING(const CESSENCE *creator);
    int step() override;
    void draw() override;
    bool landed() const { return childkind == LANDED; }

    int16_t counter = 0;
    int16_t position = -1280; // tenths of a base unit of a 480-high screen
    int16_t speed = 4;
    int16_t divisor = 10;
};

// A texture drawn as `width` vertical strips with a bright band 32 strips wide centred on strip
// `shine`, added to the texture's colour.
void drawramp(const SCHARTEX *texture, float x, float y, float z, int32_t width, int32_t height, float tx0,
              float ty0, float tx1, float ty1, int alpha, int32_t shine);
