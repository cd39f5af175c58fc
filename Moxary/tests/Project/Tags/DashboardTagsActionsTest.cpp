/*
 * Tests that a tag column given an action environment sends its own server requests and applies
 * the results to the project. It also checks that failures show an alert. The fixture from
 * TagStandinTest supplies a seeded project with groups and tags, a client, a centre, a server log,
 * and the helpers refuse, sent and projectPath. Each test triggers an action through a column
 * signal or through typing. It then waits with waitUntil for the request or dialog, because the
 * requests finish asynchronously.
 */
#include <Moxary/Project/Tags/DashboardTagsViewController.h>
#include <Moxary/Project/Tags/ManageTagGroupViewController.h>
#include <Moxary/tests/Controllers/Organizations/TagActionTestSupport.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Moxary/tests/Support/RecordingDialogs.h>

#include <Quendle/BarrelMember.h>
#include <QLineEdit>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;

namespace {

// Fixture whose column() helper turns the seeded project into a column ready to act.
class DashboardTagsActionsTest : public TagStandinTest
{
protected:
    // Makes one owner member who is also the current user, so the column allows editing. Installs
    // inert hints, attaches the fixture's client and centre, and reloads so that tagGroupViews()
    // is filled before the test starts.
    std::unique_ptr<DashboardTagsViewController> column()
    {
        auto ada = std::make_shared<Quendle::User>(Quendle::Identifier("5f1a00000000000000000a01"));
        auto made = std::make_unique<DashboardTagsViewController>(seed.project,
            std::vector { std::make_shared<Quendle::BarrelMember>(ada, Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) },
            ada->identifier);
        made->setHints({ [](const QString&) { return false; }, [](const QString&) {} });
        // Attaching the environment lets the column send requests itself. Detaching it later
        // leaves the column only emitting signals.
        made->setActionEnvironment(client.get(), &center);
        made->reloadTagGroups();
        return made;
    }
};

} // namespace

TEST_F(DashboardTagsActionsTest, TheColumnSendsItsOwnRequestsAndFollowsTheProject)
{
    RecordingDialogs dialogs;
    auto tags = column();
    // The seed holds two groups. The tests that follow rely on index 1 being "Devices".
    ASSERT_EQ(tags->tagGroupViews().size(), 2u);

    // A refused deletion of a tag explains itself and leaves the tag.
    refuse("DELETE", projectPath(QStringLiteral("/tags/") + QString::fromStdString(seed.phone->identifier.rawValue)));
    Q_EMIT tags->deleteTagRequested(seed.phone);
    // The alert comes after an asynchronous server reply, so the test polls for it instead of
    // checking right away.
    ASSERT_TRUE(waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown.front().alert.messageText, "Deleting tag “Phone” failed");
    // The refused deletion must leave the tag in the project's tag map.
    EXPECT_TRUE(seed.project->tagsByIdentifier()->contains(seed.phone->identifier));

    // The editor's deletion of a group goes out and the column drops the group's box.
    tags->openTagGroupSettings(seed.devices->identifier);
    ASSERT_TRUE(tags->tagGroupEditor());
    tags->tagGroupEditor()->deleteGroup();
    // The column's view count falls from two to one once the deletion is applied. "Status"
    // remains.
    ASSERT_TRUE(waitUntil([&] { return tags->tagGroupViews().size() == 1; }));
    EXPECT_EQ(tags->tagGroupViews().front()->group().name, "Status");
    ASSERT_TRUE(waitUntil([&] { return !sent("DELETE", projectPath(QStringLiteral("/tagGroups/") + QString::fromStdString(seed.devices->identifier.rawValue))).isEmpty(); }));

    // Without an environment the column only reports.
    tags->setActionEnvironment(nullptr, nullptr);
    server.clearRequestLog();
    Q_EMIT tags->deleteTagRequested(seed.ready);
    QTest::qWait(50);
    EXPECT_TRUE(seed.project->tagsByIdentifier()->contains(seed.ready->identifier));
}

TEST_F(DashboardTagsActionsTest, RenamingATagInPlaceSendsTheNewName)
{
    RecordingDialogs dialogs;
    auto tags = column();
    // Index 1 is "Devices", the group holding seed.phone. The loop finds its pill by comparing the
    // tag object itself.
    TagGroupView* devices = tags->tagGroupViews()[1];
    TagButton* phone = nullptr;
    for (TagButton* button : devices->tagButtons()) {
        if (button->kind().tag == seed.phone)
            phone = button;
    }
    ASSERT_TRUE(phone);
    devices->beginRenaming(phone);
    ASSERT_TRUE(devices->newTagField());
    // Leading and trailing spaces are typed on purpose. The stored name must come out trimmed as
    // "Handset".
    devices->newTagField()->setText(QStringLiteral("  Handset "));
    QTest::keyClick(devices->newTagField(), Qt::Key_Return);
    // Renames go to the "v2/" form of the tag path. The refusal below must target this same path.
    const QString path = QStringLiteral("v2/") + projectPath(QStringLiteral("/tags/") + QString::fromStdString(seed.phone->identifier.rawValue));
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", path).isEmpty(); }));
    EXPECT_EQ(seed.phone->name, "Handset");

    refuse("PUT", path);
    // The views are fetched again from the column rather than reused from the earlier pointer. The
    // first pill of group 1 is now the renamed tag.
    tags->tagGroupViews()[1]->beginRenaming(tags->tagGroupViews()[1]->tagButtons()[0]);
    tags->tagGroupViews()[1]->newTagField()->setText(QStringLiteral("Mobile"));
    QTest::keyClick(tags->tagGroupViews()[1]->newTagField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogs.shown.empty(); }));
    // The failure message quotes the old name "Handset" and the requested name "Mobile", and the
    // padding has been dropped.
    EXPECT_EQ(dialogs.shown.front().alert.messageText, "Renaming tag “Handset” to “Mobile” failed");
}

TEST_F(DashboardTagsActionsTest, ATagTypedIntoTheTipGoesIntoTheFirstGroup)
{
    auto tags = column();
    Q_EMIT tags->tagAddedFromTip(QStringLiteral(" Approved "));
    // Either the path with "v2/" or the one without counts as the create request, so the test does
    // not depend on which one the column uses.
    ASSERT_TRUE(waitUntil([&] { return !sent("POST", QStringLiteral("v2/") + projectPath(QStringLiteral("/tags"))).isEmpty()
        || !sent("POST", projectPath(QStringLiteral("/tags"))).isEmpty(); }));
    // Success means the new tag joined the status group, which must reach three tag identifiers.
    ASSERT_TRUE(waitUntil([&] { return seed.status->tagIdentifiers.size() == 3; }));
}
