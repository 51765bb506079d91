#include "core/base/sfgets.h"

#include <string>

#include "core/base/sjis.h"
#include "platform/codec/textcodec.h"

bool SFGETS::tryopen(const char *path)
{
    file.reset();
    if (!path)
        return false;
    // Binary, so positions taken by the block readers are exact; CR LF is handled here.
    file.reset(omra::openfile(path, "rb"));
    return file != nullptr;
}

char *SFGETS::nextline()
{
    line = file ? readline(file.get()) : SSTR();
    return line.get();
}

char *SFGETSTK::nextline()
{
    cursor = SFGETS::nextline();
    return cursor;
}

SSTR SFGETS::readrawline(std::FILE *file)
{
    std::string raw;
    int c = std::getc(file);
    if (c == EOF)
        return SSTR();
    while (c != EOF && c != '\n') {
        raw += (char)c;
        c = std::getc(file);
    }
    if (c == '\n' && !raw.empty() && raw.back() == '\r')
        raw.pop_back();
    // A NUL inside a line ends its text, as it does for every reader of the line.
    return SSTR(raw.c_str());
}

SSTR SFGETS::readline(std::FILE *file)
{
    std::string built;
    bool started = false;
    for (;;) {
        SSTR raw = readrawline(file);
        if (!raw.get())
            break;
        const char *piece = raw.c_str();
        if (!*piece || *piece == '#')
            continue;
        if (*piece == '!')
            piece = "";
        built += piece;
        started = true;
        if (!sjisendsinbackslash(built.data(), built.size()))
            return SSTR(built.c_str());
        built.pop_back();
    }
    return started ? SSTR(built.c_str()) : SSTR();
}
