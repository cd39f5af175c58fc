#include <Moxary/Project/Tags/TagGroupView.h>

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/Tag.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

// A pill dragged away is let go as the drag begins: the drag swallows the release (or Escape ends
// it), so nothing else would lift the press. Its count is put away, it leaves an empty slot while
// the drag runs, and the next click on it toggles it as usual.
TEST(TagDragRelease, APillDraggedAwayIsNotLeftHeldDown)
{
    const struct {
        const char* name;
        bool isOn;
    } cases[] = { { "off", false }, { "on", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TagGroupView::Group group;
        group.identifier = Quendle::Identifier("g1");
        group.name = QStringLiteral("Devices");
        group.tags = { std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Phone", std::string("a0"), nullptr),
            std::make_shared<Quendle::Tag>(Quendle::Identifier("t2"), "Tablet", std::string("a0"), nullptr) };
        if (c.isOn)
            group.selectedTags = { group.tags.front() };
        TagGroupView view(group, true, TagGroupView::AddTagButtonDisplay::never);
        view.resize(300, 80);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QSignalSpy drags(&view, &TagGroupView::tagDragStarted);
        // While the drag runs the pill is an empty slot: the control colour edge to edge, no title.
        int slotInk = -1;
        QObject::connect(&view, &TagGroupView::tagDragStarted, [&] {
            TagButton* dragged = view.tagButtons().front();
            EXPECT_FALSE(dragged->isDown());
            const QImage image = dragged->grab().toImage();
            const QColor control = Colors::controlBackgroundColor().resolve();
            slotInk = 0;
            for (int y = 3; y < image.height() - 3; ++y)
                for (int x = 11; x < image.width() - 11; ++x)
                    slotInk += image.pixelColor(x, y).rgb() != control.rgb();
        });
        QSignalSpy ended(&view, &TagGroupView::dragEnded);
        QSignalSpy clicks(&view, &TagGroupView::tagClicked);

        TagButton* pill = view.tagButtons().front();
        ASSERT_EQ(pill->isOn(), c.isOn);
        pill->updateCount(3, false);
        const QPoint start = pill->rect().center();
        QTest::mousePress(pill, Qt::LeftButton, {}, start);
        ASSERT_TRUE(pill->isDown());
        QTest::mouseMove(pill, start + QPoint(12, 0));
        ASSERT_EQ(drags.count(), 1);
        ASSERT_EQ(ended.count(), 1);

        EXPECT_EQ(slotInk, 0);
        EXPECT_FALSE(pill->findChild<QWidget*>(QStringLiteral("tagDragSlot")));
        EXPECT_EQ(pill->grab().toImage().pixelColor(pill->width() / 2, 3).rgb(),
            (c.isOn ? Colors::controlAccent() : Colors::controlBackgroundColor()).resolve().rgb());
        EXPECT_FALSE(pill->isDown());
        ASSERT_TRUE(pill->countFaceColor());
        EXPECT_EQ(*pill->countFaceColor(), c.isOn ? Colors::controlAccent() : Colors::controlBackgroundColor());
        EXPECT_FALSE(pill->countBadge()->isVisibleTo(pill));
        // A release that still finds its way to the pill after the drag is no click.
        QTest::mouseRelease(pill, Qt::LeftButton, {}, start);
        EXPECT_FALSE(pill->isDown());
        EXPECT_EQ(clicks.count(), 0);

        QTest::mouseClick(pill, Qt::LeftButton, {}, start);
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_FALSE(pill->isDown());
    }
}

// A group dragged by its name leaves a blank box in the control colour until the drag ends.
TEST(TagDragRelease, AGroupDraggedAwayLeavesABlankBoxUntilTheDragEnds)
{
    TagGroupView::Group group;
    group.identifier = Quendle::Identifier("g1");
    group.name = QStringLiteral("Devices");
    group.tags = { std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Phone", std::string("a0"), nullptr) };
    group.selectedTags = group.tags;
    TagGroupView view(group, true, TagGroupView::AddTagButtonDisplay::never);
    view.resize(300, 80);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QColor control = Colors::controlBackgroundColor().resolve();
    const auto otherPixels = [&] {
        const QImage image = view.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y).rgb() != control.rgb();
        return count;
    };
    int duringDrag = -1;
    QObject::connect(&view, &TagGroupView::tagGroupDragStarted, [&] { duringDrag = otherPixels(); });
    QSignalSpy ended(&view, &TagGroupView::dragEnded);

    const QPoint start = view.nameLabel()->rect().center();
    QTest::mousePress(view.nameLabel(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view.nameLabel(), start + QPoint(0, 10));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(duringDrag, 0);
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("tagDragSlot")));
    EXPECT_GT(otherPixels(), 0); // the name and the pill are back
}
