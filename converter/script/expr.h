#pragma once
// The expression compiler: an expression text becomes a tree of nodes in prefix order, each a
// 16-bit kind and its data (EXPRKIND in evcode.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/sbuffer.h"

// Appends the nodes of one expression. mapflags and evargs may be null (absent). The context is
// viewed, not copied: most expressions are plain numbers that never need it.
void compileexpr(SBUFFER &out, const char *text, const char *mapflags, const char *evargs, std::string_view context);

// When text splits at a top-level binary operator: kind, left, right appended, true.
bool compilebinary(SBUFFER &out, const char *text, const char *mapflags, const char *evargs,
                   const std::string &context);

// The loosest top-level operator, the rightmost among equally loose ones. left and right are
// trimmed; kind is the node kind (-1 when none was found).
bool splitbinary(const char *text, std::string &left, std::string &right, int16_t &kind, const std::string &context);

// Nesting deeper than this is reported and compiled as the literal 0.
inline constexpr int MAXEXPRDEPTH = 200;
// The written tree of an expression stays within this many levels below its root (the operators
// of a chain count, each one level above the one before it), since the readers of the code, the
// walker and the interpreter, take 1000 levels. A node that would reach it is reported and
// written as the literal 0.
inline constexpr int MAXEXPRCODEDEPTH = 999;
