#pragma once
// Tests of the command families: the event fixture with the families' handlers in the table,
// a 640 x 480 screen, and the handler table as it was afterwards.
#include <algorithm>
#include <iterator>

#include "evfixture.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/events/evcommands.h"
#include "runtime/host/screengeometry.h"

class CMDFAMILYTEST : public EVENTTEST {
protected:
    void SetUp() override
    {
        EVENTTEST::SetUp();
        std::copy(std::begin(evcommands), std::end(evcommands), savedcommands);
        installeventinterpreter();
        installdialogs();
        installselectcommands();
        installmessagecommands();
        installscreencommands();
        gamedb.base.screenwidth = 640;
        gamedb.base.screenheight = 480;
        savedrect = screenrect;
        screenrect = SRECT{0, 0, 640, 480};
    }
    void TearDown() override
    {
        task.deletechildren();
        screenrect = savedrect;
        gamedb.base.screenwidth = 0;
        gamedb.base.screenheight = 0;
        std::copy(std::begin(savedcommands), std::end(savedcommands), evcommands);
        EVENTTEST::TearDown();
    }
    // Starts common event n on the task and steps it once.
    SEVRUNNER *start(int n)
    {
        startevent(&task.evchain, SEVSCENE{&task, fieldarg, battlearg}, SEVREF(0, int16_t(n)), -1, -1, nullptr);
        stepevent(&task.evchain);
        return task.evchain;
    }
    // The task's child closes with a result: the parent's pending flag is set, the child goes.
    void closechild(int16_t result)
    {
        task.childresult = result;
        task.resultpending = 1;
        task.child.reset();
    }
    template <class T> T *childas() { return dynamic_cast<T *>(task.child.get()); }

    CFIELD *fieldarg = nullptr;
    CBATTLE *battlearg = nullptr;

private:
    EVCOMMAND savedcommands[256] = {};
    SRECT savedrect;
};
