#pragma once

#include <Moxary/Foundation/SectionFrameList.h>
#include <Moxary/Views/Collection/CollectionViewLayout.h>

#include <QMarginsF>
#include <QStringList>

#include <functional>

namespace Moxary {

// The base of the application's sectioned layouts (grids of projects, screens, colours, text
// styles). A subclass computes one SectionFrames per section in prepare() and hands them to
// setFrames(); this class answers every geometry question of the collection view from them:
// content size, single items, headers and footers, and the elements in a rectangle, found by
// binary search so that scrolling stays cheap however many sections lie above the viewport.
//
// Decorations: for each item in a rectangle, each kind of decorationKinds() is offered to the
// decoration filter; a subclass supplies the decoration's attributes.
class SectionedCollectionLayout : public CollectionViewLayout
{
public:
    using DecorationFilter = std::function<bool(const IndexPath&, const QString& kind)>;

    QMarginsF insets() const { return m_insets; }
    qreal interitemHorizontalMargin() const { return m_interitemHorizontalMargin; }
    qreal interitemVerticalMargin() const { return m_interitemVerticalMargin; }
    bool insetsSupplementaryViews() const { return m_insetsSupplementaryViews; }
    const QStringList& decorationKinds() const { return m_decorationKinds; }
    qreal topMargin() const { return m_topMargin; }
    void setTopMargin(qreal margin);

    // Whether a decoration of the kind goes under the item; none: no decorations.
    void setDecorationFilter(DecorationFilter filter);

    // Absent until a subclass prepared frames, and again after a preparation that could not lay
    // anything out.
    const std::optional<SectionFrameList>& frames() const { return m_frames; }

    QSizeF contentSize() const override;
    std::vector<CollectionLayoutAttributes> attributesInRect(const QRectF& rect) const override;
    std::optional<CollectionLayoutAttributes> attributesForItem(
        const IndexPath& path) const override;
    std::optional<CollectionLayoutAttributes> attributesForSupplementary(
        const QString& kind, const IndexPath& path) const override;

protected:
    struct Configuration
    {
        QMarginsF insets;
        qreal topMargin = 0;
        qreal interitemHorizontalMargin = 0;
        qreal interitemVerticalMargin = 0;
        bool insetsSupplementaryViews = false;
        QStringList decorationKinds;
    };
    explicit SectionedCollectionLayout(Configuration configuration);

    void setFrames(std::optional<std::vector<SectionFrames>> frames);

private:
    QMarginsF m_insets;
    qreal m_topMargin = 0;
    qreal m_interitemHorizontalMargin = 0;
    qreal m_interitemVerticalMargin = 0;
    bool m_insetsSupplementaryViews = false;
    QStringList m_decorationKinds;
    DecorationFilter m_decorationFilter;
    std::optional<SectionFrameList> m_frames;
};

} // namespace Moxary
