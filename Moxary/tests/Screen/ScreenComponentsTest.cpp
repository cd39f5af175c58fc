/*
 * Tests that ScreenComponents::make turns a shown snapshot and an index of candidate components
 * into three results: a component list with one recorded layer identifier per distinct instance
 * frame, a map from every layer under an instance to the instance that owns it and its kind, and,
 * when a lookup callback is given, connected components keyed by component identifier. Two tests
 * compare that map layer by layer with componentKind, the per-layer query, including trees whose
 * flattened order is not a plain top-down walk. A separate test covers unseenVersions, which keeps
 * versions newer than the screen's last-seen time and drops the given user's own versions.
 */
#include "Support/SnapshotFixtures.h"

#include <Moxary/Screen/ScreenComponents.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// Two Card instances with equal frames, each with a child; one more Card elsewhere; one virtual
// instance; one plain layer.
const char* cards = R"({"_id":"snap","width":400,"height":400,"layers":[
 {"_id":"card1","name":"Card 1","sourceId":"s1","type":"group","componentName":"Card","rect":{"x":0,"y":0,"width":100,"height":100},"opacity":1,"layers":[
   {"_id":"inner1","name":"Inner","sourceId":"s-i1","type":"shape","rect":{"x":0,"y":0,"width":100,"height":100},"opacity":1}]},
 {"_id":"card2","name":"Card 2","sourceId":"s2","type":"group","componentName":"Card","rect":{"x":0,"y":0,"width":100,"height":100},"opacity":1,"layers":[
   {"_id":"inner2","name":"Inner","sourceId":"s-i2","type":"shape","rect":{"x":10,"y":10,"width":10,"height":10},"opacity":1}]},
 {"_id":"card3","name":"Card 3","sourceId":"s3","type":"group","componentName":"Card","rect":{"x":200,"y":0,"width":100,"height":100},"opacity":1,"layers":[
   {"_id":"inner3","name":"Inner","sourceId":"s-i3","type":"shape","rect":{"x":0,"y":0,"width":5,"height":5},"opacity":1}]},
 {"_id":"loose","name":"Loose","sourceId":"s4","type":"group","componentName":"Loose","rect":{"x":0,"y":200,"width":50,"height":50},"opacity":1,"layers":[
   {"_id":"inner4","name":"Inner","sourceId":"s-i4","type":"shape","rect":{"x":0,"y":0,"width":5,"height":5},"opacity":1}]},
 {"_id":"plain","name":"Plain","sourceId":"s5","type":"shape","rect":{"x":300,"y":300,"width":5,"height":5},"opacity":1}]})";

// Cards 1 and 2 share the frame 0,0,100,100, so only one of them is counted in the component list,
// yet both children are mapped; counting and mapping deduplicate differently.
TEST(ScreenComponentsOfASnapshot, equalInstanceFramesCountOnceButEveryLayerIsMapped)
{
    // showOnScreen gives the decoded snapshot a version and a screen, and make receives the
    // snapshot through shown.snapshot.
    const auto shown = showOnScreen(decodeSnapshot(cards));
    const auto card = component("card", "Card");
    // Counts how often make calls the lookup callback, so the test can check how many
    // connected-component lookups happen.
    int connectedLookups = 0;
    const auto result = ScreenComponents::make(
        shown.snapshot, ComponentCandidateIndex({ card }), [&](const Quendle::Component&) {
            ++connectedLookups;
            return ConnectedComponentList {};
        });
    // Only "Card" is a candidate, so the three Card instances collapse into a single component
    // entry, and Loose, which matches no candidate, forms none.
    ASSERT_EQ(result.components.size(), 1u);
    std::vector<std::string> counted;
    for (const auto& identifier : result.components[0].layerIdentifiers)
        counted.push_back(identifier.rawValue);
    // The recorded identifiers are the child layers inner1 and inner3, not the card layers
    // themselves; inner2 is absent because card2 repeats card1's frame.
    EXPECT_EQ(counted, (std::vector<std::string> { "inner1", "inner3" }));
    // Every child of an instance gets an entry in the layer map, including card2's inner2 and
    // inner4 under the non-candidate Loose.
    for (const char* mapped : { "inner1", "inner2", "inner3", "inner4" })
        EXPECT_TRUE(result.componentLayersByLayerIdentifier.contains(Quendle::Identifier(mapped)))
            << mapped;
    // A layer outside any instance has no entry.
    EXPECT_FALSE(result.componentLayersByLayerIdentifier.contains(Quendle::Identifier("plain")));
    // inner4 sits under Loose, which matches no candidate, so its entry is not of the normal kind;
    // the fixture describes this as the virtual instance.
    EXPECT_FALSE(result.componentLayersByLayerIdentifier.find(Quendle::Identifier("inner4"))
                     ->componentKind.isNormal());
    // With one candidate and this snapshot the test expects exactly two lookups, and the Card
    // identifier must end up as a key of the result.
    EXPECT_EQ(connectedLookups, 2);
    EXPECT_TRUE(
        result.connectedComponentsByComponentIdentifier.contains(Quendle::Identifier("card")));

    // Passing nullptr as the callback skips connected lookups, which leaves that map empty while
    // the component list is built as before.
    const auto withoutBarrel
        = ScreenComponents::make(shown.snapshot, ComponentCandidateIndex({ card }), nullptr);
    EXPECT_TRUE(withoutBarrel.connectedComponentsByComponentIdentifier.empty());
    EXPECT_EQ(withoutBarrel.components.size(), 1u);
}

