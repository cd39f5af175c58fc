/*
 * Tests for when a press on a pill turns into a drag. A static check takes the pointer's
 * translation alone, and a live check presses, moves and releases on a shown group view. The live
 * test lowers the platform's start-drag distance to 2 and restores it at the end, so the view's
 * own threshold of 4 must decide.
 */
#include <Moxary/Project/Tags/TagGroupView.h>

#include <Quendle/Tag.h>

#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

// The move starts a drag when its horizontal or vertical component alone reaches 4.
TEST(TagDragDistance, FourPointsEitherWayStartADrag)
{
    const struct
    {
        QPoint translation;
        bool drags;
    } cases[] = {
        { { 0, 0 }, false },
        { { 3, 3 }, false }, // farther than 4 in all but no single direction: still a click
        { { -3, -3 }, false },
        { { 4, 0 }, true },
        { { 0, -4 }, true },
        { { -4, 1 }, true },
        { { 2, 9 }, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TagGroupView::startsDrag(c.translation), c.drags) << c.translation.x() << "," << c.translation.y();
}

// A pill pressed and moved less than the drag distance is clicked, even where the platform's own
// drag distance is shorter.
TEST(TagDragDistance, ASmallMoveOnAPillStaysAClick)
{
    // The platform value is kept so the end of the test can restore it for the tests that follow.
    const int platformDistance = QGuiApplication::styleHints()->startDragDistance();
    // With the platform distance at 2, the move of (3, 3) below would be a drag if the view used
    // the platform setting.
    QGuiApplication::styleHints()->setStartDragDistance(2);
    TagGroupView::Group group;
    group.identifier = Quendle::Identifier("g1");
    group.name = QStringLiteral("Devices");
    group.tags = { std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Phone", std::string("a0"), nullptr) };
    TagGroupView view(group, true, TagGroupView::AddTagButtonDisplay::never);
    view.resize(300, 80);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicks(&view, &TagGroupView::tagClicked);
    QSignalSpy drags(&view, &TagGroupView::tagDragStarted);

    TagButton* pill = view.tagButtons().front();
    const QPoint start = pill->rect().center();
    QTest::mousePress(pill, Qt::LeftButton, {}, start);
    // Each component is 3, below the view's 4, so releasing must give one click and no drag.
    QTest::mouseMove(pill, start + QPoint(3, 3));
    QTest::mouseRelease(pill, Qt::LeftButton, {}, start + QPoint(3, 3));

    EXPECT_EQ(drags.count(), 0);
    EXPECT_EQ(clicks.count(), 1);
    QGuiApplication::styleHints()->setStartDragDistance(platformDistance);
}
