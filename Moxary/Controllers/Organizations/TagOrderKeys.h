#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class Project;
class Tag;
} // namespace Quendle

namespace Moxary {

// A key strictly between two neighbours' keys (an absent one is an open end). When none can be
// made, logs `failureSentence` with the reason at error level and reports it with the project's
// identifier, and gives nothing: the change that needed the key is given up.
std::optional<std::string> makeOrderKey(const std::optional<std::string>& lower,
    const std::optional<std::string>& upper, const Quendle::Project& project,
    const QString& failureSentence);

// Tag names in the order file browsers use: case-insensitive, digits compared by value.
// Stable, so tags whose names compare equal keep the order they came in.
void sortByName(std::vector<std::shared_ptr<Quendle::Tag>>& tags);

// Plain character-code order of keys, with absent keys after all present ones.
bool orderKeyPrecedes(const std::optional<std::string>& a, const std::optional<std::string>& b);

} // namespace Moxary
