#include <Moxary/Project/Tags/TagButton.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/Tag.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

// While a pill is held down (the start of a click or of a drag) its count badge darkens with it;
// letting go, or the press being taken away by a drag, gives the badge back its state's colour.
TEST(TagCountBadgePress, TheBadgeFaceFollowsThePressInBothStates)
{
    const struct {
        const char* name;
        bool isOn;
        ColorRef face;
    } cases[] = {
        { "off", false, Colors::controlBackgroundColor() },
        { "on", true, Colors::controlAccent() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TagButton button(TagButton::Kind::screenTag(
            std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Blocked", std::string("a0"), nullptr)));
        button.resize(button.sizeHint());
        button.setOn(c.isOn);
        button.updateCount(12, false);
        ASSERT_TRUE(button.countFaceColor());
        EXPECT_EQ(*button.countFaceColor(), c.face);

        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(6, 11));
        ASSERT_TRUE(button.isDown());
        EXPECT_EQ(*button.countFaceColor(), c.face.pressed());
        EXPECT_NE(c.face.pressed().resolve(), c.face.resolve());
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(6, 11));
        EXPECT_EQ(*button.countFaceColor(), c.face);

        // A drag takes the pointer away without a release on the pill.
        button.setDown(true);
        EXPECT_EQ(*button.countFaceColor(), c.face.pressed());
        button.setDown(false);
        EXPECT_EQ(*button.countFaceColor(), c.face);
    }
}
