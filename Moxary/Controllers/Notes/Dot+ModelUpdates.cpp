/*
 * Keeps the dot lists of screens and flows in step with local changes, and names new dots. The
 * screen and flow variants share templates that differ only in the notification name they post.
 * Every change first checks that the dot is listed, by identity, in the owner's list, and an owner
 * whose list is not loaded accepts nothing. make builds a dot with a local identifier and the next
 * number as its name, then appends it.
 */
#include "Dot+ModelUpdates.h"
#include "NoteNotifications.h"

#include <Moxary/Foundation/Color+Hexadecimal.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Color.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/Screen.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace Moxary {

namespace {

using DotList = std::vector<std::shared_ptr<Quendle::Dot>>;

QVariant child(const void* object)
{
    return QVariant::fromValue(object);
}

// A list that is not loaded counts as not containing the dot.
std::optional<std::size_t> positionOf(const std::optional<DotList>& dots, const Quendle::Dot& dot)
{
    if (!dots)
        return std::nullopt;
    const auto found = std::find_if(
        dots->cbegin(), dots->cend(), [&dot](const auto& listed) { return listed.get() == &dot; });
    if (found == dots->cend())
        return std::nullopt;
    return static_cast<std::size_t>(found - dots->cbegin());
}

// The screen and the flow keep their dots the same way; only the names they post differ.
template <class Owner>
void insertInto(Owner& owner, const std::shared_ptr<Quendle::Dot>& dot, std::size_t at,
    const QString& name, NotificationCenter& center)
{
    // Unlike the comment thread, a dot that is already listed is not inserted again.
    if (!owner.dots() || !dot || positionOf(owner.dots(), *dot))
        return;
    const std::size_t index = std::min(at, owner.dots()->size());
    owner.modifyDots([&](std::optional<DotList>& dots) {
        dots->insert(dots->begin() + static_cast<std::ptrdiff_t>(index), dot);
    });
    ModelChangeNotification::post(
        center, name, ChangeType::insert, static_cast<qint64>(index), child(dot.get()), &owner);
}

template <class Owner>
std::optional<std::size_t> removeFrom(Owner& owner, const std::shared_ptr<Quendle::Dot>& dot,
    const QString& name, NotificationCenter& center)
{
    if (!dot)
        return std::nullopt;
    const auto index = positionOf(owner.dots(), *dot);
    if (!index)
        return std::nullopt;
    owner.modifyDots([&](std::optional<DotList>& dots) {
        dots->erase(dots->begin() + static_cast<std::ptrdiff_t>(*index));
    });
    ModelChangeNotification::post(
        center, name, ChangeType::remove, static_cast<qint64>(*index), child(dot.get()), &owner);
    return index;
}

template <class Owner>
bool updateColorIn(const Owner& owner, Quendle::Dot& dot, std::shared_ptr<Quendle::Color> color,
    const QString& name, NotificationCenter& center)
{
    // Colors are compared by their components, so a new but equal color object is no change; a
    // null color is refused.
    if (!color || (dot.color() && hasEqualComponents(*dot.color(), *color)))
        return false;
    if (!positionOf(owner.dots(), dot))
        return false;
    dot.setColor(std::move(color));
    ModelChangeNotification::post(center, name, QStringList { DotKeyPath::color }, &dot);
    return true;
}

template <class Owner>
bool updateStatusIn(const Owner& owner, Quendle::Dot& dot, bool resolved, const QString& name,
    NotificationCenter& center)
{
    const auto status = resolved ? Quendle::Dot::Status::resolved : Quendle::Dot::Status::open;
    if (dot.status() == status || !positionOf(owner.dots(), dot))
        return false;
    dot.setStatus(status);
    ModelChangeNotification::post(center, name, QStringList { DotKeyPath::status }, &dot);
    return true;
}

// Returns the key paths of the coordinates it set, empty when both are absent.
QStringList applyPosition(Quendle::Dot& dot, std::optional<double> x, std::optional<double> y)
{
    QStringList keyPaths;
    if (x) {
        dot.setX(*x);
        keyPaths << DotKeyPath::x;
    }
    if (y) {
        dot.setY(*y);
        keyPaths << DotKeyPath::y;
    }
    return keyPaths;
}

// Null when the owner's dots are not loaded, so make then inserts nothing.
std::shared_ptr<Quendle::Dot> newDot(const std::optional<DotList>& dots,
    std::shared_ptr<Quendle::Color> color, double x, double y,
    std::shared_ptr<Quendle::User> creator)
{
    if (!dots)
        return nullptr;
    return Quendle::Dot::create(Quendle::Identifier::local(), Quendle::Dot::Status::open,
        nextDotName(*dots), std::move(creator), x, y, std::move(color), {});
}

// Accepts an optional leading "+" and a whole decimal number with nothing after it; "", "+", "12a"
// and out-of-range values give nothing.
std::optional<long long> wholeNumber(const std::string& text)
{
    long long value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto [rest, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || rest != end || begin == end)
        return std::nullopt;
    return value;
}

} // namespace

