/*
 * Tests how a TextFormatter attached through TextFormatterBinding limits what users can type,
 * commit or paste into a QLineEdit or QTextEdit, while text set from code passes unchanged. A
 * table of cases replays keyboard, input-method and clipboard actions on a fresh field and checks
 * the final text and cursor. Further tests cover refused input signals, replacing and removing a
 * binding, and CharacterLimits choosing configured counts over built-in fallbacks.
 */
#include <Moxary/Views/Text/CharacterLimits.h>
#include <Moxary/Views/Text/TextFormatterBinding.h>
#include <Quendle/APIConfiguration.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// The expectations count this as two QString units: "a" plus it leaves the cursor at 3, and it is
// refused where only one unit of room is left.
const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");

// Wraps a Format in a shared formatter, the form that attach takes.
std::shared_ptr<const TextFormatter> formatterFor(const TextFormatter::Format& format)
{
    return std::make_shared<TextFormatter>(format);
}

// One user action on a field, as the keyboard and clipboard deliver it.
struct Action
{
    // selectTwoAfterPrefix and end only move the cursor or selection; type, commit and paste carry
    // text.
    enum Kind { type, commit, paste, selectAll, selectTwoAfterPrefix, backspace, end };
    Kind kind;
    QString text = {};
};

void perform(QWidget* field, const Action& action)
{
    switch (action.kind) {
    case Action::type:
        QTest::keyClicks(field, action.text);
        break;
    case Action::commit: {
        // How an emoji picker or an input method delivers text.
        QInputMethodEvent event;
        event.setCommitString(action.text);
        QApplication::sendEvent(field, &event);
        break;
    }
    case Action::paste:
        // Going through the clipboard and Ctrl+V makes the field run its own paste path, so the
        // binding sees a paste and not typing.
        QApplication::clipboard()->setText(action.text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Action::selectAll:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        break;
    case Action::selectTwoAfterPrefix:
        // Shift and the arrow keys, as a user selects.
        QTest::keyClick(field, Qt::Key_Home);
        // Right after Home steps past the first character, so the two shifted steps select units 1
        // and 2; on "#123456" that is "12".
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        break;
    case Action::backspace:
        QTest::keyClick(field, Qt::Key_Backspace);
        break;
    case Action::end:
        QTest::keyClick(field, Qt::Key_End);
        break;
    }
}

} // namespace

