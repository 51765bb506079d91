#pragma once
// Small field readers that the command families of the event compiler share: integers of a
// given width, operator bytes, key lookups and id lists, each appended to the event's code.
#include <cstdint>
#include <string>

#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/script/operands.h"
#include "converter/script/opreader.h"
#include "core/base/sbuffer.h"

namespace cmdfield {

inline void put8(SBUFFER &code, int32_t v) { code.adddata(uint32_t(v) & 0xFF, 1); }
inline void put16(SBUFFER &code, int32_t v) { code.adddata(uint32_t(v) & 0xFFFF, 2); }
inline void put32(SBUFFER &code, int32_t v) { code.adddata(uint32_t(v), 4); }


// The next plain field as an integer.
inline int32_t integer(SOPREADER &ops, int32_t def, const std::string &context)
{
    return parseint(ops.plain(), def, context.c_str());
}

// The next plain field as an operator byte; an empty field is an unknown word.
inline uint8_t opbyte(SOPREADER &ops, const std::string &context)
{
    return parseopmode(ops.plain(), context.c_str());
}

// The index of name in a key list of the constant table.
inline int16_t key(int32_t type, const char *name, const std::string &context)
{
    return int16_t(findkey(typekeys(type), ",", name, context.c_str()));
}

// The index of a word in a null-ended table of words; -1 when absent.
inline int32_t wordindex(const char *const *words, const char *word)
{
    for (int32_t i = 0; words[i]; i++)
        if (std::string(words[i]) == word)
            return i;
    return -1;
}

} // namespace cmdfield
