#pragma once
// SFGETS: reads a text file as logical lines, the line syntax every definition file shares:
// empty lines and lines beginning with "#" are skipped, a line beginning with "!" stands for an
// empty line, and a line whose last whole character is a backslash continues on the next line.
// CR before LF is dropped; lines have no length limit.
#include <cstdio>
#include <memory>

#include "core/base/sstr.h"

struct FILECLOSER {
    void operator()(std::FILE *file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FILEHANDLE = std::unique_ptr<std::FILE, FILECLOSER>;

class SFGETS {
public:
    SFGETS() = default;
    SFGETS(const SFGETS &) = delete;
    SFGETS &operator=(const SFGETS &) = delete;
    virtual ~SFGETS() = default;

    // Closes any open file and opens path (a name as game data gives it) for reading.
    // Makes no report; callers that need one make it.
    bool tryopen(const char *path);
    void close() { file.reset(); }
    bool isopen() const { return file != nullptr; }

    // The next logical line, kept in `line` until the next call; null at the end of the file
    // or without a file.
    virtual char *nextline();

    // One physical line without its line feed (and a CR before it); no text at the end of the file.
    static SSTR readrawline(std::FILE *file);
    // One logical line; no text when the file ends before a logical line begins.
    static SSTR readline(std::FILE *file);

    // Open to the converter's block and counting operations, which reposition the file.
    FILEHANDLE file;
    SSTR line;
};

// A token cursor into a modifiable text; null when the text is used up.
struct SSCTOK {
    char *cursor = nullptr;
};

// A line reader whose cursor is set to the start of every new line (null at the end).
class SFGETSTK : public SFGETS, public SSCTOK {
public:
    char *nextline() override;
};
