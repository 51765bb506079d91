#pragma once
// Battler selectors and the battler sub-commands shared by the battle-character command bc and
// the member command: a selector names one battler of the battle; a sub-command changes or
// tests one property of a battler, as a code byte (BATTLERSUB) and its data.
#include <cstdint>
#include <string>

#include "core/base/sbuffer.h"
#include "converter/script/compilestate.h"
#include "converter/script/opreader.h"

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
