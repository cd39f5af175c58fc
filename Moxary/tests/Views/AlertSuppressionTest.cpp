/*
 * Tests that a suppressible alert reports its "Do not show this message again" box together with
 * the clicked button. The first test drives a real message box from WidgetDialogs on a shown
 * window. It ticks the box or leaves it, clicks a button found by its title, and checks the
 * (button, checked) pair given to the completion. The other tests check that a plain alert shows
 * no box, that a Dialogs overriding only showAlert still answers suppressible alerts with the box
 * reported clear, and that RecordingDialogs ticks only a box that is shown.
 */
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/WidgetDialogs.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>

using namespace Moxary;

namespace {

// Button indices follow the order of buttonTitles, so "Move Project" answers 0 and "Cancel"
// answers 1; every expected pair below relies on that order.
Dialogs::Alert question(bool suppressible)
{
    Dialogs::Alert alert;
    alert.messageText = QStringLiteral("Move Project?");
    alert.buttonTitles = { QStringLiteral("Move Project"), QStringLiteral("Cancel") };
    alert.showsSuppressionButton = suppressible;
    return alert;
}

// Finds a message box button by its visible text and returns nullptr when no title matches, which
// is why callers assert the result before clicking.
QAbstractButton* buttonTitled(QMessageBox& box, const QString& title)
{
    for (auto* button : box.buttons())
        if (button->text() == title)
            return button;
    return nullptr;
}

} // namespace

TEST(AlertSuppression, TheRealAlertReportsTheCheckBoxWithTheButton)
{
    // Each case sets whether the box is ticked, which button is clicked and the expected pair of
    // the button index and the final box state.
    const struct {
        const char* name;
        bool ticks;
        QString button;
        std::pair<int, bool> answer;
    } cases[] = {
        { "ticked, confirmed", true, QStringLiteral("Move Project"), { 0, true } },
        { "left alone, confirmed", false, QStringLiteral("Move Project"), { 0, false } },
        { "ticked, cancelled", true, QStringLiteral("Cancel"), { 1, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh shown window per case keeps findChild from seeing an earlier case's box, and
        // lets the box take real mouse clicks.
        QWidget window;
        window.show();
        WidgetDialogs dialogs;
        // Stays empty until the completion runs, so ASSERT_TRUE(answer) below proves the button
        // click reached it.
        std::optional<std::pair<int, bool>> answer;
        dialogs.showSuppressibleAlert(&window, question(true), &window,
            [&answer](int button, bool checked) { answer = std::pair(button, checked); });
        // The box must already exist as a child of the window when showSuppressibleAlert returns,
        // because the answer only arrives after the later click.
        auto* box = window.findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        auto* suppression = qobject_cast<QCheckBox*>(box->checkBox());
        ASSERT_NE(suppression, nullptr);
        EXPECT_EQ(suppression->text(), QStringLiteral("Do not show this message again"));
        EXPECT_FALSE(suppression->isChecked()) << "the box starts clear";
        // Saved for a look when MOXARY_GRAB_FOLDER names a folder.
        if (const char* folder = std::getenv("MOXARY_GRAB_FOLDER"))
            box->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/alert-suppression.png"));
        // Clicks 4 pixels in from the left edge at half the height, so a box 20 high is hit at (4,
        // 10); the next check confirms the click ticked it.
        if (c.ticks)
            QTest::mouseClick(suppression, Qt::LeftButton, {}, QPoint(4, suppression->height() / 2));
        EXPECT_EQ(suppression->isChecked(), c.ticks);
        auto* button = buttonTitled(*box, c.button);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.answer);
    }
}

TEST(AlertSuppression, OnlyASuppressibleQuestionShowsTheCheckBox)
{
    QWidget window;
    window.show();
    WidgetDialogs dialogs;
    std::optional<int> answer;
    // question(false) clears showsSuppressionButton, so this plain showAlert path takes a
    // completion with only the button index.
    dialogs.showAlert(&window, question(false), &window, [&answer](int button) { answer = button; });
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->checkBox(), nullptr);
    // "Cancel" is the second title, hence answer 1.
    QTest::mouseClick(buttonTitled(*box, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_EQ(answer, 1);
}

TEST(AlertSuppression, DialogsWithoutTheBoxAnswerAsIfItWasLeftAlone)
{
    // A seam that knows only plain alerts still answers a suppressible question.
    struct PlainDialogs final : Dialogs
    {
        // Keeps the completion handed down by the base class so the test can answer the alert
        // later by calling it.
        Completion last;
        void showAlert(QWidget*, const Alert&, QObject*, Completion completion) override { last = std::move(completion); }
    } plain;
    std::optional<std::pair<int, bool>> answer;
    // PlainDialogs overrides only showAlert, so this goes through Dialogs' own
    // showSuppressibleAlert, which wraps the two-value completion; answering 0 must yield (0,
    // false).
    plain.showSuppressibleAlert(nullptr, question(true), nullptr,
        [&answer](int button, bool checked) { answer = std::pair(button, checked); });
    ASSERT_TRUE(plain.last);
    plain.last(0);
    EXPECT_EQ(answer, std::pair(0, false));

    // The recording seam of the tests ticks the box only when the alert shows one.
    Testing::RecordingDialogs recording;
    std::vector<std::pair<int, bool>> answers;
    for (const bool suppressible : { true, false })
        recording.showSuppressibleAlert(nullptr, question(suppressible), nullptr,
            [&answers](int button, bool checked) { answers.emplace_back(button, checked); });
    // Both recorded alerts are answered with button 0 and a requested tick; only the first, built
    // with showsSuppressionButton set, reports it ticked.
    recording.answer(0, 0, true);
    recording.answer(0, 1, true);
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>> { { 0, true }, { 0, false } }));
}
