// The leak check's stop-the-world tracer can crash at exit in a process that made an OpenGL
// context (the driver's threads); the runtime tests keep AddressSanitizer's other checks.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
