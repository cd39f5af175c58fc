/*
 * Runs runQuillet on the arguments and standard streams; returns its exit status.
 */
#include <Quillet/src/RunFlow.h>

#include <iostream>

int main(int argc, char** argv)
{
    return Quillet::runQuillet(argc, argv, std::cout, std::cerr);
}
