/*
 * Checks that ScreenComponents::make maps each layer to the same component instance that
 * componentKind, the per-layer query, gives for it. The snapshots used for this leave and re-enter
 * nested groups at several depths. The leaf and group helpers build the layer JSON for each case.
 * Each case's snapshot is decoded and shown, and then every flattened layer's map entry and the
 * list of layers counted for Card are compared with what the case expects.
 */
#include "../Support/SnapshotFixtures.h"

#include <Moxary/Screen/ScreenComponents.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

std::string leaf(const std::string& id, int x)
{
    // A 5×5 shape at the given x, whose sourceId is "s-" followed by its id.
    return R"({"_id":")" + id + R"(","name":"L","sourceId":"s-)" + id
        + R"(","type":"shape","rect":{"x":)" + std::to_string(x)
        + R"(,"y":0,"width":5,"height":5},"opacity":1})";
}

// A group; `extra` adds its component data or interaction level.
std::string group(const std::string& id, const std::string& extra, int x,
    const std::vector<std::string>& layers)
{
    // extra is pasted verbatim just before "rect", so it has to be empty or end with a comma, as
    // card and ghost do.
    std::string json = R"({"_id":")" + id + R"(","name":"G","sourceId":"s-)" + id
        + R"(","type":"group",)" + extra + R"("rect":{"x":)" + std::to_string(x)
        + R"(,"y":0,"width":300,"height":300},"opacity":1,"layers":[)";
    for (std::size_t index = 0; index < layers.size(); ++index)
        json += (index ? "," : "") + layers[index];
    return json + "]}";
}

// Only Card is offered as a candidate below; Ghost names none of the candidates.
const std::string card = R"("componentName":"Card",)";
const std::string ghost = R"("componentName":"Ghost",)";

struct OrderCase
{
    const char* name;
    std::string layers;
    // The layers counted for the Card component, in order.
    std::vector<std::string> counted;
};

// The map is filled in one pass over the flattened layers, keeping only the groups above the last
// layer met; each case leaves and re-enters groups at several depths, so a layer whose parent is
// no longer the last group must still get the instance its own query gives.
TEST(ScreenComponentMap, everyLayerGetsItsOwnQuerysInstanceWhateverTheDepthLeftAndReentered)
{
    const std::vector<OrderCase> cases = {
        { "back up two levels after a nested virtual instance",
            group("a", "", 0,
                { group("b", card, 0,
                      { group("c", "", 0, { leaf("l1", 1) }),
                          group("c2", "", 10, { group("d", ghost, 0, { leaf("l2", 2) }) }),
                          leaf("l3", 3) }),
                    leaf("l4", 4) })
                + "," + group("e", card, 400, { leaf("l5", 5) }),
            { "l1", "l5" } },
        { "an instance listed after its sublayers, then its parent's next layer",
            group("p", "", 0,
                { group("q", card + R"("interactionLevel":"top",)", 0,
                      { group("r", "", 0, { leaf("m1", 1) }), leaf("m2", 2) }),
                    leaf("m3", 3), group("s", card, 50, { leaf("m4", 4) }) }),
            { "m1", "m4" } },
        { "plain siblings split by a deeper instance",
            group("x", "", 0,
                { leaf("n1", 1), group("y", card, 0, { group("z", "", 0, { leaf("n2", 2) }) }),
                    leaf("n3", 3) }),
            { "n2" } },
    };
    // With one candidate, every case must end with exactly one entry in result.components.
    const ComponentCandidates candidates { component("card", "Card") };
    for (const auto& orderCase : cases) {
        SCOPED_TRACE(orderCase.name);
        const auto shown = showOnScreen(decodeSnapshot(
            R"({"_id":"snap","width":800,"height":800,"layers":[)" + orderCase.layers + "]}"));
        const auto result
            = ScreenComponents::make(shown.snapshot, ComponentCandidateIndex(candidates), nullptr);
        for (const auto& layer : *shown.snapshot->flattenedLayers()) {
            SCOPED_TRACE(layer->identifier.rawValue);
            const auto expected = componentKind(layer, candidates);
            const auto* found = result.componentLayersByLayerIdentifier.find(layer->identifier);
            // A layer has a map entry exactly when the query gives it a kind; both the instance
            // layer and the kind must then agree.
            ASSERT_EQ(found != nullptr, expected.has_value());
            if (expected) {
                EXPECT_EQ(found->layer, expected->layer);
                EXPECT_EQ(found->componentKind, expected->componentKind);
                // isNormal is compared on its own as well, so a difference there is reported by
                // itself.
                EXPECT_EQ(found->componentKind.isNormal(), expected->componentKind.isNormal());
            }
        }
        ASSERT_EQ(result.components.size(), 1u);
        std::vector<std::string> counted;
        // The identifiers are compared in the order the component lists them, against the case's
        // counted list.
        for (const auto& identifier : result.components[0].layerIdentifiers)
            counted.push_back(identifier.rawValue);
        EXPECT_EQ(counted, orderCase.counted);
    }
}

} // namespace
