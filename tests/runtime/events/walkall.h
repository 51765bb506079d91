#pragma once
// Every command of the loaded common events, each run alone by the interpreter in a scene,
// against the operand layout's walk: the cursor ends where the walk says the next command
// starts. Jumps may land on their target instead; the commands that end the event leave the
// cursor at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/code/opcursor.h"
#include "core/code/oplayout.h"
#include "core/data/gamedb.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/task.h"
#include "runtime/script/evrunner.h"

// The compiler's every-command fixture as common events.
inline std::string allcommands()
{
    std::ifstream in(std::string(OMRA_SOURCE_DIR) + "/tests/converter/script/fixtures/allcommands.txt",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number of commands read.
inline int walkeverycommand(const SEVSCENE &scene)
{
    int commands = 0;
    for (int e = 0; e < gamedb.commonevents.count(); e++) {
        const SBUFFER &code = *gamedb.commonevents.get(e);
        SOPCURSOR walk(code);
        while (!walk.atend()) {
            uint32_t start = walk.pos();
            EXPECT_TRUE(walkcommand(walk)) << "event " << e << " at " << start << ": " << walk.why();
            if (!walk.ok())
                break;
            uint32_t next = walk.pos();
            SEVRUNNER context(scene, &code, nullptr, nullptr, false, -1, nullptr);
            context.pc = start;
            SJUDGE judge;
            context.command(judge);
            int op = code.data()[start];
            if (op == 0 || op == 9)
                EXPECT_EQ(context.pc, code.len()) << "event " << e << " command " << op << " at " << start;
            else if (op == 2 || op == 3 || op == 4)
                EXPECT_TRUE(context.pc == next || context.pc < code.len()) << "event " << e << " at " << start;
            else
                EXPECT_EQ(context.pc, next) << "event " << e << " command " << op << " at " << start;
            hostdeleteevents(context.nested);
            context.nested = nullptr;
            commands++;
        }
        if (scene.task) {
            hostdeleteevents(scene.task->evchain);
            scene.task->evchain = nullptr;
        }
    }
    return commands;
}
