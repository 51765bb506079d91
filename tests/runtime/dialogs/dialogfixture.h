#pragma once
// Dialogs run headless under a small parent task, with scripted keys, a fresh game database of
// 640 x 480 with known sound ids, and an event interpreter that tests can script.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "runtime/dialogs/dialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/host/config.h"
#include "runtime/host/display.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/picture.h"
#include "runtime/host/sound.h"
#include "runtime/host/task.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"
#include "runtime/script/evrunner.h"
#include "tests/support/framedisplay.h"
#include "tests/support/goldenframe.h"
#include "tests/support/pictures.h"

enum { SOUND_CURSOR = 11, SOUND_DECIDE = 12, SOUND_BUZZER = 13 };

// The index of the first cell with the id; -1 when none.
inline int cellindex(const CSELECTBOX &box, int16_t id)
{
    for (int i = 0; i < box.cells.count(); i++)
        if (box.cells.at(i)->id == id)
            return i;
    return -1;
}
// Puts the cursor on the cell with an index.
inline void putcursor(CSELECTBOX &box, int index)
{
    box.row = int16_t(index % box.rows);
    box.column = int16_t(index / box.rows);
}

// Makes a task the child of another, as the parents of the game do.
template <class T> T *adopt(CESSENCE &parent, T *task, int32_t kind)
{
    return parent.attachchild(std::unique_ptr<T>(task), kind);
}

// The text of the message box a task shows as its child, which is closed; empty without one.
inline std::string childmessage(CESSENCE &task)
{
    auto *box = dynamic_cast<CMESSAGEBOX *>(task.child.get());
    if (!box)
        return "";
    std::string text = box->text.c_str();
    task.deletechildren();
    return text;
}

// A parent that only waits and writes down what its children gave back.
class CPARENTTASK : public CESSENCE {
public:
    int step() override { return 1; }
    void draw() override {}
    void childended() override
    {
        ended.push_back(childresult);
        endedkind.push_back(childkind);
        endedat.push_back(steps);
    }
    std::vector<int> ended, endedkind, endedat;
    int steps = 0;
};

// A scripted event interpreter: each started event runs for `eventsteps` steps; `onstart` sees
// every start (with the select box, when there is one), whichever way it was started.
struct SFAKEEVENTS {
    struct START {
        SEVREF ref;
        CESSENCE *owner;
        CSELECTBOX *box;
        int16_t character, actor;
        SEVCALLER caller;
        bool useselected = false;
        int16_t selected = -1;
    };
    static inline SFAKEEVENTS *current = nullptr;
    std::vector<START> starts;
    std::function<void(const START &)> onstart;
    int eventsteps = 0;
    int left = 0;
    int steps = 0;

    static int begin(SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, const SEVCALLER &caller,
                     bool useselected, int16_t selected)
    {
        if (!ref.isset())
            return 0;
        current->starts.push_back(
            {ref, scene.task, scene.selectbox, caller.character, caller.actor, caller, useselected, selected});
        if (current->onstart)
            current->onstart(current->starts.back());
        current->left = current->eventsteps;
        *chain = reinterpret_cast<SEVRUNNER *>(current);
        return 1;
    }
    void install()
    {
        current = this;
        eventinterpreter.startevent = [](SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref, int16_t character,
                                         int16_t actor, const SCOST *) {
            return begin(chain, scene, ref, SEVCALLER(character, actor, -1, -1, -1), false, -1);
        };
        eventinterpreter.starteventex = [](SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref,
                                           const SEVCALLER *caller, bool useselected, int16_t selected, const SCOST *) {
            return begin(chain, scene, ref, caller ? *caller : SEVCALLER(), useselected, selected);
        };
        // Steps the new event at once; it stays on the chain only while it runs.
        eventinterpreter.runeventex = [](SEVRUNNER **chain, const SEVSCENE &scene, const SEVREF &ref,
                                         const SEVCALLER *caller, bool useselected, int16_t selected, const SCOST *) {
            SEVRUNNER *head = nullptr;
            if (!begin(&head, scene, ref, caller ? *caller : SEVCALLER(), useselected, selected))
                return 0;
            if (!eventinterpreter.stepevent(&head))
                return 0;
            *chain = head;
            return 1;
        };
        eventinterpreter.stepevent = [](SEVRUNNER **chain) {
            if (!*chain)
                return 0;
            current->steps++;
            if (current->left-- > 0)
                return 1;
            *chain = nullptr;
            return 0;
        };
        eventinterpreter.deleteevents = [](SEVRUNNER *) {};
    }
};

class DIALOGTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/omradlgXXXXXX";
        tempdir = mkdtemp(pattern) ? pattern : "/tmp";
        savedlog = getlogpath();
        logfile = tempdir + "/log.txt";
        setlogpath(logfile.c_str());
        keystate.clear();
        soundqueue.clear();
        settings = SCONFIG();
        gamedb.clear();
        gamedb.base.screenwidth = 640;
        gamedb.base.screenheight = 480;
        gamedb.base.systemsounds[0] = SOUND_CURSOR;
        gamedb.base.systemsounds[1] = SOUND_DECIDE;
        gamedb.base.systemsounds[2] = SOUND_BUZZER;
        gamedb.base.margins[0] = 8;
        gamedb.base.margins[1] = 4;
        gamedb.base.margin5 = 0;
        savedrect = screenrect;
        screenrect = SRECT{0, 0, 640, 480};
        eventinterpreter = SEVENTINTERPRETER();
    }
    void TearDown() override
    {
        root.deletechildren();
        eventinterpreter = SEVENTINTERPRETER();
        screenrect = savedrect;
        soundqueue.clear();
        keystate.clear();
        gamedb.clear();
        setlogpath(savedlog.c_str());
        std::remove(logfile.c_str());
        rmdir(tempdir.c_str());
    }

    // What the log holds so far.
    std::string logtext() const
    {
        std::string text;
        if (FILE *f = std::fopen(logfile.c_str(), "rb")) {
            char buf[512];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }

    // Holds a button for the next step: first press or a repeat.
    void press(int button, bool first = true)
    {
        keystate.clear();
        keystate[button] = 0x80;
        keystate[KEY_FIRE] = 1;
        keystate[KEY_FIRSTPRESS] = first ? 1 : 0;
    }
    void release() { keystate.clear(); }
    // One step of the tree; the keys are let go afterwards.
    void tick()
    {
        root.steps++;
        root.tick();
        release();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; i++)
            tick();
    }
    void tickwith(int button, bool first = true)
    {
        press(button, first);
        tick();
    }
    std::vector<int16_t> sounds() const { return soundqueue.ids(); }
    // Puts the cursor on the cell with the id and decides, with the sounds cleared before.
    void pickid(CSELECTBOX &box, int16_t id)
    {
        int i = cellindex(box, id);
        ASSERT_GE(i, 0) << "no cell " << id;
        putcursor(box, i);
        soundqueue.clear();
        tickwith(KEY_DECIDE);
    }

    std::string tempdir, savedlog, logfile;
    REPORTCAPTURE reports;
    CPARENTTASK root;
    SRECT savedrect;
};

// Gives a window style a grey background picture (image/f/back.png, in the picture folder that
// the frame tests read), so that what is drawn in colour 5, the shadows, shows on its windows.
constexpr uint32_t GREYBACK = 0x505050; // as read back
inline void greywindowstyle(SWINSTYLE &style)
{
    std::vector<uint32_t> grey(64, 0xFF505050u);
    ASSERT_TRUE(omra::savepng("image/f/back.png", 8, 8, grey.data(), true));
    piccategories[PIC_PICTURE].setpictures({oneframe({.width = 8, .height = 8, .file = "back.png"})});
    style.head.background = 0;
    style.loadskin();
}

