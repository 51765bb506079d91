#pragma once
// Evaluating the expression code inside events: a prefix tree read straight from the buffer and
// evaluated as it is read, to a signed 64-bit value. Every operand is evaluated, left first
// (there is no short-circuit), so side effects of an unused branch happen all the same.
#include <cstdint>

#include "core/base/sbuffer.h"
#include "runtime/script/judge.h"

class SEVRUNNER;
class CFIELD;
class CBATTLE;

inline constexpr const char *UNDEFINEDREFMODE = "定義されてない参照モードが発生しました";
inline constexpr const char *BADJUDGEMENT = "不正な判定が行われました。";

// 0 without reading for an empty buffer; bytes after the root node are ignored.
int64_t evalexpr(const SBUFFER &buffer, SEVRUNNER *context, CFIELD *field, CBATTLE *battle, SJUDGE *judge);
// One node at the cursor, which moves past the whole node.
int64_t evalexprnode(const SBUFFER &buffer, SEVRUNNER *context, CFIELD *field, CBATTLE *battle, SJUDGE *judge,
                     uint32_t &cursor);
// An embedded expression (32-bit length and its nodes) at the cursor; 0 for an empty one.
int64_t readevalexpr(const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field, CBATTLE *battle,
                     SJUDGE *judge);
// Two embedded expressions: a uniform random value between them, both included.
int64_t randomrange(const SBUFFER &code, uint32_t &cursor, SEVRUNNER *context, CFIELD *field, CBATTLE *battle,
                    SJUDGE *judge);
// lo + r mod (hi - lo + 1) for r from the generator, without overflow for any span.
int64_t randombetween(int64_t a, int64_t b);
