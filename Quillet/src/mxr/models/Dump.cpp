#include "Dump.h"

#include "ModelJson.h"
#include "StyleConversion.h"

#include <Quillet/src/json/JsonWriter.h>
#include <Quillet/src/xd/models/Document.h>
#include <Quillet/src/xd/models/Interactions.h>
#include <Quillet/src/xdfile/XDFile.h>

#include <map>
#include <variant>

namespace Quillet::mxr::models {

namespace {

using xdfile::XDFile;

template <typename T> void appendList(JsonWriter& writer, const std::vector<T>& list)
{
    writer.beginArray();
    for (const auto& element : list)
        appendJson(writer, element);
    writer.endArray();
}

} // namespace

Result<Dump, xd::models::XDError> Dump::fromXd(const std::string& path,
    const xd::models::Document& document, const xd::models::Interactions& interactions,
    const xdfile::XDFile* file)
{
    std::map<std::string, std::string> artboardNames;
    for (const auto& artboard : document.artboards)
        artboardNames.insert_or_assign(artboard.id, std::string(artboard.displayName()));

    // Links name the artboard they lead to; one that is not in the document leads nowhere, and
    // dropping it lets a later tap of the same trigger stand in.
    std::vector<xd::models::Trigger> triggers;
    triggers.reserve(interactions.triggers.size());
    for (const auto& trigger : interactions.triggers) {
        xd::models::Trigger resolved { trigger.triggerNodeId, trigger.containingArtboardId, {} };
        for (const auto& interaction : trigger.interactions) {
            if (auto named = xd::models::Interaction::named(interaction, artboardNames))
                resolved.interactions.push_back(std::move(*named));
        }
        triggers.push_back(std::move(resolved));
    }

    std::vector<const xd::models::Node*> selectedSymbols;
    for (const auto& node : document.pasteboard) {
        const auto* container = std::get_if<xd::models::Container>(&node.value);
        if (node.basic().isVisible() && node.isSelected() && container
            && std::holds_alternative<xd::models::Symbol>(container->value))
            selectedSymbols.push_back(&node);
    }

    const bool cloudDocument = path.starts_with("http");
    if (cloudDocument && !selectedSymbols.empty())
        return xd::models::XDError(xd::models::XDErrorKind::CloudDocument);

    Dump dump;
    dump.path = path;
    dump.draft = path.starts_with("Untitled");

    const auto namesOf = [file](const std::string& container) -> const XDFile::InstanceNames* {
        if (!file)
            return nullptr;
        const auto found = file->symbolNames.find(container);
        return found == file->symbolNames.end() ? nullptr : &found->second;
    };

    if (file) {
        const auto* pasteboardNames = namesOf("pasteboard");
        for (const auto* symbol : selectedSymbols) {
            if (auto component = Component::fromXd(*symbol, triggers, pasteboardNames))
                dump.components.push_back(std::move(*component));
        }
    }

    // A document of one artboard is shown whole when there is nothing else to show.
    const bool onlyArtboard = document.artboards.size() == 1 && dump.components.empty();
    for (const auto& artboard : document.artboards) {
        if (onlyArtboard || artboard.containsSelected())
            dump.screens.push_back(Screen::fromXd(artboard, triggers, namesOf(artboard.id)));
    }

    if (file) {
        for (const auto& color : file->colors)
            dump.colors.push_back(colorFromLibrary(color));
        for (const auto& style : file->characterStyles)
            dump.textStyles.push_back(textStyleFromLibrary(style));
    }
    return dump;
}

namespace {

void appendDump(JsonWriter& writer, const Dump& dump)
{
    writer.beginObject();
    writer.key("path");
    writer.string(dump.path);
    writer.key("draft");
    writer.boolean(dump.draft);
    writer.key("screens");
    appendList(writer, dump.screens);
    writer.key("components");
    appendList(writer, dump.components);
    writer.key("colors");
    appendList(writer, dump.colors);
    writer.key("textStyles");
    appendList(writer, dump.textStyles);
    writer.endObject();
}

} // namespace

std::string Dump::toJson() const
{
    JsonWriter writer;
    appendDump(writer, *this);
    return writer.take();
}

void Dump::writeJson(std::ostream& out) const
{
    JsonWriter writer(out);
    appendDump(writer, *this);
    writer.flush();
}

} // namespace Quillet::mxr::models
