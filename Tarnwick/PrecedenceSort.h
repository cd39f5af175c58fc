#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Tarnwick {

// A stable sort that only ever asks "is a before b". The artboard orders compare positions with a
// tolerance, so their "before" is not transitive and std::sort or std::stable_sort (which require
// a strict weak ordering) could misbehave on them; this sort stays well defined for any answer.
// Short lists are insertion-sorted (each item moves forward past every earlier item it is before
// and stops at the first it is not); longer ones are cut into insertion-sorted runs that are
// merged, an item of the later run going first only when it is before the earlier run's item.
template <class T, class Before> void precedenceSort(std::vector<T>& items, Before&& before)
{
    constexpr std::size_t runLength = 32;
    const std::size_t count = items.size();
    auto insertionSort = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin + 1; i < end; ++i) {
            std::size_t j = i;
            if (!before(items[i], items[j - 1]))
                continue;
            T moving = std::move(items[i]);
            while (j > begin && before(moving, items[j - 1])) {
                items[j] = std::move(items[j - 1]);
                --j;
            }
            items[j] = std::move(moving);
        }
    };
    if (count < 64) {
        insertionSort(0, count);
        return;
    }
    for (std::size_t begin = 0; begin < count; begin += runLength)
        insertionSort(begin, std::min(begin + runLength, count));
    std::vector<T> buffer;
    buffer.reserve(count);
    for (std::size_t width = runLength; width < count; width *= 2) {
        for (std::size_t begin = 0; begin + width < count; begin += 2 * width) {
            const std::size_t middle = begin + width;
            const std::size_t end = std::min(begin + 2 * width, count);
            buffer.clear();
            std::size_t left = begin;
            std::size_t right = middle;
            while (left < middle && right < end) {
                if (before(items[right], items[left]))
                    buffer.push_back(std::move(items[right++]));
                else
                    buffer.push_back(std::move(items[left++]));
            }
            while (left < middle)
                buffer.push_back(std::move(items[left++]));
            while (right < end)
                buffer.push_back(std::move(items[right++]));
            for (std::size_t i = 0; i < buffer.size(); ++i)
                items[begin + i] = std::move(buffer[i]);
        }
    }
}

} // namespace Tarnwick
