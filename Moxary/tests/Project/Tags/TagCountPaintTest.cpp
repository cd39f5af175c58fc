#include <Moxary/Project/Tags/TagButton.h>
#include <Moxary/Project/Tags/TagGroupView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/Tag.h>

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Moxary;

namespace {

std::shared_ptr<Quendle::Tag> savedTag(const char* name)
{
    return std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), name, std::string("a0"), nullptr);
}

int distance(const QColor& a, const QColor& b)
{
    return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
}

// The ink of a text drawn over a plain face: of the pixels in `area`, the one farthest from the
// face. Glyph stems at full coverage paint the text's own colour there.
QColor inkIn(const QImage& image, const QRect& area, const QColor& face)
{
    QColor ink = face;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); distance(pixel, face) > distance(ink, face))
                ink = pixel;
    return ink;
}

} // namespace

// The number in a pill's badge is painted in its state's text colour: white on the accent face
// of a selected pill, the secondary text colour on the control face of another.
TEST(TagCountPaint, TheNumberPaintsInTheColourOfThePillsState)
{
    const struct {
        const char* name;
        bool isOn;
        ColorRef face;
        ColorRef text;
    } cases[] = {
        { "on", true, Colors::controlAccent(), Colors::selectedLabelColor() },
        { "off", false, Colors::controlBackgroundColor(), Colors::secondaryLabelColor() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TagButton button(TagButton::Kind::screenTag(savedTag("Blocked")));
        button.resize(button.sizeHint());
        button.setOn(c.isOn);
        button.updateCount(88, false);
        ASSERT_TRUE(button.countLabel());
        const QImage image = button.grab().toImage();
        const QRect number = button.countLabel()->geometry().translated(button.countBadge()->pos());
        const QColor ink = inkIn(image, number, c.face.resolve());
        EXPECT_LE(distance(ink, c.text.resolve()), 24) << ink.name().toStdString();
    }
}

// A member pill's "@" follows the same rule as its title.
TEST(TagCountPaint, TheMemberSignPaintsInTheColourOfThePillsState)
{
    const struct {
        const char* name;
        bool isSelected;
        ColorRef face;
        ColorRef text;
    } cases[] = {
        { "selected", true, Colors::controlAccent(), Colors::selectedLabelColor() },
        { "not selected", false, Colors::controlBackgroundColor(), Colors::secondaryLabelColor() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TagGroupView::Group group;
        group.identifier = Quendle::Identifier("g1");
        group.kind = TagGroupView::Group::Kind::assignee;
        group.tags = { savedTag("@u1") };
        if (c.isSelected)
            group.selectedTags = group.tags;
        TagGroupView view(group, false, TagGroupView::AddTagButtonDisplay::never);
        view.resize(300, 60);
        TagButton* pill = view.tagButtons().front();
        auto* sign = pill->findChild<Label*>(QStringLiteral("tagMemberSign"));
        ASSERT_TRUE(sign);
        const QImage image = pill->grab().toImage();
        const QColor ink = inkIn(image, sign->geometry(), c.face.resolve());
        EXPECT_LE(distance(ink, c.text.resolve()), 24) << ink.name().toStdString();
    }
}
