/*
 * Checks the hover behaviour of TagGroupView rows in TagWindowController. A row whose Add tag
 * button needs an extra line waits on a one-second focus delay timer before it shows the button
 * and grows to heightWithAddTagButton. A row where the button fits takes focus as soon as the
 * pointer enters. Hover is simulated by sending enter and leave events directly, and the timer is
 * fired by hand instead of being waited on. The window's tagGroupCellHeights, keyed by row,
 * supplies both heights, and focusedRow tracks which row holds focus.
 */
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Tags/TagGroupView.h>
#include <Moxary/Project/Tags/TagWindowController.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Window = TagWindowController;

namespace {

// The default group with one short tag, and "Devices" whose one tag is wider than the window, so
// that its "Add tag" needs a line of its own.
std::shared_ptr<Quendle::Project> project()
{
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = Quendle::Identifier("p1");
    const std::vector<Quendle::Identifier> devices { Quendle::Identifier("t1") };
    std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> tags {
        { Quendle::Identifier("t0"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t0"), "Draft", std::string("a0"), nullptr) },
        { Quendle::Identifier("t1"),
            std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"),
                "Large tablet in landscape orientation, with its keyboard attached, its pencil docked and its cover folded back",
                std::string("a0"), nullptr) },
        { Quendle::Identifier("t2"), std::make_shared<Quendle::Tag>(Quendle::Identifier("t2"), "Phone", std::string("a1"), nullptr) } };
    // The default group is listed last in the window, so Devices ends up at groupViews()[0].
    project->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> {
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g0"), "Default", std::nullopt, "a0", std::nullopt,
            std::vector<Quendle::Identifier> { Quendle::Identifier("t0") }, Quendle::TagGroup::TagsOrderBy::none),
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "Devices", std::nullopt, "a1", std::nullopt, devices,
            Quendle::TagGroup::TagsOrderBy::none) });
    project->setTagsByIdentifier(tags);
    return project;
}

void enter(QWidget* widget)
{
    // The local and window positions are the same point (4, 4) inside the widget, and the global
    // one is mapped from it, so the event reads like a real pointer entry.
    QEnterEvent event(QPointF(4, 4), QPointF(4, 4), widget->mapToGlobal(QPointF(4, 4)));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    // Leave carries no position; the test moves the real cursor outside the window beforehand, so
    // leaving does end the row's focus.
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// Fires the focus delay now instead of waiting for it.
void fire(QTimer& timer)
{
    // ASSERT here returns only from fire, so after a failure the caller carries on and its own
    // checks report what follows.
    ASSERT_TRUE(timer.isActive());
    timer.stop();
    // Emits timeout through the meta-object system, running the connected slots just as the end of
    // the delay would.
    QMetaObject::invokeMethod(&timer, "timeout");
}

} // namespace

