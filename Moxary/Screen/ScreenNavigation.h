#pragma once

#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Screen;
class VariantGroup;
} // namespace Quendle

namespace Moxary {

// Which screen the screen window shows: the base screen (the member of the navigation order that
// stands for its variant group) and, when set, the member of that group on display.
struct ScreenIdentifiers
{
    Quendle::Identifier screenIdentifier;
    std::optional<Quendle::Identifier> variantIdentifier;

    bool operator==(const ScreenIdentifiers&) const = default;
};

using ScreenList = std::vector<std::shared_ptr<Quendle::Screen>>;

namespace ScreenNavigation {

// Any member of a variant group makes the group's first loaded screen the base and the named one
// the variant; none when the identifier is found nowhere.
std::optional<ScreenIdentifiers> resolve(
    const ScreenList& screens, const Quendle::Identifier& identifier);

// What a change of a variant group means for the shown identifiers.
struct Reconciliation
{
    enum class Kind {
        // Nothing for the identifiers; the variants navigator is brought up to date.
        updateNavigator,
        // New identifiers; the screen is reloaded.
        show,
        // The group does not concern the window.
        none,
    };
    Kind kind = Kind::none;
    ScreenIdentifiers identifiers;
    // For a group whose base screen left it: the screen heading it now, to list after the shown
    // one.
    std::shared_ptr<Quendle::Screen> insertedScreen;
    std::size_t insertionIndex = 0;
};
// The base screen is the one shown as `screenIdentifier`, looked up by the caller in the project.
Reconciliation reconcile(const ScreenIdentifiers& identifiers, const Quendle::VariantGroup& group,
    const ScreenList& screens, const std::shared_ptr<Quendle::Screen>& baseScreen);

// The position in the navigation order: the listed variant first, else the listed base screen.
std::optional<std::size_t> position(
    const ScreenList& screens, const ScreenIdentifiers& identifiers);
bool canShowPrevious(const ScreenList& screens, const ScreenIdentifiers& identifiers);
bool canShowNext(const ScreenList& screens, const ScreenIdentifiers& identifiers);
std::shared_ptr<Quendle::Screen> previousScreen(
    const ScreenList& screens, const ScreenIdentifiers& identifiers);
// From a screen that is not listed, the next one is the second of the list.
std::shared_ptr<Quendle::Screen> nextScreen(
    const ScreenList& screens, const ScreenIdentifiers& identifiers);
// The identifiers that show a screen picked from the navigation order.
ScreenIdentifiers identifiersShowing(const Quendle::Screen& screen);

} // namespace ScreenNavigation

} // namespace Moxary
