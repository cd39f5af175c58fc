/*
 * Checks snapshot queries: which of a snapshot's links resolve to a screen of the project, which
 * variable a set of properties is bound to, and which measurement unit a barrel's platform gives.
 * A final test shows that holders of one ScreenStack share its list. The fixture decodes one
 * snapshot from JSON and wraps it in a version held by the holder screen. It then loads holder,
 * target and forecast into the project's screen map. Tests vary the holder's barrel, the project's
 * screens and kind, or the version, and watch each query's answer change.
 */
#include <Moxary/Controllers/Organizations/ScreenStack.h>
#include <Moxary/Controllers/Organizations/Snapshot+Queries.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Link.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Styleguide.h>
#include <Quendle/Variable.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;
using Property = Quendle::VariableReference::Property;

namespace {

// Links told apart by their own source identifier: "back", "bySource", "byName", "wrongSource"
// (a source identifier no screen has, on a name one has), "nowhere" (no destination), "unknown"
// (a destination of a kind this version does not know) and "missing" (a name no screen has).
constexpr const char* snapshotJson = R"({
    "_id": "s1", "width": 100, "height": 100,
    "links": [
        { "sourceId": "back", "rect": { "x": 0, "y": 0, "width": 1, "height": 1 }, "destination": { "type": "previous" } },
        { "sourceId": "bySource", "rect": { "x": 0, "y": 0, "width": 1, "height": 1 },
          "destination": { "type": "screen", "name": "Other name", "sourceId": "artboard-1" } },
        { "sourceId": "byName", "rect": { "x": 0, "y": 0, "width": 1, "height": 1 }, "destination": { "type": "screen", "name": "Forecast" } },
        { "sourceId": "wrongSource", "rect": { "x": 0, "y": 0, "width": 1, "height": 1 },
          "destination": { "type": "screen", "name": "Forecast", "sourceId": "artboard-9" } },
        { "sourceId": "nowhere", "rect": { "x": 0, "y": 0, "width": 1, "height": 1 } },
        { "sourceId": "unknown", "rect": { "x": 0, "y": 0, "width": 1, "height": 1 }, "destination": { "type": "overlay" } },
        { "sourceId": "missing", "rect": { "x": 0, "y": 0, "width": 1, "height": 1 }, "destination": { "type": "screen", "name": "forecast" } }
    ],
    "variables": [
        { "sourceId": "v1", "name": "Radius", "values": [] },
        { "sourceId": "v2", "name": "Padding", "values": [] }
    ]
})";

// v1 is referenced by two corner properties and v2 by padding.left. v3 matches no variable in the
// snapshot. The last entry names v2 under a property name that none of the asked properties uses.
constexpr const char* referencesJson = R"([
    { "variableSourceId": "v1", "propertyName": "cornerRadius.topLeft" },
    { "variableSourceId": "v1", "propertyName": "cornerRadius.topRight" },
    { "variableSourceId": "v2", "propertyName": "padding.left" },
    { "variableSourceId": "v3", "propertyName": "gap" },
    { "variableSourceId": "v2", "propertyName": "a property from the future" }
])";

// Builds a screen with an optional source identifier and version, leaving the other constructor
// arguments empty.
std::shared_ptr<Quendle::Screen> screen(const std::string& identifier, const std::string& name,
    std::optional<std::string> sourceIdentifier, std::shared_ptr<Quendle::Version> version = nullptr)
{
    return Quendle::Screen::make(Identifier(identifier), name, "", std::move(version),
        sourceIdentifier ? std::optional(Identifier(*sourceIdentifier)) : std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, nullptr, std::nullopt);
}

class SnapshotQueriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Links are matched against target's source identifier artboard-1 and forecast's name
        // "Forecast".
        project->setScreensByIdentifier(std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> {
            { holder->identifier(), holder }, { target->identifier(), target }, { forecast->identifier(), forecast } });
    }

    // Dereferences each link's own source identifier, so every link passed in must have one, as
    // all in snapshotJson do.
    std::vector<std::string> linkNames(const std::vector<std::shared_ptr<Quendle::Link>>& links) const
    {
        std::vector<std::string> names;
        for (const auto& link : links)
            names.push_back(link->sourceIdentifier->rawValue);
        return names;
    }

    // Members are initialised in order, so the snapshot exists before the version wrapping it, and
    // the version before holder takes it.
    std::shared_ptr<Quendle::Snapshot> snapshot = Quendle::decodeJson<std::shared_ptr<Quendle::Snapshot>>(snapshotJson);
    std::shared_ptr<Quendle::Version> version
        = Quendle::Version::make(Identifier("version"), snapshot, Quendle::Date {});
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Screen> holder = screen("holder", "Home", std::nullopt, version);
    std::shared_ptr<Quendle::Screen> target = screen("target", "Welcome", "artboard-1");
    std::shared_ptr<Quendle::Screen> forecast = screen("forecast", "Forecast", std::nullopt);
};

} // namespace

