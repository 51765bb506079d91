/*
 * Converts text between code page 932 and UTF-8 with iconv, and opens files whose names come in
 * Shift-JIS. A name is converted and given forward slashes, then resolveosname walks the folders
 * to find a spelling that differs in case. Opening for reading ends in openregularfd, which turns
 * away whatever is not a regular file; other modes go to fopen with the resolved name. The two
 * converters are shared by the whole process and made on first use, so convert holds a lock while
 * it works with one.
 */
#include "platform/codec/textcodec.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <mutex>

namespace omra {
namespace {

// iconv descriptors are expensive to open; keep one per direction.
struct converter {
    iconv_t cd;
    // A descriptor carries conversion state from call to call, so two threads must not use it at
    // once.
    std::mutex lock;
    converter(const char *to, const char *from) : cd(iconv_open(to, from)) {}
    ~converter()
    {
        if (cd != (iconv_t)-1)
            iconv_close(cd);
    }
};

// Runs iconv over the input in pieces of up to 256 output bytes and puts the replacement where
// iconv refuses a sequence. A skip of 0 means UTF-8 input, where the lead byte tells how far to
// move on; otherwise the input is taken as Shift-JIS. Without a descriptor the input comes back
// unconverted.
std::string convert(converter &c, std::string_view in, const char *replacement, size_t skip)
{
    std::string out;
    if (c.cd == (iconv_t)-1) {
        out.assign(in);
        return out;
    }
    std::lock_guard<std::mutex> guard(c.lock);
    // Puts the descriptor back in its initial state, since the previous text may have ended in the
    // middle of something.
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    char *src = const_cast<char *>(in.data());
    size_t left = in.size();
    char buf[256];
    while (left > 0) {
        char *dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(c.cd, &src, &left, &dst, &room);
        out.append(buf, dst - buf);
        // A full buffer is no failure: src and left have already moved past what was converted, so
        // the next round carries on from there.
        if (r == (size_t)-1) {
            if (errno == E2BIG)
                continue;
            // An invalid or incomplete sequence: replace and move on.
            out.append(replacement);
            size_t n = skip;
            if (skip == 0) {
                // UTF-8 input: skip one whole character.
                unsigned char b = (unsigned char)*src;
                n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            } else {
                unsigned char b = (unsigned char)*src;
                // A lead byte takes its trail byte along, so a bad pair yields one replacement
                // rather than two. A lead byte at the very end counts as one byte.
                bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
                n = lead && left >= 2 ? 2 : 1;
            }
            // A sequence cut off by the end of the input can claim more bytes than remain, and
            // left is unsigned, so it would wrap.
            if (n > left)
                n = left;
            src += n;
            left -= n;
        }
    }
    return out;
}

converter &fromsjis()
{
    static converter c("UTF-8", "CP932");
    return c;
}

converter &tosjis()
{
    static converter c("CP932", "UTF-8");
    return c;
}

bool exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

std::string sjistoutf8(std::string_view sjis)
{
    return convert(fromsjis(), sjis, "\xEF\xBF\xBD", 1);
}

std::string utf8tosjis(std::string_view utf8)
{
    return convert(tosjis(), utf8, "?", 0);
}

// Rebuilds the character's bytes, high byte first, and decodes the UTF-8 that comes back. 0x82A0
// becomes E3 81 82, which gives 0x3000 | 0x40 | 0x02 = 0x3042.
unsigned int sjiscodepoint(unsigned int sjischar)
{
    char bytes[2];
    size_t n = 0;
    if (sjischar > 0xFF)
        bytes[n++] = (char)(sjischar >> 8);
    bytes[n++] = (char)(sjischar & 0xFF);
    std::string u = sjistoutf8(std::string_view(bytes, n));
    if (u.empty() || u == "\xEF\xBF\xBD")
        return 0;
    const unsigned char *p = (const unsigned char *)u.data();
    if (p[0] < 0x80)
        return p[0];
    if (p[0] < 0xE0 && u.size() >= 2)
        return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    if (p[0] < 0xF0 && u.size() >= 3)
        return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    if (u.size() >= 4)
        return ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 0;
}

namespace {

// The name as the OS spells it, before any matching of case.
std::string osname(std::string_view sjisname)
{
    std::string name = sjistoutf8(sjisname);
    for (char &ch : name)
        if (ch == '\\')
            ch = '/';
    return name;
}

// A part that matches nothing stays as spelled, so a file about to be created keeps the name it
// was given. With only a folder "data" on disk, "DATA/new.sav" becomes "data/new.sav".
std::string resolveosname(std::string name)
{
    if (name.empty() || exists(name))
        return name;
    // Walk the path part by part, matching each missing part case-insensitively.
    std::string done;
    size_t pos = 0;
    if (name[0] == '/') {
        done = "/";
        pos = 1;
    }
    while (pos <= name.size()) {
        size_t end = name.find('/', pos);
        if (end == std::string::npos)
            end = name.size();
        std::string part = name.substr(pos, end - pos);
        if (!part.empty()) {
            std::string candidate = done + part;
            if (!exists(candidate) && part != "." && part != "..") {
                DIR *dir = opendir(done.empty() ? "." : done.c_str());
                if (dir) {
                    while (dirent *e = readdir(dir)) {
                        if (strcasecmp(e->d_name, part.c_str()) == 0) {
                            candidate = done + e->d_name;
                            break;
                        }
                    }
                    closedir(dir);
                }
            }
            done = candidate;
        }
        // A separator goes back only where the name had one, and is not doubled after the root.
        if (end < name.size() && (done.empty() || done.back() != '/'))
            done += '/';
        pos = end + 1;
    }
    return done;
}

} // namespace

std::string resolvepath(std::string_view sjisname) { return resolveosname(osname(sjisname)); }

std::FILE *openfile(std::string_view sjisname, const char *mode)
{
    std::string name = osname(sjisname);
    // A read of a name that exists as spelled needs no look at the folder first; a write
    // must find a file of another case before it would create one.
    if (mode && mode[0] == 'r') {
        if (std::FILE *file = openregular(name))
            return file;
        return openregular(resolveosname(std::move(name)));
    }
    return std::fopen(resolveosname(std::move(name)).c_str(), mode);
}

// Tests the type on the open descriptor, not on the path, so the file tested is the file returned.
// O_NONBLOCK is taken off again before the caller gets it.
int openregularfd(const char *ospath, int flags)
{
    // Without waiting: opening a pipe would otherwise wait for the other end.
    int fd = ::open(ospath, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat st;
    int now = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// On success the FILE owns the descriptor and fclose closes both; when fdopen fails the descriptor
// is still ours to close.
std::FILE *openregular(const std::string &ospath)
{
    int fd = openregularfd(ospath.c_str(), O_RDONLY);
    if (fd < 0)
        return nullptr;
    std::FILE *file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

bool readregular(const std::string &ospath, uint64_t maxbytes, std::vector<unsigned char> &bytes)
{
    bytes.clear();
    std::FILE *file = openregular(ospath);
    if (!file)
        return false;
    struct stat st;
    bool ok = ::fstat(fileno(file), &st) == 0 && st.st_size >= 0 && uint64_t(st.st_size) <= maxbytes;
    if (ok) {
        bytes.reserve(size_t(st.st_size));
        // The file may grow while it is read: never past the bound.
        unsigned char chunk[65536];
        size_t n;
        while (ok && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            ok = bytes.size() + n <= maxbytes;
            if (ok)
                bytes.insert(bytes.end(), chunk, chunk + n);
        }
        ok = ok && !std::ferror(file);
    }
    std::fclose(file);
    // Swapping with an empty vector gives the memory back, which clear would not, and keeps a
    // half-read file from the caller.
    if (!ok)
        std::vector<unsigned char>().swap(bytes);
    return ok;
}

} // namespace omra
