#pragma once
// Clocks for the benchmarks' own measurements (the sources are compiled to the game's character
// set, where <chrono>'s unit names do not convert).
#include <time.h>

// Seconds on the monotonic clock.
inline double monoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The calling thread's CPU seconds (the software renderer's own threads aside).
inline double cpuseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
