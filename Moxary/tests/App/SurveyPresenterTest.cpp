/*
 * Drives SurveyPresenter through a fixture that supplies every source it reads: no configured
 * delay, a fetch that only counts calls and stores its answer callback, the current destination
 * and top view, and a fixed 300 by 120 panel. presentIfNeeded starts a delayed fetch. The test
 * runs the delay by processing events, then answers through pending, and a true answer shows the
 * panel in the top view's lower right corner. The panel follows changes of top view and resizes.
 * finish, or an answer that shows nothing, lets the next action ask again.
 */
#include <Moxary/App/SurveyPresenter.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace Moxary {
namespace {

using D = Route::Destination;

// A window with two pages; the survey asks the fixture for its answer.
class SurveyPresenterTest : public ::testing::Test
{
protected:
    // first fills the window and second is smaller, so moving between them changes the panel's
    // position. top starts at first.
    SurveyPresenterTest()
    {
        window.resize(800, 600);
        first = new QWidget(&window);
        first->setGeometry(0, 0, 800, 600);
        second = new QWidget(&window);
        second->setGeometry(0, 0, 640, 480);
        top = first;
        window.show();
    }

    SurveyPresenter::Sources sources()
    {
        SurveyPresenter::Sources s;
        s.configuredDelayMs = [] { return std::optional<int>(); };
        s.fetchCanSurveyBeShown
            = [this](QObject*, std::function<void(std::optional<bool>)> answer) {
                  ++requests;
                  pending = std::move(answer);
              };
        s.currentDestination = [this] { return destination; };
        s.topView = [this] { return top.data(); };
        s.makePanel = [](const SurveyPresenter::Request&) {
            auto* panel = new QLabel(QStringLiteral("How likely are you to recommend us?"));
            panel->setFixedSize(300, 120);
            return panel;
        };
        return s;
    }

    void runDelay() { QCoreApplication::processEvents(); }

    QWidget window;
    QPointer<QWidget> first;
    QPointer<QWidget> second;
    QPointer<QWidget> top;
    std::optional<D> destination = D::project;
    int requests = 0;
    std::function<void(std::optional<bool>)> pending;
};

TEST_F(SurveyPresenterTest, TheDelayIsWorkedOutOnceAtItsFirstUse)
{
    // The first call fixes the value: with no configuration it is 3000, and later calls still
    // return 3000 even when given 500.
    EXPECT_EQ(SurveyPresenter::delayMs(std::nullopt), 3000);
    // The configuration that arrives later does not change it.
    EXPECT_EQ(SurveyPresenter::delayMs(500), 3000);
}

TEST_F(SurveyPresenterTest, AsksOnceAndShowsThePanelInTheLowerRightCorner)
{
    SurveyPresenter presenter(sources());
    presenter.presentIfNeeded(QStringLiteral("p1"), QStringLiteral("addedComment"));
    // A second ask while the first is waiting is absorbed, so there is one fetch and the request
    // keeps the first trigger, addedComment.
    presenter.presentIfNeeded(QStringLiteral("p1"), QStringLiteral("downloadedAssets"));
    EXPECT_TRUE(presenter.isFetching());
    runDelay();
    EXPECT_EQ(requests, 1);
    ASSERT_TRUE(pending);

    pending(true);
    EXPECT_FALSE(presenter.isFetching());
    ASSERT_TRUE(presenter.panel());
    EXPECT_EQ(presenter.panel()->parentWidget(), first.data());
    // The panel sits 12 from the right and bottom edges of the 800 by 600 page: x = 800 - 12 - 300
    // = 488 and y = 600 - 12 - 120 = 468.
    EXPECT_EQ(presenter.panel()->geometry(), QRect(800 - 12 - 300, 600 - 12 - 120, 300, 120));
    EXPECT_EQ(presenter.request().triggeringEvent, QStringLiteral("addedComment"));
    EXPECT_EQ(presenter.request().destination, D::project);

    // While shown, further asks are ignored.
    presenter.presentIfNeeded(QStringLiteral("p1"), QStringLiteral("invitedMember"));
    runDelay();
    EXPECT_EQ(requests, 1);

    // Another page comes on top: the panel moves onto it, 12 from its right and bottom edges.
    top = second;
    destination = D::screen;
    // Reparents the panel onto the new top view and refreshes the destination, while the original
    // trigger stays.
    presenter.topViewDidChange();
    EXPECT_EQ(presenter.panel()->parentWidget(), second.data());
    EXPECT_EQ(presenter.panel()->geometry(), QRect(640 - 12 - 300, 480 - 12 - 120, 300, 120));
    EXPECT_EQ(presenter.request().destination, D::screen);
    EXPECT_EQ(presenter.request().triggeringEvent, QStringLiteral("addedComment"));
    second->resize(700, 500);
    // The panel follows second as it grows to 700 by 500. QRect::bottomRight is inclusive, hence
    // the extra -1, giving (687, 487).
    EXPECT_EQ(presenter.panel()->geometry().bottomRight(), QPoint(700 - 12 - 1, 500 - 12 - 1));

    // finish removes the panel, so the next ask sends a second fetch even without a project
    // identifier.
    presenter.finish();
    EXPECT_FALSE(presenter.panel());
    presenter.presentIfNeeded(std::nullopt, QStringLiteral("addedComment"));
    runDelay();
    EXPECT_EQ(requests, 2);
}

TEST_F(SurveyPresenterTest, AnswersThatShowNothingLetTheNextActionAskAgain)
{
    // Both false and a missing answer end the fetch without a panel, and both allow a new fetch.
    for (const std::optional<bool> answer : { std::optional<bool>(false), std::optional<bool>() }) {
        SCOPED_TRACE(answer ? "may not be shown" : "request failed");
        requests = 0;
        SurveyPresenter presenter(sources());
        presenter.presentIfNeeded(std::nullopt, QStringLiteral("addedComment"));
        runDelay();
        pending(answer);
        EXPECT_FALSE(presenter.isFetching());
        EXPECT_FALSE(presenter.panel());
        presenter.presentIfNeeded(std::nullopt, QStringLiteral("addedComment"));
        runDelay();
        EXPECT_EQ(requests, 2);
    }
}

TEST_F(SurveyPresenterTest, AnAnswerAfterTheWindowWentAwayDoesNothing)
{
    auto presenter = std::make_unique<SurveyPresenter>(sources());
    presenter->presentIfNeeded(std::nullopt, QStringLiteral("addedComment"));
    runDelay();
    // Destroys the presenter while the stored callback is still outstanding. Calling the callback
    // afterwards must add no label to first.
    presenter.reset();
    pending(true);
    EXPECT_TRUE(first->findChildren<QLabel*>().isEmpty());
}

} // namespace
} // namespace Moxary
