#include <cstdio>

int main()
{
    std::puts("omrabake: not built yet");
    return 0;
}
