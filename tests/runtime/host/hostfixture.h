/*
 * Puts the runtime's globals into a known state before a test and resets them again afterwards, so
 * nothing a test leaves there reaches the next one. The game database gets a 640 by 480 screen and
 * a title, and input is opened on the fake keyboard. hostservices holds the addresses of the
 * fixture's own members, so it must not be used once the fixture is gone.
 */
#pragma once
// A host with fake services in a fresh temporary folder, so "config.ini" and "log.txt" of one
// test never meet another's.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "core/base/report.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/window.h"
#include "core/data/gamedb.h"
#include "runtime/host/config.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/task.h"
#include "tests/support/tempfolder.h"

class HOSTTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetruntime();
        windowactive = 1;
        SGAMEDB_C &base = gamedb.base;
        base.reset();
        base.screenwidth = 640;
        base.screenheight = 480;
        gamedb.settitle("テスト");
        hostservices = SHOSTSERVICES{&clock, &events, &keyboard, &window};
        openinput(&keyboard);
    }
    void TearDown() override { resetruntime(); }

    TEMPFOLDER folder;
    REPORTCAPTURE reports;
    omra::SFAKECLOCK clock{1000};
    omra::SFAKEEVENTS events;
    omra::SFAKEKEYBOARD keyboard;
    omra::SFAKEWINDOW window;
};
