/*
 * Pure functions behind the create sheets. kindAfterArrow walks a grid: Web, iOS and Android lie
 * in a row, macOS sits below, and Base sits left of Web on the styleguide sheet only.
 * platformWarning builds the mismatch question from displayName, and kindAfterWarning turns the
 * chosen button back into a kind.
 */
#include "CreateSheetRules.h"

#include <Moxary/Controllers/Barrels/Barrel+SearchMatch.h>

namespace Moxary::CreateSheetRules {

using Kind = Quendle::Barrel::Kind;

std::optional<Kind> kindAfterArrow(Sheet sheet, Kind selected, Arrow arrow)
{
    const bool styleguide = sheet == Sheet::styleguide;
    switch (arrow) {
    case Arrow::right:
        // Base only moves right on the styleguide sheet; on the project sheet, right from Base
        // gives nothing.
        if (selected == Kind::base && styleguide)
            return Kind::web;
        if (selected == Kind::web)
            return Kind::iOS;
        if (selected == Kind::iOS)
            return Kind::android;
        return std::nullopt;
    case Arrow::left:
        if (selected == Kind::android)
            return Kind::iOS;
        if (selected == Kind::iOS)
            return Kind::web;
        // Left from macOS also reaches Base, but only on the styleguide sheet.
        if (styleguide && (selected == Kind::web || selected == Kind::macOS))
            return Kind::base;
        return std::nullopt;
    case Arrow::down:
        // Down from any kind except macOS lands on macOS; up only leaves macOS, always going to
        // Web.
        return selected == Kind::macOS ? std::nullopt : std::optional(Kind::macOS);
    case Arrow::up:
        return selected == Kind::macOS ? std::optional(Kind::web) : std::nullopt;
    }
    return std::nullopt;
}

QString displayName(Kind kind) { return platformWord(kind).value_or(QString()); }

std::optional<PlatformWarning> platformWarning(Kind selected, std::optional<Kind> parentKind)
{
    // Example: iOS selected under a Web parent gets the question; under a Base parent, an iOS
    // parent or no parent it gets none.
    if (!parentKind || *parentKind == Kind::base || *parentKind == selected)
        return std::nullopt;
    const QString child = displayName(selected);
    const QString parent = displayName(*parentKind);
    return PlatformWarning {
        QStringLiteral("Create ") + child + QStringLiteral(" child styleguide from ") + parent
            + QStringLiteral(" parent styleguide?"),
        QStringLiteral("Creating child styleguide with a different platform-specific type from its parent styleguide is "
                       "not recommended."),
        { QStringLiteral("Create as ") + parent, QStringLiteral("Cancel"), QStringLiteral("Create Anyway") },
    };
}

std::optional<Kind> kindAfterWarning(Kind selected, Kind parentKind, int button)
{
    // Indices follow the order of PlatformWarning::buttons: 0 keeps the parent's kind, 2 keeps the
    // selection, and 1 or any other value cancels.
    switch (button) {
    case 0:
        return parentKind;
    case 2:
        return selected;
    default:
        return std::nullopt;
    }
}

} // namespace Moxary::CreateSheetRules