TEST(TagWindowRowHeights, ARowThatGrowsOnHoverWaitsASecondThenTakesItsTallerHeight)
{
    NotificationCenter center;
    NetworkClient client(NetworkClient::Configuration {});
    Window window(project(), {}, {}, client, center);
    // At this fixed size the long Devices tag overflows a line, so the two row heights differ.
    window.resize(540, 456);
    window.show();
    // Waits until the window is on screen so that geometry and mapToGlobal reflect a real window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The pointer is away from the rows, so leaving a row really ends its focus.
    QCursor::setPos(window.mapToGlobal(QPoint(-50, -50)));
    ASSERT_EQ(window.groupViews().size(), 2u);
    TagGroupView* devices = window.groupViews()[0];
    ASSERT_EQ(devices->group().name, "Devices");
    const int row = 1; // below the shared tags
    // Heights are stored per cell row; row 0 is the shared-tags cell, so Devices is row 1.
    ASSERT_EQ(window.tagGroupCellHeights().count(row), 1u);
    const auto heights = window.tagGroupCellHeights().at(row);
    ASSERT_GT(heights.heightWithAddTagButton, heights.height);
    // While unfocused, the row is capped at its shorter height.
    EXPECT_EQ(devices->maximumHeight(), heights.height);
    // The 1000 ms delay applies when focusing would change the height; the second test sees 0 for
    // a row that keeps its height.
    EXPECT_EQ(devices->focusDelayTimer().interval(), 1000);

    // Passing over it changes nothing until the delay runs out.
    enter(devices);
    EXPECT_FALSE(devices->isFocused());
    EXPECT_TRUE(devices->addTagButton()->isHidden());
    EXPECT_EQ(devices->maximumHeight(), heights.height);
    leave(devices);
    // Leaving before the delay runs out stops the timer, so a quick pass over the row never
    // focuses it.
    EXPECT_FALSE(devices->focusDelayTimer().isActive());
    EXPECT_FALSE(window.focusedRow());

    enter(devices);
    fire(devices->focusDelayTimer());
    EXPECT_TRUE(devices->isFocused());
    EXPECT_FALSE(devices->addTagButton()->isHidden());
    EXPECT_EQ(window.focusedRow(), std::optional(row));
    EXPECT_EQ(devices->maximumHeight(), heights.heightWithAddTagButton);
    // Once the row is focused the interval drops to 0; leaving restores it to 1000, as the last
    // check confirms.
    EXPECT_EQ(devices->focusDelayTimer().interval(), 0);
    // Lets pending layout and paint events run before the grab.
    Testing::drainEvents();
    window.grab().save(QStringLiteral("/tmp/tagfinish-tag-window-hover.png"));

    // With the real cursor outside the window, leaving ends the focus, hides Add tag and shrinks
    // the row back.
    leave(devices);
    EXPECT_FALSE(window.focusedRow());
    EXPECT_TRUE(devices->addTagButton()->isHidden());
    EXPECT_EQ(devices->maximumHeight(), heights.height);
    EXPECT_EQ(devices->focusDelayTimer().interval(), 1000);
}

TEST(TagWindowRowHeights, ARowThatKeepsItsHeightTakesTheFocusAtOnce)
{
    // Reuses the tags of project() but swaps Devices' only tag for the short Phone.
    auto shown = project();
    // "Devices" with one short tag: "Add tag" fits beside it.
    shown->setTagGroups(std::vector<std::shared_ptr<Quendle::TagGroup>> {
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g0"), "Default", std::nullopt, "a0", std::nullopt,
            std::vector<Quendle::Identifier> { Quendle::Identifier("t0") }, Quendle::TagGroup::TagsOrderBy::none),
        std::make_shared<Quendle::TagGroup>(Quendle::Identifier("g1"), "Devices", std::nullopt, "a1", std::nullopt,
            std::vector<Quendle::Identifier> { Quendle::Identifier("t2") }, Quendle::TagGroup::TagsOrderBy::none) });
    NotificationCenter center;
    NetworkClient client(NetworkClient::Configuration {});
    Window window(shown, {}, {}, client, center);
    ASSERT_EQ(window.groupViews().size(), 2u);
    TagGroupView* devices = window.groupViews()[0];
    const auto heights = window.tagGroupCellHeights().at(1);
    EXPECT_EQ(heights.height, heights.heightWithAddTagButton);
    // Equal heights give a zero delay, so entering focuses the row at once.
    EXPECT_EQ(devices->focusDelayTimer().interval(), 0);

    enter(devices);
    EXPECT_TRUE(devices->isFocused());
    EXPECT_FALSE(devices->addTagButton()->isHidden());
    EXPECT_EQ(window.focusedRow(), std::optional(1));
    // Focus shows Add tag without any change of height.
    EXPECT_EQ(devices->maximumHeight(), heights.height);

    // A search rebuilds the rows and forgets their heights; the focused row stays focused.
    window.textField()->setText(QStringLiteral("e"));
    ASSERT_FALSE(window.groupViews().empty());
    // Phone contains an "e", so Devices is again at index 0 after the rebuild, and its new view
    // keeps the focus.
    EXPECT_TRUE(window.groupViews()[0]->isFocused());
}
