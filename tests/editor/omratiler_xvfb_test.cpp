// The editor program itself, under a virtual X server: it starts with a tile list and a sheet,
// draws with the pen, saves a map that the core reads back, and leaves a screenshot behind.
#include "editor/core/mapio.h"
#include "editortest.h"
#include "tests/support/xdisplay.h"

#include <cstdlib>
#include <sys/wait.h>

namespace {

const std::string program = std::string(OMRA_BINARY_DIR) + "/omratiler";

// Why the editor cannot be run here (with a virtual X server where withx), or nothing.
std::string cannotrun(bool withx)
{
    if (withx && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        return "xvfb-run is not installed";
    if (!std::filesystem::exists(program))
        return "omratiler was not built";
    return "";
}

// The numbered tile sheet and the tile list naming it, in dir.
void writetiles(const std::string &dir, const std::string &imagesrc)
{
    ASSERT_TRUE(edtest::writepng(dir + "/tiles.png", edtest::numberedsheet(8, 4)));
    edtest::writefile(dir + "/imagesrc.txt", imagesrc);
}

// Runs the editor in dir on a play script under a virtual X server of its own, looked for from
// its own display number (two "xvfb-run -a" started at once from one number can both take it).
// Returns the exit status; what the run printed is in dir/run.log.
int playeditor(const std::string &dir, const std::string &script, int display, const std::string &env = "OMRA_NO_BOXES=1",
               int seconds = 120)
{
    std::string cmd = "cd '" + dir + "' && ASAN_OPTIONS=detect_leaks=0 " + env + " timeout " + std::to_string(seconds) +
                      " xvfb-run -a -n " +
                      std::to_string(firstxdisplay(display)) + " -s '-screen 0 1280x800x24' '" + program + "' --play '" + script + "' >'" +
                      dir + "/run.log' 2>&1";
    return std::system(cmd.c_str());
}

} // namespace

TEST(OmratilerProgram, DrawsAndSavesUnderXvfb)
{
    if (std::string why = cannotrun(true); !why.empty())
        GTEST_SKIP() << why;
    TEMPFOLDER temp;
    std::string dir = temp.path();
    writetiles(dir, "# tiles\r\n草原,tiles.png,8,32,20\r\n");
    std::string artefacts = std::string(OMRA_BINARY_DIR) + "/artefacts";
    std::filesystem::create_directories(artefacts);
    std::string shot = artefacts + "/omratiler_windows.png";
    std::filesystem::remove(shot);

    // Without correction: tile 3 at (2, 3) and along the top row; with the pen: the autotile
    // base 20 alone at (10, 10), corrected to 20 + 3.
    std::string script = "tile 3;command 32789;click 2 3;drag 0 0 4 0;command 32787;tile 20;click 10 10;wait;"
                         "save " + dir + "/out.dat;shot " + shot + ";quit";
    int rc = playeditor(dir, script, 171);
    EXPECT_EQ(rc, 0) << edtest::readfile(dir + "/run.log");

    CMAP map;
    ASSERT_EQ(loadmapfile(map, dir + "/out.dat"), MAPLOAD::READ) << edtest::readfile(dir + "/run.log");
    EXPECT_EQ(map.width, 20);
    EXPECT_EQ(map.height, 15);
    EXPECT_EQ(map.layers, 3);
    EXPECT_EQ(map.getcell(2, 3, 0), 3);
    for (int x = 0; x <= 4; ++x)
        EXPECT_EQ(map.getcell(x, 0, 0), 3) << x;
    EXPECT_EQ(map.getcell(5, 0, 0), 0);
    EXPECT_EQ(map.getcell(10, 10, 0), 23);
    EXPECT_EQ(map.getcell(2, 3, 1), 0);
    EXPECT_TRUE(std::filesystem::exists(shot)) << "no screenshot";
}

TEST(OmratilerProgram, EnterPressesOkInTheGridAndHelpDialogsAndPlayOpensAMap)
{
    if (std::string why = cannotrun(true); !why.empty())
        GTEST_SKIP() << why;
    TEMPFOLDER temp;
    std::string dir = temp.path();
    writetiles(dir, "tiles,tiles.png\n");
    CMAP in(3, 2, 1, 5);
    in.setcell(2, 1, 0, 7);
    ASSERT_TRUE(savemapfile(in, dir + "/in.dat"));

    // Each dialog is opened by its menu command and stays open until Enter presses its OK; were
    // it still open, "nodialog" would end the editor with status 3.
    std::string script = "open " + dir + "/in.dat;command 32805;wait;key return;wait;wait;nodialog;"
                         "command 104;wait;key return;wait;wait;nodialog;save " + dir + "/out.dat;quit";
    int rc = playeditor(dir, script, 172);
    EXPECT_EQ(rc, 0) << edtest::readfile(dir + "/run.log");
    EXPECT_EQ(edtest::readfile(dir + "/out.dat"), edtest::readfile(dir + "/in.dat"));
}

TEST(OmratilerProgram, StartsWithTilesPerRowBeyondWhatAWindowCanBe)
{
    if (std::string why = cannotrun(true); !why.empty())
        GTEST_SKIP() << why;
    for (const char *perrow : {"1100", "2147483647"}) {
        TEMPFOLDER temp;
        std::string dir = temp.path();
        writetiles(dir, std::string("wide,tiles.png,") + perrow + "\n");
        // The palette window opens with the editor; drawing with the last tile shows it works.
        std::string script = "wait;tile 40;command 32789;click 1 1;wait;save " + dir + "/out.dat;quit";
        int rc = playeditor(dir, script, 174);
        EXPECT_EQ(rc, 0) << perrow << "\n" << edtest::readfile(dir + "/run.log");
        CMAP map;
        ASSERT_EQ(loadmapfile(map, dir + "/out.dat"), MAPLOAD::READ) << perrow;
        EXPECT_EQ(map.getcell(1, 1, 0), 40) << perrow;
    }
}

TEST(OmratilerProgram, UnknownPlayStepIsRefused)
{
    if (std::string why = cannotrun(false); !why.empty())
        GTEST_SKIP() << why;
    TEMPFOLDER temp;
    // Refused before any window opens, so no display is needed.
    std::string cmd = "cd '" + temp.path() + "' && ASAN_OPTIONS=detect_leaks=0 OMRA_NO_BOXES=1 timeout 120 '" + program +
                      "' --play 'tile 1;jump 2 3;quit' > out.txt 2> err.txt";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(edtest::readfile(temp.path() + "/err.txt").find("unknown step \"jump 2 3\""), std::string::npos);
}

TEST(OmratilerProgram, PaintsNothingWhileIdle)
{
    if (std::string why = cannotrun(true); !why.empty())
        GTEST_SKIP() << why;
    TEMPFOLDER temp;
    std::string dir = temp.path();
    writetiles(dir, "tiles,tiles.png\n");
    CMAP in(40, 30, 2, 5); // larger than the window, so both scroll bars are in use
    ASSERT_TRUE(savemapfile(in, dir + "/in.dat"));
    // The map canvas, the palette and the pens window paint after the map opens and a click;
    // once they have settled, over the next six ticks (about a second) with nothing to do none
    // of them paints. The toolkit's fading overlay scroll bars are turned off: their fade is a
    // repaint of its own, once, some time after a change.
    std::string script = "open " + dir + "/in.dat;command 32812;click 1 1;wait;wait;wait;still;"
                         "wait;wait;wait;wait;wait;wait;expectstill;quit";
    int rc = playeditor(dir, script, 175, "OMRA_NO_BOXES=1 GTK_OVERLAY_SCROLLING=0");
    EXPECT_EQ(rc, 0) << edtest::readfile(dir + "/run.log");
}

// With boxes on, a report in a scripted run is no box that waits for a person: its text goes to
// standard error and the run ends at once, not at the end of its script.
TEST(OmratilerProgram, AReportEndsAScriptedRun)
{
    if (std::string why = cannotrun(true); !why.empty())
        GTEST_SKIP() << why;
    struct {
        const char *imagesrc; // null: no imagesrc.txt
        const char8_t *said; // standard error is UTF-8
    } cases[] = {
        {nullptr, u8"[エラー] イメージ指定ファイルimagesrc.txtが必要です。"},
        {"tiles,missing.png\n", u8"[エラー] イメージファイルオープン失敗。"},
    };
    for (auto &c : cases) {
        TEMPFOLDER temp;
        std::string dir = temp.path();
        if (c.imagesrc)
            edtest::writefile(dir + "/imagesrc.txt", c.imagesrc);
        int status = playeditor(dir, "wait;wait;quit", 176, "env -u OMRA_NO_BOXES", 60);
        std::string log = edtest::readfile(dir + "/run.log");
        ASSERT_TRUE(WIFEXITED(status)) << log;
        EXPECT_EQ(WEXITSTATUS(status), 5) << log;
        EXPECT_NE(log.find(reinterpret_cast<const char *>(c.said)), std::string::npos) << log;
    }
}

// Every shot is the screen as it stands: a change of zoom between two shots shows in the second,
// and going back to the first zoom shows in the third.
TEST(OmratilerProgram, EachShotIsTheScreenAsItStands)
{
    if (std::string why = cannotrun(true); !why.empty())
        GTEST_SKIP() << why;
    TEMPFOLDER temp;
    std::string dir = temp.path();
    writetiles(dir, "tiles,tiles.png\n");
    CMAP in(20, 15, 1, 5);
    in.setcell(3, 3, 0, 9);
    ASSERT_TRUE(savemapfile(in, dir + "/in.dat"));
    std::string script = "open " + dir + "/in.dat;wait;wait;shot " + dir + "/a.png;command 32807;wait;wait;shot " + dir +
                         "/b.png;command 32806;wait;wait;shot " + dir + "/c.png;quit";
    int rc = playeditor(dir, script, 177);
    EXPECT_EQ(rc, 0) << edtest::readfile(dir + "/run.log");
    std::string a = edtest::readfile(dir + "/a.png"), b = edtest::readfile(dir + "/b.png"), c = edtest::readfile(dir + "/c.png");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b) << "the zoom does not show";
    EXPECT_NE(b, c) << "the zoom back does not show";
}