// For each flattened layer, make's map must agree with componentKind: an entry exists exactly when
// the query returns a value, and it has the same owning layer and kind.
TEST(ScreenComponentsOfASnapshot, everyLayerGetsTheInstanceItsOwnQueryGives)
{
    // Real above virtual above plain, virtual above virtual, and an instance that is a leaf.
    const auto shown
        = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":400,"height":400,"layers":[
     {"_id":"outer","name":"O","sourceId":"so","type":"group","componentName":"Card","rect":{"x":0,"y":0,"width":200,"height":200},"opacity":1,"layers":[
       {"_id":"mid","name":"M","sourceId":"sm","type":"group","componentName":"Loose","rect":{"x":0,"y":0,"width":100,"height":100},"opacity":1,"layers":[
         {"_id":"leaf1","name":"L","sourceId":"s1","type":"shape","rect":{"x":0,"y":0,"width":5,"height":5},"opacity":1}]},
       {"_id":"leaf2","name":"L","sourceId":"s2","type":"shape","rect":{"x":50,"y":150,"width":5,"height":5},"opacity":1}]},
     {"_id":"v1","name":"V1","sourceId":"sv1","type":"group","componentName":"Ghost","rect":{"x":200,"y":200,"width":100,"height":100},"opacity":1,"layers":[
       {"_id":"v2","name":"V2","sourceId":"sv2","type":"group","componentName":"Shade","rect":{"x":0,"y":0,"width":50,"height":50},"opacity":1,"layers":[
         {"_id":"leaf3","name":"L","sourceId":"s3","type":"shape","rect":{"x":0,"y":0,"width":5,"height":5},"opacity":1}]},
       {"_id":"leaf4","name":"L","sourceId":"s4","type":"shape","rect":{"x":60,"y":60,"width":5,"height":5},"opacity":1}]},
     {"_id":"chip","name":"Chip","sourceId":"sc","type":"group","componentName":"Card","interactionLevel":"top","rect":{"x":300,"y":0,"width":50,"height":50},"opacity":1,"layers":[]}]})"));
    // Only Card is a candidate, so outer and the leaf instance chip are real instances, while mid,
    // v1 and v2 (Loose, Ghost, Shade) are not.
    const ComponentCandidates candidates { component("card", "Card") };
    const auto result
        = ScreenComponents::make(shown.snapshot, ComponentCandidateIndex(candidates), nullptr);
    for (const auto& layer : *shown.snapshot->flattenedLayers()) {
        // SCOPED_TRACE tags every failure inside this iteration with the layer's identifier.
        SCOPED_TRACE(layer->identifier.rawValue);
        const auto expected = componentKind(layer, candidates);
        const auto* found = result.componentLayersByLayerIdentifier.find(layer->identifier);
        // A mismatch in presence ends the test here, so found is never dereferenced while null
        // below.
        ASSERT_EQ(found != nullptr, expected.has_value());
        if (expected) {
            EXPECT_EQ(found->layer, expected->layer);
            EXPECT_EQ(found->componentKind, expected->componentKind);
        }
    }
    // leaf1 lies under the virtual mid, which sits inside the real outer; the real instance wins,
    // so leaf1's owner is outer rather than the nearer mid.
    EXPECT_EQ(result.componentLayersByLayerIdentifier.find(Quendle::Identifier("leaf1"))
                  ->layer->identifier.rawValue,
        "outer");
    // leaf3 lies under two virtual instances, v1 and v2; with no real instance above it, the
    // nearest one, v2, owns it.
    EXPECT_EQ(result.componentLayersByLayerIdentifier.find(Quendle::Identifier("leaf3"))
                  ->layer->identifier.rawValue,
        "v2");
}

