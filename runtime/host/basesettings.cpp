#include "runtime/host/basesettings.h"

#include <cstring>

static uint8_t block[BASEBLOCKSIZE];
static std::string title;

const uint8_t *baseblock() { return block; }
uint8_t *mutablebaseblock() { return block; }
const char *gametitle() { return title.c_str(); }
void setgametitle(const char *t) { title = t ? t : ""; }

int16_t basei16(int offset)
{
    if (offset < 0 || offset + 2 > BASEBLOCKSIZE)
        return 0;
    return static_cast<int16_t>(block[offset] | (block[offset + 1] << 8));
}

int32_t basei32(int offset)
{
    if (offset < 0 || offset + 4 > BASEBLOCKSIZE)
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(block[offset]) | (static_cast<uint32_t>(block[offset + 1]) << 8) |
                                (static_cast<uint32_t>(block[offset + 2]) << 16) |
                                (static_cast<uint32_t>(block[offset + 3]) << 24));
}

void setbasesize(int16_t w, int16_t h)
{
    block[0] = static_cast<uint8_t>(w);
    block[1] = static_cast<uint8_t>(w >> 8);
    block[2] = static_cast<uint8_t>(h);
    block[3] = static_cast<uint8_t>(h >> 8);
}
