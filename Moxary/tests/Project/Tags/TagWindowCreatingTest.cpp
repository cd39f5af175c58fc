/*
 * Checks how TagWindowController creates tags and shows its shared-tags row, using the
 * TagStandinTest seed. Typing in the search field turns the default group's pill into a "Create
 * new tag" button carrying the trimmed text. Other groups offer "Add tag", which opens an inline
 * field. Either way a POST to the project's tags path carries the name and the target group's
 * identifier. The PresentTagsCell at the top explains an empty intersection and lists a shared tag
 * with a remove control. For a project without tags it shows sample buttons next to a single
 * nameless default group.
 */
#include <Moxary/Project/Tags/PresentTagsCell.h>
#include <Moxary/Project/Tags/TagWindowController.h>
#include <Moxary/tests/Controllers/Organizations/TagActionTestSupport.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

class TagWindowCreatingTest : public TagStandinTest
{
protected:
    // Returns the tagGroup field of the first POST to the tags path, or an empty string while none
    // has been sent, which lets the tests poll on it.
    QString createdGroup() const
    {
        const auto posts = sent("POST", projectPath(QStringLiteral("/tags")));
        return posts.isEmpty() ? QString() : body(posts.front()).value(QStringLiteral("tagGroup")).toString();
    }
};

} // namespace

// The seed's first group ("Status") is the default one, shown last as "Others".
TEST_F(TagWindowCreatingTest, TheDefaultGroupOffersTheTypedTagAndMakesItThere)
{
    TagWindowController window(seed.project, { seed.welcome, seed.forecast }, {}, *client, center);
    // The surrounding spaces are trimmed, so both the button title and the POST's name read
    // "Watch".
    window.textField()->setText(QStringLiteral("  Watch "));
    ASSERT_FALSE(window.groupViews().empty());
    // The default group is placed last in groupViews and shown under the name Others.
    TagGroupView* others = window.groupViews().back();
    ASSERT_EQ(others->group().name, QStringLiteral("Others"));
    ASSERT_TRUE(others->createTagButton());
    EXPECT_EQ(others->createTagButton()->title(), QStringLiteral("Create new tag “Watch”"));
    EXPECT_FALSE(others->addTagButton()) << "while searching the default group offers the typed tag only";
    grabForALook(window, "tag-window-create-typed");

    QTest::mouseClick(others->createTagButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !createdGroup().isEmpty(); }));
    EXPECT_EQ(createdGroup(), QString::fromStdString(seed.status->identifier.rawValue));
    EXPECT_EQ(body(sent("POST", projectPath(QStringLiteral("/tags"))).front()).value(QStringLiteral("name")).toString(), QStringLiteral("Watch"));
    // A successful create clears the search field.
    EXPECT_TRUE(window.textField()->text().isEmpty());
}

TEST_F(TagWindowCreatingTest, AddTagInAnotherGroupMakesTheTagInThatGroup)
{
    TagWindowController window(seed.project, { seed.welcome }, {}, *client, center);
    TagGroupView* devices = nullptr;
    // Looks the view up by its shown name rather than by index; if two views shared the name, the
    // last one would be kept.
    for (TagGroupView* view : window.groupViews()) {
        if (view->group().name == QStringLiteral("Devices"))
            devices = view;
    }
    ASSERT_TRUE(devices);
    ASSERT_TRUE(devices->addTagButton());
    // With an empty search a non-default group offers only Add tag, which must be clicked to get
    // an input field.
    EXPECT_FALSE(devices->createTagButton());
    QTest::mouseClick(devices->addTagButton(), Qt::LeftButton);
    ASSERT_TRUE(devices->newTagField());
    QTest::keyClicks(devices->newTagField(), QStringLiteral("Watch"));
    // Return commits the typed name, so the POST targets Devices rather than the default group.
    QTest::keyClick(devices->newTagField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !createdGroup().isEmpty(); }));
    EXPECT_EQ(createdGroup(), QString::fromStdString(seed.devices->identifier.rawValue));
}

TEST_F(TagWindowCreatingTest, SharedRowSaysWhyItIsEmptyAndRemovesASharedTag)
{
    {
        TagWindowController window(seed.project, { seed.welcome, seed.forecast }, {}, *client, center);
        auto* present = window.findChild<PresentTagsCell*>();
        ASSERT_TRUE(present);
        // With no tag common to both screens, the row shows this prompt instead of pills.
        EXPECT_EQ(present->messageLabel()->fullText(), QStringLiteral("No common tags for these screens, select one!"));
    }
    // Forecast gets ready; for exactly one pill to appear, welcome must already carry ready from
    // the seed.
    seed.forecast->setTagIdentifiers(std::vector { seed.ready->identifier });
    TagWindowController window(seed.project, { seed.welcome, seed.forecast }, {}, *client, center);
    auto* present = window.findChild<PresentTagsCell*>();
    ASSERT_TRUE(present);
    ASSERT_EQ(present->pills().size(), 1u);
    grabForALook(window, "tag-window-shared-tag");
    // The pill's remove control is found by its object name removeTag.
    QTest::mouseClick(present->pills().front()->findChild<QWidget*>(QStringLiteral("removeTag")), Qt::LeftButton);
    // Like holds above but takes an identifier; a screen with an unset list carries nothing.
    const auto carries = [](const Quendle::Screen& screen, const Quendle::Identifier& tag) {
        const auto& identifiers = screen.tagIdentifiers();
        return identifiers && std::find(identifiers->begin(), identifiers->end(), tag) != identifiers->end();
    };
    // Removing a shared tag must take it off every selected screen, not just one.
    ASSERT_TRUE(waitUntil([&] { return !carries(*seed.welcome, seed.ready->identifier) && !carries(*seed.forecast, seed.ready->identifier); }));
}

TEST_F(TagWindowCreatingTest, AProjectWithoutTagsShowsThePromptAndOnlyTheNamelessDefaultGroup)
{
    // A fresh project with the seed's identifier, holding one group named Status that reuses the
    // status group's identifier and has no tags at all.
    auto project = std::make_shared<Quendle::Project>();
    project->identifier = seed.project->identifier;
    auto group = std::make_shared<Quendle::TagGroup>(Quendle::Identifier(seed.status->identifier), "Status", std::nullopt, "a0", std::nullopt,
        std::vector<Quendle::Identifier> {}, Quendle::TagGroup::TagsOrderBy::none);
    project->setTagGroups(std::vector { group });
    project->setTagsByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> {});
    TagWindowController window(project, { seed.welcome }, {}, *client, center);
    auto* present = window.findChild<PresentTagsCell*>();
    ASSERT_TRUE(present);
    // With no tags in the project the row offers three sample buttons in place of pills.
    EXPECT_EQ(present->sampleButtons().size(), 3u);
    grabForALook(window, "tag-window-no-tags");
    ASSERT_EQ(window.groupViews().size(), 1u);
    TagGroupView* others = window.groupViews().front();
    // The lone default group hides its name label.
    EXPECT_FALSE(others->nameLabel()->isVisibleTo(others));
    ASSERT_TRUE(others->createTagButton());
    // With no search text the title carries no quoted name.
    EXPECT_EQ(others->createTagButton()->title(), QStringLiteral("Create new tag"));
    // Without a name the pill opens the new tag's field in its place.
    QTest::mouseClick(others->createTagButton(), Qt::LeftButton);
    EXPECT_TRUE(others->newTagField());
}
