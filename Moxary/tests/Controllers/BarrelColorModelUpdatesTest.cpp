/*
 * Tests the colour list edits on a styleguide: inserting, removing, updating and moving colours,
 * and reconciling candidate colours afterwards. The fixture fills a styleguide with colours A to D
 * and records every colorsDidChange, didChange and barrelColorDidChange post in order. changes()
 * turns the list posts into "type index" strings, so each test can check exactly what was
 * announced. Any candidate reconciler a test sets is cleared in TearDown.
 */
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::BarrelColors;
using Quendle::Identifier;

namespace {

// Each colour gets a fresh local identifier and the same green, blue and alpha. Two colours with
// equal name and red therefore have equal values.
std::shared_ptr<Quendle::BarrelColor> makeColor(const std::string& name, double red = 10)
{
    return std::make_shared<Quendle::BarrelColor>(
        Identifier::local(), std::nullopt, name, red, 20, 30, 1);
}

// A styleguide with colours A, B, C and D.
class BarrelColorModelUpdatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        barrel->colors = std::vector { a, b, c, d };
        for (const QString& name : { BarrelNotification::colorsDidChange,
                 BarrelNotification::didChange, barrelColorDidChangeNotification }) {
            center.addObserver(name, nullptr, nullptr,
                [this](const Notification& notification) { posted.push_back(notification); });
        }
    }
    // setCandidateColorReconciler is not tied to the fixture, so it is reset to keep one test's
    // reconciler out of the next.
    void TearDown() override { setCandidateColorReconciler(nullptr); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& color : *barrel->colors)
            result.push_back(color->name());
        return result;
    }

    // "type index" of each list notification, or the notification's name for the others.
    std::vector<std::string> changes() const
    {
        std::vector<std::string> result;
        for (const auto& notification : posted) {
            if (notification.name != BarrelNotification::colorsDidChange) {
                result.push_back(notification.name.toStdString());
                continue;
            }
            // The change type is printed as its integer; the index is appended only when the post
            // carries one.
            std::string text = std::to_string(
                static_cast<int>(*ModelChangeNotification::changeType(notification)));
            if (notification.userInfo.contains(ModelChangeNotification::indexKey))
                text += " "
                    + notification.userInfo.value(ModelChangeNotification::indexKey)
                          .toString()
                          .toStdString();
            result.push_back(text);
        }
        return result;
    }

    NotificationCenter center;
    std::vector<Notification> posted;
    std::shared_ptr<Quendle::Styleguide> barrel = std::make_shared<Quendle::Styleguide>();
    std::shared_ptr<Quendle::BarrelColor> a = makeColor("A");
    std::shared_ptr<Quendle::BarrelColor> b = makeColor("B");
    std::shared_ptr<Quendle::BarrelColor> c = makeColor("C");
    std::shared_ptr<Quendle::BarrelColor> d = makeColor("D");
};

} // namespace

TEST_F(BarrelColorModelUpdatesTest, InsertionsClampAndAnnounceOneOrMany)
{
    // Index 99 on a four-colour list clamps to the end, giving "1 4". X and Y at index 1 give one
    // post with no index, and the empty insertion posts nothing.
    insertColors(*barrel, { makeColor("E") }, 99, center);
    insertColors(*barrel, { makeColor("X"), makeColor("Y") }, 1, center);
    insertColors(*barrel, {}, 0, center);
    EXPECT_EQ(names(), (std::vector<std::string> { "A", "X", "Y", "B", "C", "D", "E" }));
    EXPECT_EQ(changes(), (std::vector<std::string> { "1 4", "0" }));

    posted.clear();
    // Without a colour list, insertion neither creates one nor posts.
    barrel->colors.reset();
    insertColors(*barrel, { makeColor("E") }, 0, center);
    EXPECT_FALSE(barrel->colors);
    EXPECT_TRUE(posted.empty());
}

TEST_F(BarrelColorModelUpdatesTest, RemovalResultPutsColoursBackWhereTheyWere)
{
    // The result keeps each colour's original index, 1 for B and 3 for D, so reinserting them
    // restores A B C D. Both two-colour edits post without an index.
    const auto removed = removeColors(*barrel, { b, d }, true, center);
    ASSERT_TRUE(removed);
    ASSERT_EQ(removed->size(), 2u);
    EXPECT_EQ((*removed)[0].index, 1u);
    EXPECT_EQ((*removed)[1].index, 3u);
    EXPECT_EQ(names(), (std::vector<std::string> { "A", "C" }));
    insertIndexedColors(*barrel, *removed, center);
    EXPECT_EQ(names(), (std::vector<std::string> { "A", "B", "C", "D" }));
    EXPECT_EQ(changes(), (std::vector<std::string> { "0", "0" }));
}