std::string nextDotName(const std::vector<std::shared_ptr<Quendle::Dot>>& dots)
{
    if (dots.empty())
        return "1";
    // The first dot is the starting pick even when it is local; later local dots are skipped, and
    // names that are not numbers count as 1.
    const Quendle::Dot* picked = dots.front().get();
    long long pickedNumber = wholeNumber(picked->name()).value_or(1);
    for (auto it = dots.cbegin() + 1; it != dots.cend(); ++it) {
        if ((*it)->identifier().isLocal())
            continue;
        const long long number = wholeNumber((*it)->name()).value_or(1);
        if (number > pickedNumber) {
            picked = it->get();
            pickedNumber = number;
        }
    }
    // Example: names "2", "7", "x" pick "7" and give "8"; names "x", "1" keep "x" as the pick and
    // give "1".
    if (!wholeNumber(picked->name()))
        return "1";
    // One past the largest long long, spelled out because adding one would overflow.
    if (pickedNumber == std::numeric_limits<long long>::max())
        return "9223372036854775808";
    return std::to_string(pickedNumber + 1);
}

namespace ScreenDots {

void insert(Quendle::Screen& screen, const std::shared_ptr<Quendle::Dot>& dot, std::size_t at,
    NotificationCenter& center)
{
    insertInto(screen, dot, at, NoteNotification::screenDotsDidChange, center);
}

std::optional<std::size_t> remove(
    Quendle::Screen& screen, const std::shared_ptr<Quendle::Dot>& dot, NotificationCenter& center)
{
    return removeFrom(screen, dot, NoteNotification::screenDotsDidChange, center);
}

bool updateColor(const Quendle::Screen& screen, Quendle::Dot& dot,
    std::shared_ptr<Quendle::Color> color, NotificationCenter& center)
{
    return updateColorIn(screen, dot, std::move(color), NoteNotification::dotDidChange, center);
}

bool updatePosition(const Quendle::Screen& screen, Quendle::Dot& dot, std::optional<double> x,
    std::optional<double> y, bool notify, NotificationCenter& center)
{
    // The coordinates are set whether or not notify is true; notify only decides whether a
    // notification is posted.
    if (!positionOf(screen.dots(), dot))
        return false;
    const QStringList keyPaths = applyPosition(dot, x, y);
    // With neither coordinate given nothing changed, so the result is false.
    if (keyPaths.isEmpty())
        return false;
    if (notify)
        ModelChangeNotification::post(center, NoteNotification::dotDidChange, keyPaths, &dot);
    return true;
}

bool updateStatus(
    const Quendle::Screen& screen, Quendle::Dot& dot, bool resolved, NotificationCenter& center)
{
    return updateStatusIn(screen, dot, resolved, NoteNotification::dotDidChange, center);
}

std::shared_ptr<Quendle::Dot> make(Quendle::Screen& screen, std::shared_ptr<Quendle::Color> color,
    double x, double y, std::shared_ptr<Quendle::User> creator, NotificationCenter& center)
{
    auto dot = newDot(screen.dots(), std::move(color), x, y, std::move(creator));
    // Appended at the end of the screen's list.
    if (dot)
        insert(screen, dot, screen.dots()->size(), center);
    return dot;
}

} // namespace ScreenDots

namespace FlowDots {

void insert(Quendle::Flow& flow, const std::shared_ptr<Quendle::Dot>& dot, std::size_t at,
    NotificationCenter& center)
{
    insertInto(flow, dot, at, NoteNotification::flowDotsDidChange, center);
}

std::optional<std::size_t> remove(
    Quendle::Flow& flow, const std::shared_ptr<Quendle::Dot>& dot, NotificationCenter& center)
{
    return removeFrom(flow, dot, NoteNotification::flowDotsDidChange, center);
}

bool updateColor(const Quendle::Flow& flow, Quendle::Dot& dot,
    std::shared_ptr<Quendle::Color> color, NotificationCenter& center)
{
    return updateColorIn(flow, dot, std::move(color), NoteNotification::flowDotDidChange, center);
}

bool updatePosition(const Quendle::Flow& flow, Quendle::Dot& dot, std::optional<double> x,
    std::optional<double> y, std::optional<Quendle::Identifier> nodeIdentifier, bool notify,
    NotificationCenter& center)
{
    if (!positionOf(flow.dots(), dot))
        return false;
    QStringList keyPaths = applyPosition(dot, x, y);
    // The node identifier is always replaced, so passing none clears it, and the result is true
    // even when no coordinate is given.
    dot.setNodeIdentifier(std::move(nodeIdentifier));
    keyPaths << DotKeyPath::nodeIdentifier;
    if (notify)
        ModelChangeNotification::post(center, NoteNotification::flowDotDidChange, keyPaths, &dot);
    return true;
}

bool updateStatus(
    const Quendle::Flow& flow, Quendle::Dot& dot, bool resolved, NotificationCenter& center)
{
    return updateStatusIn(flow, dot, resolved, NoteNotification::flowDotDidChange, center);
}

std::shared_ptr<Quendle::Dot> make(Quendle::Flow& flow, std::shared_ptr<Quendle::Color> color,
    double x, double y, std::shared_ptr<Quendle::User> creator, const NodeLookup& nodeAt,
    NotificationCenter& center)
{
    auto dot = newDot(flow.dots(), std::move(color), x, y, std::move(creator));
    if (!dot)
        return nullptr;
    if (nodeAt) {
        // The lookup, when given, can attach the node under (x, y); when it finds no match the dot
        // has no node.
        if (auto node = nodeAt(flow, x, y))
            dot->setNodeIdentifier(std::move(*node));
    }
    insert(flow, dot, flow.dots()->size(), center);
    return dot;
}

} // namespace FlowDots

} // namespace Moxary
