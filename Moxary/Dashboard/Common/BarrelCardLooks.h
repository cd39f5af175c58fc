#pragma once

#include <Moxary/Controllers/Barrels/BarrelPinStatus.h>
#include <Moxary/Views/Kit/ColorRef.h>

#include <Quendle/Barrel.h>

#include <QColor>
#include <QString>

#include <optional>

namespace Quendle {
class Barrel;
class Identifier;
} // namespace Quendle

// What a project or styleguide card shows in each state; the card's widgets only apply it.
namespace Moxary::BarrelCardLooks {

enum class AppearanceState { none, unemphasized, selected, highlighted };

// A focused list shows selection in the accent colour, an unfocused one in grey.
AppearanceState appearanceState(bool isSelected, bool isHighlighted, bool isEmphasized);
// The selection frame's colour; nothing draws the plain thin border instead.
std::optional<ColorRef> selectionColor(std::optional<Quendle::Barrel::Status> status, AppearanceState state);

// The platform word as the card prints it ("ANDROID", "iOS"); empty without a platform.
QString platformLabel(std::optional<Quendle::Barrel::Kind> kind);

struct WorkflowStatusLook
{
    QString title;
    QColor dotColor;
    bool isShownWithoutHover = false;
    qreal alpha = 1;
    bool isEnabled = false;
};
// `isMember`: the signed-in user is among the barrel's members, whatever the role.
WorkflowStatusLook workflowStatusLook(const Quendle::Barrel& barrel, bool isMember);

struct PinLook
{
    QString image;
    bool drawsBackground = true;
    bool isBoxShown = false;
    bool isTintedWithAccent = false;
};
PinLook pinLook(const BarrelPinStatus& status, bool isPointerOverPin);

struct HoverLook
{
    bool settingsShown = false;
    bool workflowStatusShown = false;
    std::optional<bool> pinShown; // nothing: left as it is
    bool joinShown = false;
    bool membersShown = true;
};
// `hasMenu`: the card's menu has entries; `role`: the signed-in user's role in the barrel.
HoverLook hoverLook(const Quendle::Barrel& barrel, bool hovered, bool hasMenu, bool showsWorkflowStatusButton,
    const BarrelPinStatus& pinStatus, bool hasRole);

// Where the settings button's menu opens in the card: below the pin when there is one.
QPoint settingsMenuLocation(bool isProjectCard, const BarrelPinStatus& pinStatus);

} // namespace Moxary::BarrelCardLooks
