/*
 * Widget tests for TagGroupHintView. The first walks the add-tag flow from the button to the text
 * field and back, and records dismissHint calls and didAddTag emissions in the order they happen.
 * The second switches the tip to the tag-groups onboarding kind and, after applyKind, checks the
 * title, the button, the fade and the example labels. drainEvents runs queued events, so
 * visibility and geometry reflect layout before they are checked. When MOXARY_GRAB_FOLDER is set,
 * screenshots of both kinds are saved there.
 */
#include <Moxary/Dashboard/Common/TagGroupHintView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Moxary;
using Kind = TagGroupHintView::OnboardingKind;

TEST(TagGroupHintView, AddingATagFromTheTip)
{
    TagGroupHintView tip(TagGroupHintView::TagGroupKind::members);
    std::vector<QString> events;
    tip.dismissHint = [&](const QString& hint) { events.push_back("dismiss " + hint); };
    QObject::connect(&tip, &TagGroupHintView::didAddTag, [&](const QString& name) { events.push_back("add '" + name + "'"); });
    // The widget is given a size and shown so that isVisible can report true for its children.
    tip.resize(800, 44);
    tip.show();
    EXPECT_TRUE(tip.addTagButton()->isVisible());

    // Spaces only: the button comes back and nobody hears of it.
    tip.actionButtonClicked();
    // Clicking the action swaps the button for the add-tag view.
    EXPECT_TRUE(tip.addTagView()->isVisible());
    EXPECT_FALSE(tip.addTagButton()->isVisible());
    tip.nameTextField()->setText(QStringLiteral("   "));
    tip.finishAddingTag();
    EXPECT_TRUE(tip.addTagButton()->isVisible());
    EXPECT_TRUE(events.empty());

    // A name keeps its spaces; the hint goes first.
    tip.actionButtonClicked();
    tip.nameTextField()->setText(QStringLiteral(" Ready "));
    tip.finishAddingTag();
    // The hint is dismissed before the tag is announced, and the name is passed on untrimmed.
    EXPECT_EQ(events, (std::vector<QString> { "dismiss EmptyTags", "add ' Ready '" }));
    EXPECT_FALSE(tip.addTagButton()->isVisible());
    EXPECT_FALSE(tip.addTagView()->isVisible());
}

TEST(TagGroupHintView, KindsShowTheirExamples)
{
    TagGroupHintView tip(TagGroupHintView::TagGroupKind::members);
    tip.resize(800, 44);
    tip.show();
    Moxary::Testing::drainEvents();
    EXPECT_TRUE(tip.gradientView()->isVisible());
    // The fade lies over the examples and takes their clicks.
    EXPECT_EQ(tip.gradientView()->geometry(), tip.tagsStackView()->geometry());
    // The kind is set and then applied before the views are read.
    tip.setKind(Kind::tagGroupsEmptyOnboarding);
    tip.applyKind();
    Moxary::Testing::drainEvents();
    EXPECT_EQ(tip.titleTextField()->text(), QStringLiteral("Organize the screens more with tag groups."));
    EXPECT_FALSE(tip.addTagButton()->isVisible());
    EXPECT_FALSE(tip.gradientView()->isVisible());
    QStringList texts;
    for (const QLabel* label : tip.tagsStackView()->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Members:")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Donatello")));
    // The example group holds its own gradient child, found by object name.
    EXPECT_TRUE(tip.tagsStackView()->findChild<QWidget*>(QStringLiteral("exampleGroupGradient")));
    EXPECT_EQ(TagGroupHintView::hintName(Kind::tagGroupsEmptyOnboarding), QStringLiteral("EmptyTagGroups"));
    // Files are written only when the variable is set; otherwise the test creates none.
    if (const char* folder = std::getenv("MOXARY_GRAB_FOLDER")) {
        tip.grab().save(QString::fromLocal8Bit(folder) + "/tag-group-hint-groups.png");
        tip.setKind(Kind::tagsEmptyOnboarding);
        tip.applyKind();
        Moxary::Testing::drainEvents();
        tip.grab().save(QString::fromLocal8Bit(folder) + "/tag-group-hint-tags.png");
    }
}
