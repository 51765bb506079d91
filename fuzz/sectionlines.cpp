// Feeds arbitrary lines to the record parsers of the section builders (effects, pictures,
// window frames, battlefields, field characters, map cells, shops, move points, music) and
// writes and reads back what they built: parsing must end, never read past the line, and the
// records must serialise within their counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/battlefielddefs.h"
#include "converter/consttable.h"
#include "converter/effectdefs.h"
#include "converter/fielddefs.h"
#include "converter/picturedefs.h"
#include "converter/smalldefs.h"
#include "core/base/report.h"
#include "core/data/battlefieldrecord.h"
#include "core/data/fieldchara.h"
#include "core/data/mapcells.h"
#include "core/data/namedrecords.h"
#include "core/data/partyrecords.h"
#include "core/data/pictrecords.h"
#include "core/data/shoprecords.h"

namespace {

void settypes()
{
    consttable.entries.resize(40);
    const struct {
        int type;
        const char *keys;
    } lists[] = {{2, "main,alias,"}, {4, "heroes,"},          {6, "pack,swarm,"},   {7, "Potion,Ether,"},
                 {10, "poison,"},    {17, "ding,boom,"},      {18, "icon,"},        {22, "spark,"},
                 {26, "fire,ice,"},  {27, "sky,ground,"},     {28, "town,forest,"}, {31, "land,water,"},
                 {33, "opening,"},   {37, "hero,guard,"},     {39, "low,high,"}};
    for (const auto &l : lists)
        consttable.entries[size_t(l.type)].keys = KEYLIST(l.keys);
    consttable.entries[24].typetext = SSTR("frame");
}

template <class T> void roundtrip(const T &record)
{
    SBUFFER b;
    record.write(b);
    T back;
    uint32_t at = 0;
    back.read(b, at);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        setlogpath("/dev/null");
        setenv("OMRA_NO_BOXES", "1", 1);
        settypes();
        return true;
    }();
    (void)once;
    if (size < 1)
        return 0;
    REPORTCAPTURE capture; // keeps the reports off the screen
    std::string line(reinterpret_cast<const char *>(data + 1), size - 1);
    line = line.c_str(); // a line never holds a NUL
    char *cursor = line.data();
    switch (data[0] % 10) {
    case 0: {
        SEFCLOAD e;
        parseeffect(e, cursor);
        roundtrip(e);
        break;
    }
    case 1: {
        SANIPICT p;
        parsepicture(p, cursor, "pict");
        roundtrip(p);
        break;
    }
    case 2: {
        SANIPICT p;
        parsewindowframe(p, cursor);
        roundtrip(p);
        break;
    }
    case 3: {
        CBTFLOAD b;
        parsebattlefield(b, cursor);
        roundtrip(b);
        break;
    }
    case 4:
    case 5: {
        SFCHLOAD c;
        parsefieldchara(c, cursor, data[0] % 10 == 4 ? nullptr : "door,chest,", "f");
        roundtrip(c);
        break;
    }
    case 6: {
        SMAPCELL c;
        parsemapcell(c, cursor, 3, "door,", "m");
        roundtrip(c);
        break;
    }
    case 7: {
        SSHOPLIST s;
        parseshop(s, cursor);
        roundtrip(s);
        break;
    }
    case 8: {
        SWARPPOS w;
        parsewarppos(w, cursor);
        roundtrip(w);
        break;
    }
    default: {
        SMSCINFO m;
        parsemusicinfo(m, cursor, "music");
        roundtrip(m);
        break;
    }
    }
    return 0;
}
