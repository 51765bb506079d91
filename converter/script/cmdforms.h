#pragma once
// Small pieces the command families share: integer fields, operator fields, key lookups, word
// tables, displayed texts, bracketed option lists of key=value entries, the window options of
// message and choice windows. The bytes themselves go through the emitter.
#include <cstdint>
#include <string>

#include "converter/script/emitter.h"
#include "converter/script/opreader.h"
#include "converter/script/statements.h"

struct SWINOPTS;

namespace cmd {

// The next plain field as an integer (def when empty).
int32_t readint(SOPREADER &ops, int32_t def, const std::string &context);
// The same under the command context.
inline int32_t readint(SSTMTCTX &ctx, int32_t def) { return readint(ctx.ops, def, ctx.context); }
// The same, written in size bytes (1, 2 or 4); returns the value.
int32_t putint(SSTMTCTX &ctx, int size, int32_t def);

// The operator byte of the next plain field. A field that is missing altogether gives 0xFF
// without a report of its own (the missing field is reported after the statement).
uint8_t readopmode(SSTMTCTX &ctx);
// The operator byte of the next plain field; an empty or missing field is an unknown word.
uint8_t opbyte(SOPREADER &ops, const std::string &context);

// The index of name in the key list of a data type.
int16_t key(int32_t type, const char *name, const std::string &context);

// The index of word in a null-ended table of words; -1 when absent.
int32_t wordindex(const char *const *words, const char *word);

// The text converted for display, with the flag and argument names of env, and its NUL.
void addtext(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context);
// The same under the command's names and context.
inline void addtext(SSTMTCTX &ctx, const char *text) { addtext(ctx.code, text, ctx.env, ctx.context); }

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
