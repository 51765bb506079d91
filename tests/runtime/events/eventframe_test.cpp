// Windows that scripted events open, drawn by the headless renderer and compared with stored
// frames: a message with a face and a choice, a choice box built by the event, number entry.
// The events are compiled from scripts by the script compiler. OMRA_WRITE_GOLDEN=1 writes the
// stored frames anew.
#include <algorithm>
#include <iterator>

#include "converter/consttable.h"
#include "converter/script/eventfile.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "platform/image.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/events/evcommands.h"
#include "runtime/field/field.h"
#include "runtime/host/picture.h"
#include "runtime/host/winstyle.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "tests/runtime/dialogs/dialogfixture.h"
#include "tests/support/consttablefixture.h"

namespace {

class EVENTFRAME : public FRAMETEST {
protected:
    EVENTFRAME() : FRAMETEST("tests/runtime/events/golden/") {}
    void SetUp() override
    {
        FRAMETEST::SetUp();
        if (!displayed || HasFatalFailure())
            return;
        consts.install({{19, "Smile,"}}, "", "");
        std::copy(std::begin(evcommands), std::end(evcommands), savedcommands);
        savedworld = evworld;
        savedseams = dialogseams;
        installeventinterpreter();
        installdialogs();
        installselectcommands();
        installmessagecommands();
        installscreencommands();
        gamestate.reset();
        installed = true;
    }
    void TearDown() override
    {
        if (installed) {
            hostdeleteevents(root.evchain);
            root.evchain = nullptr;
            root.deletechildren();
            std::copy(std::begin(savedcommands), std::end(savedcommands), evcommands);
            evworld = savedworld;
            dialogseams = savedseams;
            gamestate.reset();
        }
        FRAMETEST::TearDown();
    }
    // A face of 48 x 48: a yellow disc on blue.
    void makeface()
    {
        std::vector<uint32_t> px(48 * 48, 0xFF2040C0u);
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 48; x++)
                if ((x - 24) * (x - 24) + (y - 24) * (y - 24) < 18 * 18)
                    px[size_t(y * 48 + x)] = 0xFFF0E000u;
        ASSERT_TRUE(omra::savepng("image/f/smile.png", 48, 48, px.data(), true));
        SPICTURE p;
        p.directions = 1;
        p.framesperdir = 1;
        p.colourkey = -1;
        p.file = "smile.png";
        SPICTUREFRAME f;
        f.width = 48;
        f.height = 48;
        p.frames.push_back(f);
        piccategories[PIC_FACE].setpictures({p});
    }
    // Compiles the script as a common event, starts it on the root and steps it once.
    void run(const char *script)
    {
        REPORTCAPTURE compiling;
        SBUFFER code;
        compileevent(code, script, nullptr, nullptr, "EV");
        for (const REPORTENTRY &r : compiling.reports)
            ADD_FAILURE() << script << ": " << r.text;
        int n = gamedb.commonevents.add(code);
        startevent(&root.evchain, SEVSCENE{&root}, SEVREF(0, int16_t(n)), -1, -1, nullptr);
        stepevent(&root.evchain);
    }
    CONSTTABLEFIXTURE consts;
    EVCOMMAND savedcommands[256] = {};
    SEVWORLD savedworld;
    SDIALOGSEAMS savedseams;
    bool installed = false;
};

} // namespace

TEST_F(EVENTFRAME, MessageWithAFaceAndAChoice)
{
    makeface();
    run("text(1, (x=40, y=20, ym=t, w=24, h=3, face=Smile, select=Yes), Shall we go on?);");
    ASSERT_NE(dynamic_cast<CMESSAGEBOX *>(root.child.get()), nullptr);
    ticks(120);
    // The decide key ends the text; the choice opens beside the message.
    tickwith(KEY_DECIDE);
    ticks(10);
    expectframe("message_face_choice.png");
}

TEST_F(EVENTFRAME, ChoiceBoxBuiltByTheEvent)
{
    run("select2(reset, all);"
        "select2(+Sword(id=1));"
        "select2(+Shield(id=2, col=t2));"
        "select2(+Leave(id=3, com=Nothing today));"
        "select2(*Which one?(x=60, y=50, rows=4, cable=1));");
    ASSERT_NE(dynamic_cast<CSELECTBOX *>(root.child.get()), nullptr);
    ticks(30);
    tickwith(KEY_DOWN);
    expectframe("select2_box.png");
}

TEST_F(EVENTFRAME, NumberEntry)
{
    run("inpnum(How many?, 3, (x=60, y=60, min=1, max=99, init=5));");
    ASSERT_NE(root.child, nullptr);
    ticks(30);
    expectframe("number_entry.png");
}

TEST_F(EVENTFRAME, WindowColoursChangedByTheEvent)
{
    // Green text in a dark red window for the windows the root opens from now on.
    run("boxcol(current, *def, 00FF00, nochange, nochange, nochange, nochange, 000060, -128, 0);"
        "text(1, (x=40, y=20, ym=t, w=20, h=2), Colours changed.);");
    EXPECT_EQ(root.winstyle.head.colours[0], 0x00FF00);
    EXPECT_EQ(root.winstyle.head.colours[1], gamedb.base.winstyle.colours[1]);
    ASSERT_NE(dynamic_cast<CMESSAGEBOX *>(root.child.get()), nullptr);
    ticks(120);
    expectframe("window_colours.png");
}

TEST_F(EVENTFRAME, MemberChoiceWithExperience)
{
    SFIELDHOOKS savedhooks = fieldhooks;
    installmembers();
    members.resize(3);
    const char *names[3] = {"Ann", "Bob", "Cid"};
    for (int i = 0; i < 3; i++) {
        members.at(i)->names.add(names[i]);
        members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, i == 1 ? 0 : 1);
        members.at(i)->memc.set64(SMEMVARIA_C::EXP, 1500 * (i + 1));
    }
    gamestate.flags.set(7, 3);
    run("memslcbox(all:exp, Who goes?, 60, 40, 1);");
    ASSERT_NE(dynamic_cast<CSELECTBOX *>(root.child.get()), nullptr);
    ticks(30);
    expectframe("member_choice.png");
    root.deletechildren();
    members.clear();
    fieldhooks = savedhooks;
}