// unseenVersions keeps the versions dated after the screen was last seen and, when a user is
// given, drops the versions that user created.
TEST(UnseenVersions, newerThanTheLastLookAndNotTheUsersOwn)
{
    using namespace std::chrono;
    // day(n) is n periods of 24 hours as a Date, so day(2) lines up with the 48 hours stored in
    // seen below.
    const auto day = [](int number) { return Quendle::Date(hours(24 * number)); };
    auto snapshot = decodeSnapshot(R"({"_id":"s","width":1,"height":1})");
    auto mine = std::make_shared<Quendle::User>(Quendle::Identifier("me"));
    auto theirs = std::make_shared<Quendle::User>(Quendle::Identifier("them"));
    auto older
        = Quendle::Version::make(Quendle::Identifier("v1"), nullptr, day(1), nullptr, theirs);
    auto newerTheirs
        = Quendle::Version::make(Quendle::Identifier("v2"), nullptr, day(3), nullptr, theirs);
    auto newerMine
        = Quendle::Version::make(Quendle::Identifier("v3"), nullptr, day(4), nullptr, mine);
    auto newerAnonymous = Quendle::Version::make(Quendle::Identifier("v4"), nullptr, day(5));
    // The screen is built over the four versions; changing its identifier later changes the
    // result, so the seen entry is found through this screen.
    auto screen = Quendle::Screen::make(Quendle::Identifier("screen"), "S", "", newerAnonymous,
        std::nullopt, std::nullopt, std::vector { older, newerTheirs, newerMine, newerAnonymous },
        std::nullopt, std::nullopt, nullptr, std::nullopt);
    const std::vector versions { older, newerTheirs, newerMine, newerAnonymous };
    // The screen was last seen at hour 48, which is day 2: v1 on day 1 counts as seen, while v2 on
    // day 3, v3 on day 4 and v4 on day 5 are newer.
    const QHash<QString, QDateTime> seen { { "screen",
        QDateTime::fromMSecsSinceEpoch(duration_cast<milliseconds>(hours(48)).count()) } };

    auto identifiers = [](const auto& list) {
        std::vector<std::string> result;
        for (const auto& version : list)
            result.push_back(version->identifier().rawValue);
        return result;
    };
    // With "me" as the user, v3 (created by me) is dropped, and v4, which has no creator, stays.
    EXPECT_EQ(identifiers(unseenVersions(versions, seen, Quendle::Identifier("me"))),
        (std::vector<std::string> { "v2", "v4" }));
    // Without a user, every version newer than day 2 counts.
    EXPECT_EQ(identifiers(unseenVersions(versions, seen, std::nullopt)),
        (std::vector<std::string> { "v2", "v3", "v4" }));
    // An empty seen table yields nothing, so a screen that was never looked at has no unseen
    // versions.
    EXPECT_TRUE(unseenVersions(versions, {}, std::nullopt).empty());
    // With a local identifier, the screen no longer matches the "screen" key, and nothing is
    // unseen.
    screen->setIdentifier(Quendle::Identifier::local());
    EXPECT_TRUE(unseenVersions(versions, seen, std::nullopt).empty());
}

} // namespace