// Each case starts from a new field, replays its actions and checks text and cursor. For example,
// a hexadecimal field holds at most seven units ("#123456" is full), so pasting "abcdef" after
// "#12" has four units of room and keeps "abcd", giving "#12abcd" with the cursor at 7.
TEST(TextFormatterBinding, LineEditEditTable)
{
    struct Case
    {
        const char* name;
        TextFormatter::Format format;
        QString initial;
        QList<Action> actions;
        QString text;
        int cursor;
    };
    const auto hex = TextFormatter::Format::hexadecimalColor();
    const auto opacity = TextFormatter::Format::opacity();
    // A limit of four: "abc" leaves one unit, too little for the two-unit emoji.
    const TextFormatter::Format four(std::nullopt, QString(), 4);
    const Case cases[] = {
        { "typing into an empty hexadecimal field brings the prefix", hex, "",
            { { Action::type, "a" } }, "#a", 2 },
        { "typing over the selected text keeps the prefix", hex, "#1234",
            { { Action::selectAll }, { Action::type, "f" } }, "#f", 2 },
        { "a full field takes no more", hex, "#123456", { { Action::end }, { Action::type, "7" } },
            "#123456", 7 },
        { "a paste is cut to the room left", hex, "#12",
            { { Action::end }, { Action::paste, "abcdef" } }, "#12abcd", 7 },
        { "a paste over a selection of a full field replaces only what fits", hex, "#123456",
            { { Action::selectTwoAfterPrefix }, { Action::paste, "abcdef" } }, "#ab3456", 3 },
        { "characters outside the set change nothing", hex, "#12",
            { { Action::end }, { Action::type, "g" }, { Action::paste, "1x" } }, "#12", 3 },
        { "letters never reach an opacity field", opacity, "", { { Action::type, "5a0" } }, "50",
            2 },
        { "five pasted digits keep three", opacity, "", { { Action::paste, "12345" } }, "123", 3 },
        { "deleting the prefix brings it back", hex, "#",
            { { Action::end }, { Action::backspace } }, "#", 1 },
        { "an emoji that does not fit whole stays out", four, "abc",
            { { Action::end }, { Action::commit, emoji } }, "abc", 3 },
        { "a pasted pair of emoji keeps the one that fits whole", four, "a",
            { { Action::end }, { Action::paste, emoji + emoji } }, "a" + emoji, 3 },
        { "text set from code is taken as it is", opacity, "98765", {}, "98765", 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit field;
        field.setText(c.initial);
        TextFormatterBinding::attach(&field, formatterFor(c.format));
        // Setting the text again with the binding in place shows that code-set text is not cut:
        // the last case keeps five digits in an opacity field that takes three from typing.
        field.setText(c.initial);
        for (const Action& action : c.actions)
            perform(&field, action);
        EXPECT_EQ(field.text(), c.text);
        EXPECT_EQ(field.cursorPosition(), c.cursor);
    }
}

// The spies are made after "12" is typed, so they count only the refused "x": one rejection and no
// textEdited, since the text never changed.
TEST(TextFormatterBinding, RefusedEditKeepsTheTextAndReportsIt)
{
    QLineEdit field;
    TextFormatterBinding::attach(&field, formatterFor(TextFormatter::Format::opacity()));
    QTest::keyClicks(&field, QStringLiteral("12"));
    QSignalSpy rejected(&field, &QLineEdit::inputRejected);
    QSignalSpy edited(&field, &QLineEdit::textEdited);
    QTest::keyClicks(&field, QStringLiteral("x"));
    EXPECT_EQ(field.text(), QStringLiteral("12"));
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(edited.count(), 0);
}

// A second attach replaces the first binding, so the six-character limit applies. After detach the
// field has no validator and typing is no longer limited.
TEST(TextFormatterBinding, AttachReplacesAndDetachRemoves)
{
    QLineEdit field;
    auto first = formatterFor(TextFormatter::Format::opacity());
    TextFormatterBinding::attach(&field, first);
    auto second = formatterFor(TextFormatter::Format::verificationCode());
    TextFormatterBinding::attach(&field, second);
    ASSERT_TRUE(TextFormatterBinding::of(&field));
    EXPECT_EQ(TextFormatterBinding::of(&field)->formatter().format().maxCharacterCount(), 6);
    QTest::keyClicks(&field, QStringLiteral("12345678"));
    EXPECT_EQ(field.text(), QStringLiteral("123456"));
    TextFormatterBinding::detach(&field);
    EXPECT_FALSE(TextFormatterBinding::of(&field));
    EXPECT_EQ(field.validator(), nullptr);
    QTest::keyClicks(&field, QStringLiteral("ab"));
    EXPECT_EQ(field.text(), QStringLiteral("123456ab"));
}

// The limit is ten and eight units are typed, so only "ab" of the pasted "abcde" fits and the
// caret ends at 10; a further "z" is refused, but setPlainText is not limited.
TEST(TextFormatterBinding, TextEditPasteIsCutAndTheCaretFollows)
{
    QTextEdit view;
    TextFormatterBinding::attach(
        &view, formatterFor(TextFormatter::Format(std::nullopt, QString(), 10)));
    QTest::keyClicks(&view, QStringLiteral("12345678"));
    ASSERT_EQ(view.toPlainText(), QStringLiteral("12345678"));
    QSignalSpy changed(&view, &QTextEdit::textChanged);
    QApplication::clipboard()->setText(QStringLiteral("abcde"));
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("12345678ab"));
    EXPECT_EQ(view.textCursor().position(), 10);
    EXPECT_GE(changed.count(), 1);

    QTest::keyClicks(&view, QStringLiteral("z"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("12345678ab"));
    view.setPlainText(QStringLiteral("text set from code is longer"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("text set from code is longer"));
}

// Without a configuration, or with one that lacks the characterCount record, the fallback counts
// apply; once the record is set, its values are returned instead.
TEST(CharacterLimits, ConfigurationWinsOverTheFallback)
{
    using Kind = CharacterLimits::Kind;
    EXPECT_EQ(CharacterLimits::limit(Kind::versionCommitMessage, nullptr), 1024);
    EXPECT_EQ(CharacterLimits::limit(Kind::workflowStatusName, nullptr), 20);
    Quendle::APIConfiguration configuration;
    EXPECT_EQ(CharacterLimits::limit(Kind::email, &configuration), 256)
        << "a configuration without the record keeps the fallback";
    configuration.characterCount = std::make_shared<Quendle::APIConfiguration::CharacterCount>();
    configuration.characterCount->email = 320;
    configuration.characterCount->organizationSectionLinkName = 60;
    EXPECT_EQ(CharacterLimits::limit(Kind::email, &configuration), 320);
    EXPECT_EQ(CharacterLimits::limit(Kind::organizationSectionLinkName, &configuration), 60);
}
