/*
 * Turns an XD document, its prototype interactions and an optional archive into the dump JSON, or
 * writes an already built Dump as the same JSON. writeFromXd first runs planDump, which names each
 * link's target artboard and builds components from the selected symbols. It then streams each
 * shown artboard as a screen, followed by the components and the archive's library colours and
 * text styles. The plan's triggers are shared by every screen and component conversion. appendDump
 * writes a held Dump with the same keys in the same order, so both routes give one layout; toJson
 * collects the text, while writeJson streams it.
 */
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

// Wraps the elements in one array, each written by the appendJson overload chosen for its type; an
// empty list gives [].
template <typename T> void appendList(JsonWriter& writer, const std::vector<T>& list)
{
    writer.beginArray();
    for (const auto& element : list)
        appendJson(writer, element);
    writer.endArray();
}

} // namespace

namespace {

// What the screens and components of a dump are built from, worked out before any of them.
struct Plan
{
    std::vector<xd::models::Trigger> triggers;
    std::vector<Component> components;
    // A document of one artboard is shown whole when there is nothing else to show.
    bool onlyArtboard = false;
};

// Finds the instance names the archive records for one container, which is either the pasteboard
// or an artboard id. Gives null when there is no archive or the container has no entry.
const XDFile::InstanceNames* namesOf(const XDFile* file, const std::string& container)
{
    if (!file)
        return nullptr;
    const auto found = file->symbolNames.find(container);
    return found == file->symbolNames.end() ? nullptr : &found->second;
}

Result<Plan, xd::models::XDError> planDump(const std::string& path,
    const xd::models::Document& document, const xd::models::Interactions& interactions,
    const XDFile* file)
{
    // insert_or_assign lets a later artboard with the same id replace an earlier one, so the last
    // display name wins.
    std::map<std::string, std::string> artboardNames;
    for (const auto& artboard : document.artboards)
        artboardNames.insert_or_assign(artboard.id, std::string(artboard.displayName()));

    Plan plan;
    // Links name the artboard they lead to; one that is not in the document leads nowhere, and
    // dropping it lets a later tap of the same trigger stand in.
    plan.triggers.reserve(interactions.triggers.size());
    for (const auto& trigger : interactions.triggers) {
        // The resolved copy keeps the trigger's node and artboard ids. The trigger is kept even
        // when none of its interactions resolves, leaving it with an empty list.
        xd::models::Trigger resolved { trigger.triggerNodeId, trigger.containingArtboardId, {} };
        for (const auto& interaction : trigger.interactions) {
            if (auto named = xd::models::Interaction::named(interaction, artboardNames))
                resolved.interactions.push_back(std::move(*named));
        }
        plan.triggers.push_back(std::move(resolved));
    }

    std::vector<const xd::models::Node*> selectedSymbols;
    // Only top-level pasteboard nodes are searched; a symbol nested inside a group is not
    // collected. Each must be visible, selected and a Symbol container.
    for (const auto& node : document.pasteboard) {
        const auto* container = std::get_if<xd::models::Container>(&node.value);
        if (node.basic().isVisible() && node.isSelected() && container
            && std::holds_alternative<xd::models::Symbol>(container->value))
            selectedSymbols.push_back(&node);
    }

    // A path beginning with "http" marks a document stored online. The check is made before any
    // component is built, so the error comes back with nothing converted.
    const bool cloudDocument = path.starts_with("http");
    if (cloudDocument && !selectedSymbols.empty())
        return xd::models::XDError(xd::models::XDErrorKind::CloudDocument);

    // Without an archive, selected symbols of a local document are dropped without an error. A
    // symbol whose conversion gives none is also left out.
    if (file) {
        const auto* pasteboardNames = namesOf(file, "pasteboard");
        for (const auto* symbol : selectedSymbols) {
            if (auto component = Component::fromXd(*symbol, plan.triggers, pasteboardNames))
                plan.components.push_back(std::move(*component));
        }
    }
    // Example: one artboard and no components sets the flag, so that artboard is shown even with
    // nothing selected in it. With two artboards, or with any component, each artboard needs a
    // selected node.
    plan.onlyArtboard = document.artboards.size() == 1 && plan.components.empty();
    return plan;
}

bool isShown(const Plan& plan, const xd::models::Artboard& artboard)
{
    return plan.onlyArtboard || artboard.containsSelected();
}

} // namespace

std::optional<xd::models::XDError> Dump::writeFromXd(std::ostream& out, const std::string& path,
    xd::models::Document& document, const xd::models::Interactions& interactions,
    const xdfile::XDFile* file)
{
    // Planning runs before the writer exists, so a failure returns before any byte reaches out.
    auto plan = planDump(path, document, interactions, file);
    if (!plan)
        return std::move(plan).error();

    JsonWriter writer(out);
    writer.beginObject();
    writer.key("path");
    writer.string(path);
    writer.key("draft");
    // The draft flag comes from the path alone: it is true when the path begins with "Untitled".
    writer.boolean(path.starts_with("Untitled"));
    writer.key("screens");
    writer.beginArray();
    // Taken by non-const reference because each artboard's children are cleared after use, which
    // is why document is passed mutable.
    for (auto& artboard : document.artboards) {
        if (isShown(plan.value(), artboard))
            appendJson(
                writer, Screen::fromXd(artboard, plan->triggers, namesOf(file, artboard.id)));
        // Only the artboards' names are needed from here on; the memory of the converted
        // records is reused by the next screen's.
        artboard.children = {};
    }
    writer.endArray();
    writer.key("components");
    appendList(writer, plan->components);
    writer.key("colors");
    writer.beginArray();
    // Without an archive, both library arrays are still written, empty, so the keys match
    // appendDump's layout.
    if (file) {
        for (const auto& color : file->colors)
            appendJson(writer, colorFromLibrary(color));
    }
    writer.endArray();
    writer.key("textStyles");
    writer.beginArray();
    if (file) {
        for (const auto& style : file->characterStyles)
            appendJson(writer, textStyleFromLibrary(style));
    }
    writer.endArray();
    writer.endObject();
    // Flushes once after the closing brace, so everything the writer has buffered reaches out
    // before success is returned.
    writer.flush();
    return std::nullopt;
}

namespace {

// Keys and their order match writeFromXd, so a Dump built from the same document prints the same
// text by either route.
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

// Builds the text in the writer's own buffer and takes it out whole.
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
