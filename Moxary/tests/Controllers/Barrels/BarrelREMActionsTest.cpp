/*
 * Exercises the REM-preference actions on barrels and the lookup of inherited REM preferences. The
 * fixture extends BarrelActionTest, whose server logs every request and can be told to refuse one.
 * recordInto collects each action's answer code into codes: 0 for success and non-zero for a
 * refusal. waitForAnswers waits until that many codes have arrived. An action returns false and
 * sends nothing when the value is already in place. Otherwise it changes the barrel's record at
 * once and PUTs the whole record; on a refusal it puts the earlier record back, unless the barrel
 * has changed it again in the meantime.
 */
#include "BarrelActionTestSupport.h"

#include <Moxary/Controllers/Barrels/Barrel+Actions.h>
#include <Moxary/Controllers/Barrels/Barrel+REMPreferences.h>

#include <Quendle/REMPreferences.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing;
using namespace Moxary::Testing::BarrelSeed;
using Quendle::Identifier;
using Status = Quendle::REMPreferences::Status;

namespace {

// Argument order is status, use for measurements, use for font sizes, root font size, which
// differs from the key order of the JSON bodies checked below; preferences(Status::enabled, true,
// false, 10) uses rem for measurements only.
std::shared_ptr<Quendle::REMPreferences> preferences(
    std::optional<Status> status, bool measurements, bool fontSizes, double fontSize)
{
    return std::make_shared<Quendle::REMPreferences>(status, measurements, fontSizes, fontSize);
}

class BarrelREMActionsTest : public BarrelActionTest
{
protected:
    // kind is the plural collection name, "projects" or "styleguides"; the trailing slash belongs
    // to the path the PUT requests are matched under.
    QString remPath(const std::string& kind, const std::string& id) const
    {
        return apiPath(kind + "/" + id + "/rempreferences/");
    }
    QJsonObject sentBody(const std::string& kind, const std::string& id) const
    {
        // Only the last PUT counts; with none logged, the empty object makes a comparison with an
        // expected body fail rather than read past an empty list.
        const auto requests = server.requests("PUT", remPath(kind, id));
        return requests.isEmpty() ? QJsonObject() : bodyOf(requests.back());
    }
    // An active link to the design system is what lets a project whose own record is linked
    // inherit from there.
    void linkToDesignSystem()
    {
        project->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(
            designSystem->identifier, Quendle::Project::StyleguideLink::Status::active, std::nullopt);
    }
};

TEST_F(BarrelREMActionsTest, NothingToChangeSendsNothing)
{
    // Each call below asks for the value the record already holds, so each returns false without
    // sending.
    project->remPreferences = preferences(Status::enabled, true, true, 16);
    EXPECT_FALSE(updateREMStatus(controller, project, Status::enabled, recordInto(codes)));
    EXPECT_FALSE(updateREMFontSize(controller, project, 16, recordInto(codes)));
    EXPECT_FALSE(updateREMShouldUseForMeasurements(controller, project, true, recordInto(codes)));
    // Without preferences there is no size to change, and the default record goes again.
    EXPECT_FALSE(updateREMFontSize(controller, brandSite, 12, recordInto(codes)));
    EXPECT_FALSE(brandSite->remPreferences);
    // Pending events are processed first, so a late answer or request would show up in the checks
    // below.
    drainEvents();
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(server.requestLog().isEmpty());
}

TEST_F(BarrelREMActionsTest, TheWholeRecordGoesToThePathWithItsTrailingSlash)
{
    designSystem->remPreferences = preferences(Status::disabled, false, false, 16);
    // Enabling a disabled record turns both use-for flags on as well, as the expected body shows.
    ASSERT_TRUE(updateREMStatus(controller, designSystem, Status::enabled, recordInto(codes)));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(codes.back(), 0);
    const QJsonObject expected { { "status", "enabled" }, { "useForFontSizes", true }, { "useForMeasurements", true },
        { "remRootFontSize", 16 } };
    EXPECT_EQ(sentBody("styleguides", designSystemId), expected);
    // Once accepted, the same record is also stored with the styleguide under remPreferences.
    EXPECT_EQ(stored("styleguide", designSystemId).value("remPreferences").toObject(), expected);
}

TEST_F(BarrelREMActionsTest, AnInheritingBarrelGetsItsOwnEnabledCopyAndLinksAgainWhenRefused)
{
    linkToDesignSystem();
    // The design system is enabled at 10 and uses rem for measurements only; the project is linked
    // at 20.
    designSystem->remPreferences = preferences(Status::enabled, true, false, 10);
    project->remPreferences = preferences(Status::linked, false, false, 20);
    refuse("PUT", "projects/" + weatherAppId + "/rempreferences/");

    // Changing the size of a linked record first copies the inherited one: the project becomes
    // enabled with the design system's flags and the new size 12, not 20 or 10.
    ASSERT_TRUE(updateREMFontSize(controller, project, 12, recordInto(codes)));
    EXPECT_EQ(project->remPreferences->status(), Status::enabled);
    EXPECT_EQ(project->remPreferences->fontSize(), 12);
    EXPECT_TRUE(project->remPreferences->shouldUseForMeasurements());
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    const QJsonObject sent { { "status", "enabled" }, { "useForFontSizes", false }, { "useForMeasurements", true },
        { "remRootFontSize", 12 } };
    EXPECT_EQ(sentBody("projects", weatherAppId), sent);
    // After the refusal the project is back to its own linked record at 20.
    EXPECT_TRUE(isSameREMPreferences(*project->remPreferences, *preferences(Status::linked, false, false, 20)));
}

TEST_F(BarrelREMActionsTest, TurningOffTheLastFlagSendsTheDisabledRecord)
{
    struct Case
    {
        const char* name;
        bool turningOffFontSizes;
    };
    // One pass turns off font sizes while only they are on, the other turns off measurements while
    // only they are on; either way no flag is left, so the record becomes disabled.
    for (const Case test : { Case { "font sizes", true }, Case { "measurements", false } }) {
        server.clearRequestLog();
        const auto before = test.turningOffFontSizes ? preferences(Status::enabled, false, true, 18)
                                                     : preferences(Status::enabled, true, false, 18);
        // The project gets a copy so that before keeps the old values for the rollback check at
        // the end of the pass.
        project->remPreferences = std::make_shared<Quendle::REMPreferences>(*before);
        refuse("PUT", "projects/" + weatherAppId + "/rempreferences/");
        const auto task = test.turningOffFontSizes
            ? updateREMShouldUseForFontSizes(controller, project, false, recordInto(codes))
            : updateREMShouldUseForMeasurements(controller, project, false, recordInto(codes));
        ASSERT_TRUE(task) << test.name;
        EXPECT_EQ(project->remPreferences->status(), Status::disabled) << test.name;
        // codes keeps the answers of earlier passes, so each pass waits for one more than it
        // already has.
        ASSERT_TRUE(waitForAnswers(codes.size() + 1)) << test.name;
        const QJsonObject sent { { "status", "disabled" }, { "useForFontSizes", false }, { "useForMeasurements", false },
            { "remRootFontSize", 18 } };
        EXPECT_EQ(sentBody("projects", weatherAppId), sent) << test.name;
        EXPECT_TRUE(isSameREMPreferences(*project->remPreferences, *before)) << test.name;
    }
}

TEST_F(BarrelREMActionsTest, ARefusalLeavesALaterChangeStanding)
{
    project->remPreferences = preferences(Status::enabled, true, true, 16);
    // The font-size PUT is scripted to answer with status 500.
    server.scriptReply("PUT", remPath("projects", weatherAppId), Standin::ScriptedReply { 500, "{}", {}, 200 });
    ASSERT_TRUE(updateREMFontSize(controller, project, 12, recordInto(codes)));
    // A local change made before the answer is awaited; the rollback of the refused 12 must leave
    // this 14 in place.
    project->remPreferences->setFontSize(14);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_NE(codes.back(), 0);
    EXPECT_EQ(project->remPreferences->fontSize(), 14);
}

// The project's styleguide link leads to first, and first's parentIdentifier to second; linked
// records are passed over until one that is not linked, here second's enabled record at 10.
TEST(InheritedREMPreferencesTest, ResolvesTheNearestAncestorThatIsNotLinkedAndSurvivesCycles)
{
    NotificationCenter center;
    BarrelController controller(&center);
    auto project = summary<Quendle::Project>("p");
    auto first = summary<Quendle::Styleguide>("s1");
    auto second = summary<Quendle::Styleguide>("s2");
    // Identifiers in the chain are resolved through the barrels the controller holds by source.
    controller.setProjectsBySource({ { workspace, { project } } });
    controller.setStyleguidesBySource({ { workspace, { first, second } } });
    project->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(
        first->identifier, Quendle::Project::StyleguideLink::Status::active, std::nullopt);
    project->remPreferences = preferences(Status::linked, false, false, 16);
    first->parentIdentifier = second->identifier;
    first->remPreferences = preferences(Status::linked, false, false, 20);
    second->remPreferences = preferences(Status::enabled, true, true, 10);
    auto inherited = inheritedREMPreferences(*project, controller);
    ASSERT_TRUE(inherited);
    EXPECT_EQ(inherited->fontSize(), 10);

    // A parent without preferences gives nothing; a parent that is not loaded ends the chain at
    // the last linked one.
    second->remPreferences = nullptr;
    // With second having no record, the chain stops at first's linked record at 20.
    EXPECT_EQ(inheritedREMPreferences(*project, controller)->fontSize(), 20);
    first->parentIdentifier = Identifier("not loaded");
    EXPECT_EQ(inheritedREMPreferences(*project, controller)->fontSize(), 20);
    first->remPreferences = nullptr;
    EXPECT_FALSE(inheritedREMPreferences(*project, controller));

    // Parents that name each other come from the service now and then.
    first->remPreferences = preferences(Status::linked, false, false, 20);
    second->remPreferences = preferences(Status::linked, false, false, 30);
    first->parentIdentifier = second->identifier;
    second->parentIdentifier = first->identifier;
    // With first and second naming each other and both linked, the lookup still ends and returns a
    // record from either starting point.
    EXPECT_TRUE(inheritedREMPreferences(*project, controller));
    EXPECT_TRUE(inheritedREMPreferences(*first, controller));
}

} // namespace
