#include "core/base/sfgets.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "core/base/sjis.h"
#include "platform/codec/textcodec.h"

namespace {

// A physical line's text: its bytes up to the line feed (without a CR before it), cut at a
// NUL, as a NUL inside a line ends its text for every reader of the line.
struct RAWLINE {
    const char *text = nullptr;
    size_t n = 0;
};

RAWLINE cutatnul(const char *text, size_t n)
{
    if (const void *nul = std::memchr(text, 0, n))
        n = size_t(static_cast<const char *>(nul) - text);
    return {text, n};
}

// Joins physical lines into one logical line; next(raw) gives the next physical line (valid
// until the following call) and false at the end of the file. The line is left in out: the
// physical line itself when it is one piece (valid until next is called again), else the
// pieces joined in joined. False at the end of the file.
template <class NEXT> bool logicalline(NEXT next, std::string &joined, RAWLINE &out)
{
    joined.clear();
    bool started = false;
    RAWLINE raw;
    while (next(raw)) {
        const char *piece = raw.text;
        size_t n = raw.n;
        if (n == 0 || *piece == '#')
            continue;
        if (*piece == '!')
            n = 0;
        // Most lines are one piece: no joining, no copy.
        if (!started && !sjisendsinbackslash(piece, n)) {
            out = {piece, n};
            return true;
        }
        joined.append(piece, n);
        started = true;
        if (!sjisendsinbackslash(joined.data(), joined.size())) {
            out = {joined.data(), joined.size()};
            return true;
        }
        joined.pop_back();
    }
    out = {joined.data(), joined.size()};
    return started;
}

// The next physical line of a reader's file, cut at a NUL; false at its end.
bool nextraw(SFGETS &reader, RAWLINE &raw)
{
    const char *start = nullptr;
    size_t n = 0;
    if (!reader.nextphysical(start, n))
        return false;
    raw = {start, n};
    return true;
}

// The rest of an open file; a read error ends it where it happened, as it ends a line.
std::string readrest(std::FILE *file)
{
    std::string all;
    struct stat st;
    // Unbuffered: the bytes go straight into the text, in one read for a regular file.
    std::setvbuf(file, nullptr, _IONBF, 0);
    size_t chunk = 4096;
    if (::fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // One byte more than the size: a single read call that comes back short has seen the
        // end (fread would ask again to fill the extra byte).
        const size_t size = size_t(st.st_size);
        all.resize(size + 1);
        const ssize_t got = ::read(fileno(file), all.data(), size + 1);
        if (got >= 0 && size_t(got) <= size) {
            all.resize(size_t(got));
            return all;
        }
        all.resize(got > 0 ? size_t(got) : 0);
        chunk = 65536;
    }
    for (;;) {
        size_t have = all.size();
        all.resize(have + chunk);
        size_t got = std::fread(all.data() + have, 1, chunk, file);
        all.resize(have + got);
        if (got < chunk)
            break;
        chunk = 65536;
    }
    return all;
}

// The files of the living SFILESTORE by the name they were opened with; null for a file that
// could not be opened.
using STOREDFILES = std::unordered_map<std::string, std::shared_ptr<const std::string>>;
thread_local std::unique_ptr<STOREDFILES> storedfiles;

std::shared_ptr<const std::string> readfile(const char *path)
{
    // Binary, so positions taken by the block readers are exact; CR LF is handled by the reader.
    // The open refuses all but a regular file (a pipe would wait, a device never end).
    FILEHANDLE file(omra::openfile(path, "rb"));
    if (!file)
        return nullptr;
    return std::make_shared<const std::string>(readrest(file.get()));
}

} // namespace

SFILESTORE::SFILESTORE() : outermost(!storedfiles)
{
    if (outermost)
        storedfiles = std::make_unique<STOREDFILES>();
}

SFILESTORE::~SFILESTORE()
{
    if (outermost)
        storedfiles.reset();
}

bool SFGETS::tryopen(const char *path)
{
    close();
    if (!path)
        return false;
    if (storedfiles) {
        auto [at, added] = storedfiles->try_emplace(path);
        if (added)
            at->second = readfile(path);
        text = at->second;
    } else {
        text = readfile(path);
    }
    opened = text != nullptr;
    // Nearly no file holds a NUL: then its lines need no look for one.
    hasnul = opened && std::memchr(text->data(), 0, text->size()) != nullptr;
    return opened;
}

void SFGETS::close()
{
    text.reset();
    pos = 0;
    opened = false;
    hasnul = false;
}

void SFGETS::seek(size_t position)
{
    size_t size = text ? text->size() : 0;
    pos = position < size ? position : size;
}

bool SFGETS::nextphysical(const char *&start, size_t &n)
{
    if (!text || pos >= text->size())
        return false;
    start = text->data() + pos;
    size_t left = text->size() - pos;
    const char *lf = static_cast<const char *>(std::memchr(start, '\n', left));
    n = lf ? size_t(lf - start) : left;
    pos += lf ? n + 1 : n;
    if (lf && n > 0 && start[n - 1] == '\r')
        n--;
    if (hasnul)
        n = cutatnul(start, n).n;
    return true;
}

char *SFGETS::nextline()
{
    std::string joined;
    RAWLINE read;
    if (logicalline([this](RAWLINE &raw) { return nextraw(*this, raw); }, joined, read))
        line.set(read.text, read.n);
    else
        line.clear();
    return line.get();
}

bool SFGETS::skipline()
{
    // Counting needs no copy of the line.
    std::string joined;
    RAWLINE line;
    return logicalline([this](RAWLINE &raw) { return nextraw(*this, raw); }, joined, line);
}

char *SFGETSTK::nextline()
{
    cursor = SFGETS::nextline();
    return cursor;
}
