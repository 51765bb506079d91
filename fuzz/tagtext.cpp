// Lays out arbitrary Shift-JIS bytes as marked-up text: the walk must end, never read past the
// terminating NUL (the text sits at the very end of its allocation), and drawing must lay out
// exactly what measuring does, also for every tag cut off by the end of the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/sstr.h"
#include "runtime/text/layout/taglayout.h"

namespace {

// Checks what a drawing walk hands over and draws nothing.
class SCHECKCANVAS : public STAGCANVAS {
public:
    void glyph(int32_t, int32_t, const char *ch, int bytes, uint32_t, int32_t, int, int) override
    {
        if (!ch || bytes < 1 || bytes > 2 || !ch[0] || (bytes == 2 && !ch[1]))
            fail("glyph of a bad character");
    }
    void icon(int32_t number, int32_t, int32_t) override
    {
        if (number < 0 || number > 0xFFFF)
            fail("icon number out of range");
    }
    void endcursor(int32_t, int32_t, int) override {}
    uint32_t stylecolour(int i) const override { return uint32_t(i); }
    uint32_t faded(uint32_t colour) const override { return colour ^ 0x808080u; }
    static void fail(const char *why)
    {
        std::fprintf(stderr, "%s\n", why);
        std::abort();
    }
};

void check(const char *text, size_t length, const TAGPARAMS &base)
{
    TAGPARAMS p = base;
    SSTR wrapped;
    p.wrapped = &wrapped;
    TAGLAYOUT measured = tagtextlayout(text, p, nullptr);
    SCHECKCANVAS canvas;
    p.wrapped = nullptr;
    TAGLAYOUT drawn = tagtextlayout(text, p, &canvas);
    if (measured.speed != drawn.speed || measured.shown != drawn.shown || measured.widest != drawn.widest ||
        measured.lines != drawn.lines)
        SCHECKCANVAS::fail("drawing laid out differently");
    if (measured.shown < 0 || size_t(measured.shown) > length || measured.widest < 0 || measured.lines < 0)
        SCHECKCANVAS::fail("result out of range");
    size_t w = wrapped.length();
    if (w < length || w > length + size_t(measured.shown) + 1)
        SCHECKCANVAS::fail("wrapped copy of a wrong length");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The text ends at the first NUL of the input, or at the end of the buffer.
    size_t length = strnlen(reinterpret_cast<const char *>(data), size);
    std::unique_ptr<char[]> text(new char[length + 1]);
    std::memcpy(text.get(), data, length);
    text[length] = 0;
    uint8_t b0 = length > 0 ? data[0] : 0, b1 = length > 1 ? data[1] : 0;
    TAGPARAMS p;
    p.flags = b0 & 15;
    p.wrap = b0 >> 4;
    p.pagelines = b1 & 3;
    p.firstline = (b1 >> 2) & 3;
    p.align = int8_t((b1 >> 4) % 3) - 1;
    p.gap = int8_t(b1 >> 6);
    check(text.get(), length, p);
    p.limit = b1;
    check(text.get(), length, p);
    // Every cut of the last bytes, so each tag is also seen cut off by the end.
    for (size_t cut = 1; cut <= 8 && cut <= length; cut++) {
        std::unique_ptr<char[]> shorter(new char[length - cut + 1]);
        std::memcpy(shorter.get(), text.get(), length - cut);
        shorter[length - cut] = 0;
        check(shorter.get(), length - cut, TAGPARAMS{});
        check(shorter.get(), length - cut, p);
    }
    return 0;
}
