#pragma once

#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Identifier.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class Color;
class Dot;
class Flow;
class Project;
class Screen;
class User;
} // namespace Quendle

namespace Moxary {

// The dots of a loaded screen or flow board in the model graph. A dot counts as listed only when
// the list holds that very object. Nothing here sends a request; an owner whose list was never
// loaded is left alone.
namespace ScreenDots {

// Clamped to the list; a dot already listed is not inserted twice.
void insert(Quendle::Screen& screen, const std::shared_ptr<Quendle::Dot>& dot, std::size_t at,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// The position the dot had.
std::optional<std::size_t> remove(Quendle::Screen& screen, const std::shared_ptr<Quendle::Dot>& dot,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Each returns whether it changed the dot. Colours compare by their channels only.
bool updateColor(const Quendle::Screen& screen, Quendle::Dot& dot,
    std::shared_ptr<Quendle::Color> color,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool updatePosition(const Quendle::Screen& screen, Quendle::Dot& dot, std::optional<double> x,
    std::optional<double> y, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateStatus(const Quendle::Screen& screen, Quendle::Dot& dot, bool resolved,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// A new local dot, open, named after the screen's last stored dot, appended to the list; nothing
// when the list was never loaded.
std::shared_ptr<Quendle::Dot> make(Quendle::Screen& screen, std::shared_ptr<Quendle::Color> color,
    double x, double y, std::shared_ptr<Quendle::User> creator,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace ScreenDots

// The same on a flow board's dots; the flow's node under a new dot becomes its node.
namespace FlowDots {

void insert(Quendle::Flow& flow, const std::shared_ptr<Quendle::Dot>& dot, std::size_t at,
    NotificationCenter& center = NotificationCenter::defaultCenter());
std::optional<std::size_t> remove(Quendle::Flow& flow, const std::shared_ptr<Quendle::Dot>& dot,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateColor(const Quendle::Flow& flow, Quendle::Dot& dot,
    std::shared_ptr<Quendle::Color> color,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// The node identifier is always stored (none clears it), so a listed dot always changes.
bool updatePosition(const Quendle::Flow& flow, Quendle::Dot& dot, std::optional<double> x,
    std::optional<double> y, std::optional<Quendle::Identifier> nodeIdentifier, bool notify,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool updateStatus(const Quendle::Flow& flow, Quendle::Dot& dot, bool resolved,
    NotificationCenter& center = NotificationCenter::defaultCenter());

// The flow node under a board point; the flow editor's hit test.
using NodeLookup
    = std::function<std::optional<Quendle::Identifier>(const Quendle::Flow&, double x, double y)>;
std::shared_ptr<Quendle::Dot> make(Quendle::Flow& flow, std::shared_ptr<Quendle::Color> color,
    double x, double y, std::shared_ptr<Quendle::User> creator, const NodeLookup& nodeAt = {},
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace FlowDots

// The name of the next dot of a list: one more than the largest number among the stored
// (non-local) dots, a name that is no whole number counting as 1; "1" for an empty list. A number
// too large to grow stays as it is instead of wrapping around.
std::string nextDotName(const std::vector<std::shared_ptr<Quendle::Dot>>& dots);

} // namespace Moxary
