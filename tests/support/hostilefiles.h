#pragma once
// Files that a reader must neither take whole nor wait on, made at a name where a game file is
// expected: a sparse file far larger than any game file (nothing of it on disk), a link to
// /dev/zero (endless), a named pipe with no writer (an open for reading waits for one). A reader is
// tried on them in a limited child (limitedchild.h): what would take all memory or wait for ever
// ends there instead.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "tests/support/limitedchild.h"

enum class HOSTILEFILE { HUGE, ZEROLINK, PIPE };

inline const HOSTILEFILE HOSTILEFILES[] = {HOSTILEFILE::HUGE, HOSTILEFILE::ZEROLINK, HOSTILEFILE::PIPE};

inline const char *hostilename(HOSTILEFILE kind)
{
    switch (kind) {
    case HOSTILEFILE::HUGE:
        return "a sparse 2.5 GB file";
    case HOSTILEFILE::ZEROLINK:
        return "a link to /dev/zero";
    default:
        return "a named pipe";
    }
}

// Makes the file at path; head is written at the start of the sparse file. False when it cannot.
inline bool makehostilefile(const std::string &path, HOSTILEFILE kind, const std::string &head = "")
{
    ::unlink(path.c_str());
    switch (kind) {
    case HOSTILEFILE::HUGE: {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        bool ok = ::write(fd, head.data(), head.size()) == ssize_t(head.size()) &&
                  ::ftruncate(fd, off_t(2'500'000'000)) == 0;
        return ::close(fd) == 0 && ok;
    }
    case HOSTILEFILE::ZEROLINK:
        return ::symlink("/dev/zero", path.c_str()) == 0;
    default:
        return ::mkfifo(path.c_str(), 0600) == 0;
    }
}

// Runs the reader in a limited child with a short watchdog: 0 when it returned false (the file
// refused), 1 when it returned true, -1 when it died, ran out of memory or waited too long.
template <class READER> int tryhostilefile(READER &&reader)
{
    return runlimitedchild([&] { return reader() ? 1 : 0; }, 256ul << 20, 5);
}
