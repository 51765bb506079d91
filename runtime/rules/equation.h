#pragma once
// Evaluation of compiled equations (damage, hit, speed, cost and escape formulas) for one
// battler, and their rendering as text for descriptions.
//
// The code is operand, operator byte, operand, ...: an operand is a tag byte and its data
// (255 a double, 254 a nested expression with its own end byte, 0 stat, 1 point value,
// 2 event variable, 4 condition level, each with a 16-bit id, 3 an aggregate with a 16-bit id
// and a flag byte); the operators are "^", "*", "/", "%", "+", "-"; any other byte ends the
// expression at its level. Every step saturates as game numbers do, and a code that ends early
// ends the expression with what it has: nothing is read past the code.
#include <cstdint>

class CBCHARA;
class SEQUATION;
class SSTR;

// Evaluates the expression at the cursor for the battler (or none) and leaves the cursor behind
// its end byte; with a text, appends its rendering.
double evalat(const SEQUATION &equation, const CBCHARA *battler, uint32_t &cursor, SSTR *text);
double evalequation(const SEQUATION &equation, const CBCHARA *battler);
// The rendering without a battler: event variables are the only values read.
void equationtext(const SEQUATION &equation, SSTR &text);
