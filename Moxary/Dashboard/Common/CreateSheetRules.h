#pragma once

#include <Quendle/Barrel.h>

#include <QString>
#include <QStringList>

#include <optional>

// The platform choices of the create-project and create-styleguide sheets.
namespace Moxary::CreateSheetRules {

enum class Sheet { project, styleguide };
enum class Arrow { left, right, up, down };

// The platform an arrow key moves the selection to; nothing when the key has no move there (the
// key then goes on to the window). Base is offered by the styleguide sheet only.
std::optional<Quendle::Barrel::Kind> kindAfterArrow(Sheet sheet, Quendle::Barrel::Kind selected, Arrow arrow);

// "Android", "iOS", "Web", "macOS", "Base".
QString displayName(Quendle::Barrel::Kind kind);

// The question asked before a child styleguide of another platform than its parent is created;
// nothing when none is needed (no parent kind, a Base parent, or the same platform).
struct PlatformWarning
{
    QString message;
    QString informativeText;
    QStringList buttons; // "Create as <parent>", "Cancel", "Create Anyway"
};
std::optional<PlatformWarning> platformWarning(
    Quendle::Barrel::Kind selected, std::optional<Quendle::Barrel::Kind> parentKind);
// The kind sent after the warning's answer (its button index); nothing for "Cancel".
std::optional<Quendle::Barrel::Kind> kindAfterWarning(
    Quendle::Barrel::Kind selected, Quendle::Barrel::Kind parentKind, int button);

} // namespace Moxary::CreateSheetRules
