#pragma once
// The operators between a stored value and an operand that event commands apply: an operator
// byte below 20 judges (the truth folds into the judgement), 20 and above assigns. Integers are
// signed 64-bit; ids sets, key-value tables and strings have their own tables.
#include <cstdint>

#include "core/base/sstr.h"
#include "core/data/containers.h"
#include "core/data/tables.h"
#include "runtime/script/judge.h"

// Event arithmetic never stops the game: a zero divisor is reported and gives these values.
inline constexpr const char *ASSIGNDIVZERO = "代入系イベント：０による除算があります。回避してください。";
inline constexpr const char *JUDGEDIVZERO = "判定系イベント：０による除算があります。回避してください。";
inline constexpr const char *RUNTIMEERROR = "ランタイムエラー";

// Truncating signed division and remainder that never trap: the most negative value divided by
// -1 wraps to itself, its remainder is 0. A zero divisor is the caller's to handle.
int64_t divide64(int64_t a, int64_t b);
int64_t remainder64(int64_t a, int64_t b);
// pow in floating point, clamped to plus or minus 1e16 and truncated toward zero.
int64_t power64(int64_t a, int64_t b);

// Comparisons 0 to 13: 1 or 0; any other operator gives 0.
int judgeint(int64_t stored, int64_t operand, int op);
// Assignments 20 to 36: the new stored value; any other operator gives the operand, like "=".
int64_t assignint(int64_t stored, int64_t operand, int op);

void setop(SINDEXARRAY &stored, const SINDEXARRAY &operand, int op, SJUDGE *judge);
void tableop(SSRCSHORTARRAY &stored, const SSRCSHORTARRAY &operand, int op, SJUDGE *judge);
// Condition tables: comparisons by whether applying one table to the other would change it
// (with the condition rules); = copies, += and -= apply the changes; other operators are the
// key-value table's.
void condop(SCOND &stored, const SSRCSHORTARRAY &operand, int op, SJUDGE *judge);
void stringop(SSTR &stored, const char *operand, int op, SJUDGE *judge);
