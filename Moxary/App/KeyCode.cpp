/*
 * Maps Qt key values and raw numbers to KeyCode cases using two tables: pairs of Qt keys and their
 * codes, and the keypad digits in order from one to nine. Lookups scan the tables linearly. A key
 * absent from both tables, such as the zero digit, has no case.
 */
#include "KeyCode.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace Moxary {

namespace {

using K = KeyCode;

constexpr std::array<std::pair<int, KeyCode>, 24> qtKeys { {
    { Qt::Key_F, K::f },
    { Qt::Key_C, K::c },
    { Qt::Key_V, K::v },
    { Qt::Key_Return, K::returnKey },
    { Qt::Key_L, K::l },
    { Qt::Key_Slash, K::slash },
    { Qt::Key_Tab, K::tab },
    { Qt::Key_Space, K::space },
    { Qt::Key_Backspace, K::deleteKey },
    { Qt::Key_Escape, K::escape },
    { Qt::Key_Delete, K::forwardDelete },
    { Qt::Key_Left, K::leftArrow },
    { Qt::Key_Right, K::rightArrow },
    { Qt::Key_Down, K::downArrow },
    { Qt::Key_Up, K::upArrow },
    { Qt::Key_1, K::one },
    { Qt::Key_2, K::two },
    { Qt::Key_3, K::three },
    { Qt::Key_4, K::four },
    { Qt::Key_5, K::five },
    { Qt::Key_6, K::six },
    { Qt::Key_7, K::seven },
    { Qt::Key_8, K::eight },
    { Qt::Key_9, K::nine },
} };

constexpr std::array<KeyCode, 9> keypadDigits { K::keypadOne, K::keypadTwo, K::keypadThree,
    K::keypadFour, K::keypadFive, K::keypadSix, K::keypadSeven, K::keypadEight, K::keypadNine };

} // namespace

std::optional<KeyCode> keyCodeFromRawValue(quint16 rawValue)
{
    for (const auto& [key, code] : qtKeys) {
        // Accepts only values that are cases in the tables, so a number between cases answers
        // none.
        if (static_cast<quint16>(code) == rawValue)
            return code;
    }
    for (KeyCode code : keypadDigits) {
        if (static_cast<quint16>(code) == rawValue)
            return code;
    }
    return std::nullopt;
}

std::optional<KeyCode> keyCodeFromQtKey(int key, bool keypad)
{
    // The keypad table's order makes the offset the index: Qt::Key_3 from the keypad gives index
    // 2, keypadThree.
    if (keypad && key >= Qt::Key_1 && key <= Qt::Key_9)
        return keypadDigits.at(static_cast<size_t>(key - Qt::Key_1));
    // The keypad's Enter is the Return key of the layout.
    if (key == Qt::Key_Enter)
        return K::returnKey;
    for (const auto& [qtKey, code] : qtKeys) {
        if (qtKey == key)
            return code;
    }
    return std::nullopt;
}

std::optional<KeyCode> keyCodeFromEvent(const QKeyEvent& event)
{
    // Only the keypad modifier is read here; other modifiers are left to the handler.
    return keyCodeFromQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

} // namespace Moxary
