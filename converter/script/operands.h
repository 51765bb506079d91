#pragma once
// The operand forms that the command families share, each written whole through the emitter:
// the fields of a statement (integers, operators, keys, word tables, displayed texts, option
// lists, window options), expression blocks, event calls, flag, character and map references,
// member and battler selectors, the sub-commands that several commands take, and the record
// parts that commands borrow from the definition files. Every form always writes all of its
// bytes, whatever was wrong with its text, so a command's layout never depends on the author's
// mistakes. A family includes this and nothing of another family.
#include <cstddef>
#include <cstdint>
#include <string>

#include "converter/script/compilestate.h"
#include "converter/script/emitter.h"
#include "converter/script/opreader.h"
#include "converter/script/statements.h"
#include "core/base/sbuffer.h"

struct SWINOPTS;

// ---- Fields of a statement (fields.cpp)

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
// The same for an operator that may be left out: an empty field gives 0xFF without a report.
uint8_t optopbyte(SOPREADER &ops, const std::string &context);

// The code byte of a sub-command. An unknown one (sub < 0) is reported under context and
// written as 0xFF with no data, so the instructions behind it stay in step; false for it.
bool addsubcode(SBUFFER &code, int32_t sub, const std::string &context);

// The context of a sub-command's reports: context, then "：サブコマンド「word」".
std::string subcontext(const std::string &context, const char *word);

// The operands of one sub-command: its fields, its code and the context of its reports.
struct SSUBCTX {
    SBUFFER &code;
    SOPREADER &ops;
    const SCOMPILEENV &env;
    std::string context; // with the sub-command

    const char *ctx() const { return context.c_str(); }
    const char *plain() { return ops.plain(",)"); }
    const char *whole() { return ops.whole(",)"); }
    int32_t integer(int32_t def) { return readint(ops, def, context); }
    // An operator word; an empty field gives 0xFF without a report when emptyok.
    uint8_t op(bool emptyok);
    // An operator word as op(false), written.
    uint8_t addop();
    // The next whole field as an expression block.
    void expr();
};

// The index of name in the key list of a data type.
int16_t typekey(int32_t type, const char *name, const std::string &context);

// The index of word in a null-ended table of words; -1 when absent.
int32_t wordindex(const char *const *words, const char *word);

// A word and the value it stands for, in a table of words.
struct SWORDVALUE {
    const char *word;
    int32_t value;
};
// The first entry of word in a table of count words; null when absent.
const SWORDVALUE *findword(const SWORDVALUE *table, size_t count, const char *word);
template <size_t N> const SWORDVALUE *findword(const SWORDVALUE (&table)[N], const char *word)
{
    return findword(table, N, word);
}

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

// ---- Operand forms (operands.cpp)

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

// A map from the next plain field: "*this" -2, "*ret" -3, "/..." -4 and an expression, "*wp" -5,
// an expression and a character target, "*reset" -6, or a map name.
void compilemapref(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);

// An id list of the keys in list (and groups) as one field.
void compileidlist(SBUFFER &code, const char *text, const char *list, const char *groups, const std::string &context);

// Battlefields: "*selected" -3, "*def" -5, or an id list of battlefield names.
void compilebattlefields(SBUFFER &code, const char *text, const std::string &context);

// Picture type, target, operator and value of a picture change (field and battle characters).
void compilepicset(SBUFFER &code, SOPREADER &ops, const std::string &context);

// The animation words "startan", "waitstan", "endan", "waitedan", "setdown", "waitdown" and
// "blink": the word's code byte and its data. False (nothing written) for any other word.
bool isanimword(const char *word);
bool compileanimop(SBUFFER &code, SOPREADER &ops, const char *word, const SCOMPILEENV &env,
                   const std::string &context);

// The region words "blrgn", "event", "evtime" and "height": code byte and data. False
// (nothing written) for any other word.
bool isregionword(const char *word);
bool compileregionop(SBUFFER &code, SOPREADER &ops, const char *word, const SCOMPILEENV &env,
                     const std::string &context);

