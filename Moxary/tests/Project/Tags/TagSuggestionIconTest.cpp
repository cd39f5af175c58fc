/*
 * Checks that suggestion pills, the children named "suggestionTag", end with a child named
 * "tagSuggestionIcon" in status and assignee groups but not in normal ones. The group's own tag
 * never carries the icon. A marked pill has a right title margin of 30, and its icon is 18 square,
 * sits 6 in from the right end and is centred vertically. The icon paints a shape rather than a
 * box. inkIn counts the pixels that carry any alpha.
 */
#include <Moxary/Project/Tags/TagButton.h>
#include <Moxary/Project/Tags/TagGroupView.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>

#include <Quendle/Tag.h>

#include <QImage>

#include <gtest/gtest.h>

using namespace Moxary;
using GroupKind = TagGroupView::Group::Kind;

namespace {

std::shared_ptr<Quendle::Tag> tag(const char* identifier, const char* name)
{
    return std::make_shared<Quendle::Tag>(Quendle::Identifier(identifier), name, std::string("a0"), nullptr);
}

// "Blocked" is the group's own tag; "In Review" and "Done" are the two suggestions.
TagGroupView::Group group(GroupKind kind)
{
    TagGroupView::Group value;
    value.identifier = Quendle::Identifier("g1");
    value.name = QStringLiteral("Status");
    value.kind = kind;
    value.tags = { tag("t1", "Blocked") };
    value.suggestionTags = { tag("t2", "In Review"), tag("t3", "Done") };
    return value;
}

// Counts every pixel whose alpha is above 0.
int inkIn(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    return count;
}

} // namespace

TEST(TagSuggestionIcon, SuggestedStatusesAndMembersEndWithTheSparkInRoomOfItsOwn)
{
    const struct {
        const char* name;
        GroupKind kind;
        bool marked;
    } cases[] = {
        { "status", GroupKind::status, true },
        { "member", GroupKind::assignee, true },
        { "plain group", GroupKind::normal, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TagGroupView view(group(c.kind), false, TagGroupView::AddTagButtonDisplay::never);
        // Sized to its own heightForWidth, so the pills have their laid-out geometry.
        view.resize(600, view.heightForWidth(600));
        view.show();
        // The project's own value is never marked.
        EXPECT_EQ(view.tagButtons().front()->findChild<QWidget*>(QStringLiteral("tagSuggestionIcon")), nullptr);
        const auto suggestions = view.findChildren<TagButton*>(QStringLiteral("suggestionTag"));
        ASSERT_EQ(suggestions.size(), 2);
        for (TagButton* pill : suggestions) {
            QWidget* icon = pill->findChild<QWidget*>(QStringLiteral("tagSuggestionIcon"));
            ASSERT_EQ(icon != nullptr, c.marked);
            // Only marked pills reserve the right title margin of 30.
            EXPECT_EQ(pill->titleMarginRight() == 30, c.marked);
            if (!icon)
                continue;
            // 18 points square, 6 in from the pill's right end, centred; the pill's width holds it.
            EXPECT_EQ(icon->geometry(), QRect(pill->width() - 6 - 18, (pill->height() - 18) / 2, 18, 18));
            // The pill is at least the size its kind needs for its margins, plus the 18 the icon
            // takes.
            EXPECT_GE(pill->width(), TagButton::size(pill->kind(), pill->titleMarginLeft(), 12).width() + 18);
            // Only the icon's own paint, on a clear canvas.
            QImage image(icon->size(), QImage::Format_ARGB32);
            // Empty RenderFlags leave out the window background and the children, so on the
            // transparent canvas only the icon's own paint has alpha.
            image.fill(Qt::transparent);
            icon->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
            // An 18 by 18 icon has 324 pixels, so its ink must lie between 31 and 161 pixels.
            EXPECT_GT(inkIn(image), 30) << "the spark is painted";
            EXPECT_LT(inkIn(image), image.width() * image.height() / 2) << "and is no filled box";
        }
        if (c.kind == GroupKind::status)
            Testing::grabForALook(view, "tag-suggestions-status");
    }
}
