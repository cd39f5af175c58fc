/*
 * Drives a TagWindowController over the TagStandinTest fixture's seeded project to check what
 * clicking a tag does to the selected screens. Toggling a tag that some screens lack sends a PUT
 * to that tag's screens path and tags the rest. Once every screen carries it, the shared row shows
 * it and a second toggle takes it off all of them. A refused PUT must raise the "Adding tag
 * failed" alert and leave the screen untagged. Requests and model changes arrive later on the
 * event loop, so the checks poll with waitUntil.
 */
#include <Moxary/Project/Tags/TagWindowController.h>
#include <Moxary/tests/Controllers/Organizations/TagActionTestSupport.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

// True only when the screen has a tag list and that list contains the tag's identifier, so a
// screen whose list is unset holds no tag.
bool holds(const Quendle::Screen& screen, const Quendle::Tag& tag)
{
    const auto& identifiers = screen.tagIdentifiers();
    return identifiers && std::find(identifiers->begin(), identifiers->end(), tag.identifier) != identifiers->end();
}

class TagWindowActionsTest : public TagStandinTest
{
};

} // namespace

TEST_F(TagWindowActionsTest, AClickTagsTheScreensThatLackItThenTakesItOffAll)
{
    // Welcome starts with phone and forecast without it, so the first toggle must add phone to
    // forecast rather than take it off welcome.
    seed.welcome->setTagIdentifiers(std::vector { seed.ready->identifier, seed.phone->identifier });
    TagWindowController window(seed.project, { seed.welcome, seed.forecast }, {}, *client, center);
    window.toggleTag(seed.phone);
    // The request and the updated screen are awaited separately, since either may land on a later
    // turn of the event loop.
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", projectPath(QStringLiteral("/tags/") + QString::fromStdString(seed.phone->identifier.rawValue) + QStringLiteral("/screens"))).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return holds(*seed.forecast, *seed.phone); }));
    EXPECT_TRUE(holds(*seed.welcome, *seed.phone));
    // Now every screen has it: the shared row shows it, and a click takes it off both.
    ASSERT_TRUE(waitUntil([&] { return window.cells().front().tags.size() == 1; }));
    window.toggleTag(seed.phone);
    ASSERT_TRUE(waitUntil([&] { return !holds(*seed.welcome, *seed.phone) && !holds(*seed.forecast, *seed.phone); }));
}

TEST_F(TagWindowActionsTest, AFailedTaggingIsExplainedAndUndone)
{
    RecordingDialogs dialogs;
    const QString path = projectPath(QStringLiteral("/tags/") + QString::fromStdString(seed.tablet->identifier.rawValue) + QStringLiteral("/screens"));
    // refuse makes the fixture answer this method and path with a failure, so the toggle's PUT
    // comes back as an error.
    refuse("PUT", path);
    TagWindowController window(seed.project, { seed.welcome }, {}, *client, center);
    window.toggleTag(seed.tablet);
    ASSERT_TRUE(waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown.front().alert.messageText, "Adding tag failed");
    // The toggle is rolled back after the failure, so tablet is absent from welcome once the alert
    // is up.
    EXPECT_FALSE(holds(*seed.welcome, *seed.tablet));
}
