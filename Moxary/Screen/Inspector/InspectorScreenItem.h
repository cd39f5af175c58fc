#pragma once

#include <Moxary/Views/Collection/CollectionViewCell.h>
#include <Moxary/Views/Kit/ColorRef.h>

#include <Quendle/Geometry.h>
#include <Quendle/Identifier.h>
#include <Quendle/UsageData.h>

#include <QUrl>

#include <memory>
#include <optional>

namespace Quendle {
class Screen;
}

namespace Moxary {

class Box;
class ImageView;
class Label;

// One published screen as a thumbnail with its name underneath, in the narrow inspector columns:
// the screens a component is used in (the one the user came from carries a "You're here" badge)
// and a styleguide component's screens. A double click asks the owner to open the screen.
class InspectorScreenItem : public CollectionViewCell
{
    Q_OBJECT

public:
    static constexpr qreal thumbnailWidth = 107;
    static constexpr qreal maximumThumbnailHeight = 190;

    struct ScreenData
    {
        Quendle::Identifier identifier;
        std::optional<QString> name;
        std::optional<QUrl> snapshotURL;
        Quendle::Size snapshotSize;
        std::optional<Quendle::Identifier> projectIdentifier;

        // A screen must sit in a project; one that does not stops the program.
        static std::optional<ScreenData> fromScreen(const std::shared_ptr<Quendle::Screen>& screen);
        static std::optional<ScreenData> fromUsageScreen(
            const std::shared_ptr<Quendle::UsageData::Project::Screen>& screen);
    };

    explicit InspectorScreenItem(QWidget* parent = nullptr);

    // The thumbnail's height for a snapshot: scaled to the thumbnail width, at most 190.
    static qreal thumbnailHeight(const Quendle::Size& snapshotSize);
    // What an owner sizes the item to: the thumbnail and margins, and the name below.
    static QSize itemSize(const Quendle::Size& snapshotSize);

    void configure(const std::optional<ScreenData>& screenData, bool usesSecondaryColors,
        const std::optional<Quendle::Identifier>& currentScreenIdentifier);
    void prepareForReuse() override;
    void updateEmphasis() override;

    const std::optional<Quendle::Identifier>& screenIdentifier() const { return m_screenIdentifier; }
    const std::optional<Quendle::Identifier>& projectIdentifier() const { return m_projectIdentifier; }
    qreal imageViewHeight() const { return m_imageViewHeight; }
    ImageView* imageView() const { return m_imageView; }
    Label* nameLabel() const { return m_nameLabel; }
    Label* bannerLabel() const { return m_bannerLabel; }
    Box* bannerBox() const { return m_bannerBox; }
    Box* borderBox() const { return m_borderBox; }
    Box* selectionBox() const { return m_selectionBox; }
    Box* placeholderBox() const { return m_placeholderBox; }
    // The outline colour of the selection now: none while not selected.
    std::optional<ColorRef> selectionColor() const { return m_selectionColor; }

Q_SIGNALS:
    void didDoubleClickScreen(const Quendle::Identifier& screen, const Quendle::Identifier& project);

protected:
    void selectionChanged() override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateSelectionColor();
    void imageChanged();
    void layoutViews();

    std::optional<Quendle::Identifier> m_screenIdentifier;
    std::optional<Quendle::Identifier> m_projectIdentifier;
    std::optional<ColorRef> m_selectionColor;
    qreal m_imageViewHeight = maximumThumbnailHeight;
    ColorRef m_nameActiveColor;
    ColorRef m_namePassiveColor;
    Label* m_nameLabel;
    Box* m_placeholderBox;
    ImageView* m_imageView;
    Box* m_borderBox;
    Box* m_bannerBox;
    Label* m_bannerLabel;
    Box* m_selectionBox;
};

} // namespace Moxary
