/*
 * One test of the assets tab against a project placed in a workspace, with two members and a
 * signed-in user matching one of them. Role changes are made directly on the member objects and
 * then announced through the default notification center. After each change the tab's display
 * state is read straight back. The signed-in user and settings are reset at the end so later tests
 * do not see them.
 */
#include "AssetModelFixture.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Assets/AssetImageController.h>
#include <Moxary/Screen/Assets/ScreenAssetsViewController.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::AssetFixture;
using Role = Quendle::BarrelMember::Role;
using State = ScreenAssetsViewController::DisplayState;

namespace {

// The signed-in member's role in a workspace's project decides whether the tab lists assets, and
// a change of that role is followed at once; another member's change is not the tab's business.
TEST(ScreenAssetsAccess, theTabFollowsTheSignedInMembersRole)
{
    Testing::clearSettings();
    AssetModel model("p1", Quendle::Barrel::Kind::iOS,
        { makeAsset("icon", { assetFile("http://127.0.0.1:1/a/i.png", 1, Format::png) }) });
    // The organization and the organization source both use w1, placing the project in that
    // workspace.
    model.project->organization
        = std::make_shared<Quendle::Organization>(Quendle::Identifier("w1"), "Studio");
    setSource(*model.project, BarrelSource::organization(Quendle::Identifier("w1")));
    auto ada = std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(Quendle::Identifier("ada")), Role::knight, std::nullopt,
        std::nullopt);
    auto other = std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(Quendle::Identifier("other")), Role::king, std::nullopt,
        std::nullopt);
    model.project->setMembers({ ada, other });
    // Signs in as ada, matching the first member by identifier.
    UserController::shared().setUser(
        std::make_shared<Quendle::SignedInUser>(Quendle::User(Quendle::Identifier("ada")), std::nullopt));
    QTemporaryDir cache;
    // No network client, since nothing here needs to load an image.
    AssetImageController images { { nullptr, [] { return QUrl("http://127.0.0.1:1/img/"); },
        cache.path() } };
    // Built after the members and user are set, so its first state already reflects ada's role.
    ScreenAssetsViewController tab(model.version);
    tab.setImageController(images);
    tab.view()->resize(320, 480);
    ASSERT_EQ(tab.displayState(), State::table);

    struct Step
    {
        const char* name;
        std::shared_ptr<Quendle::BarrelMember> changed;
        Role role;
        State shown;
    };
    const Step steps[] = {
        { "reviewer", ada, Role::pawn, State::restricted },
        { "someone else's change", other, Role::pawn, State::restricted },
        { "developer again", ada, Role::knight, State::table },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The role is changed before the notification is posted, so the tab reads the new value
        // when it reloads.
        step.changed->role = step.role;
        if (step.changed == other)
            ada->role = Role::knight; // changed quietly: only a notification of ada's reloads
        NotificationCenter::defaultCenter().post(
            QStringLiteral("BarrelMemberDidChangeNotification"), step.changed.get());
        EXPECT_EQ(tab.displayState(), step.shown);
    }
    UserController::shared().setUser(nullptr);
    Testing::clearSettings();
}

} // namespace
