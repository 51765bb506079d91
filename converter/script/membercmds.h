#pragma once
// The member commands (member, enedf, consume, retpos) and the member sub-commands.
#include <cstdint>
#include <string>

#include "core/base/sbuffer.h"
#include "converter/script/compilestate.h"
#include "converter/script/opreader.h"
#include "converter/script/statements.h"

// Member sub-command codes; MSUB_BATTLER is followed by a battler sub-command.
enum MEMBERSUB : uint8_t {
    MSUB_EXP = 0, MSUB_JOB = 1, MSUB_EQUIP = 2, MSUB_LEVEL = 3, MSUB_LVM = 4, MSUB_LVS = 5, MSUB_JBBASE = 6,
    MSUB_EQBASE = 7, MSUB_SUBFLG = 8, MSUB_RESETPIC = 9, MSUB_IS = 10, MSUB_RESET = 11, MSUB_BATTLER = 12,
};

// Value forms of "exp": an expression block, a level (i16), levels to add (i16), a member's
// experience (member key i16).
enum MEMBEREXPVALUE : uint8_t { EXPV_EXPR = 0, EXPV_MEMBER = 1, EXPV_LEVEL = 2, EXPV_LEVELADD = 3 };

// A member selector, then one member sub-command with its operands.
void compilemembercmd(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);

extern const SSTMTCMD membercommands[];
