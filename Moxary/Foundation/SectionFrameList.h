#pragma once

#include "SectionFrames.h"

#include <optional>
#include <vector>

namespace Moxary {

// Answers the geometry questions of a sectioned collection from its prepared frames: content
// height, single elements and the elements meeting a vertical band. The band query runs on every
// scroll step, so it finds the first section and the first item by binary search over the stacked
// order instead of walking everything above the band.
//
//     SectionFrameList list(std::move(frames));
//     for (const auto& element : list.elementsInBand(viewport.top(), viewport.bottom())) ...
class SectionFrameList
{
public:
    enum class ElementKind { header, item, footer };
    struct Element
    {
        ElementKind kind = ElementKind::item;
        int section = 0;
        // The item's index; 0 for headers and footers.
        int item = 0;
        QRectF frame;

        friend bool operator==(const Element&, const Element&) = default;
    };

    SectionFrameList() = default;
    explicit SectionFrameList(std::vector<SectionFrames> sections);

    const std::vector<SectionFrames>& sections() const { return m_sections; }
    bool isEmpty() const { return m_sections.empty(); }

    // The bottom of the last section's footer plus `bottomInset`; 0 without sections.
    qreal contentHeight(qreal bottomInset) const;

    // None outside the sections, or for an empty frame.
    std::optional<QRectF> itemFrame(int section, int item) const;
    std::optional<QRectF> headerFrame(int section) const;
    std::optional<QRectF> footerFrame(int section) const;

    // Every header, item and footer with a non-empty frame that meets [top, bottom] vertically;
    // touching an edge counts. Per section: header, items in order, footer.
    std::vector<Element> elementsInBand(qreal top, qreal bottom) const;

private:
    std::vector<SectionFrames> m_sections;
    // The tallest item of each section: items above `top - tallest` cannot reach the band.
    std::vector<qreal> m_tallestItem;
};

} // namespace Moxary
