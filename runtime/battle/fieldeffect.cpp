/*
 * Connects field characters to the visual effects: an adapter answers an effect's questions about
 * them, and the start function is hooked into the event layer.
 */
#include "runtime/battle/fieldeffect.h"

#include "core/data/containers.h"
#include "runtime/battle/visualeffects.h"
#include "runtime/field/field.h"
#include "runtime/host/picture.h"
#include "runtime/script/evworld.h"

namespace {

class SFIELDCHARAS : public SEFCCHARAS {
public:
    explicit SFIELDCHARAS(const CFIELD &f) : field(f) {}
    int count() const override { return int(field.charas.size()); }
    bool exists(int i) const override { return field.chara(i) != nullptr; }
    bool visible(int i) const override { return field.chara(i) && field.chara(i)->chara.visible; }
    // Needs an existing character, since the pointer is dereferenced without a test.
    SEFCRECT picturepos(int i) const override { return ::picturepos(*field.chara(i)); }

private:
    // A reference, so the field must outlive this object.
    const CFIELD &field;
};

} // namespace

SEFCRECT picturepos(const CFCHARA &c)
{
    const SFCHLOAD_C &k = c.chara;
    // A cell is 32 units and a unit 4 sub-steps: x 3 with subx 20 gives 96 + 5 = 101. Height z
    // moves the picture up.
    int32_t x = k.x * 32 + k.subx / 4, y = k.y * 32 + (k.suby - k.z) / 4;
    const SPICTURE *p = k.picture >= 0 ? piccategories[PIC_WALK].getpict(uint16_t(k.picture)) : nullptr;
    if (!p)
        return SEFCRECT{x, y, 0, 0};
    return SEFCRECT{x + (p->left() + p->right()) / 2, y + (p->top() + p->bottom()) / 2, p->width(), p->height()};
}

void startfieldeffect(CFIELD *field, int16_t effect, uint8_t side, const SINDEXARRAY &charas, int16_t last,
                      uint8_t busy)
{
    if (!field)
        return;
    SINDEXCOMBI list;
    list.addall(charas);
    field->backobjects.add(new CEFFECT(uint16_t(effect), SFIELDCHARAS(*field), list, last, side, busy));
}

void installeffects() { evworld.fieldeffect = startfieldeffect; }
