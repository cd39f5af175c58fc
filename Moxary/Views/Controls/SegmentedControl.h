#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QFont>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace Moxary {

class Button;

// The application's segmented control: a row of titled segment buttons styled as selected or not,
// with optional separators (lines or dots) between them. A segment may show another title while
// the pointer is over it (keyboard shortcuts) and may carry a small accent badge after its title
// ("NEW"). A changed selection emits `selectionChanged` (assigning segments emits it too, even for
// the same index); every click on a segment emits `segmentClicked` after that.
//
// Set the look first, then the segments: layout (widths, corners, separators) is made when the
// segments are assigned, while colours, fonts and margins apply at once.
//
//     auto* formats = new SegmentedControl(this);
//     formats->setSegmentWidth(38);
//     formats->setTitles({ "PNG", "JPG", "SVG" });
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int noSelection = -1;

    struct Segment
    {
        QString title;
        std::optional<QString> hoverTitle = {};
        std::optional<QString> accessoryTitle = {};
        std::optional<QString> toolTip = {};
        std::optional<qreal> width = {};
    };

    enum class SeparatorKind { line, dot };

    explicit SegmentedControl(QWidget* parent = nullptr);

    const std::vector<Segment>& segments() const { return m_segments; }
    void setSegments(const std::vector<Segment>& segments);
    void setTitles(const QStringList& titles);

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    bool allowsEmptySelection() const { return m_allowsEmptySelection; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmptySelection = allows; }

    const std::vector<Button*>& buttons() const { return m_buttons; }
    const std::vector<QWidget*>& separators() const { return m_separators; }
    // The title label of a segment with a badge, else empty.
    QLabel* customTitleLabel(int index) const { return m_customTitleLabels.value(index); }

    // Look, applied at once.
    void setCornerRadius(qreal radius);
    void setSegmentTitleFont(const QFont& font);
    void setSelectedSegmentTitleFont(const std::optional<QFont>& font);
    void setSegmentBackgroundColor(const ColorRef& color);
    void setSegmentHighlightedBackgroundColor(const ColorRef& color);
    void setSelectedSegmentBackgroundColor(const ColorRef& color);
    void setSelectedSegmentHighlightedBackgroundColor(const ColorRef& color);
    void setSegmentTitleColor(const ColorRef& color);
    void setSegmentHighlightedTitleColor(const ColorRef& color);
    void setSelectedSegmentTitleColor(const ColorRef& color);
    void setSelectedSegmentHighlightedTitleColor(const ColorRef& color);
    void setSegmentTitleOffsetVertical(qreal offset);
    void setSegmentTitleMarginLeft(qreal margin);
    void setSegmentTitleMarginRight(qreal margin);
    void setSeparatorColor(const ColorRef& color);

    // Layout, applied when the segments are next assigned (widths also change the size hint).
    qreal segmentWidth() const { return m_segmentWidth; }
    void setSegmentWidth(qreal width);
    qreal segmentHeight() const { return m_segmentHeight; }
    void setSegmentHeight(qreal height);
    qreal separatorWidth() const { return m_separatorWidth; }
    void setSeparatorWidth(qreal width);
    void setSeparatorKind(SeparatorKind kind) { m_separatorKind = kind; }
    void setSeparatorMarginHorizontal(qreal margin) { m_separatorMarginHorizontal = margin; }
    void setUsesContentSize(bool uses) { m_usesContentSize = uses; }
    void setHidesSeparators(bool hides);
    void setRoundsAllCorners(bool rounds) { m_roundsAllCorners = rounds; }
    void setDisplaysSeparator(bool displays) { m_displaysSeparator = displays; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged(int selectedIndex);
    void segmentClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placement
    {
        QRectF button;
        std::optional<QRectF> separator;
    };
    void reloadSegments();
    void layoutSegments();
    void updateButtonStyles();
    void buttonClicked(int index);
    int firstSegmentTitled(const QString& title) const;

    std::vector<Segment> m_segments;
    int m_selectedIndex = noSelection;
    bool m_allowsEmptySelection = false;
    std::vector<Button*> m_buttons;
    std::vector<QWidget*> m_separators;
    std::vector<qreal> m_buttonWidths;
    QMap<int, QLabel*> m_customTitleLabels;

    qreal m_cornerRadius = 2;
    QFont m_segmentTitleFont;
    std::optional<QFont> m_selectedSegmentTitleFont;
    ColorRef m_segmentBackgroundColor;
    ColorRef m_segmentHighlightedBackgroundColor;
    ColorRef m_selectedSegmentBackgroundColor;
    ColorRef m_selectedSegmentHighlightedBackgroundColor;
    ColorRef m_segmentTitleColor;
    ColorRef m_segmentHighlightedTitleColor;
    ColorRef m_selectedSegmentTitleColor;
    ColorRef m_selectedSegmentHighlightedTitleColor;
    qreal m_segmentTitleOffsetVertical = 0;
    qreal m_segmentTitleMarginLeft = 8;
    qreal m_segmentTitleMarginRight = 8;
    qreal m_separatorWidth = 1;
    SeparatorKind m_separatorKind = SeparatorKind::line;
    qreal m_segmentWidth = 98;
    qreal m_segmentHeight = 24;
    ColorRef m_separatorColor;
    qreal m_separatorMarginHorizontal = 0;
    bool m_usesContentSize = false;
    bool m_hidesSeparators = true;
    bool m_roundsAllCorners = false;
    bool m_displaysSeparator = true;
    // Layout values as of the last assignment of segments.
    qreal m_builtHeight = 24;
    qreal m_builtGap = 0;
    qreal m_builtSeparatorMargin = 0;
    qreal m_builtSeparatorWidth = 1;
    SeparatorKind m_builtSeparatorKind = SeparatorKind::line;
};

} // namespace Moxary
