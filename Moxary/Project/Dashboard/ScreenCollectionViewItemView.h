#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QWidget>

#include <optional>

namespace Quendle {
class Tag;
}

namespace Moxary {

class Box;
class DottedButton;
class ImageView;
class Label;

// The face of one screen in a project's screens grid: the thumbnail with its placeholder, border
// and selection frame, the name (two lines at most) and age below, the variant count, the
// add-variant hint shown while screens are dragged onto it, and the status tag's dot in the
// image's top-right corner (its name shows while the pointer rests on it).
class ScreenCollectionViewItemView : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal imageInset = 12;
    static constexpr qreal nameAreaHeight = 35;

    explicit ScreenCollectionViewItemView(QWidget* parent = nullptr);

    bool isVariantGroup() const { return m_isVariantGroup; }
    void setVariantGroup(bool isVariantGroup);
    // None: the plain 1-point border; a colour: a 3-point frame around the image and a tint.
    const std::optional<ColorRef>& selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const std::optional<ColorRef>& color);
    qreal imageViewHeight() const { return m_imageViewHeight; }
    void setImageViewHeight(qreal height);
    void setStatusTag(const std::shared_ptr<Quendle::Tag>& tag);
    // While screens are dragged nothing of the item takes the mouse.
    bool performsHitTest() const { return m_performsHitTest; }
    void setPerformsHitTest(bool performs) { m_performsHitTest = performs; }
    // Whether a point (in this view's coordinates) hits the image or the labels.
    bool hitsContent(const QPoint& point) const;

    void updateAppearance();
    void showDropTargetAppearance();
    void hideDropTargetAppearance();
    bool showsDropTargetAppearance() const { return m_dropTarget; }

    ImageView* imageView() const { return m_imageView; }
    Label* nameLabel() const { return m_nameLabel; }
    Label* dateLabel() const { return m_dateLabel; }
    Label* numberOfVariantsLabel() const { return m_numberOfVariantsLabel; }
    Box* variantIndicatorBox() const { return m_variantIndicatorBox; }
    Box* borderBox() const { return m_borderBox; }
    Box* selectionBox() const { return m_selectionBox; }
    Box* placeholderBox() const { return m_placeholderBox; }
    Box* addVariantHintBox() const { return m_addVariantHintBox; }
    Label* addVariantHintLabel() const { return m_addVariantHintLabel; }
    Box* statusTagBox() const { return m_statusTagBox; }
    DottedButton* statusTagButton() const { return m_statusTagButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutViews();
    void setStatusTagHovered(bool hovered);

    bool m_isVariantGroup = false;
    std::optional<ColorRef> m_selectionColor;
    qreal m_imageViewHeight = 520;
    bool m_performsHitTest = true;
    bool m_dropTarget = false;
    Label* m_nameLabel;
    Label* m_dateLabel;
    Box* m_shadowBox;
    Box* m_placeholderBox;
    ImageView* m_imageView;
    Box* m_borderBox;
    Box* m_selectionBox;
    Box* m_statusTagBox;
    DottedButton* m_statusTagButton;
    Box* m_addVariantHintBox;
    Label* m_addVariantHintLabel;
    Box* m_variantIndicatorBox;
    Label* m_numberOfVariantsLabel;
};

} // namespace Moxary
