#include "converter/effectlinks.h"

#include "converter/consttable.h"
#include "converter/cursor.h"
#include "converter/fieldtext.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/scanner.h"
#include "converter/usage.h"
#include "core/base/sbuffer.h"
#include "core/data/containers.h"
#include "core/data/serial.h"
#include "core/data/statblock.h"

// Interim: the stat block's parser comes with the battler definitions; until then its 16
// fields are passed over and the block keeps its defaults.
void linkstatblock(SJSKSTAT &stats, char *&cursor, const char *context)
{
    (void)stats;
    (void)context;
    char empty[1] = {0};
    for (int i = 0; i < 16; i++)
        cursornext(cursor, i == 5 ? "," : ",)", BLANKS, empty, nullptr);
}

void linkcdprange(uint8_t *block, char *&cursor, const char *context)
{
    char empty[1] = {0};
    char *kind = cursorsplit(cursor, ":", BLANKS, empty);
    omra::ser::put16(block, uint16_t(findkey(consttable.entry(13).keys.c_str(), ",", kind, context)));
    char *range = cursorsplit(cursor, ":", BLANKS, empty);
    char *first = cursorsplit(range, "-", BLANKS, empty);
    omra::ser::put32(block + 8, uint32_t(parsebounded(first, 3600, 0, -1, 3600, context)));
    char *second = cursorsplit(range, "-", BLANKS, empty);
    omra::ser::put32(block + 4, uint32_t(parsebounded(second, 3600, 0, -1, 3600, context)));
}

void linkpairs(SSRCINDARRAY &list, const char *text, const char *keys, const char *values, SUSAGETRACKER *tracker,
               const char *context)
{
    if (!text || !*text)
        return;
    FIELDTEXT f(text);
    char empty[1] = {0};
    for (;;) {
        char *entry = f.next(",;)");
        if (!*entry)
            break;
        char *key = cursornext(entry, "(:", BLANKS, empty, nullptr);
        char *value = cursorsplit(entry, ")", BLANKS, empty);
        int32_t k = findkey(keys, ",", key, context);
        int32_t v = findkey(values, ",", value, context);
        if (k < 0)
            continue;
        int i = 0;
        while (i < list.count() && list[i].key != k)
            i++;
        if (i == list.count()) {
            if (list.count() >= int16_t(omra::ser::MAXCOUNT))
                continue;
            list.add(SSRCIND{});
        }
        list[i] = SSRCIND{int16_t(k), int16_t(v)};
        if (tracker)
            tracker->markused(int16_t(v));
    }
}

// Interim: the equation compiler comes with the damage-equation file; until then cost
// equations stay empty.
void linkequation(SBUFFER &target, const char *text, const char *context)
{
    (void)target;
    (void)text;
    (void)context;
}
