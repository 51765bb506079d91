#pragma once
// Runs a piece of a test in a child process with little address space left and a watchdog:
// what would take all memory fails to allocate (or dies) there instead of in the test, and what
// would never end is killed. The child's result is its exit code; -1 when it was killed or died.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

inline int runlimitedchild(const std::function<int()> &body, unsigned long extrabytes = 256ul << 20, unsigned seconds = 10)
{
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // The address space the child has now (a sanitizer reserves much of it up front) and a
        // little more.
        unsigned long pages = 0;
        if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lu", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(extrabytes);
        struct rlimit l = {limit, limit};
        setrlimit(RLIMIT_AS, &l);
        alarm(seconds);
        _exit(body());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs a piece of a test in a child process whose files cannot grow past filebytes: a full disk
// for what the piece writes (a write past the limit fails instead of raising a signal). The
// child's result is its exit code; -1 when it died.
inline int runfulldiskchild(const std::function<int()> &body, rlim_t filebytes)
{
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit l = {filebytes, filebytes};
        setrlimit(RLIMIT_FSIZE, &l);
        _exit(body());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
