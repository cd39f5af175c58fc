/*
 * Computes from barrel and UI state what a project or styleguide card shows: its selection state
 * and colour, its platform label, its workflow-status chip, its pin button, what appears on hover
 * and where its menu opens. The functions keep no state; each one returns plain values for the
 * card's widgets to apply.
 */
#include "BarrelCardLooks.h"

#include <Moxary/Controllers/Barrels/Barrel+SearchMatch.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>
#include <Quendle/WorkflowStatus.h>

#include <QPoint>

namespace Moxary::BarrelCardLooks {

namespace {

// This yellow is both the onboarding sample's dot and the highlight frame of active cards.
const QColor sampleYellow(254, 207, 51);
const QColor noStatusGrey(193, 190, 193);

// A missing status counts as not active.
bool isActive(std::optional<Quendle::Barrel::Status> status) { return status == Quendle::Barrel::Status::active; }

bool isOnboarding(const Quendle::Barrel& barrel)
{
    // Only a Quendle::Project can be onboarding, so styleguides give false.
    const auto* project = dynamic_cast<const Quendle::Project*>(&barrel);
    return project && project->projectKind == Quendle::Project::ProjectKind::onboarding;
}

} // namespace

AppearanceState appearanceState(bool isSelected, bool isHighlighted, bool isEmphasized)
{
    // Without focus, any selection or highlight becomes unemphasized; with focus, selection
    // outranks highlight. For example, a selected and highlighted card gives selected when focused
    // and unemphasized when not.
    if (!isEmphasized)
        return isSelected || isHighlighted ? AppearanceState::unemphasized : AppearanceState::none;
    if (isSelected)
        return AppearanceState::selected;
    return isHighlighted ? AppearanceState::highlighted : AppearanceState::none;
}

std::optional<ColorRef> selectionColor(std::optional<Quendle::Barrel::Status> status, AppearanceState state)
{
    switch (state) {
    case AppearanceState::none:
        return std::nullopt;
    case AppearanceState::unemphasized:
        return Colors::unemphasizedSelectedContentBackgroundColor();
    case AppearanceState::selected:
        // A selected card whose status is not active stays grey even in a focused list.
        return isActive(status) ? Colors::controlAccent() : Colors::unemphasizedSelectedContentBackgroundColor();
    case AppearanceState::highlighted:
        // Only active cards get the highlight frame.
        return isActive(status) ? std::optional(ColorRef(sampleYellow)) : std::nullopt;
    }
    // This is reached only for values outside the enum.
    return std::nullopt;
}

QString platformLabel(std::optional<Quendle::Barrel::Kind> kind)
{
    // The card prints the platform words in capitals, but for the two that are written in
    // mixed case by their makers.
    const QString word = platformWord(kind).value_or(QString());
    // The comparison is on the optional kind, so a missing kind never keeps its case, and its word
    // is empty anyway.
    const bool keepsCase = kind == Quendle::Barrel::Kind::iOS || kind == Quendle::Barrel::Kind::macOS;
    return keepsCase ? word : word.toUpper();
}

WorkflowStatusLook workflowStatusLook(const Quendle::Barrel& barrel, bool isMember)
{
    WorkflowStatusLook look;
    // There are three cases in order: a status from the service (with its colour, or grey when it
    // has none), the onboarding sample, and otherwise "No status", which alone stays hidden until
    // hover.
    if (barrel.workflowStatus) {
        look.title = QString::fromStdString(barrel.workflowStatus->name);
        const Quendle::Color* color = barrel.workflowStatus->color.get();
        look.dotColor = color ? QColor::fromRgbF(float(color->red() / 255), float(color->green() / 255),
                                    float(color->blue() / 255), float(color->alpha()))
                              : noStatusGrey;
        look.isShownWithoutHover = true;
    } else if (isOnboarding(barrel)) {
        look.title = QStringLiteral("Sample Project");
        look.dotColor = sampleYellow;
        look.isShownWithoutHover = true;
    } else {
        look.title = QStringLiteral("No status");
        look.dotColor = noStatusGrey;
    }
    // Inactive cards are drawn at half opacity, and the chip is clickable only on active cards for
    // members.
    look.alpha = isActive(barrel.status) ? 1 : 0.5;
    look.isEnabled = isActive(barrel.status) && isMember;
    return look;
}

PinLook pinLook(const BarrelPinStatus& status, bool isPointerOverPin)
{
    // A pin status without a state looks the same as canPin.
    if (!status.state)
        return { QStringLiteral("icPin"), true, false, false };
    switch (*status.state) {
    case BarrelPinStatus::AvailabilityState::canPin:
        return { QStringLiteral("icPin"), true, false, false };
    case BarrelPinStatus::AvailabilityState::disabled:
        return { QStringLiteral("icPinDisabled"), true, false, false };
    case BarrelPinStatus::AvailabilityState::pinned:
        // A pinned card shows the unpin icon in a box under the pointer, and otherwise the
        // accent-tinted selected icon with no background.
        if (isPointerOverPin)
            return { QStringLiteral("icUnpin"), true, true, false };
        return { QStringLiteral("icPinSelected"), false, true, true };
    }
    return {};
}

HoverLook hoverLook(const Quendle::Barrel& barrel, bool hovered, bool hasMenu, bool showsWorkflowStatusButton,
    const BarrelPinStatus& pinStatus, bool hasRole)
{
    HoverLook look;
    look.settingsShown = hovered && hasMenu;
    // Workflow statuses belong to projects; a styleguide that carries one from the service gets no
    // button, since the styleguides list has nothing to do with a click on it.
    const bool isStyleguide = dynamic_cast<const Quendle::Styleguide*>(&barrel) != nullptr;
    // The button shows for the onboarding sample, for a set status, or on hover when the button is
    // wanted, and never for a styleguide.
    look.workflowStatusShown = !isStyleguide
        && (isOnboarding(barrel) || barrel.workflowStatus != nullptr || (hovered && showsWorkflowStatusButton));
    // Without a pin state, pinShown stays nullopt so the pin is left as it is. A pinned pin stays
    // visible without hover.
    if (pinStatus.state)
        look.pinShown = pinStatus.state == BarrelPinStatus::AvailabilityState::pinned || hovered;
    // Hovering a card whose user has no role swaps the members view for the join button.
    look.joinShown = hovered && !hasRole;
    look.membersShown = !look.joinShown;
    return look;
}

QPoint settingsMenuLocation(bool isProjectCard, const BarrelPinStatus& pinStatus)
{
    // For example, a project card with an available pin opens its menu at (48, 60).
    QPoint location = isProjectCard ? QPoint(48, 24) : QPoint(36, 12);
    if (pinStatus.isAvailable())
        location.ry() += 36;
    return location;
}

} // namespace Moxary::BarrelCardLooks
