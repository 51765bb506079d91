// The editor program itself, under a virtual X server: it starts with a tile list and a sheet,
// draws with the pen, saves a map that the core reads back, and leaves a screenshot behind.
#include "editor/core/mapio.h"
#include "editortest.h"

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
                      std::to_string(display) + " -s '-screen 0 1280x800x24' '" + program + "' --play '" + script + "' >'" +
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
