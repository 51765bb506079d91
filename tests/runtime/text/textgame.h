#pragma once
// The demo game's definitions converted by the converter in a temporary folder and loaded as
// the game database, once per test suite; every test starts from its initial game state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/driver.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

class TEXTGAME : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        namespace fs = std::filesystem;
        fs::path old = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "omratext.XXXXXX").string();
        fs::path dir = mkdtemp(pattern.data());
        fs::copy(fs::path(OMRA_SOURCE_DIR) / "games/demo/t_info", dir / "t_info", fs::copy_options::recursive);
        fs::current_path(dir);
        {
            REPORTCAPTURE capture;
            initconverter();
            converted = convert() && gamedb.load() && gamestate.loadinitial();
            initial = gamestate;
        }
        fs::current_path(old);
        fs::remove_all(dir);
    }
    void SetUp() override
    {
        ASSERT_TRUE(converted);
        gamestate = initial;
        displaycondition = nullptr;
        messageexpander = nullptr;
    }
    static inline bool converted = false;
    static inline SEVVARIA initial;
};
