/*
 * Checks the barrel extension helpers against the scripted Standin server that TagStandinTest
 * provides. It covers whole-list fetches, optimistic deletion with its undo, and the local list
 * edits that post notifications. Each asynchronous call takes a `record()` callback, and the test
 * blocks on `waitForCompletions(n)`. It then reads the completion codes in `codes`, the identifier
 * order of the list and what the recorder saw. The recorder is built on the fixture's shared
 * `center`, so every extension notification that a helper posts there lands in `recorder`.
 */
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Organizations/Barrel+Extensions.h>
#include <Moxary/tests/Controllers/Organizations/TagActionTestSupport.h>
#include <Quendle/Extension.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::TagSeed;
using Quendle::Identifier;

namespace {

const std::string extensionsChanged = BarrelNotification::extensionsDidChange.toStdString();
const std::string designSystemId = "5f1a00000000000000000h01";
const std::string swiftId = "5f1a00000000000000000x01";
const std::string cssId = "5f1a00000000000000000x02";

// Uses the given string as the identifier, in two more argument slots and in a URL built from it,
// so lists of these can be compared by identifier alone.
std::shared_ptr<Quendle::Extension> makeExtension(const std::string& identifier)
{
    return std::make_shared<Quendle::Extension>(Identifier(identifier), identifier, std::nullopt,
        "https://extensions.example/" + identifier, false, std::vector<Quendle::BarrelMember::Partial> {}, identifier);
}

// An absent list reads as empty here, so a test that must tell the two apart checks the optional
// itself.
std::vector<std::string> identifiers(const Quendle::Barrel& barrel)
{
    std::vector<std::string> result;
    for (const auto& extension : barrel.extensions.value_or(std::vector<std::shared_ptr<Quendle::Extension>> {}))
        result.push_back(extension->identifier.rawValue);
    return result;
}

class BarrelExtensionsTest : public Testing::TagStandinTest
{
protected:
    // Each summary entry is the notification name, a blank and a number. In these tests 0 comes
    // with a whole-list replacement, 1 with an insert and 2 with a removal.
    Testing::TagSeed::NotificationRecorder recorder { center,
        { BarrelNotification::extensionsDidChange, BarrelNotification::localExtensionsDidChange } };
};

} // namespace

TEST_F(BarrelExtensionsTest, FetchingReplacesTheListAsAWhole)
{
    // The project starts with a list that the fetch must discard rather than merge into.
    seed.project->extensions = std::vector { makeExtension("old") };
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguide->identifier = Identifier(designSystemId);
    // Both fetches are sent before any wait, and the expected codes are all zeros, so the order in
    // which they complete does not matter.
    ASSERT_TRUE(fetchExtensions(seed.project, environment(), record()));
    ASSERT_TRUE(fetchExtensions(styleguide, environment(), record()));
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(codes, (std::vector<int> { 0, 0 }));
    // "old" is gone, so the fetched list replaced the previous one as a whole.
    EXPECT_EQ(identifiers(*seed.project), (std::vector<std::string> { swiftId, cssId }));
    ASSERT_TRUE(styleguide->extensions) << "an empty list, not an absent one";
    EXPECT_TRUE(styleguide->extensions->empty());
    // The styleguide fetch goes once to its own path under styleguides.
    EXPECT_EQ(sent("GET", QStringLiteral("styleguides/") + QString::fromStdString(designSystemId) + "/extensions").size(), 1);
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { extensionsChanged + " 0", extensionsChanged + " 0" }));
}

TEST_F(BarrelExtensionsTest, AReplyWithoutItsListFailsAndKeepsTheOldOne)
{
    // A success status whose body lacks the list the fetch reads must still count as a failure.
    server.scriptReply("GET", QStringLiteral("/api/") + projectPath(QStringLiteral("/extensions")),
        Standin::ScriptedReply { 200, R"({"items":[]})", {}, 0 });
    seed.project->extensions = std::vector { makeExtension("old") };
    ASSERT_TRUE(fetchExtensions(seed.project, environment(), record()));
    ASSERT_TRUE(waitForCompletions(1));
    // A failure leaves the old list in place and posts nothing.
    EXPECT_NE(codes[0], 0);
    EXPECT_EQ(identifiers(*seed.project), (std::vector<std::string> { "old" }));
    EXPECT_TRUE(recorder.posted.empty());
}

TEST_F(BarrelExtensionsTest, ARefusedDeletionPutsTheExtensionBackWithinTheList)
{
    // third sits at index 2 of [a, b, third].
    auto third = makeExtension(cssId);
    seed.project->extensions = std::vector { makeExtension("a"), makeExtension("b"), third };
    refuse("DELETE", projectPath(QStringLiteral("/extensions/") + QString::fromStdString(cssId)));
    // The extension leaves the list before the reply arrives, which posts the removal.
    ASSERT_TRUE(deleteExtension(seed.project, third, environment(), record()));
    // The list shrinks while the request is in flight, so the refused extension returns into the
    // list as it now is: [b] becomes [b, cssId], which posts an insert.
    seed.project->extensions->erase(seed.project->extensions->begin());
    ASSERT_TRUE(waitForCompletions(1));
    EXPECT_NE(codes[0], 0);
    EXPECT_EQ(identifiers(*seed.project), (std::vector<std::string> { "b", cssId }));
    EXPECT_EQ(recorder.summary(), (std::vector<std::string> { extensionsChanged + " 2", extensionsChanged + " 1" }));

    // This attempt is not refused, so the extension stays out of the list.
    ASSERT_TRUE(deleteExtension(seed.project, third, environment(), record()));
    ASSERT_TRUE(waitForCompletions(2));
    EXPECT_EQ(codes[1], 0);
    EXPECT_EQ(identifiers(*seed.project), (std::vector<std::string> { "b" }));
    // The server's stored project record holds one extension after the deletion.
    EXPECT_EQ(stored(QStringLiteral("project"), weatherAppId).value("extensions").toArray().size(), 1);
    // An extension no longer in the list is refused at once, with false and no request.
    EXPECT_FALSE(deleteExtension(seed.project, third, environment(), record())) << "no longer listed";
}

TEST_F(BarrelExtensionsTest, ListOperationsWorkOnlyOnAnExistingList)
{
    auto extension = makeExtension("e");
    // On a project with no list, inserting neither creates one nor posts anything, and neither
    // does the removal below.
    insertExtension(*seed.project, extension, 0, center);
    EXPECT_FALSE(seed.project->extensions);
    EXPECT_FALSE(removeExtension(*seed.project, extension, center));
    // From here on an empty list exists.
    seed.project->extensions.emplace();
    // Index 7 on an empty list still inserts, and the removal below finds the extension at index
    // 0.
    insertExtension(*seed.project, extension, 7, center);
    // A different object with the same identifier is not matched, and nothing is posted for it.
    EXPECT_EQ(removeExtension(*seed.project, makeExtension("e"), center), std::nullopt) << "compared by identity";
    EXPECT_EQ(removeExtension(*seed.project, extension, center), 0);

    // setLocalExtensions posts a whole-list notification even when it is handed the list it
    // already holds, as the second call shows.
    setLocalExtensions(*seed.project, std::vector { extension }, center);
    setLocalExtensions(*seed.project, seed.project->localExtensions, center);
    EXPECT_EQ(recorder.summary(),
        (std::vector<std::string> { extensionsChanged + " 1", extensionsChanged + " 2",
            BarrelNotification::localExtensionsDidChange.toStdString() + " 0",
            BarrelNotification::localExtensionsDidChange.toStdString() + " 0" }));
}
