#pragma once

#include <Moxary/Foundation/StringHelpers.h>
#include <Moxary/Views/Collection/CollectionViewCell.h>

#include <QList>

#include <memory>
#include <optional>

namespace Quendle {
class Screen;
class Tag;
} // namespace Quendle

namespace Moxary {

class ScreenCollectionViewItemView;

// What the dashboard does for a screen of its grid.
class ScreenCollectionViewItemDelegate
{
public:
    virtual ~ScreenCollectionViewItemDelegate() = default;
    virtual void openScreen(const std::shared_ptr<Quendle::Screen>& screen) = 0;
    virtual void showScreenContextualMenu(
        const std::shared_ptr<Quendle::Screen>& screen, const QPoint& globalPosition) = 0;
};

// One screen of a project's screens grid: its latest snapshot as a 240-point-wide thumbnail
// (made once per pixel size into the "thumbnail" cache from the original in the "snapshot"
// cache), its name or its variant group's, the age of its latest version, the variant count and
// its status tag. A double click opens the screen; a right click, the Menu key or Shift+F10 asks
// for its menu.
class ScreenCollectionViewItem : public CollectionViewCell
{
    Q_OBJECT

public:
    static constexpr qreal thumbnailWidth = 240;
    static constexpr qreal clippedThumbnailHeight = 196;
    static constexpr qreal maximumThumbnailHeight = 520;

    explicit ScreenCollectionViewItem(QWidget* parent = nullptr);

    // The image height for a screen: its snapshot scaled to the thumbnail width, at most the
    // limit. A snapshot without a usable size (none, zero, negative) gets the limit.
    static qreal thumbnailHeight(const Quendle::Screen* screen, bool clipsThumbnail);
    static qreal thumbnailHeight(std::optional<std::pair<double, double>> snapshotSize, bool clipsThumbnail);

    void setDelegate(ScreenCollectionViewItemDelegate* delegate) { m_delegate = delegate; }
    void configure(const std::shared_ptr<Quendle::Screen>& screen,
        const std::optional<QList<TextRange>>& nameHighlightRanges, bool clipsThumbnail,
        bool shouldShowVariantGroup, const std::shared_ptr<Quendle::Tag>& statusTag);
    const std::shared_ptr<Quendle::Screen>& screen() const { return m_screen; }

    // The screen is one of the dashboard's highlighted screens (found, or just added).
    bool isHighlighted() const { return m_isHighlighted; }
    void setHighlighted(bool highlighted);
    // While dragged screens hover over the item: shown selected and shrunk, with the hint.
    void setDropTarget(bool isDropTarget);
    void updateSelectionColor();

    ScreenCollectionViewItemView* itemView() const { return m_view; }

    void prepareForReuse() override;
    void updateEmphasis() override;

protected:
    void selectionChanged() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ScreenCollectionViewItemDelegate* m_delegate = nullptr;
    std::shared_ptr<Quendle::Screen> m_screen;
    bool m_shouldShowVariantGroup = true;
    bool m_isHighlighted = false;
    bool m_isDropTarget = false;
    ScreenCollectionViewItemView* m_view;
};

} // namespace Moxary
