#pragma once
// The demo game converted by the converter and loaded as the game database, once per test
// suite; every test starts from the game's initial state with no evaluator or expander set.
#include <gtest/gtest.h>

#include <memory>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"
#include "tests/support/fixturegame.h"

class TEXTGAME : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        game = std::make_unique<FIXTUREGAME>();
        converted = game->convert() && gamestate.loadinitial();
        initial = gamestate;
    }
    static void TearDownTestSuite() { game.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(converted) << game->reporttext();
        gamestate = initial;
        displaycondition = nullptr;
        messageexpander = nullptr;
    }
    static inline std::unique_ptr<FIXTUREGAME> game;
    static inline bool converted = false;
    static inline SEVVARIA initial;
};
