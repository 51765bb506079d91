#pragma once
// The judgement accumulator of event commands: each comparison folds its truth value into it,
// combined by the mode that "and", "or" and "not" leave for the next judgement. The expression
// "nowres" reads it, so "if" can test what the commands before it judged.
#include <cstdint>

struct SJUDGE {
    int8_t value = -1; // -1 undefined, 0 false, 1 true
    int8_t mode = 0;   // bits 0-1: 0 set, 1 and, 2 or, 3 keep; bit 2: not

    // Folds v in: a negative v makes the judgement undefined; an undefined one stays so under
    // "and" and "or". The mode is used up.
    void apply(int64_t v);
    void setand() { mode = int8_t((mode & 4) | 1); }
    void setor() { mode = int8_t((mode & 4) | 2); }
    void setnot() { mode = int8_t((mode & 3) | 4); }
};
