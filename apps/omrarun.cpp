#include <cstdio>

int main()
{
    std::puts("omrarun: not built yet");
    return 0;
}
