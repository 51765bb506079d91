// One whole frame (drawframe: the task tree into the render texture, the copy to the back
// buffer, the presentation), empty and with a typical field scene: a 20 x 15 grid of 32-pixel
// tiles in three layers, twenty walking characters and a message window with two lines of text.
// The empty frame is the fixed cost every frame pays. Reports the CPU time of the drawing thread
// per frame (the software renderer's own threads aside) and, as real time, the frame until its
// pixels can be read back.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/gldevice.h"
#include "platform/image.h"
#include "core/data/gamedb.h"
#include "runtime/host/display.h"
#include "runtime/host/host.h"
#include "runtime/host/task.h"
#include "runtime/host/drawing.h"
#include "runtime/host/glyph.h"
#include "runtime/host/pictureskin.h"
#include "runtime/host/texture.h"

namespace fs = std::filesystem;

namespace {

struct SCENE {
    fs::path folder;
    bool ready = false;
    std::vector<SANIPLAYER> walkers;
    SWINSKIN skin;

    SPICTURE grid(const char *file, int w, int h, int cols, int count, int directions)
    {
        SPICTURE p;
        p.directions = uint8_t(directions);
        p.framesperdir = int16_t(count / directions);
        p.file = file;
        for (int i = 0; i < count; i++) {
            SPICTUREFRAME f;
            f.x = int16_t((i % cols) * w);
            f.y = int16_t((i / cols) * h);
            f.width = int16_t(w);
            f.height = int16_t(h);
            f.pivotx = int16_t(w / 2);
            f.pivoty = int16_t(h);
            f.duration = 16;
            p.frames.push_back(f);
        }
        return p;
    }

    void image(const char *file, int w, int h, uint32_t seed)
    {
        std::vector<uint32_t> px(size_t(w) * h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                px[size_t(y) * w + x] = 0xFF000000u | ((x * 7 + seed) & 255) << 16 | ((y * 5 + seed) & 255) << 8 |
                                        ((x ^ y) & 255);
        omra::savepng((folder / file).string(), w, h, px.data(), false);
    }

    bool setup()
    {
        if (!createheadlessdisplay(640, 480))
            return false;
        folder = fs::temp_directory_path() / "omra_bench_frame" / "image" / "b";
        fs::create_directories(folder);
        fs::current_path(folder.parent_path().parent_path());
        for (int c = 0; c < 4; c++)
            std::strcpy(gamedb.base.picturefolders[c], "b/");
        image("tiles.png", 256, 256, 1);
        image("walk.png", 96, 192, 2);
        image("back.png", 32, 32, 3);
        image("frame.png", 16, 12, 4);
        piccategories[PIC_WALK].setpictures({grid("walk.png", 32, 48, 3, 12, 4), grid("tiles.png", 32, 32, 8, 64, 1)});
        SPICTURE frame = grid("frame.png", 4, 4, 4, 8, 8);
        frame.corner = 4;
        frame.edge = 8;
        frame.border = 4;
        piccategories[PIC_FRAME].setpictures({frame});
        piccategories[PIC_PICTURE].setpictures({grid("back.png", 32, 32, 1, 1, 1)});
        skin.set(0, 0);
        for (int i = 0; i < 20; i++) {
            SANIPLAYER a;
            a.base = 0;
            a.baseframe = int16_t(i % 3);
            walkers.push_back(a);
        }
        picturecache.keep = 16;
        glyphcache.keep = 256;
        return true;
    }

    void draw()
    {
        int32_t ox = screenrect.left, oy = screenrect.top;
        SPICCATEGORY &cat = piccategories[PIC_WALK];
        for (int layer = 0; layer < 3; layer++)
            for (int y = 0; y < 15; y++)
                for (int x = 0; x < 20; x++)
                    cat.drawpict(1, 0, (x * 3 + y * 5 + layer * 11) % 64, ox + x * 32, oy + y * 32, 0, 0, 0, 1, 1,
                                 255, 0, 0, 0, &screenrect);
        for (size_t i = 0; i < walkers.size(); i++) {
            walkers[i].step(1, PIC_WALK);
            walkers[i].draw(ox + 40 + int32_t(i % 5) * 120, oy + 80 + int32_t(i / 5) * 80, 0, int32_t(i * 12 % 48),
                            255, 0, PIC_WALK);
        }
        SRECT r{ox + 16, oy + 384, ox + 624, oy + 464};
        skin.draw(r, 0, 3, 0x402010);
        drawtext(r.left + 8, r.top + 8, "「ようこそ、旅の方。この村は山のふもとにあります。」", 0xFFFFFF, 0x000000, 8, 16,
                 systemface, 1);
        drawtext(r.left + 8, r.top + 32, "「北の洞窟には近づかないほうがよいでしょう。」", 0xFFFFFF, 0x000000, 8, 16,
                 systemface, 1);
        trimcaches();
    }
};

SCENE &scene()
{
    static SCENE s;
    if (!s.ready)
        s.ready = s.setup();
    return s;
}

// The root of the frame: the scene, or nothing at all.
class CBENCHROOT : public CESSENCE {
public:
    explicit CBENCHROOT(SCENE *s) : scene(s) {}
    int step() override { return 1; }
    void draw() override
    {
        if (scene)
            scene->draw();
    }
    SCENE *scene;
};

void frames(benchmark::State &state, bool full)
{
    SCENE &s = scene();
    if (!s.ready) {
        state.SkipWithError(displayerror());
        return;
    }
    CBENCHROOT root(full ? &s : nullptr);
    game = &root;
    uint32_t pixel = 0;
    const uint64_t builds = texturebuilds;
    for (auto _ : state) {
        drawframe();
        // Waits for the renderer, so real time covers the whole frame.
        displaydevice()->readpixels(omra::TARGET_RENDER, screenrect.left, screenrect.top, 1, 1, &pixel);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["texture builds/frame"] = double(texturebuilds - builds) / double(state.iterations());
    game = nullptr;
}

void BM_EmptyFrame(benchmark::State &state) { frames(state, false); }
void BM_FieldFrame(benchmark::State &state) { frames(state, true); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMillisecond);

} // namespace
