#pragma once

#include <Moxary/Foundation/ModelChangeNotification.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace Moxary {

// An element with its position in an ordered model list.
template <class T> struct Indexed
{
    std::shared_ptr<T> element;
    std::size_t index = 0;
};

// The elements paired with consecutive positions from `start`.
template <class T>
std::vector<Indexed<T>> consecutive(
    const std::vector<std::shared_ptr<T>>& elements, std::size_t start)
{
    std::vector<Indexed<T>> pairs;
    pairs.reserve(elements.size());
    for (std::size_t offset = 0; offset < elements.size(); ++offset)
        pairs.push_back({ elements[offset], start + offset });
    return pairs;
}

// Inserts in ascending position order (stable for equal ones), each clamped to the list's length
// at that moment. Returns where the last inserted element landed.
template <class T>
std::size_t insertIndexed(std::vector<std::shared_ptr<T>>& list, std::vector<Indexed<T>> pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(),
        [](const Indexed<T>& lhs, const Indexed<T>& rhs) { return lhs.index < rhs.index; });
    std::size_t landed = 0;
    for (const auto& [element, index] : pairs) {
        landed = std::min(index, list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(landed), element);
    }
    return landed;
}

// Removes, for each given element that matches one of the list as it was at the start, the first
// matching element still there; each pair holds the position in the starting list, so that
// `insertIndexed` with the result restores the order. A given element the list holds itself is
// the one removed, even behind an earlier element with equal values.
template <class T, class Matches>
std::vector<Indexed<T>> removeMatching(std::vector<std::shared_ptr<T>>& list,
    const std::vector<std::shared_ptr<T>>& elements, Matches matches)
{
    const std::vector<std::shared_ptr<T>> starting = list;
    std::vector<Indexed<T>> removed;
    for (const auto& element : elements) {
        const auto matchesElement
            = [&](const std::shared_ptr<T>& listed) { return matches(*listed, *element); };
        const auto findIn = [&](auto begin, auto end) {
            const auto itself = std::find(begin, end, element);
            return itself != end ? itself : std::find_if(begin, end, matchesElement);
        };
        const auto found = findIn(starting.begin(), starting.end());
        if (found == starting.end())
            continue;
        if (const auto it = findIn(list.begin(), list.end()); it != list.end())
            list.erase(it);
        removed.push_back({ element, static_cast<std::size_t>(found - starting.begin()) });
    }
    return removed;
}

// Announces an insertion or removal of `count` elements: one as that change at `index`, any
// other number as a replaced list.
void postIndexedListChange(NotificationCenter& center, const QString& name, const void* object,
    ChangeType single, std::size_t count, std::size_t index);

} // namespace Moxary
