// The whole data file of known games, pinned by a checksum: a change of the code that writes
// any byte of "b_info.dat" shows here, whatever it moved.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/fixturegame.h"

namespace {

// FNV-1a, 64 bits.
uint64_t checksum(const std::string &bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        h ^= uint8_t(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

struct GAMECASE {
    const char *name;
    std::string from;
    std::string commonev; // replaces the common events when not empty
    size_t size;
    uint64_t sum;
};

} // namespace

TEST(ConversionChecksum, KnownGamesConvertToTheSameBytes)
{
    const GAMECASE cases[] = {
        {"demo", demogamepath(), "", 30059, 0xe5a9f72168a5d167ull},
        {"sectgame", std::string(OMRA_SOURCE_DIR) + "/tests/converter/data/sectgame", "", 4402, 0xf47ba29448fb1ef8ull},
        // Every command of the every-command fixture as the demo's common events.
        {"allcommands", demogamepath(),
         readfile(std::string(OMRA_SOURCE_DIR) + "/tests/converter/script/fixtures/allcommands.txt"), 31304, 0xedef47c9ae84cc0dull},
    };
    for (const GAMECASE &k : cases) {
        FIXTUREGAME game({}, k.from);
        if (!k.commonev.empty())
            game.folder.write("t_info/commonev.txt", k.commonev);
        game.convert();
        ASSERT_TRUE(game.written) << k.name;
        std::string bytes = game.folder.read("b_info.dat");
        EXPECT_EQ(bytes.size(), k.size) << k.name;
        EXPECT_EQ(checksum(bytes), k.sum) << k.name;
    }
}
