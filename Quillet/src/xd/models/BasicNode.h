#pragma once

#include "Bounds.h"

#include <string>
#include <string_view>

namespace Quillet::xd::models {

// The members and operations that every node record shares. The stored "name" is the member
// `name`; displayName() is the name as the rest of the tool shows it.
struct BasicNode
{
    std::string id;
    Bounds bounds;
    Bounds visualBounds;
    std::string name;
    bool userNamed = false;
    double opacity = 1.0;
    bool visible = true;
    bool selected = false;
    bool markedForExport = false;

    // The stored name without one leading "-g-".
    std::string_view displayName() const;
    bool isVisible() const { return visible; }
    bool isSelected() const { return selected; }
    // Marked for export and at least 1 by 1 visually; a NaN size is never exportable.
    bool isExportable() const;

    friend bool operator==(const BasicNode&, const BasicNode&) = default;
};

// A fresh random version-4 UUID, lower case, 8-4-4-4-12.
std::string newIdentifier();

// Whether a stored name carries the "-g-" prefix that keeps a container's children out.
bool hasFlattenPrefix(std::string_view storedName);

} // namespace Quillet::xd::models
