#pragma once
// The headless display of the frame tests: the renderer drawing into its render target, cleared
// to black, a picture folder that every picture category reads, and, where a test asks, a working
// folder of its own. What is drawn is read back and compared through goldenframe.h.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/data/gamedb.h"
#include "platform/gldevice.h"
#include "runtime/host/display.h"
#include "runtime/host/glyph.h"
#include "runtime/host/picture.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"

// A window style that frame tests can read pixel by pixel: white t1, yellow t3, a dark blue
// window, no cursor, frame or background pictures.
inline void plainwinstyle(SWINSTYLEHEAD &h)
{
    h.colours[0] = 0xFFFFFF;
    h.colours[1] = 0x00FF00;
    h.colours[2] = 0x00FFFF;
    h.colours[3] = 0xFF8080;
    h.colours[4] = 0x8080FF;
    h.colours[5] = 0x602000;
    h.greyalpha = -128;
    h.tiling = 0;
    for (auto &c : h.cursors)
        c = -1;
    h.frame = -1;
    h.background = -1;
}

// Lets the headless display go, with the pictures and glyphs that name its textures.
inline void releaseframedisplay()
{
    piccategories.clear();
    picturecache.clear();
    glyphcache.clear();
    releasedevice();
}

// Makes the base settings' game area w x h and opens a headless display for it, drawing into
// the render target as it stands; false where no OpenGL 3.3 context exists.
inline bool openheadlessgame(int w, int h)
{
    gamedb.base.screenwidth = int16_t(w);
    gamedb.base.screenheight = int16_t(h);
    if (!createheadlessdisplay(w, h))
        return false;
    displaydevice()->settarget(omra::TARGET_RENDER);
    return true;
}

class HEADLESSFRAME {
public:
    // Opens the display for a game area of w x h, drawing into the render target cleared to
    // black; false where no OpenGL 3.3 context exists (the caller skips, with displayerror()).
    // Cached pictures and glyphs name textures of an earlier display, if any: they go first.
    bool open(int w, int h)
    {
        picturecache.clear();
        glyphcache.clear();
        if (!createheadlessdisplay(w, h))
            return false;
        displaydevice()->settarget(omra::TARGET_RENDER);
        displaydevice()->clear(0xFF000000u, true);
        return true;
    }
    // Makes dir the working folder until close.
    void workin(const std::string &dir)
    {
        char cwd[4096];
        oldcwd = getcwd(cwd, sizeof cwd) ? cwd : "/tmp";
        ASSERT_EQ(chdir(dir.c_str()), 0) << dir;
    }
    // Makes image/NAME/ and has every picture category read from it. A folder name has room for
    // 40 bytes.
    void pictures(const std::string &name)
    {
        folder = std::filesystem::path("image") / name;
        std::filesystem::create_directories(folder);
        std::string f = name + "/";
        for (int c = 0; c < PIC_CATEGORIES; c++) {
            std::memset(gamedb.base.picturefolders[c], 0, sizeof gamedb.base.picturefolders[c]);
            std::memcpy(gamedb.base.picturefolders[c], f.c_str(), std::min(f.size(), sizeof gamedb.base.picturefolders[c] - 1));
        }
    }
    // Lets the display go, removes the picture folder and goes back to the old working folder.
    void close()
    {
        releaseframedisplay();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
        folder.clear();
        if (!oldcwd.empty() && chdir(oldcwd.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << oldcwd;
        oldcwd.clear();
    }

    std::filesystem::path folder; // image/NAME, once pictures were asked for

private:
    std::string oldcwd;
};
