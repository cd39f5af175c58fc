/*
 * Checks the three ways of reaching a KeyCode: from a raw number, from a Qt key plus a keypad
 * flag, and from a QKeyEvent.
 */
#include <Moxary/App/KeyCode.h>

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(KeyCodeTest, RawValuesAndQtKeys)
{
    struct Case
    {
        quint16 raw;
        std::optional<KeyCode> code;
    };
    // Raw values do not follow digit order (23 is five, 22 is six), and some values in between map
    // to nothing.
    const Case cases[] = {
        { 3, KeyCode::f },
        { 23, KeyCode::five },
        { 22, KeyCode::six },
        { 25, KeyCode::nine },
        { 89, KeyCode::keypadSeven },
        { 91, KeyCode::keypadEight },
        { 29, std::nullopt },
        { 82, std::nullopt },
        { 90, std::nullopt },
        { 0, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(keyCodeFromRawValue(c.raw), c.code);
    }
    EXPECT_EQ(keyCodeFromQtKey(Qt::Key_8, false), KeyCode::eight);
    EXPECT_EQ(keyCodeFromQtKey(Qt::Key_8, true), KeyCode::keypadEight);
    // Qt::Key_0 maps to nothing, both on the main keys and on the keypad.
    EXPECT_EQ(keyCodeFromQtKey(Qt::Key_0, false), std::nullopt);
    EXPECT_EQ(keyCodeFromQtKey(Qt::Key_0, true), std::nullopt);
    EXPECT_EQ(keyCodeFromQtKey(Qt::Key_Backspace, false), KeyCode::deleteKey);
    // The keypad modifier selects the keypad code even when Shift is also held.
    const QKeyEvent keypadFive(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(keyCodeFromEvent(keypadFive), KeyCode::keypadFive);
    // A Control modifier does not change the letter's code.
    const QKeyEvent commandF(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(keyCodeFromEvent(commandF), KeyCode::f);
}
