// Pushed rem-unit settings of loaded barrels: the project uses rem at 16 px for both kinds of
// size; the styleguide has no settings yet.
#include "PushedModelFixture.h"

#include <Quendle/REMPreferences.h>

namespace Moxary {
namespace {

TEST(PushedREMPreferencesEvents, PushedSettingsAreTakenAndAnnouncedOnlyWhenTheyDiffer)
{
    Testing::PushedModel model;
    Testing::PostedChanges posted(model.center, { QStringLiteral("BarrelREMPreferencesDidChangeNotification") });
    const auto push = [&](const char* params, const char* preferences) {
        return model.push("UpdateStyleguideRemPreferences",
            std::string(R"({"params":)") + params + R"(,"body":{"remPreferences":)" + preferences + "}}");
    };
    ASSERT_TRUE(push(R"({"pid":"p1"})",
        R"({"remRootFontSize":16,"status":"enabled","useForFontSizes":true,"useForMeasurements":true})"));
    EXPECT_TRUE(posted.posted.empty()) << "the same settings";

    // The parameters, not the name, choose the barrel; the flags are taken as pushed.
    push(R"({"pid":"p1","stid":"st1"})",
        R"({"remRootFontSize":10,"status":"enabled","useForFontSizes":false,"useForMeasurements":true})");
    ASSERT_EQ(posted.posted.size(), 1u);
    EXPECT_EQ(posted.posted.front().object, model.project.get());
    EXPECT_DOUBLE_EQ(model.project->remPreferences->fontSize(), 10);
    EXPECT_FALSE(model.project->remPreferences->shouldUseForFontSizes());
    EXPECT_FALSE(model.styleguide->remPreferences);

    push(R"({"stid":"st1"})", R"({"remRootFontSize":18,"status":"disabled","useForFontSizes":false,"useForMeasurements":false})");
    ASSERT_TRUE(model.styleguide->remPreferences);
    EXPECT_DOUBLE_EQ(model.styleguide->remPreferences->fontSize(), 18);
    EXPECT_EQ(posted.posted.size(), 2u);

    push(R"({"stid":"st1"})", R"({"remRootFontSize":"large","status":"disabled","useForFontSizes":false,"useForMeasurements":false})");
    push(R"({"pid":"p404"})", R"({"remRootFontSize":12,"status":"enabled","useForFontSizes":true,"useForMeasurements":true})");
    EXPECT_EQ(posted.posted.size(), 2u);
}

} // namespace
} // namespace Moxary
