#pragma once
// Small pieces the command families share: integer fields of a fixed width, operator fields,
// displayed texts, bracketed option lists of key=value entries, the window options of message
// and choice windows.
#include <cstdint>
#include <string>

#include "converter/script/opreader.h"
#include "converter/script/statements.h"

struct SWINOPTS;

namespace cmd {

inline void add8(SBUFFER &code, int32_t v) { code.adddata(uint32_t(v) & 0xFF, 1); }
inline void add16(SBUFFER &code, int32_t v) { code.adddata(uint32_t(v) & 0xFFFF, 2); }
inline void add32(SBUFFER &code, int32_t v) { code.adddata(uint32_t(v), 4); }
inline void add64(SBUFFER &code, int64_t v)
{
    code.adddata(uint32_t(uint64_t(v)), 4);
    code.adddata(uint32_t(uint64_t(v) >> 32), 4);
}

// The next plain field as an integer (def when empty), under the command context.
int32_t readint(SSTMTCTX &ctx, int32_t def);
// The same, written in size bytes; returns the value.
int32_t putint(SSTMTCTX &ctx, int size, int32_t def);

// The operator byte of the next plain field. A field that is missing altogether gives 0xFF
// without a report of its own (the missing field is reported after the statement).
uint8_t readopmode(SSTMTCTX &ctx);

// The text converted for display, with the command's flag and argument names, and its NUL.
void addtext(SSTMTCTX &ctx, const char *text);

// Option entries of one bracketed field: "(key=value,...)". Entries are cut bracket-aware at ","
// and ")"; the key is the text before "=", the value the rest, both without surrounding blanks.
// Empty entries are passed over. The list ends at its ")" or at the end of the text.
class SOPTIONS {
public:
    // field: the whole field with its leading "(" (one is skipped when present).
    explicit SOPTIONS(const char *field);
    // Moves to the next entry; false when none is left.
    bool next();
    const char *key() const { return keytext.c_str(); }
    const char *value() const { return valuetext.c_str(); }

private:
    SOPREADER reader;
    std::string keytext, valuetext;
};

// The window options "frame", "cursor" and "boxcol" of message and choice windows; false when
// key is none of them.
bool parsewinoption(SWINOPTS &opts, const char *key, const char *value, const std::string &context);
void addwinopts(SBUFFER &code, const SWINOPTS &opts);

} // namespace cmd
