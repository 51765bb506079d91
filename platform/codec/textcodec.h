#pragma once
// Shift-JIS (code page 932) at the edge to the OS: window titles, file names, glyph code points.
// Everything inside the system stays Shift-JIS; only these functions see other encodings.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// fopen on a file name taken from game data, through resolvepath. A read opens only a regular
// file, as openregular does.
std::FILE *openfile(std::string_view sjisname, const char *mode);

// Opens an OS path with the open flags given (a created file with mode 0666) only when it is a
// regular file, and without waiting on a pipe; the descriptor, or -1.
int openregularfd(const char *ospath, int flags);

// Opens an OS path for reading ("rb") only when it is a regular file: a named pipe, a device or
// a folder is not opened (a pipe would hold the reader until something wrote into it, a device
// may never end). Null, as for a missing file, otherwise.
std::FILE *openregular(const std::string &ospath);

// Reads a regular file (as openregular opens it) whole into bytes, when it holds at most
// maxbytes: a larger one is refused before anything of its size is made. False for a file that
// cannot be opened, is not a regular file or is larger.
bool readregular(const std::string &ospath, uint64_t maxbytes, std::vector<unsigned char> &bytes);

} // namespace omra
