/*
 * Reads one field at the cursor and stores it in a record member, with one reader for each kind of
 * member. They share one rule: without a field they return false and leave the member alone,
 * otherwise they store a value and return true. True therefore means that a field was there, not
 * that its text was valid.
 */
#include "converter/fieldreaders.h"

#include "converter/consttable.h"
#include "converter/lines/linecursor.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/scanner.h"
#include "core/base/report.h"

// The parsed 32-bit value is narrowed without a range check: 70000 is stored as 4464.
bool readint16(char *&cursor, int16_t &member, int32_t def, const char *context, const char *seps)
{
    char *f = nextfield(cursor, seps);
    if (!f)
        return false;
    member = int16_t(parseint(f, def, context));
    return true;
}

bool readint32(char *&cursor, int32_t &member, int32_t def, const char *context, const char *seps)
{
    char *f = nextfield(cursor, seps);
    if (!f)
        return false;
    member = parseint(f, def, context);
    return true;
}

// Keeps the low eight bits, so -1 is stored as 255.
bool readbyte(char *&cursor, uint8_t &member, int32_t def, const char *context, const char *seps)
{
    char *f = nextfield(cursor, seps);
    if (!f)
        return false;
    member = uint8_t(parseint(f, def, context));
    return true;
}

// Holds -128 to 127; 200 is stored as -56.
bool readsbyte(char *&cursor, int8_t &member, int32_t def, const char *context, const char *seps)
{
    char *f = nextfield(cursor, seps);
    if (!f)
        return false;
    member = int8_t(parseint(f, def, context));
    return true;
}

// Takes no default, unlike the integer readers, as evalarith evaluates the text.
bool readreal(char *&cursor, double &member, const char *context, const char *seps)
{
    char *f = nextfield(cursor, seps);
    if (!f)
        return false;
    member = evalarith(f, context);
    return true;
}

bool readname(char *&cursor, int16_t &member, int type, const char *context, const char *seps)
{
    char *f = nextfield(cursor, seps);
    if (!f)
        return false;
    member = int16_t(findkey(consttable.entry(type).keys.c_str(), ",", f, context));
    return true;
}

// member must have room for the n passed to copybounded.
bool readtext(char *&cursor, char *member, int n, const char *context, const char *seps)
{
    char *f = nextfield(cursor, seps);
    if (!f)
        return false;
    SSTR name(context ? context : "");
    copybounded(member, f, n, &name);
    return true;
}

bool readrate(char *&cursor, int16_t &member, const char *context, const char *seps)
{
    char *f = nextfield(cursor, seps);
    if (!f)
        return false;
    member = int16_t(parsebounded(f, 3600, 0, 0, 3600, context));
    return true;
}
