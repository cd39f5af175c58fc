/*
 * Checks the decoration that leads a pill's title, by group kind. A status group's pill gets a
 * child named "tagStatusDot", painted in the tag's colour or, for a tag with no colour, in (193,
 * 190, 193). An assignee group's pill gets a Label named "tagMemberSign". A normal group's pill
 * gets neither. Any decoration widens the pill's size hint by exactly 10.
 */
#include <Moxary/Project/Tags/TagGroupView.h>
#include <Moxary/Views/Kit/Label.h>

#include <Quendle/Color.h>
#include <Quendle/Tag.h>

#include <gtest/gtest.h>

using namespace Moxary;
using GroupKind = TagGroupView::Group::Kind;

namespace {

// A one-tag group of the given kind, with no name.
TagGroupView::Group group(GroupKind kind, std::shared_ptr<Quendle::Tag> tag)
{
    TagGroupView::Group value;
    value.identifier = Quendle::Identifier("g1");
    value.kind = kind;
    value.tags = { std::move(tag) };
    return value;
}

} // namespace

TEST(TagPillDecoration, StatusPillsLeadWithTheirColourAndMemberPillsWithTheSign)
{
    // "Ready" carries the colour (46, 204, 113). "plain" has the same title and no colour, so
    // widths can be compared across the two.
    const auto ready = std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Ready", std::string("a0"),
        std::make_shared<Quendle::Color>(Quendle::Identifier::local(), std::nullopt, std::nullopt, 46, 204, 113, 1));
    const auto plain = std::make_shared<Quendle::Tag>(Quendle::Identifier("t2"), "Ready", std::string("a0"), nullptr);

    const struct {
        const char* name;
        GroupKind kind;
        std::shared_ptr<Quendle::Tag> tag;
        std::optional<QColor> dot;
        bool sign;
    } cases[] = {
        { "plain group", GroupKind::normal, ready, std::nullopt, false },
        { "status with a colour", GroupKind::status, ready, QColor(46, 204, 113), false },
        { "status without colour", GroupKind::status, plain, QColor(193, 190, 193), false },
        { "member", GroupKind::assignee, plain, std::nullopt, true },
    };
    // A plain pill with the same title in a normal group sets the baseline, so any change in width
    // comes from the decoration alone.
    TagGroupView plainView(group(GroupKind::normal, plain), false, TagGroupView::AddTagButtonDisplay::never);
    const int plainWidth = plainView.tagButtons().front()->sizeHint().width();
    for (const auto& c : cases) {
        TagGroupView view(group(c.kind, c.tag), false, TagGroupView::AddTagButtonDisplay::never);
        ASSERT_EQ(view.tagButtons().size(), 1u) << c.name;
        TagButton* pill = view.tagButtons().front();
        QWidget* dot = pill->findChild<QWidget*>(QStringLiteral("tagStatusDot"));
        EXPECT_EQ(dot != nullptr, c.dot.has_value()) << c.name;
        if (dot && c.dot) {
            // The dot paints its colour at its centre.
            const QImage image = dot->grab().toImage();
            // Only rgb() is compared, so alpha plays no part.
            EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).rgb(), c.dot->rgb()) << c.name;
        }
        EXPECT_EQ(pill->findChild<Label*>(QStringLiteral("tagMemberSign")) != nullptr, c.sign) << c.name;
        // The decoration sits in room of its own, in front of the title.
        const bool decorated = c.dot.has_value() || c.sign;
        // For example, a decorated pill is plainWidth + 10, and an undecorated one is plainWidth.
        EXPECT_EQ(pill->sizeHint().width(), plainWidth + (decorated ? 10 : 0)) << c.name;
    }
}
