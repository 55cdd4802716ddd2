// A host program that boots the class system on the stand-ins and shows what exists.
#include <tesk/tesk.h>

#include <cstdio>

int main()
{
    std::printf("tesk tour\n");
    return 0;
}
