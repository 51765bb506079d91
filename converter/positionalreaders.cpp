/*
 * Wraps one shared step, which takes a field, converts it and stores it, for each member type of a
 * positional line; the returned bool tells whether a field was there, not whether its value was
 * valid.
 */
#include "converter/positionalreaders.h"

#include "converter/consttable.h"
#include "converter/lines/linecursor.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/lines/scanner.h"
#include "core/base/report.h"

namespace {

// The next field stored through convert; the member stays as it is when the line has no more.
template <class T, class CONVERT> bool readfield(char *&cursor, T &member, const char *seps, CONVERT convert)
{
    // Null means the line has run out, which differs from an empty field: an empty one still
    // reaches convert and overwrites the member.
    char *f = nextfield(cursor, seps);
    if (!f)
        return false;
    member = convert(f);
    return true;
}

} // namespace

bool readint16(char *&cursor, int16_t &member, int32_t def, const char *context, const char *seps)
{
    // parseint works in 32 bits and the cast keeps the low 16, so 70000 is stored as 4464.
    return readfield(cursor, member, seps, [&](const char *f) { return int16_t(parseint(f, def, context)); });
}

bool readint32(char *&cursor, int32_t &member, int32_t def, const char *context, const char *seps)
{
    return readfield(cursor, member, seps, [&](const char *f) { return parseint(f, def, context); });
}

bool readbyte(char *&cursor, uint8_t &member, int32_t def, const char *context, const char *seps)
{
    // The default is narrowed like a read value: a def of -1 is stored as 255.
    return readfield(cursor, member, seps, [&](const char *f) { return uint8_t(parseint(f, def, context)); });
}

bool readsbyte(char *&cursor, int8_t &member, int32_t def, const char *context, const char *seps)
{
    return readfield(cursor, member, seps, [&](const char *f) { return int8_t(parseint(f, def, context)); });
}

bool readreal(char *&cursor, double &member, const char *context, const char *seps)
{
    return readfield(cursor, member, seps, [&](const char *f) { return evalarith(f, context); });
}

bool readname(char *&cursor, int16_t &member, int type, const char *context, const char *seps)
{
    return readfield(cursor, member, seps,
                     [&](const char *f) { return int16_t(findkey(typekeys(type), ",", f, context)); });
}

bool readtext(char *&cursor, char *member, int n, const char *context, const char *seps)
{
    char *f = nextfield(cursor, seps);
    if (!f)
        return false;
    // copybounded takes the context as a string object, so a null context is turned into an empty
    // one first.
    SSTR name(context ? context : "");
    copybounded(member, f, n, &name);
    return true;
}

bool readrate(char *&cursor, int16_t &member, const char *context, const char *seps)
{
    return readfield(cursor, member, seps,
                     [&](const char *f) { return int16_t(parsebounded(f, 3600, 0, 0, 3600, context)); });
}