// The toolkit reports the second press of a quick double click as a double click of its own;
// each press acts, on the canvas with either button and on the palette and pen windows.
TEST(OmratilerProgram, EveryPressOfADoubleClickActs)
{
    if (std::string why = cannotrun(true); !why.empty())
        GTEST_SKIP() << why;
    TEMPFOLDER temp;
    std::string dir = temp.path();
    writetiles(dir, "tiles,tiles.png,8\n");
    CMAP in(10, 8, 1, 0);
    in.setcell(5, 5, 0, 9);
    in.setcell(6, 5, 0, 7);
    ASSERT_TRUE(savemapfile(in, dir + "/in.dat"));
    std::string script =
        "open " + dir + "/in.dat;command 32789;"
        // The right button picks 9 at (5, 5), then 7 at (6, 5) with its second press.
        "mouse canvas rightdown 176 176;mouse canvas rightup 176 176;mouse canvas rightdclick 208 176;"
        "mouse canvas rightup 208 176;"
        // A stroke that starts on the second press of a double click at (0, 0) and goes on to (1, 0).
        "mouse canvas leftdown 16 16;mouse canvas leftup 16 16;mouse canvas leftdclick 16 16;"
        "mouse canvas motion 48 16;mouse canvas leftup 48 16;"
        // The palette's second press is on tile 1, just past tile 0; drawn at (0, 3).
        "mouse palette leftdown 31 8;mouse palette leftdclick 33 8;"
        "mouse canvas leftdown 16 112;mouse canvas leftup 16 112;"
        // The pen window's second press is on the brush, just past the pen; brushed around (1, 5).
        "mouse pens leftdown 30 30;mouse pens leftdclick 34 30;"
        "mouse canvas leftdown 48 176;mouse canvas leftup 48 176;"
        // Two presses of the insert-column pen on column 8 add two columns.
        "command 32796;mouse canvas leftdown 272 16;mouse canvas leftup 272 16;mouse canvas leftdclick 272 16;"
        "mouse canvas leftup 272 16;wait;save " + dir + "/out.dat;quit";
    int rc = playeditor(dir, script, 178);
    EXPECT_EQ(rc, 0) << edtest::readfile(dir + "/run.log");
    CMAP map;
    ASSERT_EQ(loadmapfile(map, dir + "/out.dat"), MAPLOAD::READ) << edtest::readfile(dir + "/run.log");
    EXPECT_EQ(map.width, 12);
    EXPECT_EQ(map.getcell(0, 0, 0), 7);
    EXPECT_EQ(map.getcell(1, 0, 0), 7);
    EXPECT_EQ(map.getcell(0, 3, 0), 1);
    EXPECT_EQ(map.getcell(0, 4, 0), 1);
    EXPECT_EQ(map.getcell(2, 6, 0), 1);
}