// The dots of one colour that a text drawn alone on black, with a shadow when one is given, puts
// in its line of w pixels (colours as given to the glyphs, readback as read back; 8 x 16 glyphs
// unless cells are given).
inline std::vector<std::pair<int, int>> textdots(const char *text, int w, int32_t colour, uint32_t readback,
                                                 int32_t shadow = -1, int cellwidth = 8, int cellheight = 16)
{
    displaydevice()->clear(0xFF000000u, true);
    drawtext(40, 40, text, colour, shadow, cellwidth, cellheight, systemface, 1);
    return colourdots(40, 40, w, cellheight, readback);
}

// Dialogs drawn by the headless renderer at 320 x 240 in the plain window style, compared with
// the stored frames of a test folder. The working folder is the temporary folder, and every
// picture category reads from image/f/ there. Skipped where no OpenGL 3.3 context exists; a
// derived set-up returns early unless `displayed`.
class FRAMETEST : public DIALOGTEST {
protected:
    // golden: the folder of the stored frames under the source tree.
    explicit FRAMETEST(const char *golden = "tests/runtime/dialogs/golden/") : goldenfolder(golden) {}

    void SetUp() override
    {
        DIALOGTEST::SetUp();
        gamedb.base.screenwidth = 320;
        gamedb.base.screenheight = 240;
        if (!frame.open(320, 240))
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
        displayed = true;
        frame.workin(tempdir);
        if (HasFatalFailure())
            return;
        frame.pictures("f");
        // Colours the frame checks can read.
        plainwinstyle(gamedb.base.winstyle);
        root.winstyle.copyhead(gamedb.base.winstyle);
    }
    void TearDown() override
    {
        if (displayed) {
            root.deletechildren();
            frame.close();
            std::filesystem::remove_all(std::filesystem::path(tempdir) / "image");
        }
        DIALOGTEST::TearDown();
    }
    // The tree drawn anew on black, for the pixel checks.
    void redraw()
    {
        displaydevice()->clear(0xFF000000u, true);
        root.drawtree();
    }
    // A pixel of the tree drawn anew (0x00RRGGBB).
    uint32_t drawnpixel(int x, int y)
    {
        redraw();
        return framepixel(x, y);
    }
    // Cursor pictures the frame checks can find: cursor 0 a 4 x 4 magenta square, cursor 1 (the
    // page arrows) a 6 x 6 cyan one, in the root's style, which dialogs made afterwards copy.
    // Cursor 0 has 48 directions and shows only in direction 0, the one the dialogs draw it in,
    // so that a cursor drawn in another direction is missed.
    static constexpr uint32_t CURSORCOLOUR = 0xFF00FF, ARROWCOLOUR = 0x00FFFF; // as read back
    void findablecursors()
    {
        std::vector<uint32_t> magenta(16, 0xFFFF00FFu), cyan(36, 0xFF00FFFFu);
        ASSERT_TRUE(omra::savepng("image/f/cursor.png", 4, 4, magenta.data(), true));
        ASSERT_TRUE(omra::savepng("image/f/arrow.png", 6, 6, cyan.data(), true));
        SPICTURE cursor = oneframe({.width = 4, .height = 4, .file = "cursor.png"});
        cursor.directions = 48;
        cursor.frames.resize(48); // directions 1 to 47: frames of no size
        piccategories[PIC_CURSOR].setpictures({cursor, oneframe({.width = 6, .height = 6, .file = "arrow.png"})});
        root.winstyle.head.cursors[0] = 0;
        root.winstyle.head.cursors[1] = 1;
        root.winstyle.loadcursors();
    }
    // Grey windows in the root's style (see greywindowstyle).
    void greywindows() { greywindowstyle(root.winstyle); }
    // The game area as drawn, against the stored frame.
    void expectframe(const char *name)
    {
        root.drawtree();
        expectgoldenarea(std::string(OMRA_SOURCE_DIR) + "/" + goldenfolder + name, 24);
    }

    const char *goldenfolder;
    bool displayed = false;
    HEADLESSFRAME frame;
};
