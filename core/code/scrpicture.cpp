#include "core/code/scrpicture.h"

#include "core/base/fieldlist.h"
#include "core/base/sbuffer.h"

namespace {

// The animation player's idle defaults: no picture, no one-shot, no action, zoom 1.0. The
// player's whole field list lives with the player; the record only needs these.
struct IDLEPLAYER {
    static constexpr size_t SIZE = SSCRPICTURE::ANIMSIZE;
    int16_t picture = -1, oneshot = -2, action = -1;
    double zoom = 1.0;
    template <class SELF, class IO> static void fields(SELF &r, IO &io)
    {
        io(0, r.picture);
        io(2, r.oneshot);
        io(20, r.action);
        io(32, r.zoom);
    }
};

} // namespace

SSCRPICTURE::SSCRPICTURE() { omra::writefields(IDLEPLAYER(), anim); }

void SSCRPICTURE::setbasepicture(int16_t id)
{
    anim[0] = uint8_t(id);
    anim[1] = uint8_t(uint16_t(id) >> 8);
}

void SSCRPICTURE::tobytes(uint8_t *p) const { omra::writefields(*this, p); }

void SSCRPICTURE::frombytes(const uint8_t *p) { omra::readfields(*this, p); }

void SSCRPICTURE::write(SBUFFER &target) const
{
    uint8_t p[SIZE];
    tobytes(p);
    target.addbytes(p, SIZE);
}

bool SSCRPICTURE::read(const SBUFFER &source, uint32_t &cursor)
{
    if (cursor > source.len() || source.len() - cursor < SIZE)
        return false;
    frombytes(source.data() + cursor);
    cursor += SIZE;
    return true;
}
