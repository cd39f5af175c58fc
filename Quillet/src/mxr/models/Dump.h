#pragma once

#include "Color.h"
#include "Component.h"
#include "Screen.h"
#include "TextStyle.h"

#include <Quillet/src/Result.h>
#include <Quillet/src/xd/models/XDError.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Quillet::xd::models {
struct Document;
struct Interactions;
} // namespace Quillet::xd::models

namespace Quillet::xdfile {
struct XDFile;
}

namespace Quillet::mxr::models {

// The document printed by a dump: the chosen screens and components of the active XD document
// and its library's colours and text styles.
struct Dump
{
    std::string path;
    bool draft = false;
    std::vector<Screen> screens;
    std::vector<Component> components;
    std::vector<Color> colors;
    std::vector<TextStyle> textStyles;

    // Writes the dump of a document from its local-API records and, when it could be read, its
    // archive (null otherwise), laid out as toJson() lays out a dump. Each screen is converted,
    // written and let go before the next, and each artboard's node records are let go once
    // converted, so neither the whole dump nor the whole record tree beside it is held. Fails,
    // having written nothing, only for a document stored online whose selection holds symbols:
    // without the archive they cannot become components.
    static std::optional<xd::models::XDError> writeFromXd(std::ostream& out,
        const std::string& path, xd::models::Document& document,
        const xd::models::Interactions& interactions, const xdfile::XDFile* file);

    std::string toJson() const;
    // The same text written to `out` as it is laid out, without holding it whole.
    void writeJson(std::ostream& out) const;

    bool operator==(const Dump&) const = default;
};

} // namespace Quillet::mxr::models
