#include "core/base/filewrite.h"

#include "platform/codec/textcodec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool writeall(int handle, const void *bytes, size_t n)
{
    const char *p = static_cast<const char *>(bytes);
    while (n > 0) {
        ssize_t w = ::write(handle, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool writeallv(int handle, std::vector<iovec> &pieces)
{
    size_t next = 0;
    while (next < pieces.size()) {
        if (pieces[next].iov_len == 0) {
            next++;
            continue;
        }
        const int count = int(std::min<size_t>(pieces.size() - next, IOV_MAX));
        ssize_t w = ::writev(handle, pieces.data() + next, count);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        size_t done = size_t(w);
        while (next < pieces.size() && done >= pieces[next].iov_len)
            done -= pieces[next++].iov_len;
        if (next < pieces.size()) {
            pieces[next].iov_base = static_cast<char *>(pieces[next].iov_base) + done;
            pieces[next].iov_len -= done;
        }
    }
    return true;
}

namespace {

// A new file of a name no one else uses, beside ospath. Created exclusively and never through a
// link: something planted at a likely temporary name (a link to a file elsewhere) is passed
// over, never written through.
int createtemporary(const char *ospath, std::string &temp)
{
    static std::atomic<unsigned> counter{0};
    for (int tries = 0; tries < 100; tries++) {
        temp = std::string(ospath) + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

REPLACEFILE replacefile(const char *ospath, const std::function<bool(int handle)> &write)
{
    // A folder at the name could never be replaced by the file.
    struct stat st;
    if (::stat(ospath, &st) == 0 && !S_ISREG(st.st_mode))
        return REPLACEFILE::CANNOTCREATE;
    std::string temp;
    int fd = createtemporary(ospath, temp);
    if (fd < 0)
        return REPLACEFILE::CANNOTCREATE;
    bool ok = write(fd);
    // Some file systems cannot sync; that alone is no failure of the write.
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return REPLACEFILE::CANNOTWRITE;
    }
    if (::rename(temp.c_str(), ospath) != 0) {
        ::unlink(temp.c_str());
        return REPLACEFILE::CANNOTCREATE;
    }
    return REPLACEFILE::WRITTEN;
}

int openappend(const char *ospath)
{
    if (!ospath || !*ospath)
        return -1;
    return omra::openregularfd(ospath, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW);
}

bool movefile(const char *from, const char *to)
{
    if (!from || !to || !*from || !*to)
        return false;
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link fails on an existing name too.
    if (::link(from, to) != 0)
        return false;
    if (::unlink(from) != 0) {
        ::unlink(to);
        return false;
    }
    return true;
}
