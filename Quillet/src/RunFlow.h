#pragma once

#include <Quillet/src/Settings.h>

#include <iosfwd>

namespace Quillet {

struct CommandLine;

// Runs one parsed command and gives the process's exit status. Standard output receives the
// result JSON and a line feed (or, on failure, the one-sentence description); standard error
// receives failure details.
int runCommand(
    const CommandLine& commandLine, const Settings& settings, std::ostream& out, std::ostream& err);

// The whole program: parses the arguments, runs the command, gives the exit status.
int runQuillet(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace Quillet