TEST_F(BarrelColorModelUpdatesTest, RemovalMatchesByValuesNotIdentity)
{
    // A distinct object with the values of C, and C itself after the service named it.
    const auto twin = makeColor("C");
    c->setIdentifier(Identifier("stored"));
    // twin matches C at index 2 even though C now has a different, stored identifier; Z matches
    // nothing.
    EXPECT_EQ(removeColor(*barrel, twin, true, center), 2u);
    EXPECT_EQ(names(), (std::vector<std::string> { "A", "B", "D" }));
    EXPECT_FALSE(removeColor(*barrel, makeColor("Z"), true, center));
    EXPECT_EQ(removeColor(*barrel, a, false, center), 0u);
    // The three removal calls yield only two list posts: "2 2" for C, then one without an index.
    EXPECT_EQ(changes(), (std::vector<std::string> { "2 2", "0" }));

    barrel->colors.reset();
    posted.clear();
    // With no list, removal returns nothing and posts nothing.
    EXPECT_FALSE(removeColors(*barrel, { b }, true, center));
    EXPECT_TRUE(posted.empty());
}

TEST_F(BarrelColorModelUpdatesTest, UpdateCopiesValuesAndKeepsIdentifier)
{
    const Identifier identifier = b->identifier();
    const auto values = std::make_shared<Quendle::BarrelColor>(
        Identifier("other"), Identifier("src"), "Brand", 1, 2, 3, 0.5);
    // Every value but the identifier is copied onto b, and one post names all six changed key
    // paths.
    updateColor(*barrel, *b, *values, center);
    EXPECT_EQ(b->name(), "Brand");
    EXPECT_EQ(b->sourceIdentifier(), Identifier("src"));
    EXPECT_EQ(b->alpha(), 0.5);
    EXPECT_EQ(b->identifier(), identifier);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(ModelChangeNotification::keyPaths(posted[0]),
        (QStringList { "name", "sourceIdentifier", "red", "green", "blue", "alpha" }));

    // Identical values still announce; a colour that is not listed is ignored.
    updateColor(*barrel, *b, *values, center);
    // An update with identical values posts again. A colour not in the list is neither changed nor
    // announced, leaving two posts in all.
    const auto stranger = makeColor("Z");
    updateColor(*barrel, *stranger, *values, center);
    EXPECT_EQ(stranger->name(), "Z");
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(BarrelColorModelUpdatesTest, MovingReinsertsEachColourInTheGivenOrder)
{
    barrel->colors = std::vector { a, b, c };
    // Z is not in the list and is skipped. The result matches taking A and B out first, leaving C,
    // then inserting A at 1 (C A) and B at 2 (C A B). Only those insertions show, as "1 1" and "1
    // 2".
    moveColors(*barrel, { { a, 1 }, { b, 2 }, { makeColor("Z"), 0 } }, center);
    EXPECT_EQ(names(), (std::vector<std::string> { "C", "A", "B" }));
    EXPECT_EQ(changes(), (std::vector<std::string> { "1 1", "1 2" }));
}

TEST_F(BarrelColorModelUpdatesTest, SuggestionsAreReconciledAfterInsertionsAndUpdates)
{
    int reconciled = 0;
    std::vector<std::string> changedNames;
    // The reconciler counts its calls, records the changed colours' names and keeps every
    // candidate but the first, so each call drops one.
    setCandidateColorReconciler([&](const Quendle::Barrel&, const auto& candidates, const auto& changed) {
        ++reconciled;
        for (const auto& color : changed)
            changedNames.push_back(color->name());
        return std::vector(candidates.begin() + 1, candidates.end());
    });
    // With no candidate colours yet, inserting E does not call the reconciler.
    insertColors(*barrel, { makeColor("E") }, 0, center);
    EXPECT_EQ(reconciled, 0);
    EXPECT_EQ(changes(), (std::vector<std::string> { "1 0" }));

    const auto candidate = [] {
        return std::make_shared<Quendle::Color>(
            Identifier::local(), std::nullopt, std::nullopt, 1, 2, 3, 1);
    };
    // Setting three candidates does not call the reconciler. F's insertion and A's update each
    // call it once, and 3 − 1 − 1 leaves one candidate.
    setCandidateColors(*barrel, { candidate(), candidate(), candidate() }, center);
    posted.clear();
    insertColors(*barrel, { makeColor("F") }, 0, center);
    updateColor(*barrel, *a, *makeColor("A2"), center);
    EXPECT_EQ(reconciled, 2);
    // Only the colour that changed is reconciled again, not the whole list.
    EXPECT_EQ(changedNames, (std::vector<std::string> { "F", "A2" }));
    EXPECT_EQ(barrel->candidateColors->size(), 1u);
    const std::string didChange = BarrelNotification::didChange.toStdString();
    // Each edit is followed by a didChange post; the update also posts barrelColorDidChange before
    // it.
    EXPECT_EQ(changes(),
        (std::vector<std::string> {
            "1 0", didChange, barrelColorDidChangeNotification.toStdString(), didChange }));

    barrel->colors.reset();
    barrel->candidateColors.reset();
    posted.clear();
    // Without a colour list, setting candidates stores none and posts nothing.
    setCandidateColors(*barrel, { candidate() }, center);
    EXPECT_FALSE(barrel->candidateColors);
    EXPECT_TRUE(posted.empty());
}
