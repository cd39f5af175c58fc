/*
 * Turns the raw argument vector into a CommandLine through CLI11. Every argument is first checked
 * to be UTF-8; then a parser is built with a required port, a debug flag and three subcommands, of
 * which exactly one must be given. Export takes a path and format options. --png and --jpg are
 * gathered as identifier and scale pairs while they are parsed, and --svg and --pdf are comma
 * lists read once parsing ends. Help, version and usage errors are printed through CLI11's exit
 * handling and give no CommandLine.
 */
#include "CommandLine.h"

#include "Version.h"

#include <CLI/CLI.hpp>
#include <simdjson.h>

#include <ostream>

namespace Quillet {

namespace {

// --png and --jpg take exactly an identifier and a scale list per occurrence. Each occurrence
// is checked and collected as it is parsed, with the values taken raw, so that an empty scale
// list stays in its pair instead of being dropped and shifting the pairs.
CLI::Option* addPairOption(
    CLI::App& command, const std::string& name, std::vector<std::string>& values)
{
    // The callback gets one occurrence's raw strings and, with trigger_on_parse, runs once per
    // occurrence, so --png a 1,2 --png b "" appends a, 1,2, b and "" in that order.
    auto* option = command.add_option(
        name,
        [&values, name](const CLI::results_t& occurrence) {
            if (occurrence.size() != 2)
                throw CLI::ArgumentMismatch(
                    name + ": each occurrence takes an ID and a SCALE(S) list");
            values.insert(values.end(), occurrence.begin(), occurrence.end());
            return true;
        },
        "");
    // expected(2) makes each occurrence take exactly two arguments, and TakeAll keeps every
    // occurrence instead of only the last.
    option->expected(2)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->trigger_on_parse();
    option->type_name("ID(S) SCALE(S)");
    return option;
}

} // namespace

std::optional<CommandLine> CommandLine::parse(
    int argc, const char* const* argv, std::ostream& out, std::ostream& err, int& exitStatus)
{
    // Runs before CLI11 sees any argument; i counts from 1 with the program name left out, so the
    // message gives the argument's position.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (!simdjson::validate_utf8(argument.data(), argument.size())) {
            err << "Argument " << i
                << " is not valid UTF-8\nRun with --help for more information.\n";
            exitStatus = usageErrorStatus;
            return std::nullopt;
        }
    }

    CLI::App app { "Adobe XD export tool", "Quillet" };
    app.set_version_flag("-V,--version", "Quillet " + std::string(version()));
    // Exactly one of debug, dump or export must be given; none, or two of them, is a parse error.
    app.require_subcommand(1);

    CommandLine line;
    app.add_option("port", line.port)->required()->type_name("PORT");
    app.add_flag("-d,--debug", line.debug, "Prints the API request and response JSONs");

    auto* debugCommand = app.add_subcommand("debug", "Prints the API response JSON");
    auto* dumpCommand = app.add_subcommand("dump", "Dumps the JSON representation of artboards");
    auto* exportCommand = app.add_subcommand("export", "Exports the assets in given format");
    exportCommand->add_option("path", line.path)->required()->type_name("PATH");
    addPairOption(*exportCommand, "--png", line.png);
    addPairOption(*exportCommand, "--jpg", line.jpg);
    auto* svg
        = exportCommand->add_option("--svg")->expected(1, -1)->delimiter(',')->type_name("ID(S)");
    auto* pdf
        = exportCommand->add_option("--pdf")->expected(1, -1)->delimiter(',')->type_name("ID(S)");
    svg->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    pdf->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    try {
        app.parse(argc, argv);
        // Thrown as a CLI11 error so that it goes through the same reporting path as every other
        // usage error.
        if (exportCommand->parsed() && line.png.empty() && line.jpg.empty()
            && svg->count() + pdf->count() == 0)
            throw CLI::RequiredError("export needs at least one of --png, --jpg, --svg, --pdf");
    } catch (const CLI::ParseError& error) {
        // app.exit prints help or version to out with status 0 and prints errors to err; any
        // nonzero status becomes the tool's own usage status.
        const int status = app.exit(error, out, err);
        exitStatus = status == 0 ? 0 : usageErrorStatus;
        return std::nullopt;
    }

    if (exportCommand->parsed()) {
        line.command = Command::Export;
        // The ',' delimiter splits each value and TakeAll joins the occurrences, so --svg a,b
        // --svg c gives a, b, c.
        line.svg = svg->results();
        line.pdf = pdf->results();
    } else if (dumpCommand->parsed()) {
        line.command = Command::Dump;
    } else {
        // Only the debug subcommand is left here, since require_subcommand(1) let the parse
        // succeed.
        line.command = Command::Debug;
    }
    // The "debug" subcommand switches the echo on as the flag does.
    line.debug = line.debug || debugCommand->parsed();
    exitStatus = 0;
    return line;
}

} // namespace Quillet