// A dialog that opens while the left button holds the canvas takes the mouse from it: the stroke
// ends there, a border drag is dropped, and no toolkit assertion stops the editor.
TEST(OmratilerProgram, ADialogOpenedDuringAPressEndsItsStroke)
{
    if (std::string why = cannotrun(true); !why.empty())
        GTEST_SKIP() << why;
    TEMPFOLDER temp;
    std::string dir = temp.path();
    writetiles(dir, "tiles,tiles.png,8\n");
    ASSERT_TRUE(savemapfile(CMAP(10, 8, 1, 0), dir + "/in.dat"));
    // The help dialog (command 104) opens during a stroke at (0, 0), and again while the
    // right-middle handle (320, 128) is held; Enter closes it each time.
    std::string dialog = "command 104;wait;key return;wait;wait;nodialog;";
    std::string script = "open " + dir + "/in.dat;tile 3;command 32789;mouse canvas leftdown 16 16;" + dialog +
                         "mouse canvas motion 112 16;mouse canvas leftup 112 16;"
                         "mouse canvas leftdown 320 128;" + dialog +
                         "mouse canvas leftdown 112 112;mouse canvas leftup 112 112;wait;save " + dir + "/out.dat;quit";
    int rc = playeditor(dir, script, 179);
    EXPECT_EQ(rc, 0) << edtest::readfile(dir + "/run.log");
    CMAP map;
    ASSERT_EQ(loadmapfile(map, dir + "/out.dat"), MAPLOAD::READ) << edtest::readfile(dir + "/run.log");
    EXPECT_EQ(map.getcell(0, 0, 0), 3);
    EXPECT_EQ(map.getcell(3, 0, 0), 0); // the pointer came by with the button up
    EXPECT_EQ(map.width, 10);           // the next click resizes nothing
    EXPECT_EQ(map.height, 8);
    EXPECT_EQ(map.getcell(3, 3, 0), 3);
}

