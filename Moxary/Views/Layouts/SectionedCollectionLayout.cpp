/*
 * Answers a collection view's geometry questions from per-section frames that a subclass computes
 * and passes to setFrames(). Single items, headers and footers are looked up in the
 * SectionFrameList directly. attributesInRect() finds the elements in a vertical band and asks the
 * overridable single-element methods for each one. It then adds decorations for items the filter
 * accepts. Until frames are set, every query answers none and the content has zero height.
 */
#include "SectionedCollectionLayout.h"

#include <Moxary/Views/Collection/CollectionViewBase.h>

namespace Moxary {

// Copies every configuration value; the decoration kinds are moved in.
SectionedCollectionLayout::SectionedCollectionLayout(Configuration configuration)
    : m_insets(configuration.insets)
    , m_topMargin(configuration.topMargin)
    , m_interitemHorizontalMargin(configuration.interitemHorizontalMargin)
    , m_interitemVerticalMargin(configuration.interitemVerticalMargin)
    , m_insetsSupplementaryViews(configuration.insetsSupplementaryViews)
    , m_decorationKinds(std::move(configuration.decorationKinds))
{
}

void SectionedCollectionLayout::setTopMargin(qreal margin)
{
    m_topMargin = margin;
    // A new top margin changes the frames, so the subclass must prepare again.
    invalidate();
}

void SectionedCollectionLayout::setDecorationFilter(DecorationFilter filter)
{
    // Read on each attributesInRect() call, so no invalidation is needed.
    m_decorationFilter = std::move(filter);
}

void SectionedCollectionLayout::setFrames(std::optional<std::vector<SectionFrames>> frames)
{
    // None clears the frames, and queries then answer none again.
    if (frames)
        m_frames.emplace(std::move(*frames));
    else
        m_frames.reset();
}

QSizeF SectionedCollectionLayout::contentSize() const
{
    if (!collectionView())
        return {};
    const qreal height = m_frames ? m_frames->contentHeight(m_insets.bottom()) : 0;
    // The bottom inset is added below the last section; absent or empty frames give zero height.
    return { collectionView()->viewportContentWidth(), m_frames && !m_frames->isEmpty() ? height : 0 };
}

std::vector<CollectionLayoutAttributes> SectionedCollectionLayout::attributesInRect(
    const QRectF& rect) const
{
    std::vector<CollectionLayoutAttributes> result;
    if (!m_frames)
        return result;
    // Only the rectangle's vertical extent is used to pick elements.
    const auto elements = m_frames->elementsInBand(rect.top(), rect.bottom());
    result.reserve(elements.size());
    // Attributes come through the overridable single-element operations, so that a subclass that
    // changes one element changes it here too.
    for (const auto& element : elements) {
        std::optional<CollectionLayoutAttributes> attributes;
        switch (element.kind) {
        case SectionFrameList::ElementKind::header:
            attributes = attributesForSupplementary(
                CollectionElementKind::sectionHeader, { element.section, 0 });
            break;
        case SectionFrameList::ElementKind::item:
            attributes = attributesForItem({ element.section, element.item });
            break;
        case SectionFrameList::ElementKind::footer:
            attributes = attributesForSupplementary(
                CollectionElementKind::sectionFooter, { element.section, 0 });
            break;
        }
        if (attributes)
            result.push_back(std::move(*attributes));
    }
    // Decorations are added only when both a filter and at least one kind are set.
    if (m_decorationFilter && !m_decorationKinds.isEmpty()) {
        // The count is taken first, so decorations appended below are not visited as items
        // themselves.
        const size_t count = result.size();
        for (size_t i = 0; i < count; ++i) {
            if (result[i].category != CollectionElementCategory::item)
                continue;
            const IndexPath path = result[i].indexPath;
            // Each item is offered every kind, so one item can gain several decorations.
            for (const QString& kind : m_decorationKinds) {
                if (!m_decorationFilter(path, kind))
                    continue;
                if (auto decoration = attributesForDecoration(kind, path))
                    result.push_back(std::move(*decoration));
            }
        }
    }
    return result;
}

std::optional<CollectionLayoutAttributes> SectionedCollectionLayout::attributesForItem(
    const IndexPath& path) const
{
    if (!m_frames)
        return std::nullopt;
    const auto frame = m_frames->itemFrame(path.section, path.item);
    // A path outside the frames answers none.
    if (!frame)
        return std::nullopt;
    return CollectionLayoutAttributes::forItem(path, *frame, path.item);
}

std::optional<CollectionLayoutAttributes> SectionedCollectionLayout::attributesForSupplementary(
    const QString& kind, const IndexPath& path) const
{
    if (!m_frames)
        return std::nullopt;
    std::optional<QRectF> frame;
    if (kind == CollectionElementKind::sectionHeader)
        frame = m_frames->headerFrame(path.section);
    else if (kind == CollectionElementKind::sectionFooter)
        frame = m_frames->footerFrame(path.section);
    // Kinds other than header and footer have no frame here and answer none.
    if (!frame)
        return std::nullopt;
    return CollectionLayoutAttributes::forSupplementary(kind, path, *frame);
}

} // namespace Moxary