TEST_F(SnapshotQueriesTest, LinksResolveBySourceIdentifierFirstAndNameOtherwise)
{
    const auto links = resolvableLinks(*snapshot);
    ASSERT_TRUE(links);
    // bySource reaches target by artboard-1 despite its other name, and byName reaches forecast by
    // name. wrongSource's name would match, but its artboard-9 matches no screen, so it is
    // dropped. missing differs from "Forecast" only in case, nowhere has no destination, and
    // unknown's type is not one that is resolved.
    EXPECT_EQ(linkNames(*links), (std::vector<std::string> { "back", "bySource", "byName" }));

    // With the screen map gone, only the previous-screen link remains, since it needs no screen to
    // land on.
    project->setScreensByIdentifier(std::nullopt);
    holder->setBarrel(project);
    const auto withoutScreens = resolvableLinks(*snapshot);
    ASSERT_TRUE(withoutScreens);
    EXPECT_EQ(linkNames(*withoutScreens), (std::vector<std::string> { "back" }));
}

TEST_F(SnapshotQueriesTest, LinksNeedAProjectAboveTheSnapshot)
{
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    holder->setBarrel(styleguide);
    // A styleguide barrel, no barrel, or a snapshot without links each give an absent result
    // rather than an empty list.
    EXPECT_FALSE(resolvableLinks(*snapshot)) << "absent, not empty";
    holder->setBarrel(nullptr);
    EXPECT_FALSE(resolvableLinks(*snapshot));
    holder->setBarrel(project);
    snapshot->links = std::nullopt;
    EXPECT_FALSE(resolvableLinks(*snapshot));
}

TEST_F(SnapshotQueriesTest, AVariableIsBoundOnlyWhenTheAskedPropertiesAgree)
{
    const auto references
        = Quendle::decodeJson<std::vector<std::shared_ptr<Quendle::VariableReference>>>(referencesJson);
    struct Question
    {
        const char* what;
        std::vector<Property> properties;
        const char* expected; // the variable's source identifier, or null for none
    };
    // Both corners reference v1, so v1 is bound. A corner with a padding spans v1 and v2, so
    // nothing is bound. gap points at v3, which the snapshot lacks, and color has no reference at
    // all.
    const Question questions[] = {
        { "two corners on one variable", { Property::cornerRadiusTopLeft, Property::cornerRadiusTopRight }, "v1" },
        { "a single padding", { Property::paddingLeft }, "v2" },
        { "two different variables", { Property::cornerRadiusTopLeft, Property::paddingLeft }, nullptr },
        { "a variable the snapshot lacks", { Property::gap }, nullptr },
        { "an unbound property", { Property::color }, nullptr },
    };
    for (const auto& question : questions) {
        SCOPED_TRACE(question.what);
        const auto bound = boundVariable(*snapshot, references, question.properties);
        if (!question.expected) {
            EXPECT_FALSE(bound);
            continue;
        }
        ASSERT_TRUE(bound);
        // The bound pair holds the snapshot's variable and the matching reference, and both must
        // name the expected source identifier.
        EXPECT_EQ(bound->first->sourceIdentifier().rawValue, question.expected);
        EXPECT_EQ(bound->second->variableSourceIdentifier().rawValue, question.expected);
    }
    // Without any references no variable is bound.
    EXPECT_FALSE(boundVariable(*snapshot, std::nullopt, { Property::paddingLeft }));
}

TEST_F(SnapshotQueriesTest, UnitsFollowThePlatformOfTheBarrel)
{
    using Kind = Quendle::Barrel::Kind;
    // Android gives dp, iOS and macOS give pt, and web, base or no kind at all give px.
    const std::pair<std::optional<Kind>, const char*> cases[] = {
        { Kind::android, "dp" }, { Kind::iOS, "pt" }, { Kind::macOS, "pt" }, { Kind::web, "px" },
        { Kind::base, "px" }, { std::nullopt, "px" },
    };
    for (const auto& [kind, unit] : cases) {
        project->kind = kind;
        EXPECT_EQ(measurementUnit(snapshot.get()).toStdString(), unit);
    }
    project->kind = Kind::android;
    // A null snapshot gives px even while the project is Android.
    EXPECT_EQ(measurementUnit(nullptr), "px");
    // Both the fixture's pointer and the holder's latest version are cleared before the last
    // check, with the project still Android.
    version.reset();
    holder->setLatestVersion(nullptr);
    EXPECT_EQ(measurementUnit(snapshot.get()), "px") << "the version is gone";
}

TEST(ScreenStackTest, HoldersShareOneList)
{
    // Copying the shared pointer shares one ScreenStack, so a screen pushed through one holder is
    // seen through the other.
    auto stack = std::make_shared<ScreenStack>();
    const auto viewer = stack;
    stack->screens.push_back(screen("one", "One", std::nullopt));
    EXPECT_EQ(viewer->screens.size(), 1u);
}
