/*
 * Holds the frames of all sections and answers lookups by index and band queries from them. The
 * constructor records each section's tallest item once, and `elementsInBand` uses it with two
 * binary searches. Both searches assume the stacking that `SectionFrames` describes, with footers'
 * bottoms and item tops in rising order. Index lookups turn out-of-range indices and empty frames
 * into no value.
 */
#include "SectionFrameList.h"

#include <algorithm>

namespace Moxary {

namespace {

std::optional<QRectF> nonEmpty(const QRectF& frame)
{
    if (frame.isEmpty())
        return std::nullopt;
    return frame;
}

} // namespace

SectionFrameList::SectionFrameList(std::vector<SectionFrames> sections)
    : m_sections(std::move(sections))
{
    m_tallestItem.reserve(m_sections.size());
    for (const SectionFrames& section : m_sections) {
        // A section without items keeps 0.
        qreal tallest = 0;
        for (const QRectF& frame : section.itemFrames)
            tallest = std::max(tallest, frame.height());
        m_tallestItem.push_back(tallest);
    }
}

qreal SectionFrameList::contentHeight(qreal bottomInset) const
{
    if (m_sections.empty())
        return 0;
    // The footer is read even when empty, since its position still marks the section's end.
    return m_sections.back().footerFrame.bottom() + bottomInset;
}

std::optional<QRectF> SectionFrameList::itemFrame(int section, int item) const
{
    if (section < 0 || size_t(section) >= m_sections.size())
        return std::nullopt;
    const auto& items = m_sections[size_t(section)].itemFrames;
    if (item < 0 || size_t(item) >= items.size())
        return std::nullopt;
    return nonEmpty(items[size_t(item)]);
}

std::optional<QRectF> SectionFrameList::headerFrame(int section) const
{
    if (section < 0 || size_t(section) >= m_sections.size())
        return std::nullopt;
    return nonEmpty(m_sections[size_t(section)].headerFrame);
}

std::optional<QRectF> SectionFrameList::footerFrame(int section) const
{
    if (section < 0 || size_t(section) >= m_sections.size())
        return std::nullopt;
    return nonEmpty(m_sections[size_t(section)].footerFrame);
}

std::vector<SectionFrameList::Element> SectionFrameList::elementsInBand(qreal top, qreal bottom) const
{
    std::vector<Element> result;
    // Written as a negation so that a NaN edge also yields nothing.
    if (!(top <= bottom))
        return result;
    // Footers' bottoms grow with the section index: every section before the first whose footer
    // reaches the band lies wholly above it.
    const auto first = std::partition_point(m_sections.begin(), m_sections.end(),
        [top](const SectionFrames& section) { return section.footerFrame.bottom() < top; });
    for (auto it = first; it != m_sections.end(); ++it) {
        const SectionFrames& section = *it;
        // Sections are stacked, so once a header starts below the band every later section does
        // too.
        if (section.headerFrame.top() > bottom)
            break;
        const int s = int(it - m_sections.begin());
        if (section.headerFrame.bottom() >= top && !section.headerFrame.isEmpty())
            result.push_back({ ElementKind::header, s, 0, section.headerFrame });
        const auto& items = section.itemFrames;
        // Example: top 100 and tallest item 40 give reach 60; an item starting at 55 ends by 95
        // and is skipped, while one at 70 may reach 110 and is kept for the check below.
        const qreal reach = top - m_tallestItem[size_t(s)];
        const auto firstItem = std::partition_point(items.begin(), items.end(),
            [reach](const QRectF& frame) { return frame.top() < reach; });
        // Item tops rise, so the first item starting below the band ends the walk.
        for (auto item = firstItem; item != items.end() && item->top() <= bottom; ++item) {
            if (item->bottom() >= top && !item->isEmpty())
                result.push_back({ ElementKind::item, s, int(item - items.begin()), *item });
        }
        // A footer starting below the band means every later section lies below it as well.
        if (section.footerFrame.top() > bottom)
            break;
        if (section.footerFrame.bottom() >= top && !section.footerFrame.isEmpty())
            result.push_back({ ElementKind::footer, s, 0, section.footerFrame });
    }
    return result;
}

} // namespace Moxary
