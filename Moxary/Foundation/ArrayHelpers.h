#pragma once

#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace Moxary {

// Small list, rectangle and URL helpers that features share. They only need equality of their
// elements, never hashing.

// Whether some element of `first` equals some element of `second`; false when either is empty.
// Views use it to tell whether a change's key paths touch what they show.
template<typename List>
bool containsAny(const List& first, const List& second)
{
    return std::any_of(first.begin(), first.end(), [&](const auto& element) {
        return std::find(second.begin(), second.end(), element) != second.end();
    });
}

// The list without elements whose equal came earlier; first occurrences keep their order.
template<typename List, typename Equal = std::equal_to<>>
List uniqued(const List& list, Equal equal = {})
{
    List result;
    for (const auto& element : list) {
        const bool seen = std::any_of(result.begin(), result.end(),
            [&](const auto& kept) { return equal(kept, element); });
        if (!seen)
            result.push_back(element);
    }
    return result;
}

// Points are equal when both coordinates are exactly equal, so a point with a coordinate that is
// not a number is kept every time it occurs.
std::vector<QPointF> uniqued(const std::vector<QPointF>& points);

// Removes, for each text in order, the first element equal to it; a text given twice removes two.
void removeFirstOccurrences(QStringList& list, const QStringList& texts);

// The bounding rectangle of the rectangles present; none when none is present.
std::optional<QRectF> unionRect(const std::vector<std::optional<QRectF>>& rects);

// `size` scaled to fit `rect` keeping its aspect, centred on it; a size smaller than the rectangle
// in both directions is never enlarged. A size that cannot be scaled (no area) gives an empty
// rectangle at the centre.
QRectF aspectFitRect(const QSizeF& size, const QRectF& rect);

// The value of the first query item named exactly `name`; none when there is no such item or it
// has no value ("?a" has none, "?a=" has the empty value).
std::optional<QString> queryItemValue(const QUrl& url, const QString& name);

} // namespace Moxary
