#include "runtime/host/display.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

#include "core/base/report.h"
#include "platform/gldevice.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/window.h"
#include "runtime/host/config.h"
#include "runtime/host/drawing.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/picturesource.h"
#include "runtime/host/task.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"

bool windowunseen = false;

namespace {

std::unique_ptr<omra::GLDEVICE> device;
omra::SWINDOW *devicewindow = nullptr;
int headlesswidth = 0, headlessheight = 0;
std::string lasterror;

int32_t gamewidth()
{
    return headlesswidth ? headlesswidth : basewidth();
}

int32_t gameheight()
{
    return headlessheight ? headlessheight : baseheight();
}

} // namespace

omra::GLDEVICE *displaydevice()
{
    return device && device->ready() ? device.get() : nullptr;
}

const char *displayerror()
{
    return lasterror.c_str();
}

int32_t rendertextureside(int32_t basewidth, int32_t baseheight)
{
    int32_t m = basewidth > baseheight ? basewidth : baseheight;
    int32_t s = 1;
    while (s < m && s < (1 << 14))
        s <<= 1;
    return s;
}

SRECT screenrectfor(int32_t basewidth, int32_t baseheight)
{
    int32_t s = rendertextureside(basewidth, baseheight);
    return SRECT{(s - basewidth) / 2, (s - baseheight) / 2, (basewidth + s) / 2, (baseheight + s) / 2};
}

SRECT framecopyrect(int32_t cw, int32_t ch, int32_t bw, int32_t bh, int32_t backw, int32_t backh)
{
    if (cw <= 0 || ch <= 0 || bw <= 0 || bh <= 0)
        return SRECT{};
    double a = double(cw) * bh / (double(bw) * ch);
    int32_t f = int32_t(bw / std::max(a, 1.0));
    int32_t g = int32_t(bh * std::min(a, 1.0));
    // Centred on the back buffer: the same place as an offset of the whole scale t wherever the
    // back buffer is a whole multiple of the base size, and still centred in a full-screen mode
    // that is not.
    int32_t w = backw * f / bw, h = backh * g / bh;
    int32_t x = (backw - w) / 2, y = (backh - h) / 2;
    return SRECT{x, y, x + w, y + h};
}

SDISPLAYMODE choosedisplaymode(const std::vector<SDISPLAYMODE> &modes, int32_t w, int32_t h)
{
    SDISPLAYMODE best{0, 0};
    bool have = false, bestwhole = false;
    for (const SDISPLAYMODE &m : modes) {
        bool whole = w > 0 && h > 0 && m.width % w == 0 && m.height % h == 0 && m.width / w == m.height / h;
        bool take;
        if (!have)
            take = true;
        else if (whole)
            take = !(bestwhole && best.width >= m.width);
        else
            take = !bestwhole && best.width < m.width;
        if (take) {
            best = m;
            bestwhole = whole;
            have = true;
        }
    }
    return best;
}

int nextwindowscale(int32_t cw, int32_t ch, int32_t bw, int32_t bh)
{
    if (cw == bw && ch == bh)
        return 3;
    if (cw == bw * 3 / 2 && ch == bh * 3 / 2)
        return 4;
    return 2;
}

SRECT fullscreenbackbuffer(omra::SWINDOW *window, int32_t bw, int32_t bh)
{
    SRECT r{0, 0, bw, bh};
    if (!window)
        return r;
    std::vector<SDISPLAYMODE> modes;
    for (auto &m : window->fullscreenmodes())
        modes.push_back(SDISPLAYMODE{m.first, m.second});
    SDISPLAYMODE m = choosedisplaymode(modes, bw, bh);
    if (m.width > 0 && m.height > 0)
        r = SRECT{0, 0, m.width, m.height};
    return r;
}

int createdevice(omra::SWINDOW *window, int32_t width, int32_t height, int windowmode, SRECT *rect)
{
    releasedevice();
    if (!window || !window->exists()) {
        lasterror = "no window for the display";
        return 0;
    }
    // In full screen the back buffer takes the size of the mode chosen for the asked size.
    if (!windowmode) {
        SRECT m = fullscreenbackbuffer(window, width, height);
        width = m.right;
        height = m.bottom;
    }
    if (rect)
        *rect = SRECT{0, 0, width, height};
    // A stand-in window has nothing to draw on: the game runs without pictures.
    std::string error;
    device = window->makedevice(error);
    if (!device) {
        if (error.empty())
            return 1;
        lasterror = error;
        report("Direct3Dデバイス作成失敗", "エラー");
        return 0;
    }
    devicewindow = window;
    device->setbackbuffer(width, height);
    if (rect)
        *rect = SRECT{0, 0, width, height};
    return 1;
}

