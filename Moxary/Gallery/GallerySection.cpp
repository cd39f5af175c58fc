/*
 * Keeps the registry of gallery pages. Each Registration, built during static initialisation,
 * appends a title and a factory to it, and sections() returns a copy sorted by title.
 */
#include "GallerySection.h"

#include <algorithm>

namespace Moxary::Gallery {

namespace {
std::vector<Section>& registry()
{
    // A function-local static is constructed on first use, so registrations made from other files'
    // static initialisers never reach it unconstructed.
    static std::vector<Section> all;
    return all;
}
} // namespace

std::vector<Section> sections()
{
    auto sorted = registry();
    // stable_sort keeps pages with equal titles in their registration order.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Section& a, const Section& b) { return a.title < b.title; });
    return sorted;
}

Registration::Registration(const char* title, SectionFactory make)
{
    registry().push_back({ QString::fromUtf8(title), std::move(make) });
}

} // namespace Moxary::Gallery
