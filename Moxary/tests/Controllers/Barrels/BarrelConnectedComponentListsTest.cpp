/*
 * Exercises the free functions that remove, insert and append connected components on a barrel's
 * list. Removal reports each removed component with its former position, and insertion takes such
 * pairs and puts the components back. Every call takes a flag that decides whether one
 * BarrelNotification::didChange is posted. The fixture makes five components named a to e, so
 * lists are written as strings like "abcde" and read back with listed(). Posts are captured by a
 * NotificationRecorder on the fixture's own center.
 */
#include <Moxary/Controllers/Barrels/Barrel+ConnectedComponentLists.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/NotificationRecorder.h>

#include <Quendle/ConnectedComponent.h>
#include <Quendle/Project.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Moxary;
using Quendle::Identifier;

namespace {

using Components = std::vector<std::shared_ptr<Quendle::ConnectedComponent>>;

class BarrelConnectedComponentListsTest : public ::testing::Test
{
protected:
    BarrelConnectedComponentListsTest()
    {
        // The components differ only by identifier and pattern, both set to the one-letter name.
        for (const char* name : { "a", "b", "c", "d", "e" }) {
            byName[name] = Quendle::ConnectedComponent::create(Identifier(name), std::nullopt, std::string(name),
                std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
        }
    }

    // Maps each character to its fixture component; a letter outside a to e throws from map::at.
    Components named(const std::string& names)
    {
        Components list;
        for (const char name : names)
            list.push_back(byName.at(std::string(1, name)));
        return list;
    }

    // The list by identifiers, "-" when the barrel has none.
    std::string listed() const
    {
        const auto& list = barrel->connectedComponents();
        if (!list)
            return "-";
        std::string text;
        for (const auto& component : *list)
            text += component->identifier()->rawValue;
        return text;
    }

    std::vector<std::string> changes() const { return recorder.changes(); }

    NotificationCenter center;
    // Listens only for BarrelNotification::didChange, so changes() holds nothing else.
    Testing::NotificationRecorder recorder { center, { BarrelNotification::didChange } };
    std::shared_ptr<Quendle::Project> barrel = std::make_shared<Quendle::Project>();
    std::map<std::string, std::shared_ptr<Quendle::ConnectedComponent>> byName;
};

// The text the recorder gives for a didChange post that carries the connectedComponents key path.
const std::string listChanged = "BarrelDidChangeNotification connectedComponents";

TEST_F(BarrelConnectedComponentListsTest, RemovalGivesFormerPlacesAndInsertingThemPutsTheListBack)
{
    struct Case
    {
        const char* removing;
        const char* left;
        std::vector<std::size_t> places;
    };
    // For "eac" the positions come back as 0, 2 and 4, the places of a, c and e in abcde, not the
    // order in which they were asked.
    const Case cases[] = {
        { "", "abcde", {} },
        { "b", "acde", { 1 } },
        // Asked out of order, answered in list order.
        { "eac", "bd", { 0, 2, 4 } },
        { "abcde", "", { 0, 1, 2, 3, 4 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removing);
        // Each case starts from a fresh full list so the cases stay independent.
        barrel->setConnectedComponents(named("abcde"));
        const auto removed = removeConnectedComponents(*barrel, named(c.removing), center, false);
        ASSERT_TRUE(removed);
        EXPECT_EQ(listed(), c.left);
        std::vector<std::size_t> places;
        for (const auto& placed : *removed)
            places.push_back(placed.position);
        EXPECT_EQ(places, c.places);

        // Feeding the removal's own result back restores the original order in every case,
        // including removing nothing or everything.
        insertConnectedComponents(*barrel, *removed, center, false);
        EXPECT_EQ(listed(), "abcde");
    }
    // Every call here passed false, so nothing was posted.
    EXPECT_TRUE(changes().empty());
}

TEST_F(BarrelConnectedComponentListsTest, RemovalMatchesTheVeryObjects)
{
    barrel->setConnectedComponents(named("ab"));
    // Same identifier and pattern, another object.
    const auto lookalike = Quendle::ConnectedComponent::create(
        Identifier("a"), std::nullopt, std::string("a"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
    // An engaged but empty result means the list existed and none of its entries was the very
    // object given.
    const auto removed = removeConnectedComponents(*barrel, { lookalike }, center, true);
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->empty());
    EXPECT_EQ(listed(), "ab");
}

TEST_F(BarrelConnectedComponentListsTest, ABarrelWithoutAListHasNothingToRemoveAndGetsOneOnInsertion)
{
    // With no list at all, removal gives no result rather than an empty one.
    EXPECT_FALSE(removeConnectedComponents(*barrel, named("a"), center, true));
    EXPECT_EQ(listed(), "-");
    EXPECT_TRUE(changes().empty());

    appendConnectedComponents(*barrel, named("ab"), center, false);
    EXPECT_EQ(listed(), "ab");
    // Appending also points each component back at the barrel.
    EXPECT_EQ(byName.at("a")->barrel(), barrel);
}

TEST_F(BarrelConnectedComponentListsTest, InsertionPlacesPastTheEndAppend)
{
    struct Case
    {
        std::vector<std::size_t> places;
        const char* result;
    };
    // Places apply one after another to the growing list. With { 1, 3 }, c goes to 1 giving acb,
    // then d goes to 3 giving acbd. With { 99, 0 }, c is past the end and is appended giving abc,
    // then d goes first giving dabc.
    const Case cases[] = {
        { { 0, 0 }, "dcab" },
        { { 1, 3 }, "acbd" },
        { { 2, 99 }, "abcd" },
        { { 99, 0 }, "dabc" },
    };
    for (const auto& c : cases) {
        barrel->setConnectedComponents(named("ab"));
        insertConnectedComponents(
            *barrel, { { byName.at("c"), c.places[0] }, { byName.at("d"), c.places[1] } }, center, false);
        EXPECT_EQ(listed(), c.result);
    }
    barrel->setConnectedComponents(named("ab"));
    // Appending keeps the given order, e before d.
    appendConnectedComponents(*barrel, named("ed"), center, false);
    EXPECT_EQ(listed(), "abed");
}

TEST_F(BarrelConnectedComponentListsTest, EachEditAnnouncesTheListOnlyWhenAsked)
{
    barrel->setConnectedComponents(named("abc"));
    const auto removed = removeConnectedComponents(*barrel, named("b"), center, true);
    EXPECT_EQ(changes(), std::vector<std::string> { listChanged });
    ASSERT_EQ(recorder.posted.size(), 1u);
    EXPECT_EQ(recorder.posted.front().object, barrel.get());
    EXPECT_EQ(ModelChangeNotification::changeSource(recorder.posted.front()), ChangeSource::unspecified);

    // Puts b back at 1 and then appends d, giving abcd and two more posts.
    insertConnectedComponents(*barrel, *removed, center, true);
    appendConnectedComponents(*barrel, named("d"), center, true);
    EXPECT_EQ(changes(), std::vector<std::string>(3, listChanged));

    // The same three kinds of edit with false carry the list to abcde but leave the count at
    // three.
    removeConnectedComponents(*barrel, named("a"), center, false);
    insertConnectedComponents(*barrel, { { byName.at("a"), 0 } }, center, false);
    appendConnectedComponents(*barrel, named("e"), center, false);
    EXPECT_EQ(changes().size(), 3u);
    EXPECT_EQ(listed(), "abcde");
}

} // namespace
