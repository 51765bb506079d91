#include <cstdio>

int main()
{
    std::puts("omratiler: not built yet");
    return 0;
}
