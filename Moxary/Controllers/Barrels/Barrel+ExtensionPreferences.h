#pragma once

#include <memory>
#include <vector>

namespace Quendle {
class Barrel;
class Extension;
} // namespace Quendle

namespace Moxary {

class BarrelPreferencesController;

// The barrel's extensions followed by its local ones (an absent list counts as empty).
std::vector<std::shared_ptr<Quendle::Extension>> allExtensions(const Quendle::Barrel& barrel);

// The extensions of the list that the barrel's local preferences ("Extensions") mark enabled, in
// list order. An extension without a usable entry counts as enabled. While the barrel has no
// entries yet, they are written first: a barrel's only extension is enabled, of several only the
// default ones.
std::vector<std::shared_ptr<Quendle::Extension>> filterEnabledExtensions(
    const std::vector<std::shared_ptr<Quendle::Extension>>& extensions, const Quendle::Barrel& barrel,
    BarrelPreferencesController& preferences);
std::vector<std::shared_ptr<Quendle::Extension>> filterEnabledExtensions(
    const std::vector<std::shared_ptr<Quendle::Extension>>& extensions, const Quendle::Barrel& barrel);

} // namespace Moxary
