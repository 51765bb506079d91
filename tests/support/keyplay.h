#pragma once
// Plays a key script through the host's own step (keys, first presses, the task tree) until the
// script has run out.
#include <gtest/gtest.h>

#include <string>

#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/keyscript.h"

inline void playkeys(const std::string &text)
{
    SKEYSCRIPT script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error;
    openinput(&script);
    alwaysactive = true;
    SHOSTLOOP loop;
    while (!script.finished())
        ASSERT_TRUE(loop.step());
    closeinput();
}
