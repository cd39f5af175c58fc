#pragma once

#include "Snapshot.h"

#include <map>
#include <string>
#include <vector>

namespace Quillet::xd::models {
struct Artboard;
struct Trigger;
} // namespace Quillet::xd::models

namespace Quillet::mxr::models {

struct Screen
{
    std::string sourceId;
    std::string name;
    Version latestVersion;

    // The screen of an artboard. componentNames maps the artboard's symbol instances to their
    // component references; it is null when the archive could not tell them.
    static Screen fromXd(const xd::models::Artboard& artboard,
        const std::vector<xd::models::Trigger>& triggers,
        const std::map<std::string, std::string>* componentNames);

    bool operator==(const Screen&) const = default;
};

} // namespace Quillet::mxr::models
