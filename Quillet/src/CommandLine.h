#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Quillet {

// What one run was asked to do.
struct CommandLine
{
    enum class Command { Dump, Export, Debug };

    std::string port;
    bool debug = false;
    Command command = Command::Dump;
    // Export only: the document path and the flat value lists of each format option; png and
    // jpg alternate node identifier and scale list.
    std::string path;
    std::vector<std::string> png;
    std::vector<std::string> jpg;
    std::vector<std::string> svg;
    std::vector<std::string> pdf;

    // Parses the arguments. Help and version requests and usage errors are answered here (on
    // out and err), and the exit status of that answer comes back in exitStatus.
    static std::optional<CommandLine> parse(
        int argc, const char* const* argv, std::ostream& out, std::ostream& err, int& exitStatus);

    static constexpr int usageErrorStatus = 1;
};

} // namespace Quillet
