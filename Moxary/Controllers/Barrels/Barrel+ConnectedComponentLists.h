#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class ConnectedComponent;
} // namespace Quendle

namespace Moxary {

class NotificationCenter;

// A connected component with the place it has, or had, in its barrel's list.
struct PlacedConnectedComponent
{
    std::shared_ptr<Quendle::ConnectedComponent> component;
    std::size_t position = 0;
};

// Edits of a barrel's connected-component list. With `notify`, each announces the list as changed
// ("BarrelDidChangeNotification" naming "connectedComponents"); callers that make several edits
// as one change pass false and announce once themselves.

// Takes these very objects out of the list. The answer gives each removed one with the place it
// had, in list order, so that inserting them again puts the list back as it was; nothing when the
// barrel has no list.
std::optional<std::vector<PlacedConnectedComponent>> removeConnectedComponents(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::ConnectedComponent>>& components, NotificationCenter& center,
    bool notify);
// Inserts each at its place in turn (a place past the end appends); an absent list is made first.
void insertConnectedComponents(Quendle::Barrel& barrel, const std::vector<PlacedConnectedComponent>& components,
    NotificationCenter& center, bool notify);
// Appends at the end of the list, through the insertion above.
void appendConnectedComponents(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::ConnectedComponent>>& components, NotificationCenter& center,
    bool notify);

} // namespace Moxary
