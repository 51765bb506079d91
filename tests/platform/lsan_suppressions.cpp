// Mesa's software OpenGL driver and fontconfig keep allocations until the process ends, and
// their frames cannot be unwound cheaply: leak checking stays off in the programs that make a
// GL context. Our own memory errors are still caught by AddressSanitizer.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
