/*
 * Builds an XDFile in one pass over the archive's members. Artboard members and the pasteboard
 * member give per-container maps of symbol instances, while the resources member gives master
 * names plus the library's colours and character styles. Each member that is read goes through
 * parseGraphicContent, which reads its text and decodes it as graphic content. After the pass,
 * symbol ids in the instance maps are replaced by master names where one is known, and any error
 * ends the parse and is returned as is.
 */
#include "XDFile.h"

#include "FileUrl.h"

#include <Quillet/src/json/Decode.h>
#include <Quillet/src/xdfile/models/GraphicContent.h>

#include <utility>

namespace Quillet::xdfile {

using Kind = XDFileError::Kind;

namespace {

constexpr std::string_view pasteboardKey = "pasteboard";
constexpr std::string_view pasteboardMember = "artwork/pasteboard/graphics/graphicContent.agc";
constexpr std::string_view resourcesMember = "resources/graphics/graphicContent.agc";

const std::optional<std::string>& symbolIdOf(const models::GraphicNode& node)
{
    // The static empty optional gives the function something to return by reference when the node
    // has no meta.
    static const std::optional<std::string> none;
    return node.meta ? node.meta->ux.symbolId : none;
}

bool isGroup(const models::GraphicNode& node)
{
    return node.type.kind == models::NodeType::Kind::Group;
}

// Instance node id to symbol id, for the symbol instances among the collected containers.
XDFile::InstanceNames instanceMap(const std::vector<const models::GraphicNode*>& nodes)
{
    XDFile::InstanceNames instances;
    for (const auto* node : nodes) {
        const auto& symbolId = symbolIdOf(*node);
        // Only groups carrying a symbol id count, and a node id seen twice keeps the later symbol
        // id.
        if (isGroup(*node) && symbolId)
            instances.insert_or_assign(node->id, *symbolId);
    }
    return instances;
}

Result<models::GraphicContent, XDFileError> readMember(XDArchive::Member member)
{
    return XDFile::parseGraphicContent(std::move(member));
}

} // namespace

Result<models::GraphicContent, XDFileError> XDFile::parseGraphicContent(XDArchive::Member member)
{
    auto text = member.readText();
    if (!text)
        return std::move(text).error();
    // Decode failures become JsonFailed, with the decoder's own text kept as the cause.
    auto decoded = json::decodeText<models::GraphicContent>(text.value());
    if (!decoded)
        return XDFileError(Kind::JsonFailed, decoded.error().toString());
    return std::move(decoded).value();
}

Result<XDFile, XDFileError> XDFile::parse(std::string_view url, std::uint64_t maxMemberBytes)
{
    auto localPath = localPathOfUrl(url);
    if (!localPath)
        return std::move(localPath).error();
    auto opened = XDArchive::open(localPath.value(), maxMemberBytes);
    if (!opened)
        return std::move(opened).error();
    auto& archive = opened.value();

    XDFile file;
    // Symbol id to the name of its master, from the resources member.
    std::map<std::string, std::string> masterNames;
    const auto count = archive.memberCount();
    for (std::uint64_t index = 0; index < count; ++index) {
        // Every member is opened, read or not: an encrypted or otherwise unreadable member means
        // the archive is not one XD wrote, and nothing from it is trusted.
        auto member = archive.openMember(index);
        if (!member)
            return std::move(member).error();
        const std::string name = member->name();

        // Any member whose name contains "artboard-" anywhere is read as an artboard.
        if (name.find("artboard-") != std::string::npos) {
            auto content = readMember(std::move(member).value());
            if (!content)
                return std::move(content).error();
            if (content->children.empty())
                return XDFileError(Kind::UnexpectedContent, "artboard");
            // The first top-level child is the artboard node itself.
            const auto& artboard = content->children.front();
            // A second artboard with the same id replaces the map of the first.
            file.symbolNames.insert_or_assign(
                artboard.id, instanceMap(models::containerNodes(artboard)));
        } else if (name == pasteboardMember) {
            auto content = readMember(std::move(member).value());
            if (!content)
                return std::move(content).error();
            file.symbolNames.insert_or_assign(
                std::string(pasteboardKey), instanceMap(models::containerNodes(content->children)));
        } else if (name == resourcesMember) {
            auto content = readMember(std::move(member).value());
            if (!content)
                return std::move(content).error();
            auto& resources = content->resources;
            if (!resources || !resources->meta || !resources->meta->ux.symbols)
                return XDFileError(Kind::UnexpectedContent, "symbols");
            auto& ux = resources->meta->ux;
            // Only the listed masters count; masters nested inside them are not looked at.
            masterNames.clear();
            for (const auto& master : *ux.symbols) {
                const auto& symbolId = symbolIdOf(master);
                if (isGroup(master) && symbolId && master.name)
                    masterNames.insert_or_assign(*symbolId, *master.name);
            }
            // Symbols are checked first, so a member lacking both symbols and a library reports
            // "symbols".
            if (!ux.documentLibrary)
                return XDFileError(Kind::UnexpectedContent, "colors");
            file.colors.clear();
            file.characterStyles.clear();
            for (auto& element : ux.documentLibrary->elements) {
                // Elements of another kind are skipped here, though DocumentLibrary::decode keeps
                // only colours and character styles.
                if (auto* color = std::get_if<models::Color>(&element))
                    file.colors.push_back(std::move(*color));
                else if (auto* style = std::get_if<models::CharacterStyle>(&element))
                    file.characterStyles.push_back(std::move(*style));
            }
        }
    }

    // Done after every member, so the order of members in the archive does not matter.
    for (auto& [container, instances] : file.symbolNames) {
        // Example: instance "n1" mapped to symbol "s7" becomes "n1" to "Button" when the resources
        // list a master "Button" for "s7". A symbol id with no listed master is left as it is.
        for (auto& [instance, reference] : instances) {
            const auto master = masterNames.find(reference);
            if (master != masterNames.end())
                reference = master->second;
        }
    }
    return file;
}

} // namespace Quillet::xdfile
