#pragma once
// The system's OpenGL driver, fontconfig and FreeType keep some allocations until the process
// ends. Under LeakSanitizer the calls into them are made with leak recording paused, so the
// test programs keep checking our own memory.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
namespace omra {
struct SLEAKPAUSE {
    SLEAKPAUSE() { __lsan_disable(); }
    ~SLEAKPAUSE() { __lsan_enable(); }
    SLEAKPAUSE(const SLEAKPAUSE &) = delete;
    SLEAKPAUSE &operator=(const SLEAKPAUSE &) = delete;
};
} // namespace omra
#define OMRA_LEAKPAUSE omra::SLEAKPAUSE leakpause_
#else
#define OMRA_LEAKPAUSE ((void)0)
#endif
