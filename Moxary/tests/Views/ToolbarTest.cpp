/*
 * Checks the toolbar's layout and keys, and the rename sheet built on it, on real widgets using
 * GoogleTest and Qt's test helpers. The toolbar tests compare geometries with numbers built from
 * buttonWidth and fixed margins. The rename tests present a RenameViewController through a
 * RecordingPresenter, then read back its responses, dismissals, enabled state and geometry. Rename
 * tests end with flushDeletes, so a controller dismissed in one case is destroyed before the next
 * case builds its own.
 */
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/RenameViewController.h>
#include <Moxary/Views/Kit/Sheet.h>
#include <Moxary/Views/Kit/Toolbar.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/tests/Support/RecordingPresenter.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::RecordingPresenter;

namespace {

// Expected width of a toolbar button: the title's advance in the application font plus 24, never
// under 72. A title 40 wide gives max(72, 64) = 72, which is why "Cancel" is expected at exactly
// 72.
int buttonWidth(const QString& title)
{
    return std::max(72, QFontMetrics(QApplication::font()).horizontalAdvance(title) + 24);
}

void flushDeletes()
{
    // Runs pending DeferredDelete events now, so objects handed to deleteLater are destroyed
    // without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(Toolbar, ButtonsSitAtTheTrailingEndTwelveApart)
{
    Toolbar toolbar;
    toolbar.submitButton()->setTitle(QStringLiteral("Create Project"));
    // Resized to 100 high, yet 40 is expected below, so the toolbar keeps its own height.
    toolbar.resize(400, 100);
    toolbar.show();
    EXPECT_EQ(toolbar.height(), 40);
    const QRect submit = toolbar.submitButton()->geometry();
    const QRect cancel = toolbar.cancelButton()->geometry();
    // Submit sits 12 from the trailing edge, 8 from the top and 24 high. On a 400-wide toolbar its
    // left is 400 − 12 − width.
    EXPECT_EQ(submit,
        QRect(400 - 12 - buttonWidth(QStringLiteral("Create Project")), 8,
            buttonWidth(QStringLiteral("Create Project")), 24));
    // Cancel sits 12 before submit, at the 72 minimum width.
    EXPECT_EQ(cancel, QRect(submit.left() - 12 - 72, 8, 72, 24))
        << "\"Cancel\" is narrower than the 72 minimum";
    // The progress indicator shares submit's centre, so it can stand in the button's place.
    EXPECT_EQ(toolbar.progressIndicator()->geometry().center(), submit.center());

    toolbar.submitButton()->hide();
    // With submit hidden, cancel moves up to the trailing margin: right + 1 = 388.
    EXPECT_EQ(toolbar.cancelButton()->geometry().right() + 1, 400 - 12)
        << "a hidden button leaves no gap";

    auto* info = new QWidget;
    info->setFixedSize(50, 20);
    toolbar.setInfoView(info);
    // The info view sits 12 from the leading edge and is centred vertically: (40 − 20) / 2 = 10.
    EXPECT_EQ(info->geometry(), QRect(12, 10, 50, 20));
    QPointer<QWidget> old(info);
    toolbar.setInfoView(nullptr);
    // Setting a null info view destroys the old one at once, without flushDeletes.
    EXPECT_FALSE(old);
}

TEST(Toolbar, SubmitLookAndKeysFollowPlainness)
{
    for (const bool plain : { false, true }) {
        SCOPED_TRACE(plain ? "plain" : "accent");
        QWidget window;
        // Parented to a window so that key clicks sent to the window reach the toolbar's
        // shortcuts.
        auto* toolbar = new Toolbar(plain, &window);
        toolbar->submitButton()->setTitle(QStringLiteral("Delete"));
        toolbar->resize(400, 40);
        window.resize(400, 40);
        window.show();
        const QRect submit = toolbar->submitButton()->geometry();
        // Reads the fill 4 pixels inside submit's left edge, on its vertical centre, clear of the
        // title.
        const QColor fill
            = toolbar->grab().toImage().pixelColor(submit.left() + 4, submit.center().y());
        EXPECT_EQ(fill,
            plain ? Colors::controlBackgroundColor().resolve() : Colors::controlAccent().resolve());

        QSignalSpy submitted(toolbar->submitButton(), &QAbstractButton::clicked);
        QSignalSpy cancelled(toolbar->cancelButton(), &QAbstractButton::clicked);
        // Return clicks submit only on the accent toolbar. Escape cancels in both styles.
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_EQ(submitted.count(), plain ? 0 : 1);
        toolbar->submitButton()->setEnabled(false);
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_EQ(submitted.count(), plain ? 0 : 1) << "a disabled submit button takes no Return";
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(cancelled.count(), 1);
    }
}

// The sheet's current name is "Home". Typed text is trimmed and compared with it: the same name
// answers cancel, a new name answers rename with the trimmed text, and a blank one answers
// nothing.
TEST(RenameSheet, SubmittingTrimsAndTellsASameNameFromANewOne)
{
    struct Case
    {
        const char* typed;
        std::optional<RenameViewController::Response> expected;
    };
    const Case cases[] = {
        { "Home", RenameViewController::Response::cancel() },
        { "  Home \n", RenameViewController::Response::cancel() },
        { "  Home v2 ", RenameViewController::Response::rename(QStringLiteral("Home v2")) },
        { "   ", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        RecordingPresenter presenter;
        ViewController owner;
        std::vector<RenameViewController::Response> responses;
        // Arguments: current name, prompt, no note, a 100-character limit, and false so the limit
        // applies.
        auto* sheet = new RenameViewController(QStringLiteral("Home"),
            QStringLiteral("Enter the new screen name:"), std::nullopt, 100, false,
            [&responses](const auto& response) { responses.push_back(response); });
        owner.presentAsSheet(sheet);
        sheet->view()->show();
        sheet->nameTextField()->setText(QString::fromUtf8(c.typed));
        // Submit is enabled exactly when the typed text would produce a response.
        EXPECT_EQ(sheet->toolbar()->submitButton()->isEnabled(), c.expected.has_value());
        // Called directly, so a blank name is tested even though its button is disabled.
        sheet->submit();
        if (c.expected) {
            ASSERT_EQ(responses.size(), 1u);
            EXPECT_EQ(responses[0], *c.expected);
            EXPECT_EQ(presenter.dismissals.size(), 1u);
        } else {
            EXPECT_TRUE(responses.empty());
            EXPECT_TRUE(presenter.dismissals.empty()) << "a blank name keeps the sheet";
        }
        flushDeletes();
    }
}

TEST(RenameSheet, CancelAnswersOnceAndEscapeCancels)
{
    RecordingPresenter presenter;
    ViewController owner;
    int calls = 0;
    std::optional<RenameViewController::Response> last;
    // The final true lifts the length limit, as the last test shows.
    auto* sheet = new RenameViewController(QStringLiteral("Buttons"),
        QStringLiteral("Enter the new component name:"), std::nullopt, 100, true,
        [&](const auto& response) {
            ++calls;
            last = response;
        });
    owner.presentAsSheet(sheet);
    sheet->view()->show();
    QTest::keyClick(sheet->view(), Qt::Key_Escape);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(last && last->isCancel);
    // Neither call after Escape answers again.
    sheet->submit();
    sheet->cancel();
    EXPECT_EQ(calls, 1) << "the outcome is told once";
    flushDeletes();
}

TEST(RenameSheet, IsFourHundredWideAndSizedByItsContent)
{
    RenameViewController plain(QStringLiteral("Home"), QStringLiteral("Enter the new screen name:"),
        std::nullopt, 100, false, {});
    QWidget* view = plain.view();
    view->show();
    const int description = plain.descriptionTextField()->sizeHint().height();
    // The height adds an 18 top margin, the description, a 16 gap, the 30-high field, a 19 bottom
    // gap and the 40-high toolbar.
    EXPECT_EQ(view->size(), QSize(400, 18 + description + 16 + 30 + 19 + 40));
    EXPECT_EQ(
        plain.nameTextField()->geometry(), QRect((400 - 180) / 2, 18 + description + 16, 180, 30));
    // With an even width the QRect centre lands at 199: a 200-wide field at left 100 ends at 299.
    // An odd width expects 200.
    EXPECT_EQ(plain.descriptionTextField()->geometry().center().x(),
        400 / 2 - 1 + plain.descriptionTextField()->width() % 2);

    const QString note = QStringLiteral(
        "☝️ Renaming the component will unlink it from its instances that use this name.");
    RenameViewController noted(QStringLiteral("Buttons"),
        QStringLiteral("Enter the new component name:"), note, 100, true, {});
    QWidget* notedView = noted.view();
    // Sized as a sheet sizes it.
    Sheet sheet(nullptr);
    // The sheet lives on the stack, so closing it must not delete it.
    sheet.setAttribute(Qt::WA_DeleteOnClose, false);
    sheet.setContent(notedView);
    sheet.present();
    auto* noteLabel = notedView->findChild<Label*>(QStringLiteral("renameNote"));
    ASSERT_NE(noteLabel, nullptr);
    EXPECT_EQ(noteLabel->geometry().left(), 30);
    // The note is inset 30 on each side: 400 − 60 = 340 wide.
    EXPECT_EQ(noteLabel->width(), 400 - 60);
    const int noteHeight = noteLabel->heightForWidth(400 - 60);
    EXPECT_GT(noteHeight, noteLabel->fontMetrics().height())
        << "a long note wraps within the side margins";
    EXPECT_EQ(
        notedView->size(), QSize(400, 18 + description + 16 + 30 + 16 + noteHeight + 18 + 40));
    EXPECT_EQ(sheet.size(), notedView->size());
    // Takes the content back out first. The sheet is declared after noted, so it is destroyed
    // before noted.
    sheet.setContent(nullptr);
}

TEST(RenameSheet, NameLengthIsLimitedUnlessAnyTextIsAllowed)
{
    RenameViewController limited(
        QString(), QStringLiteral("Enter the new screen name:"), std::nullopt, 5, false, {});
    limited.view()->show();
    QTest::keyClicks(limited.nameTextField(), QStringLiteral("abcdefg"));
    // The limit counts UTF-16 code units. Only five of the seven typed letters remain.
    EXPECT_EQ(limited.nameTextField()->text(), QStringLiteral("abcde"));
    limited.nameTextField()->setText(QStringLiteral("abcd"));
    limited.nameTextField()->end(false);
    // The emoji takes two code units, and 4 + 2 exceeds 5. The whole insert is refused rather than
    // leaving a lone surrogate.
    limited.nameTextField()->insert(QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(limited.nameTextField()->text(), QStringLiteral("abcd"))
        << "never half a surrogate pair";

    RenameViewController free(
        QString(), QStringLiteral("Enter the new variant group name:"), std::nullopt, 5, true, {});
    free.view()->show();
    QTest::keyClicks(free.nameTextField(), QStringLiteral("abcdefg"));
    EXPECT_EQ(free.nameTextField()->text(), QStringLiteral("abcdefg"));
}
