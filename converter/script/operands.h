#pragma once
// The operand forms that event commands share: expression blocks, event calls, operator bytes,
// flag and variable references, character references, member selectors, short integers, value
// pairs and music settings. Every form always writes all of its bytes, whatever was wrong with
// its text, so a command's layout never depends on the author's mistakes.
#include <cstdint>
#include <string>

#include "core/base/sbuffer.h"
#include "converter/script/compilestate.h"
#include "converter/script/opreader.h"

// The expression as a block: 32-bit length, then its nodes.
void compileexprblock(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context);

// name or name(arguments): kind i16, index i16, count u16, then the argument blocks as one block.
void compileeventcall(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context);

// The operator code of word; 0xFF for an unknown word (reported when context is given) and,
// silently, for no word at all.
uint8_t parseopmode(const char *word, const char *context);
// An operator that must compare: an assignment is reported and still returned.
uint8_t parsecompareop(const char *text, const std::string &context);

void compileflagref(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context);

// The target code of a character reference (-1 after a report for an empty text).
int16_t parsecharflagtarget(const char *text, const std::string &context);
void compilecharflag(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context);

void compilememberselect(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);

// The next plain field as a signed 16-bit integer (default -1); returned and appended.
int16_t compileshort(SBUFFER &code, SOPREADER &ops, const char *seps, const std::string &context);

// Two whole fields, each as an expression block.
void compilevaluepair(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);

// music:mode as music i16, two zero bytes, mode i32, then the two expression blocks.
void compilemusicsetting(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context);

// The setting names of "*config:" and the config command; -1 when not a setting.
int32_t findsetting(const char *name);
// The setting index of name; 0xFF after the report of an undefined key.
uint8_t parsesettingname(const char *name, const std::string &context);
