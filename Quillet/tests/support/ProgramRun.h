#pragma once

#include <string>
#include <vector>

namespace QuilletTest {

struct ProgramRun
{
    std::string out;
    std::string err;
    int status = -1;
};

// Runs the real Quillet binary with the arguments and extra environment variables, and collects
// both streams and the exit status.
ProgramRun runQuillet(
    const std::vector<std::string>& arguments, std::vector<std::string> environment = {});

} // namespace QuilletTest