// However the editor is closed while the left button holds the canvas (the window manager's
// close, the quit step, the exit command), the canvas gives the mouse back before its window
// goes: the editor ends with status 0 and no toolkit assertion. A close that did not come
// through would leave the editor running until its time is up.
TEST(OmratilerProgram, ClosingWhileThePressHoldsTheCanvasEndsCleanly)
{
    if (std::string why = cannotrun(true); !why.empty())
        GTEST_SKIP() << why;
    const struct {
        const char *steps;
        int display;
    } cases[] = {
        {"mouse canvas leftdown 16 16;close", 181},
        {"mouse canvas leftdown 16 16;mouse canvas motion 48 16;close", 182},
        {"close", 183},
        {"mouse canvas leftdown 16 16;quit", 184},
        {"mouse canvas leftdown 16 16;command 105", 185},
    };
    for (auto &c : cases) {
        TEMPFOLDER temp;
        std::string dir = temp.path();
        writetiles(dir, "tiles,tiles.png,8\n");
        ASSERT_TRUE(savemapfile(CMAP(10, 8, 1, 0), dir + "/in.dat"));
        std::string script = "open " + dir + "/in.dat;tile 3;command 32789;wait;" + c.steps;
        int status = playeditor(dir, script, c.display, "OMRA_NO_BOXES=1", 60);
        std::string log = edtest::readfile(dir + "/run.log");
        ASSERT_TRUE(WIFEXITED(status)) << c.steps << "\n" << log;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.steps << "\n" << log;
        EXPECT_EQ(log.find("assertion"), std::string::npos) << c.steps << "\n" << log;
    }
}

// A sideways wheel moves the canvas's view sideways, and the palette, which shows every column,
// not at all; the usual wheel moves the view up and down.
TEST(OmratilerProgram, ASidewaysWheelScrollsSideways)
{
    if (std::string why = cannotrun(true); !why.empty())
        GTEST_SKIP() << why;
    TEMPFOLDER temp;
    std::string dir = temp.path();
    // 2 tiles a row over 20 rows: the palette shows 16 of them and can scroll.
    ASSERT_TRUE(edtest::writepng(dir + "/tiles.png", edtest::numberedsheet(2, 20)));
    edtest::writefile(dir + "/imagesrc.txt", "tiles,tiles.png,2\n");
    ASSERT_TRUE(savemapfile(CMAP(10, 8, 1, 0), dir + "/in.dat"));
    std::string script =
        "open " + dir + "/in.dat;tile 3;command 32789;"
        // Turned right, the view moves a column: the top-left pixel is cell (1, 0).
        "mouse canvas hwheel 16 16 120;mouse canvas leftdown 16 16;mouse canvas leftup 16 16;"
        // Back left, then the usual wheel turned back: a row down, cell (0, 1).
        "mouse canvas hwheel 16 16 -120;mouse canvas wheel 16 16 -120;mouse canvas leftdown 16 16;"
        "mouse canvas leftup 16 16;"
        // The palette stays at its first row: its second column there is tile 1, drawn at (4, 4).
        "mouse palette hwheel 40 8 -120;mouse palette leftdown 40 8;mouse canvas leftdown 144 112;"
        "mouse canvas leftup 144 112;wait;save " + dir + "/out.dat;quit";
    int rc = playeditor(dir, script, 180);
    EXPECT_EQ(rc, 0) << edtest::readfile(dir + "/run.log");
    CMAP map;
    ASSERT_EQ(loadmapfile(map, dir + "/out.dat"), MAPLOAD::READ) << edtest::readfile(dir + "/run.log");
    EXPECT_EQ(map.getcell(1, 0, 0), 3);
    EXPECT_EQ(map.getcell(0, 0, 0), 0);
    EXPECT_EQ(map.getcell(0, 1, 0), 3);
    EXPECT_EQ(map.getcell(4, 4, 0), 1);
}
