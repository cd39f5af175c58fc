#pragma once

#include <Quillet/src/Result.h>
#include <Quillet/src/xdfile/XDArchive.h>
#include <Quillet/src/xdfile/XDFileError.h>
#include <Quillet/src/xdfile/models/DocumentLibrary.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quillet::xdfile {

namespace models {
struct GraphicContent;
}

// What a dump takes from the document's own archive: the component each symbol instance shows
// (the local API only names instances), and the library's colours and character styles. It owns
// everything; the archive is closed by the time it exists.
struct XDFile
{
    // Instance node id to component reference, for one container.
    using InstanceNames = std::map<std::string, std::string>;

    // Keyed by artboard id, or by "pasteboard" for the nodes outside any artboard.
    std::map<std::string, InstanceNames> symbolNames;
    std::vector<models::Color> colors;
    std::vector<models::CharacterStyle> characterStyles;

    // Reads the archive of the document that `url` names. Members larger than maxMemberBytes
    // once inflated are refused rather than read.
    static Result<XDFile, XDFileError> parse(std::string_view url, std::uint64_t maxMemberBytes);

    // Reads one member whole and decodes it as graphic content; the member is closed after.
    static Result<models::GraphicContent, XDFileError> parseGraphicContent(
        XDArchive::Member member);
};

} // namespace Quillet::xdfile
