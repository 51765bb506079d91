#pragma once
// A picture of one frame as the drawing tests set them up: the frame is the image's top left
// w x h with its pivot and display time.
#include <string>

#include "runtime/host/picture.h"

struct ONEFRAME {
    int width = 0, height = 0;
    int pivotx = 0, pivoty = 0;
    int duration = 0;
    std::string file{};
    int32_t colourkey = -1;
};

inline SPICTURE oneframe(const ONEFRAME &o)
{
    SPICTURE p;
    p.directions = 1;
    p.framesperdir = 1;
    p.colourkey = o.colourkey;
    p.file = o.file.c_str();
    SPICTUREFRAME f;
    f.width = int16_t(o.width);
    f.height = int16_t(o.height);
    f.pivotx = int16_t(o.pivotx);
    f.pivoty = int16_t(o.pivoty);
    f.duration = int16_t(o.duration);
    p.frames.push_back(f);
    return p;
}
