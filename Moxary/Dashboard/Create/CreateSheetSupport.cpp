/*
 * Maps an arrow key press without modifiers to the create-sheet rules' Arrow value.
 */
#include "CreateSheetSupport.h"

#include <QKeyEvent>

namespace Moxary::CreateSheetSupport {

std::optional<CreateSheetRules::Arrow> arrow(const QKeyEvent& event)
{
    // Any modifier other than the keypad flag, which arrows on a keypad carry, makes the press not
    // count as an arrow.
    if (event.modifiers() & ~(Qt::KeypadModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Left:
        return CreateSheetRules::Arrow::left;
    case Qt::Key_Right:
        return CreateSheetRules::Arrow::right;
    case Qt::Key_Up:
        return CreateSheetRules::Arrow::up;
    case Qt::Key_Down:
        return CreateSheetRules::Arrow::down;
    default:
        return std::nullopt;
    }
}

} // namespace Moxary::CreateSheetSupport
