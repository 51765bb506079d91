#pragma once
// Shift-JIS (code page 932) at the edge to the OS: window titles, file names, glyph code points.
// Everything inside the system stays Shift-JIS; only these functions see other encodings.
#include <cstdio>
#include <string>
#include <string_view>

namespace omra {

// Shift-JIS bytes to UTF-8. Bytes that do not convert become U+FFFD.
std::string sjistoutf8(std::string_view sjis);

// UTF-8 to Shift-JIS bytes. Characters with no Shift-JIS form become '?'.
std::string utf8tosjis(std::string_view utf8);

// The Unicode code point of one Shift-JIS character (one or two bytes); 0 when it has none.
unsigned int sjiscodepoint(unsigned int sjischar);

// A file name taken from game data (Shift-JIS, Windows separators) as a path for the OS:
// converted to UTF-8, backslashes turned into slashes, and each part of the path matched
// case-insensitively when the exact name does not exist.
std::string resolvepath(std::string_view sjisname);

// fopen on a file name taken from game data, through resolvepath.
std::FILE *openfile(std::string_view sjisname, const char *mode);

} // namespace omra
