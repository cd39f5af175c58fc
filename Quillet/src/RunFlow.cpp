#include "RunFlow.h"

#include "CommandLine.h"

#include <Quillet/src/mxr/models/AssetContents.h>
#include <Quillet/src/mxr/models/Dump.h>
#include <Quillet/src/xd/Service.h>
#include <Quillet/src/xdfile/XDFile.h>

#include <optional>
#include <ostream>

namespace Quillet {

namespace {

using xd::models::XDError;
using xd::models::XDErrorKind;

int runExport(
    const CommandLine& line, const xd::Service& service, std::ostream& out, std::ostream& err)
{
    auto assets = service.generateAssets(line.path, line.png, line.jpg, line.svg, line.pdf);
    if (!assets)
        return assets.error().report(out, err);
    auto contents = mxr::models::AssetContents::fromXd(assets->renditions, assets->paths);
    if (!contents)
        return contents.error().report(out, err);
    out << contents->toJson() << '\n' << std::flush;
    return 0;
}

int runDump(
    const xd::Service& service, const Settings& settings, std::ostream& out, std::ostream& err)
{
    auto path = service.getActiveDocumentPath();
    if (!path)
        return path.error().report(out, err);
    auto document = service.getActiveDocument(path.value());
    if (!document)
        return document.error().report(out, err);

    // The archive of a local document is read between the document and the interactions;
    // reading it only adds component names and library styles, so a failure is printed and
    // the dump goes on without it. A document stored online has no archive here.
    std::optional<xdfile::XDFile> file;
    if (!path.value().starts_with("http")) {
        auto parsed = xdfile::XDFile::parse(path.value(), settings.maxMemberBytes);
        if (parsed) {
            file = std::move(parsed).value();
        } else {
            err << parsed.error().text() << '\n';
            if (const auto cause = parsed.error().cause())
                err << *cause << '\n';
            err << std::flush;
        }
    }

    auto interactions = service.getInteractions(path.value());
    if (!interactions)
        return interactions.error().report(out, err);
    // Written as it is converted, so that the output model is never held whole.
    const auto failure = mxr::models::Dump::writeFromXd(
        out, path.value(), document->document, interactions.value(), file ? &*file : nullptr);
    if (failure)
        return failure->report(out, err);
    out << '\n' << std::flush;
    return 0;
}

} // namespace

int runCommand(
    const CommandLine& line, const Settings& settings, std::ostream& out, std::ostream& err)
{
    const xd::Service service(line.port, line.debug, out, settings);
    switch (line.command) {
    case CommandLine::Command::Export:
        return runExport(line, service, out, err);
    case CommandLine::Command::Dump:
        return runDump(service, settings, out, err);
    case CommandLine::Command::Debug:
        break;
    }
    err << "The debug subcommand only switches the echo on; run dump or export with -d instead.\n"
        << std::flush;
    return CommandLine::usageErrorStatus;
}

int runQuillet(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    int status = 0;
    const auto line = CommandLine::parse(argc, argv, out, err, status);
    if (!line)
        return status;
    return runCommand(*line, Settings::fromEnvironment(), out, err);
}

} // namespace Quillet