// Trees whose order is not plain: groups listed after their sublayers, plain groups inside
// instances, a real instance under a virtual one, and a return to an outer group's layers after a
// nested instance. Every layer is mapped to what its own query gives.
TEST(ScreenComponentsOfASnapshot, mapsEveryLayerAsItsOwnQueryInTreesOfEveryOrder)
{
    // Each tree is a snapshot JSON whose flattened order exercises a different path through make.
    const char* trees[] = {
        // Groups drawn below their sublayers come after them in the flattened list.
        R"({"_id":"a","width":400,"height":400,"layers":[
         {"_id":"card","name":"C","sourceId":"sc","type":"group","componentName":"Card","interactionLevel":"bottom","rect":{"x":0,"y":0,"width":100,"height":100},"opacity":1,"layers":[
           {"_id":"ghost","name":"G","sourceId":"sg","type":"group","componentName":"Ghost","interactionLevel":"bottom","rect":{"x":0,"y":0,"width":50,"height":50},"opacity":1,"layers":[
             {"_id":"leaf1","name":"L","sourceId":"s1","type":"shape","rect":{"x":0,"y":0,"width":5,"height":5},"opacity":1}]},
           {"_id":"leaf2","name":"L","sourceId":"s2","type":"shape","rect":{"x":60,"y":60,"width":5,"height":5},"opacity":1}]}]})",
        // A plain group inside a real instance, a real instance inside a virtual one, and layers of
        // the outer group after the nested instance.
        R"({"_id":"b","width":400,"height":400,"layers":[
         {"_id":"shade","name":"S","sourceId":"ss","type":"group","componentName":"Shade","rect":{"x":0,"y":0,"width":300,"height":300},"opacity":1,"layers":[
           {"_id":"plain","name":"P","sourceId":"sp","type":"group","rect":{"x":0,"y":0,"width":200,"height":200},"opacity":1,"layers":[
             {"_id":"card","name":"C","sourceId":"sc","type":"group","componentName":"Card","rect":{"x":0,"y":0,"width":100,"height":100},"opacity":1,"layers":[
               {"_id":"inner","name":"I","sourceId":"si","type":"group","rect":{"x":0,"y":0,"width":50,"height":50},"opacity":1,"layers":[
                 {"_id":"leaf1","name":"L","sourceId":"s1","type":"shape","rect":{"x":0,"y":0,"width":5,"height":5},"opacity":1}]},
               {"_id":"leaf2","name":"L","sourceId":"s2","type":"shape","rect":{"x":60,"y":60,"width":5,"height":5},"opacity":1}]},
             {"_id":"leaf3","name":"L","sourceId":"s3","type":"shape","rect":{"x":150,"y":150,"width":5,"height":5},"opacity":1}]},
           {"_id":"leaf4","name":"L","sourceId":"s4","type":"shape","rect":{"x":250,"y":250,"width":5,"height":5},"opacity":1}]},
         {"_id":"top","name":"T","sourceId":"st","type":"shape","rect":{"x":350,"y":350,"width":5,"height":5},"opacity":1}]})",
    };
    // Card is the only candidate; Ghost and Shade make virtual instances around it or inside it.
    const ComponentCandidates candidates { component("card", "Card") };
    // Each tree gets its own shown snapshot and result, and failures are tagged with the snapshot
    // id, "a" or "b".
    for (const char* tree : trees) {
        const auto shown = showOnScreen(decodeSnapshot(tree));
        SCOPED_TRACE(shown.snapshot->identifier.rawValue);
        const auto result
            = ScreenComponents::make(shown.snapshot, ComponentCandidateIndex(candidates), nullptr);
        // This repeats the per-layer comparison: whatever order the groups come in, make must
        // agree with componentKind on every flattened layer.
        for (const auto& layer : *shown.snapshot->flattenedLayers()) {
            SCOPED_TRACE(layer->identifier.rawValue);
            const auto expected = componentKind(layer, candidates);
            const auto* found = result.componentLayersByLayerIdentifier.find(layer->identifier);
            ASSERT_EQ(found != nullptr, expected.has_value());
            if (expected) {
                EXPECT_EQ(found->layer, expected->layer);
                EXPECT_EQ(found->componentKind, expected->componentKind);
            }
        }
        // The real component is listed once, with its instance counted once.
        ASSERT_EQ(result.components.size(), 1u);
        // Each tree holds a single Card instance, so exactly one layer identifier is recorded for
        // it.
        EXPECT_EQ(result.components[0].layerIdentifiers.size(), 1u);
    }
}
