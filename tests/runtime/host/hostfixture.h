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

class TEMPFOLDER {
public:
    TEMPFOLDER()
    {
        char pattern[] = "/tmp/omrahostXXXXXX";
        path = mkdtemp(pattern);
        char cwd[4096];
        old = getcwd(cwd, sizeof cwd) ? cwd : "/tmp";
        if (chdir(path.c_str()) != 0)
            ADD_FAILURE() << "cannot enter " << path;
    }
    ~TEMPFOLDER()
    {
        if (chdir(old.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << old;
        std::string cmd = "rm -rf '" + path + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << path;
    }
    std::string path, old;
};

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
