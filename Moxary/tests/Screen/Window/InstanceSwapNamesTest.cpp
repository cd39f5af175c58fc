#include "../Support/SnapshotFixtures.h"

#include <Moxary/Controllers/Screens/Layer+ComponentProperties.h>

#include <Quendle/Layer.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// A card whose "Icon" swaps in the component of the "Star" layer (the first of the two instances
// in flattened order); "Badge" names a component no layer uses, "Title" is text that happens to
// look like an identifier.
const char* cardJson = R"({"_id":"snap","width":400,"height":300,"layers":[
 {"_id":"card","name":"Card","sourceId":"s-card","type":"group","rect":{"x":0,"y":0,"width":200,"height":100},"opacity":1,
  "componentId":"c-card","componentName":"Card",
  "componentProperties":[
   {"name":"Icon","type":"instance","value":"c-star","sourceIds":[]},
   {"name":"Badge","type":"instance","value":"c-none","sourceIds":[]},
   {"name":"Title","type":"text","value":"c-star","sourceIds":[]}],
  "layers":[
   {"_id":"star","name":"Star","sourceId":"s-star","type":"group","rect":{"x":0,"y":0,"width":20,"height":20},"opacity":1,
    "componentId":"c-star","componentName":"Icons/Star","interactionLevel":"top","layers":[]},
   {"_id":"star2","name":"Second Star","sourceId":"s-star2","type":"group","rect":{"x":30,"y":0,"width":20,"height":20},"opacity":1,
    "componentId":"c-star","componentName":"Icons/Star","interactionLevel":"bottom","layers":[]}]}]})";

TEST(InstanceSwapNamesTest, ShowsLayerNamesFromACopyAndKeepsTheIdentifiers)
{
    const auto shown = showOnScreen(decodeSnapshot(cardJson));
    const auto card = shown.layer("card");
    ASSERT_TRUE(card && card->group());

    for (int look = 0; look < 2; ++look) {
        const auto properties = displayedComponentProperties(*card, shown.snapshot.get());
        ASSERT_EQ(properties.size(), 3u);
        EXPECT_EQ(properties[0]->value(), "Star");
        EXPECT_EQ(properties[1]->value(), "c-none");
        EXPECT_EQ(properties[2]->value(), "c-star");
    }
    const auto& stored = *card->group()->componentProperties;
    EXPECT_EQ(stored[0]->value(), "c-star");

    // Without the snapshot nothing is renamed; a layer that is no group has no properties.
    EXPECT_EQ(displayedComponentProperties(*card, nullptr)[0]->value(), "c-star");
    EXPECT_TRUE(displayedComponentProperties(*shown.layer("star"), shown.snapshot.get()).empty());
}

} // namespace
