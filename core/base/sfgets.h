#pragma once
// SFGETS: reads a text file as logical lines, the line syntax every definition file shares:
// empty lines and lines beginning with "#" are skipped, a line beginning with "!" stands for an
// empty line, and a line whose last whole character is a backslash continues on the next line.
// CR before LF is dropped; lines have no length limit.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "core/base/sstr.h"

struct FILECLOSER {
    void operator()(std::FILE *file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FILEHANDLE = std::unique_ptr<std::FILE, FILECLOSER>;

// The current line of a reader: one buffer kept from line to line, so reading a file costs no
// allocation per line. Null before the first line and after the end.
class SLINE {
public:
    char *get() { return held ? buffer.data() : nullptr; }
    const char *c_str() const { return held ? buffer.c_str() : ""; }
    void set(const char *text, size_t n)
    {
        buffer.assign(text, n);
        held = true;
    }
    void clear() { held = false; }

private:
    std::string buffer;
    bool held = false;
};

class SFGETS {
public:
    SFGETS() = default;
    SFGETS(const SFGETS &) = delete;
    SFGETS &operator=(const SFGETS &) = delete;
    virtual ~SFGETS() = default;

    // Closes any open file and opens path (a name as game data gives it) for reading. The file
    // is read whole here and closed at once: definition files are small and read line by line
    // many times over, and the block readers look one line ahead and step back.
    // Makes no report; callers that need one make it.
    bool tryopen(const char *path);
    void close();
    bool isopen() const { return opened; }

    // The next logical line, kept in `line` until the next call; null at the end of the file
    // or without a file.
    virtual char *nextline();
    // Passes over the next logical line without keeping it; false at the end (counting).
    bool skipline();

    // The reading position in the file's bytes, for the block and counting operations that
    // come back to a line they have looked at. seek past the end is the end.
    size_t tell() const { return pos; }
    void seek(size_t position);

    SLINE line;

    // The next physical line of the file's bytes (n bytes at start, without the line feed and a
    // CR before it, cut at a NUL); false at the end. For the logical-line readers.
    bool nextphysical(const char *&start, size_t &n);

private:
    std::shared_ptr<const std::string> text; // the whole file
    size_t pos = 0;
    bool opened = false;
    bool hasnul = false; // the file holds a NUL byte somewhere
};

// While one lives, each file that SFGETS opens on this thread is read from disk once and
// served from memory after that, a missing file included: a conversion reads every definition
// file for its keys and again for its records, and event files several times. The files must
// not change while it lives. Nested stores share the outermost one.
class SFILESTORE {
public:
    SFILESTORE();
    ~SFILESTORE();
    SFILESTORE(const SFILESTORE &) = delete;
    SFILESTORE &operator=(const SFILESTORE &) = delete;

private:
    bool outermost;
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
