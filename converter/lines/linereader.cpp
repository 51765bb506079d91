/*
 * Reads header-led blocks by looking one line ahead: the position is taken before a read, and a
 * line starting with '<' is given back by seeking there, so it is still unread for the next
 * caller. The counting functions run to the end and then seek to 0, not to where they began.
 * Opening goes through openctx, which reports a failure and leaves the decision to its caller.
 * between and trim work on whole Shift-JIS characters.
 */
#include "converter/lines/linereader.h"

#include <cstdio>
#include <cstring>

#include "converter/cvreport.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"

char *firstfield(SFGETSTK &reader, const char *seps)
{
    if (!reader.nextline())
        return nullptr;
    return splitfield(reader.cursor, seps);
}

bool openctx(SFGETS &reader, const char *file, const char *context)
{
    // Closed first, so that a failed open does not leave the reader on its earlier file.
    reader.close();
    if (reader.tryopen(file))
        return true;
    reportstr(SSTR(context) + "が開けません！", CAPTION_ERROR);
    return false;
}

bool openreport(SFGETS &reader, const char *file) { return openctx(reader, file, file); }

int readblockline(SFGETS &reader)
{
    if (!reader.isopen())
        return 0;
    size_t pos = reader.tell();
    char *line = reader.nextline();
    // An empty line is not given back, unlike a header: the next call goes on behind it.
    if (!line || !*line)
        return 0;
    if (line[0] == '<') {
        reader.seek(pos);
        return 0;
    }
    return 1;
}

SSTR readblocktext(SFGETS &reader, const char *sep, bool emptyends)
{
    std::string text;
    return readblockinto(reader, text, sep, emptyends) ? SSTR(text.c_str()) : SSTR();
}

bool readblockinto(SFGETS &reader, std::string &text, const char *sep, bool emptyends)
{
    text.clear();
    bool any = false;
    for (;;) {
        if (!reader.isopen())
            break;
        size_t pos = reader.tell();
        char *line = reader.nextline();
        if (!line)
            break;
        if (line[0] == '<') {
            reader.seek(pos);
            break;
        }
        if (!*line) {
            if (emptyends)
                break;
            continue;
        }
        // Only non-empty lines reach this point, so sep stands strictly between two lines: "a", an
        // empty line and "b" with sep "," and emptyends false give "a,b".
        if (!text.empty() && sep)
            text += sep;
        text += line;
        any = true;
    }
    return any;
}

int32_t countlines(SFGETS &reader)
{
    if (!reader.isopen())
        return 0;
    int32_t n = 0;
    while (reader.skipline())
        n++;
    // loadlines depends on this: it counts first and then reads the same lines again.
    reader.seek(0);
    return n;
}

uint16_t countheaders(const char *file)
{
    SFGETS reader;
    if (!openreport(reader, file))
        return 0;
    return countheaders(reader);
}

uint16_t countheaders(SFGETS &reader)
{
    uint16_t n = 0;
    while (char *line = reader.nextline())
        if (line[0] == '<')
            n++;
    reader.seek(0);
    return n;
}

void writelogstr(const SSTR &text) { writelog(text.c_str()); }

void writelog3(const char *first, const char *second, const char *third)
{
    std::string line;
    for (const char *t : {first, second, third})
        if (t)
            line += t;
    writelog(line.c_str());
}

bool between(const SSTR &s, const char *open, const char *close, SSTR &out)
{
    if (!s.notempty() || !open || !close)
        return false;
    const char *a = sjisfind(s.c_str(), open);
    if (!a)
        return false;
    const char *inside = a + std::strlen(open);
    // An empty close takes everything behind open: "a=b" with open "=" gives "b". out is written
    // only on success.
    const char *b = *close ? sjisfind(inside, close) : inside + std::strlen(inside);
    if (!b)
        return false;
    out = SSTR(inside, size_t(b - inside));
    return true;
}

void setbytes(SSTR &s, const char *buffer, size_t n)
{
    if (!buffer)
        return;
    if (s.length() > n)
        n = s.length();
    s = SSTR(buffer, n);
}

void trim(SSTR &s, const char *set)
{
    if (!s.notempty())
        return;
    const char *start = skipchars(s.c_str(), set);
    // The last character that is not in the set, found walking forward on whole characters.
    const SCHARSET trimmed(set);
    // end stays behind the last character kept, so a text made only of characters of set gives an
    // empty range. Walking backward could take the second byte of a two-byte character for one of
    // set.
    const char *end = start;
    for (const char *p = start; *p;) {
        size_t n = cvcharlen(p);
        if (!trimmed.has(p))
            end = p + n;
        p += n;
    }
    s = SSTR(std::string(start, end).c_str());
}

SSTR operator+(const SSTR &s, double value)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, "%f", value);
    // 1.5 is appended as "1.500000".
    return s + buf;
}
