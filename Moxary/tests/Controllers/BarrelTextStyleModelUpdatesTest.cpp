/*
 * Tests the text style model helpers on a styleguide's list: removal by attributes with index
 * reporting, insertion that also drops matching candidate styles, and attribute updates that
 * report which key paths changed. The fixture starts with styles of sizes 10, 12, 14 and 16. It
 * collects every notification posted under the list-change, barrel-change and text-style-change
 * names, in order. Checks read the change type, index and key paths from those posts through
 * ModelChangeNotification.
 */
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Styles/Barrel+TextStyleModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::BarrelTextStyles;
using Quendle::Identifier;

namespace {

// Each call gets a new local identifier, so two styles built with the same name and size differ
// only in identity.
std::shared_ptr<Quendle::BarrelTextStyle> makeStyle(
    const std::string& name, double size, std::optional<std::string> source = std::nullopt)
{
    return std::make_shared<Quendle::BarrelTextStyle>(Identifier::local(), name,
        source ? std::optional(Identifier(*source)) : std::nullopt, "Inter-Regular", size,
        std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

std::shared_ptr<Quendle::Color> color(double red)
{
    return std::make_shared<Quendle::Color>(
        Identifier::local(), std::nullopt, std::nullopt, red, 0, 0, 1);
}

// A styleguide with styles of sizes 10, 12, 14 and 16.
class BarrelTextStyleModelUpdatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        barrel->textStyles = std::vector { s10, s12, s14, s16 };
        // All three names feed one vector, so the order of posts across names can be checked.
        for (const QString& name : { BarrelNotification::textStylesDidChange,
                 BarrelNotification::didChange, barrelTextStyleDidChangeNotification }) {
            center.addObserver(name, nullptr, nullptr,
                [this](const Notification& notification) { posted.push_back(notification); });
        }
    }

    // Font sizes of the current list in order, used to check the list's contents after removals
    // and inserts.
    std::vector<double> sizes() const
    {
        std::vector<double> result;
        for (const auto& style : *barrel->textStyles)
            result.push_back(style->fontSize());
        return result;
    }

    NotificationCenter center;
    std::vector<Notification> posted;
    std::shared_ptr<Quendle::Styleguide> barrel = std::make_shared<Quendle::Styleguide>();
    std::shared_ptr<Quendle::BarrelTextStyle> s10 = makeStyle("Small", 10);
    std::shared_ptr<Quendle::BarrelTextStyle> s12 = makeStyle("Body", 12);
    std::shared_ptr<Quendle::BarrelTextStyle> s14 = makeStyle("Lead", 14);
    std::shared_ptr<Quendle::BarrelTextStyle> s16 = makeStyle("Title", 16);
};

} // namespace

TEST_F(BarrelTextStyleModelUpdatesTest, RemovedPairsRestoreTheOrder)
{
    // A distinct object with the same attributes matches.
    const auto removed = removeTextStyles(*barrel, { makeStyle("Body", 12), s16 }, center);
    ASSERT_TRUE(removed);
    ASSERT_EQ(removed->size(), 2u);
    EXPECT_EQ((*removed)[0].index, 1u);
    EXPECT_EQ((*removed)[1].index, 3u);
    EXPECT_EQ(sizes(), (std::vector<double> { 10, 14 }));
    insertTextStyles(*barrel, *removed, center);
    EXPECT_EQ(sizes(), (std::vector<double> { 10, 12, 14, 16 }));

    posted.clear();
    // The returned index and the remove post both give s14's position, 2.
    EXPECT_EQ(removeTextStyle(*barrel, s14, center), 2u);
    EXPECT_EQ(ModelChangeNotification::changeType(posted.back()), ChangeType::remove);
    EXPECT_EQ(posted.back().userInfo.value(ModelChangeNotification::indexKey).toInt(), 2);
    // A style matching nothing returns a falsy result, yet a reload is still posted.
    EXPECT_FALSE(removeTextStyle(*barrel, makeStyle("Huge", 40), center));
    EXPECT_EQ(ModelChangeNotification::changeType(posted.back()), ChangeType::reload);

    barrel->textStyles.reset();
    posted.clear();
    // With no loaded list, removal returns a falsy result and posts nothing.
    EXPECT_FALSE(removeTextStyles(*barrel, { s10 }, center));
    EXPECT_TRUE(posted.empty());
}

TEST_F(BarrelTextStyleModelUpdatesTest, InsertionDropsTheSuggestionsItStandsFor)
{
    const auto candidate = [](std::optional<std::string> source, double size) {
        return Quendle::Barrel::CandidateTextStyle { "c",
            source ? std::optional(Identifier(*source)) : std::nullopt, makeStyle("c", size) };
    };
    // Three candidates: one tied to "src", and two without a source at sizes 30 and 20.
    barrel->candidateTextStyles = std::vector { candidate("src", 30), candidate(std::nullopt, 30),
        candidate(std::nullopt, 20) };
    // A style with a source identifier drops only the candidate with that identifier.
    insertTextStyles(*barrel, { makeStyle("From design", 30, "src") }, 99, center);
    EXPECT_EQ(barrel->candidateTextStyles->size(), 2u);
    // Without one, the candidates with the same attributes go.
    insertTextStyles(*barrel, { makeStyle("Other", 20) }, 0, center);
    EXPECT_EQ(barrel->candidateTextStyles->size(), 1u);
    // Each of the two inserts posted a list change followed by a barrel change, because each one
    // dropped a candidate.
    EXPECT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[0].userInfo.value(ModelChangeNotification::indexKey).toInt(), 4);
    EXPECT_EQ(posted[1].name, BarrelNotification::didChange);

    posted.clear();
    // Nothing among the candidates matches, so only the list-change notification is posted.
    insertTextStyles(*barrel, { makeStyle("Unrelated", 50) }, 0, center);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, BarrelNotification::textStylesDidChange);
}

TEST_F(BarrelTextStyleModelUpdatesTest, UpdateCopiesOnlyWhatDiffers)
{
    const auto values = makeStyle("Body", 12);
    // Both styles get a colour with the same components through distinct objects. That colour is
    // not reported as changed, so equal values count as the same.
    values->setColor(color(255));
    values->setLineHeight(18);
    s12->setColor(color(255));
    updateTextStyle(*barrel, *s12, *values, center);
    ASSERT_EQ(posted.size(), 1u);
    // Only the line height differs, so it is the one key path reported and copied.
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted[0]), QStringList { "lineHeight" });
    EXPECT_EQ(s12->lineHeight(), 18);

    // Identical values still announce, without key paths.
    updateTextStyle(*barrel, *s12, *values, center);
    // With nothing different, a notification is still posted but carries no key paths.
    EXPECT_FALSE(ModelChangeNotification::keyPaths(posted.back()));

    values->setName("Copy");
    values->setFontSize(13);
    values->setColor(nullptr);
    updateTextStyle(*barrel, *s12, *values, center);
    // Key paths follow the order name, font size, colour; clearing the colour to null counts as a
    // change.
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted.back()),
        (QStringList { "name", "fontSize", "color" }));

    const auto stranger = makeStyle("Stranger", 99);
    posted.clear();
    // A style outside the list is neither updated nor renamed, and no notification is posted.
    updateTextStyle(*barrel, *stranger, *values, center);
    setTextStyleName(*barrel, "Renamed", *stranger, center);
    EXPECT_EQ(stranger->name(), "Stranger");
    EXPECT_TRUE(posted.empty());
    // Setting a single attribute reports just that key path.
    setTextStyleColor(*barrel, color(1), *s10, center);
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted.back()), QStringList { "color" });
}
