#pragma once

#include <QtGlobal>

#include <optional>

class QKeyEvent;

namespace Moxary {

// The keys the application's keyboard handlers react to, numbered by the virtual key codes of the
// ANSI layout that the design documents and shortcuts were written against. A handler turns a key
// event into one and acts on the cases it knows; any other key is left to the default handling.
// Modifiers are not part of it: a handler reads them from the event itself.
enum class KeyCode : quint16 {
    f = 3,
    c = 8,
    v = 9,
    returnKey = 36,
    l = 37,
    slash = 44,
    tab = 48,
    space = 49,
    deleteKey = 51,
    escape = 53,
    forwardDelete = 117,
    leftArrow = 123,
    rightArrow = 124,
    downArrow = 125,
    upArrow = 126,
    one = 18,
    two = 19,
    three = 20,
    four = 21,
    five = 23,
    six = 22,
    seven = 26,
    eight = 28,
    nine = 25,
    keypadOne = 83,
    keypadTwo = 84,
    keypadThree = 85,
    keypadFour = 86,
    keypadFive = 87,
    keypadSix = 88,
    keypadSeven = 89,
    keypadEight = 91,
    keypadNine = 92,
};

// The case of a key code, none for any other code.
std::optional<KeyCode> keyCodeFromRawValue(quint16 rawValue);
// The case of a Qt key (digits of the keypad when `keypad`), none for any other key.
std::optional<KeyCode> keyCodeFromQtKey(int key, bool keypad);
std::optional<KeyCode> keyCodeFromEvent(const QKeyEvent& event);

} // namespace Moxary
