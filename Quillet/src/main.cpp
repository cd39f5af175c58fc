#include <Quillet/src/Version.h>

#include <iostream>

int main()
{
    std::cout << "Quillet " << Quillet::version() << '\n';
    return 0;
}
