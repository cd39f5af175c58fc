/*
 * Checks that the card menu of the styleguides list offers sheet-based actions only when a
 * showSheet service is supplied, and that choosing one hands the styleguide and action to that
 * service. One owned, active styleguide sits in a BarrelController under one organization source.
 * Two controllers are made over it: one without sheets, whose refused actions are checked, and one
 * that records sheet requests.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Dashboard/Styleguides/StyleguidesViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Organization.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// The same identifier is the styleguide's owner and the signed-in user, which makes the user that
// styleguide's owner.
const Quendle::Identifier me("me");

// Records one sheet request by styleguide name and action.
struct Shown
{
    std::string styleguide;
    BarrelCardAction action;
};

// A null sheets pointer leaves showSheet unset. The center is not used by the controller and is
// only voided.
std::unique_ptr<StyleguidesViewController> makeList(NotificationCenter& center, BarrelController& barrels, OrganizationController& organizations,
    std::vector<Shown>* sheets)
{
    StyleguidesViewController::Services services;
    services.barrels = &barrels;
    services.organizations = &organizations;
    services.signedInUser = [] { return std::optional(me); };
    if (sheets)
        services.showSheet = [sheets](const std::shared_ptr<Quendle::Styleguide>& styleguide, BarrelCardAction action, QPoint) {
            sheets->push_back({ styleguide->name, action });
        };
    (void)center;
    return std::make_unique<StyleguidesViewController>(services);
}

} // namespace

TEST(StyleguideCardSheets, CardsOfferTheOwnersSheetsOnlyWhenTheOwnerShowsThem)
{
    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    const BarrelSource source = BarrelSource::organization(Quendle::Identifier("w1"));
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    styleguide->identifier = Quendle::Identifier("sg1");
    styleguide->name = "Brand Core";
    styleguide->status = Quendle::Barrel::Status::active;
    styleguide->setMembers({ std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(me), Quendle::BarrelMember::Role::owner, std::nullopt, std::nullopt) });
    barrels.setStyleguidesBySource({ { source, { styleguide } } });

    // With no showSheet, all five sheet actions must appear among the unavailable ones.
    const auto alone = makeList(center, barrels, organizations, nullptr);
    const auto refused = alone->unavailableMenuActions();
    for (BarrelCardAction action : { BarrelCardAction::invite, BarrelCardAction::makeCopy, BarrelCardAction::transferOwnership,
             BarrelCardAction::changeParentStyleguide, BarrelCardAction::deleteBarrel })
        EXPECT_NE(std::find(refused.begin(), refused.end(), action), refused.end());

    std::vector<Shown> sheets;
    const auto wired = makeList(center, barrels, organizations, &sheets);
    // The source, a succeeded status and a reset come before any menu choice, so the controller
    // lists the styleguide.
    wired->setSource(source);
    wired->setStatus(StyleguidesViewController::Status::succeeded);
    wired->resetForSource();
    EXPECT_TRUE(wired->unavailableMenuActions().empty());
    // Invite and delete are both expected to reach the recorder in call order. The position is
    // ignored by it.
    wired->performMenuChoice(nullptr, *styleguide, { BarrelCardAction::invite, std::nullopt }, QPoint(4, 4));
    wired->performMenuChoice(nullptr, *styleguide, { BarrelCardAction::deleteBarrel, std::nullopt }, QPoint(4, 4));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].styleguide, "Brand Core");
    EXPECT_EQ(sheets[0].action, BarrelCardAction::invite);
    EXPECT_EQ(sheets[1].action, BarrelCardAction::deleteBarrel);
}