bool createheadlessdisplay(int32_t bw, int32_t bh)
{
    releasedevice();
    device = std::make_unique<omra::GLDEVICE>();
    if (!device->createhidden()) {
        lasterror = device->lasterror();
        device.reset();
        return false;
    }
    headlesswidth = bw;
    headlessheight = bh;
    device->setbackbuffer(bw, bh);
    backbufferrect = SRECT{0, 0, bw, bh};
    createdisplay();
    return device->side() > 0;
}

void releasedevice()
{
    releasedisplay();
    // Textures belong to the context: they are made again from their sources by the next device.
    if (device) {
        for (STEXCACHE *c : {&picturecache, &glyphcache})
            for (auto &e : c->entries)
                e->texture.release();
    }
    device.reset();
    devicewindow = nullptr;
    headlesswidth = headlessheight = 0;
}

void createdisplay()
{
    if (!device)
        return;
    int32_t bw = gamewidth(), bh = gameheight();
    if (bw <= 0 || bh <= 0)
        return;
    screenrect = screenrectfor(bw, bh);
    if (!device->maketargets(rendertextureside(bw, bh)))
        report("CreateTexture失敗", "失敗");
    // Textures of the caches that a new device lost are made again.
    for (STEXCACHE *c : {&picturecache, &glyphcache})
        for (auto &e : c->entries)
            if (e->loaded && !e->texture.exists() && e->texture.width > 0)
                e->reload();
    if (devicewindow)
        devicewindow->showcursor(settings.winmode != 0);
}

void releasedisplay()
{
    if (device)
        device->releasetargets();
}

void resetdisplay()
{
    releasedisplay();
    if (device)
        device->setbackbuffer(backbufferrect.right, backbufferrect.bottom);
    createdisplay();
}

namespace {

// The pause label: a window of the root's style around the text.
void drawpauselabel()
{
    const char *label = "ポーズ中…（Ｆ３または決定で再開）";
    int32_t cx = (screenrect.left + screenrect.right) / 2, cy = (screenrect.top + screenrect.bottom) / 2;
    int32_t x = cx - 136, y = cy - 8;
    SRECT r{x, y, x + int32_t(std::strlen(label)) * 8, y + 16};
    const SWINSTYLE *style = game ? &game->winstyle : nullptr;
    if (style) {
        style->skin.draw(r, 0, style->head.tiling, uint32_t(style->head.colours[5]));
        drawtext(x, y, label, style->head.colours[0], style->head.colours[5], 8, 16, systemface, 1);
    } else {
        fillrect(0, 255, r, 0);
        drawtext(x, y, label, 0xFFFFFF, 0, 8, 16, systemface, 1);
    }
}

} // namespace

