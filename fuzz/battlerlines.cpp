// Feeds arbitrary lines to the battler, member, enemy, enemy-group and party parsers and to the
// parsers inside them: every line must end, stay inside its text and write a record that reads
// back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/battlerdef.h"
#include "converter/consttable.h"
#include "converter/groups.h"
#include "converter/members.h"
#include "converter/recordline.h"
#include "converter/skilluse.h"
#include "converter/usage.h"
#include "core/base/report.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/partyrecords.h"

namespace {

// The key lists of the types these lines name; no files behind them.
void setupkeys()
{
    // The highest type number used below is 39, so 40 entries keep each index in range.
    consttable.entries.assign(40, SCONSTENTRY());
    auto keys = [](int type, const char *list) { consttable.entries[size_t(type)].keys = KEYLIST(list); };
    keys(3, "hero,mage,");
    keys(5, "slime,boss,");
    keys(6, "grp,");
    keys(7, "potion,ether,sword,");
    keys(8, "fire,ice,bolt,");
    keys(9, "knight,wizard,");
    keys(10, "poison,sleep,");
    keys(11, "flame,water,");
    keys(13, "hp,mp,");
    keys(14, "weapon,armor,");
    keys(15, "main,sub,");
    keys(19, "f0,f1,");
    keys(20, "w0,w1,");
    keys(21, "b0,b1,");
    keys(29, "stand,walk,");
    keys(30, "fade,burst,");
    keys(33, "ev0,ev1,");
    keys(39, "low,high,");
    keydskflag = KEYLIST("first,second,");
    // Each tracker is paired with the number of a type whose keys were set above, such as 8 for
    // usedskills.
    for (auto [tracker, type] : {std::pair{&usedskills, 8}, {&useditems, 7}, {&usedenemies, 5}, {&usedevents, 33}})
        inittracker(*tracker, int16_t(type));
    gamedb.stats.resize(2);
    gamedb.base.expA = 1;
    gamedb.base.expB = 2;
    gamedb.base.expC = 1;
    gamedb.base.expP = 1;
    gamedb.base.expscale = 1000;
    recordexprcompiler = nullptr;
}

// Writes the record and reads the bytes into a fresh one from offset 0. The two are not compared,
// so trouble shows as a crash or a sanitizer's stop.
template <class T>
void roundtrip(const T &record)
{
    SBUFFER written;
    record.write(written);
    T back;
    uint32_t cursor = 0;
    back.read(written, cursor);
}

} // namespace

// The first byte picks the parser and the rest is the line. A first byte of 13 gives 13 % 10 = 3,
// the party parser; remainders 8 and 9 both do so through their own cases, 9 by way of the
// default.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Runs on the first input only; the tables then stay in place for the inputs that follow.
    static bool once = [] {
        setlogpath("/dev/null");
        setenv("OMRA_NO_BOXES", "1", 1);
        setupkeys();
        return true;
    }();
    (void)once;
    // Without a first byte there is no parser to pick, and size - 1 would wrap around.
    if (size < 1)
        return 0;
    std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    // The bytes a, b, NUL, c become "ab", so the string's length agrees with what a parser reading
    // up to the NUL sees.
    text = text.c_str(); // a line ends at its first NUL
    // Taken after the cut above, since assigning to text may move its buffer. The cursor points
    // into text itself, which must outlive the parse.
    char *cursor = text.data();
    switch (data[0] % 10) {
    case 0: {
        SBCHLOAD enemy;
        parseenemy(enemy, cursor);
        roundtrip(enemy);
        break;
    }
    case 1: {
        // The same steps as roundtrip, written out for this type.
        CMEMBER member;
        parsemember(member, cursor);
        SBUFFER written;
        member.write(written);
        CMEMBER back;
        uint32_t at = 0;
        back.read(written, at);
        break;
    }
    case 2: {
        SENEMYGROUP group;
        parseenemygroup(group, cursor);
        roundtrip(group);
        break;
    }
    case 3: {
        SPARTY party;
        parseparty(party, cursor);
        roundtrip(party);
        break;
    }
    case 4: {
        SJSKSTAT stats;
        parsestatblock(stats, cursor, "f");
        roundtrip(stats);
        break;
    }
    case 5: {
        // This case and the drop list after it end with the parse; nothing is written back.
        SJSKILLLIST list;
        parseskilllist(list, cursor, "f");
        break;
    }
    case 6: {
        SDROPLIST drops;
        parsedroplist(drops, cursor, "f");
        break;
    }
    case 7: {
        // Both parsers here take the line from its start, not from the cursor.
        SEXSTATUS status;
        parsestatuspart(status, text.c_str(), "f");
        SJSKSTAT_C block;
        parselevelinfluence(block, text.c_str(), "f");
        break;
    }
    case 8: {
        SFORMATION formation;
        parseformation(formation, text.c_str(), "f");
        SENEMYENTRY entry;
        parsegroupmember(entry, text.c_str(), "f");
        break;
    }
    default: {
        // The first two parsers are given the cursor, while parsecdprange gets the text from its
        // beginning.
        SPCOND target;
        parsepointconds(target, cursor, "f");
        uint8_t mode[2];
        parseexpmode(mode, cursor, "f");
        SCDPRANGE range;
        parsecdprange(range, text.c_str(), "f");
        break;
    }
    }
    return 0;
}
