/*
 * Tests the lookups that turn selected index paths into barrels and projects, turn barrels back
 * into index paths, and detect the empty placeholder item. These run against FakeList, a small
 * in-memory list of sections. A second test shows that indexOfBarrel matches by identifier, while
 * containsBarrel and sectionIndex match the very object.
 */
#include <Moxary/Dashboard/Common/ProjectsListLookups.h>

#include <Quendle/Organization.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ProjectsListLookups;

namespace {

// Two sections: [p1, s1, loading] and [empty].
struct FakeList
{
    // Each inner vector is one section, and a null entry is an item with no barrel yet.
    std::vector<std::vector<std::shared_ptr<Quendle::Barrel>>> sections;

    // Any out-of-range section or item yields null, so a bad path is seen the same way as a
    // loading item.
    std::shared_ptr<Quendle::Barrel> barrel(const IndexPath& path) const
    {
        if (path.section < 0 || std::size_t(path.section) >= sections.size() || path.item < 0
            || std::size_t(path.item) >= sections[std::size_t(path.section)].size())
            return nullptr;
        return sections[std::size_t(path.section)][std::size_t(path.item)];
    }
    // Compares pointers, so only the listed object itself is found and an object with the same
    // identifier is not.
    std::optional<IndexPath> indexPath(const Quendle::Barrel& barrel) const
    {
        for (std::size_t s = 0; s < sections.size(); ++s)
            for (std::size_t i = 0; i < sections[s].size(); ++i)
                if (sections[s][i].get() == &barrel)
                    return IndexPath { int(s), int(i) };
        return std::nullopt;
    }
    // Only {1, 0} is the empty item, matching the second section's single null entry.
    bool isEmptyItem(const IndexPath& path) const { return path == IndexPath { 1, 0 }; }
};

// Default-constructs a B and sets only its identifier.
template <class B> std::shared_ptr<B> make(const char* identifier)
{
    auto made = std::make_shared<B>();
    made->identifier = Quendle::Identifier(identifier);
    return made;
}

} // namespace

TEST(ProjectsListLookups, PositionsBarrelsAndProjects)
{
    const auto p1 = make<Quendle::Project>("p1");
    const auto s1 = make<Quendle::Styleguide>("s1");
    const auto elsewhere = make<Quendle::Project>("p9");
    const FakeList list { { { p1, s1, nullptr }, { nullptr } } };

    // Past the end, a loading cell and the empty stand-in give nothing.
    const std::vector<IndexPath> paths { { 0, 1 }, { 0, 2 }, { 0, 0 }, { 0, 7 }, { 1, 0 }, { 4, 0 } };
    // Of the six paths, only {0, 1} and {0, 0} resolve. Results follow the order of the paths, so
    // s1 precedes p1, and projects keeps p1 but drops the Styleguide.
    const auto found = barrels(list, paths);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], s1);
    EXPECT_EQ(found[1], p1);
    EXPECT_EQ(projects(list, paths), (std::vector { p1 }));

    // Barrels missing from the list are skipped. With identifiers passed as the third argument,
    // only listed identifiers give a path, and an empty identifier list gives none.
    EXPECT_EQ(indexPaths(list, std::vector<std::shared_ptr<Quendle::Barrel>> { s1, elsewhere, p1 }),
        (std::vector<IndexPath> { { 0, 1 }, { 0, 0 } }));
    EXPECT_EQ(indexPaths(list, std::vector { p1, elsewhere }, { Quendle::Identifier("p1"), Quendle::Identifier("nope") }),
        (std::vector<IndexPath> { { 0, 0 } }));
    EXPECT_TRUE(indexPaths(list, std::vector { p1 }, {}).empty());

    // The check is true if any given path is the empty item, and an empty path list gives false.
    EXPECT_TRUE(containsEmptyItem(list, { { 0, 0 }, { 1, 0 } }));
    EXPECT_FALSE(containsEmptyItem(list, { { 0, 0 } }));
    EXPECT_FALSE(containsEmptyItem(list, {}));
}

TEST(ProjectsListLookups, IdentityAgainstIdentifier)
{
    const auto p1 = make<Quendle::Project>("p1");
    const auto sameIdentifier = make<Quendle::Project>("p1");
    const std::vector<std::shared_ptr<Quendle::Project>> listed { make<Quendle::Project>("p0"), sameIdentifier };
    // p1 is found at index 1 through sameIdentifier, a different object, yet containsBarrel
    // rejects it because that requires the same object.
    EXPECT_EQ(indexOfBarrel(*p1, listed), 1u);
    EXPECT_FALSE(containsBarrel(*p1, listed));
    EXPECT_TRUE(containsBarrel(*sameIdentifier, listed));

    auto link = std::make_shared<Quendle::Organization::Section::Link>(Quendle::Identifier("l1"), "Brief", "https://a.test");
    auto copy = std::make_shared<Quendle::Organization::Section::Link>(*link);
    auto first = std::make_shared<Quendle::Organization::Section>();
    first->links = { copy };
    auto second = std::make_shared<Quendle::Organization::Section>();
    second->links = { link };
    const std::vector<std::shared_ptr<Quendle::Organization::Section>> sections { first, second };
    // The result is the section holding this very link object, index 1, not the first section
    // holding an equal copy. A link found nowhere gives no value.
    EXPECT_EQ(sectionIndex(*link, sections), 1u);
    EXPECT_FALSE(sectionIndex(*make<Quendle::Organization::Section::Link>("l2"), sections));
}