void drawframe()
{
    if (!device || !device->side()) {
        // Without a device the tasks still draw (into nothing), so their drawing state moves.
        if (game)
            game->drawtree();
        return;
    }
    uint32_t t0 = hostservices.clock ? hostservices.clock->now() : 0;
    device->settarget(omra::TARGET_RENDER);
    device->clear(0xFF000000u, true);
    // The root trims the texture caches after its tree; a second trim here would find the use
    // list empty and free whatever the frame used beyond the keep count.
    if (game)
        game->drawtree();
    if (settings.dspdrewtime) {
        uint32_t ms = hostservices.clock ? hostservices.clock->now() - t0 : 0;
        char text[64];
        std::snprintf(text, sizeof text, "time/drawframe: %dms", int(ms));
        drawtext(screenrect.left, screenrect.top, text, 0xFFFFFF, 0, 8, 16, systemface, 1);
    }
    if (paused)
        drawpauselabel();
    // A window no one sees (a scripted run on a video driver that shows nothing) gets no copy;
    // frames are read from the render texture.
    if (windowunseen)
        return;
    device->settarget(omra::TARGET_WINDOW);
    device->clear(0xFF000000u, true);
    int32_t bw = gamewidth(), bh = gameheight();
    int32_t cw = clientrect.right - clientrect.left, ch = clientrect.bottom - clientrect.top;
    if (headlesswidth) {
        cw = bw;
        ch = bh;
    }
    if (cw && ch) {
        SRECT d = framecopyrect(cw, ch, bw, bh, backbufferrect.right, backbufferrect.bottom);
        SVERTEXLIST list;
        omra::GLTEXTURE rt = device->rendertexture();
        list.addquad(float(d.left), float(d.top), float(d.right), float(d.bottom), 0, 255, 0xFFFFFF,
                     float(screenrect.left), float(screenrect.top), float(screenrect.right),
                     float(screenrect.bottom), 0, rt.width, rt.height);
        device->draw(omra::PRIM_TRIANGLES, list.data(), list.count(), rt, omra::COLOUROP_TEXTURE, 0);
    }
    device->present();
    device->settarget(omra::TARGET_RENDER);
}

void setwindowsize(int c)
{
    omra::SWINDOW *window = hostservices.window;
    if (!settings.winmode || !window || !window->exists())
        return;
    int bw = basewidth(), bh = baseheight();
    int cw, ch;
    window->clientsize(cw, ch);
    clientrect = SRECT{0, 0, cw, ch};
    if (c <= 0)
        c = nextwindowscale(cw, ch, bw, bh);
    clientrect = SRECT{0, 0, c * bw / 2, c * bh / 2};
    window->setclientsize(clientrect.right, clientrect.bottom);
}

void togglefullscreen()
{
    omra::SWINDOW *window = hostservices.window;
    int bw = basewidth(), bh = baseheight();
    if (!window || bw <= 0 || bh <= 0)
        return;
    if (settings.winmode) {
        settings.winmode = 0;
        // The back buffer takes the size of the display mode chosen for the base size.
        backbufferrect = fullscreenbackbuffer(window, bw, bh);
    } else {
        settings.winmode = 1;
        int32_t x, y, cw, ch;
        initialwindowplacement(x, y, cw, ch);
        int32_t t = std::max(std::min((cw + bw / 2) / bw, (ch + bh / 2) / bh), 1);
        backbufferrect = SRECT{0, 0, bw * t, bh * t};
        setwindowsize(2 * t);
    }
    if (device)
        device->setfullscreen(settings.winmode == 0);
    releasedisplay();
    if (device)
        device->setbackbuffer(backbufferrect.right, backbufferrect.bottom);
    createdisplay();
    if (!settings.winmode)
        clientrect = backbufferrect;
}

bool readgamearea(std::vector<uint32_t> &pixels, int32_t &width, int32_t &height)
{
    if (!device || !device->side())
        return false;
    width = screenrect.right - screenrect.left;
    height = screenrect.bottom - screenrect.top;
    pixels.assign(size_t(width) * height, 0);
    return device->readpixels(omra::TARGET_RENDER, screenrect.left, screenrect.top, width, height, pixels.data());
}

bool savegamearea(const std::string &path, bool fast)
{
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    return readgamearea(pixels, w, h) && omra::savepng(path, w, h, pixels.data(), true, fast);
}

void screenshot()
{
    if (!device)
        return;
    // The first free name in the game folder, taken by creating it: anything already there (a
    // link that leads nowhere included) is passed over, never written through, and with every
    // name taken nothing is overwritten.
    char name[64];
    bool ok = false;
    for (int i = 0; i < 10000 && !ok; i++) {
        std::snprintf(name, sizeof name, "screenshot%04d.png", i);
        int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        ok = fd >= 0 && ::close(fd) == 0;
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (!ok) {
        report3(name, "：スクリーンショットの保存に失敗しました。", nullptr, "エラー");
        return;
    }
    if (settings.scshomode) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        ok = device->readwindow(pixels, w, h) && omra::savepng(name, w, h, pixels.data(), true);
    } else {
        ok = savegamearea(name);
    }
    if (!ok) {
        ::unlink(name);
        report3(name, "：スクリーンショットの保存に失敗しました。", nullptr, "エラー");
    }
}
