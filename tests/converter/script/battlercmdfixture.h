#pragma once
// Shared pieces of the battler, member and battle-scene command tests: the key lists these
// commands consult, the database counts they read, and a table runner for golden bytes.
#include <string>
#include <vector>

#include "core/data/gamedb.h"
#include "core/code/oplayout.h"
#include "scriptfixture.h"

// One statement, the bytes it compiles to and the reports it makes, in order.
struct BSCASE {
    const char *script;
    BYTES code;
    std::vector<std::string> reports;
};

class BATTLERTEST : public SCRIPTTEST {
protected:
    void SetUp() override
    {
        SCRIPTTEST::SetUp();
        consttable.entries[6].keys = "Pack,Swarm,";
        consttable.entries[8].keys = "Fire,Ice,Heal,";
        consttable.entries[9].keys = "Knight,Mage,";
        consttable.entries[10].keys = "poison,sleep,stun,";
        consttable.entries[11].keys = "fire,water,";
        consttable.entries[12].keys = "atk,def,";
        consttable.entries[13].keys = "hp,mp,";
        consttable.entries[18].keys = "star,moon,";
        consttable.entries[26].keys = "Boom,Spark,";
        consttable.entries[27].keys = "plain,cave,sea,";
        consttable.entries[28].keys = "Home,Cave,";
        consttable.entries[29].keys = "stand,walk,";
        consttable.entries[30].keys = "fall,fade,";
        consttable.entries[20].keys = "heroine,guard,";
        consttable.entries[2].keys = "short,long,";
        savedcondflag = keycondflag;
        savedjobflag = keyjobflag;
        keycondflag = "bad(poison,stun),";
        keyjobflag = "fighters(Knight),";
        savedcdps = gamedb.cdps.count();
        savedjobtypes = gamedb.jobtypes.count();
        savedeqtypes = gamedb.eqtypes.count();
        gamedb.cdps.resize(2);
        gamedb.jobtypes.resize(2);
        gamedb.eqtypes.resize(2);
    }
    void TearDown() override
    {
        keycondflag = savedcondflag;
        keyjobflag = savedjobflag;
        gamedb.cdps.resize(savedcdps);
        gamedb.jobtypes.resize(savedjobtypes);
        gamedb.eqtypes.resize(savedeqtypes);
        SCRIPTTEST::TearDown();
    }

    // Every case compiles to its bytes with its reports, and the bytes walk to their end.
    void runcases(const std::vector<BSCASE> &cases)
    {
        for (const BSCASE &c : cases) {
            capture.clear();
            SBUFFER code = ev(c.script);
            EXPECT_EQ(hex(code), hex(c.code)) << c.script;
            EXPECT_EQ(capture.texts(), c.reports) << c.script;
            std::string why;
            EXPECT_TRUE(walkevent(code, &why)) << c.script << ": " << why;
        }
    }

private:
    KEYLIST savedcondflag, savedjobflag;
    int16_t savedcdps = 0, savedjobtypes = 0, savedeqtypes = 0;
};

// Bytes of a signed byte.
inline BYTES s8(int v) { return u8(uint8_t(int8_t(v))); }