// "name", "subnames", "icon" or "comment": the code byte and the change. False (nothing
// written) for any other word.
bool isnameword(const char *word);
bool compilenameop(SBUFFER &code, const char *word, SOPREADER &ops, const SCOMPILEENV &env,
                   const std::string &context);

// Title, options, the fixed option fields and the event-call and mode blocks of a selection
// dialog over the entries of one data type (-1: a type without entries).
void compileselectdialog(SBUFFER &code, SOPREADER &ops, int32_t type, const SCOMPILEENV &env,
                         const std::string &context);

// ---- The text-variable operation (textvarop.cpp): what evtext writes after its variable, and
// what the name changes of parties and battle characters write for a name or a comment.

// Operation byte ("print" 0xFF, "input" 0xFE, else an operator word), then for "input" the
// input dialog's options and for an operator the value: a literal text, "reset" or a variable.
void compiletextvarop(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);

// ---- Battler selectors and sub-commands (battlersub.cpp), shared by the battle-character
// command bc and the member command: a selector names one battler of the battle; a sub-command
// changes or tests one property of a battler, as a code byte (BATTLERSUB) and its data.

// Selector kinds; BS_POSITION is followed by a described battler.
enum BATTLERSELKIND : int8_t {
    BS_POSITION = -1, BS_AUTO = -2, BS_SELF = -3, BS_SELECT = -4, BS_SLCMEM = -5, BS_TARGET = -6,
};

enum BATTLERSUB : uint8_t {
    BSUB_EXIS = 0, BSUB_NAME = 1, BSUB_STATUS = 2, BSUB_CUTCOND = 3, BSUB_CUTELEM = 4, BSUB_AMPELEM = 5,
    BSUB_AUTCOND = 6, BSUB_SKILL = 7, BSUB_PICSET = 8, BSUB_DOWNEFC = 9, BSUB_RECOVER = 10, BSUB_ATTACK = 11,
    BSUB_PCOND = 12, BSUB_ENEKIND = 13, BSUB_BCHIND = 14, BSUB_DROPIT = 15, BSUB_APR = 16, BSUB_MOVE = 17,
    BSUB_ACTION = 18, BSUB_ANIM = 19, BSUB_FMT = 20, BSUB_EXILEV = 21, BSUB_CDTP2 = 22, BSUB_RANNRATE = 23,
    BSUB_SEALELEM = 24, BSUB_CHECKFMT = 25,
    BSUB_UNKNOWN = 0xFF, // a word that names no sub-command; nothing follows
};

// Kind byte; for BS_POSITION the position prefix (3 bytes), the battler reference (kind i16,
// index i16), the next byte and a number i16 from the same field; for every kind but BS_AUTO
// a condition byte from the next field.
void compilebattlerselect(SBUFFER &code, SOPREADER &ops, const std::string &context);

// Removes a position prefix ("<", ">", "++", "--", "+", "-") from text and appends its three
// bytes; (-2, 0, 0) without one.
void compilepositionprefix(SBUFFER &code, const char *&text);

// One sub-command named by word, its operands from ops. Reports go out under the context
// followed by "：サブコマンド「word」"; an unknown word is reported and writes BSUB_UNKNOWN.
void compilebattlersub(SBUFFER &code, const char *word, SOPREADER &ops, const SCOMPILEENV &env,
                       const std::string &context);

// ---- Record parts that battler and member sub-commands borrow from the definition files
// (battlerparts.cpp): each reads its fields and appends the bytes of its record.

// A skill-use entry with its level, as its 44 raw bytes.
void battlerskilluse(SBUFFER &code, const char *text, const std::string &context);
// Point values and conditions from the next two fields: the values, then the condition table.
void battlerpcond(SBUFFER &code, SOPREADER &ops, const std::string &context);
// A drop list (one leading "(" already skipped): count, then 6 bytes per entry.
void battlerdrops(SBUFFER &code, const char *text, const std::string &context);
// An effect specification as the effect part writes it, checked for a zero state degree.
void battlereffect(SBUFFER &code, const char *text, const std::string &context);
// The experience distribution from the next two fields: 2 bytes.
void battlerexpmode(SBUFFER &code, SOPREADER &ops, const std::string &context);
