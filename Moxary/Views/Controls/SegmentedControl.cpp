/*
 * Builds a row of Button widgets, one per Segment, with SeparatorMark widgets between neighbours,
 * and keeps their look in step with the selected index. Assigning segments runs reloadSegments,
 * which discards the old widgets, creates new ones, copies the layout settings into the m_built
 * fields and places everything through layoutSegments. Later layout setters change only the size
 * hint until the next assignment. updateButtonStyles restyles every button, badge label and
 * separator from the current fields, so each look setter and each selection change ends in it.
 * Clicks arrive through buttonClicked, which settles the selection before emitting segmentClicked.
 */
#include "SegmentedControl.h"

#include "Button.h"

#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace Moxary {

namespace {

// A separator: a line, or a dot when it is as high as it is wide.
class SeparatorMark : public QWidget
{
public:
    // The colour is kept as a ColorRef and resolved on each paint, so an appearance change shows
    // at the next repaint without setting it again.
    SeparatorMark(ColorRef color, bool dot, QWidget* parent)
        : QWidget(parent)
        , m_color(std::move(color))
        , m_dot(dot)
    { }
    void setColor(const ColorRef& color)
    {
        m_color = color;
        update();
    }

protected:
    // The dot form fills an ellipse over the whole rect, so it is round only when layoutSegments
    // gives it equal width and height.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_color.resolve());
            painter.drawEllipse(QRectF(rect()));
        } else {
            painter.fillRect(rect(), m_color.resolve());
        }
    }

private:
    ColorRef m_color;
    bool m_dot;
};

// The accent badge after a segment's title ("NEW").
class Badge : public QLabel
{
public:
    Badge(const QString& text, const QColor& textColor, QWidget* parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
        setAlignment(Qt::AlignCenter);
        setFont(systemFont(11, QFont::Medium));
        // Inside a button a label would otherwise take the button's text role.
        setForegroundRole(QPalette::WindowText);
        QPalette colors = palette();
        colors.setColor(QPalette::WindowText, textColor);
        setPalette(colors);
        // The size is fixed in points, so a longer accessory title is not given more room.
        setFixedSize(ptSize(32, 14));
    }

protected:
    // The rounded accent box is painted first and the label text on top of it; the inner scope
    // ends this painter before QLabel::paintEvent opens its own on the same widget.
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath box;
            box.addRoundedRect(QRectF(rect()), pt(2), pt(2));
            painter.fillPath(box, Colors::controlAccent().resolve());
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

// Both highlighted background colours are the pressed variants of the normal ones. The highlighted
// title colours equal the normal ones, so pressing changes only the background.
SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
    , m_segmentTitleFont(systemFont(13))
    , m_segmentBackgroundColor(Colors::controlBackgroundColor())
    , m_segmentHighlightedBackgroundColor(Colors::controlBackgroundColor().pressed())
    , m_selectedSegmentBackgroundColor(Colors::controlAccent())
    , m_selectedSegmentHighlightedBackgroundColor(Colors::controlAccent().pressed())
    , m_segmentTitleColor(Colors::labelColor())
    , m_segmentHighlightedTitleColor(Colors::labelColor())
    , m_selectedSegmentTitleColor(Colors::selectedLabelColor())
    , m_selectedSegmentHighlightedTitleColor(Colors::selectedLabelColor())
    , m_separatorColor(Colors::separatorColor())
{
    // Fixed in both directions, so layouts keep the control at sizeHint instead of stretching the
    // segments.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Title labels of badge segments hold their colour in a palette: take the new table.
    connect(
        &Appearance::shared(), &Appearance::changed, this, &SegmentedControl::updateButtonStyles);
}

// Each title becomes a plain segment with no hover title, badge, tool tip or own width.
void SegmentedControl::setTitles(const QStringList& titles)
{
    std::vector<Segment> segments;
    for (const auto& title : titles)
        segments.push_back({ title, {}, {}, {}, {} });
    setSegments(segments);
}

// The selection is reset on every assignment: an empty list gives 0, otherwise noSelection when
// empty selection is allowed, else the first segment. The signal is emitted even if the index did
// not change.
void SegmentedControl::setSegments(const std::vector<Segment>& segments)
{
    m_segments = segments;
    reloadSegments();
    // reloadSegments has already styled the buttons with the old index, so they must be restyled
    // once the new index is stored.
    m_selectedIndex = m_segments.empty() ? 0 : (m_allowsEmptySelection ? noSelection : 0);
    updateButtonStyles();
    Q_EMIT selectionChanged(m_selectedIndex);
}

// The index is stored as given; one that matches no button leaves every segment drawn unselected
// and hides no separator.
void SegmentedControl::setSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    updateButtonStyles();
    Q_EMIT selectionChanged(index);
}

// Everything is rebuilt from m_segments and the current layout settings; the per-index tables
// (buttons, widths, badge labels) are refilled in segment order, so index i means the same segment
// in each.
void SegmentedControl::reloadSegments()
{
    // A rebuild may run from a segment's own click: let the old pieces go once it has returned.
    auto discard = [](QWidget* widget) {
        // Hiding and unparenting take the widget off screen and out of this control's children at
        // once, while deleteLater defers the actual deletion.
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
    };
    for (auto* button : m_buttons)
        discard(button);
    for (auto* separator : m_separators)
        discard(separator);
    m_buttons.clear();
    m_separators.clear();
    m_buttonWidths.clear();
    m_customTitleLabels.clear();

    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const Segment& segment = m_segments[i];
        auto* button = new Button(this);
        // A badge segment does not use the button's own title: a label and a Badge are centred
        // between two stretches in a layout inside the button, and both ignore the mouse so clicks
        // still reach the button.
        if (segment.accessoryTitle) {
            auto* label = new QLabel(button);
            label->setTextFormat(Qt::PlainText);
            label->setForegroundRole(QPalette::WindowText);
            label->setText(segment.title);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* badge
                = new Badge(*segment.accessoryTitle, m_selectedSegmentTitleColor.resolve(), button);
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* row = new QHBoxLayout(button);
            row->setContentsMargins(0, 0, 0, 0);
            row->addStretch();
            row->addWidget(label, 0, Qt::AlignVCenter);
            row->addWidget(badge, 0, Qt::AlignVCenter);
            row->addStretch();
            m_customTitleLabels.insert(int(i), label);
        } else {
            button->setTitle(segment.title);
        }
        if (segment.toolTip)
            button->setToolTip(*segment.toolTip);
        // The index is looked up at click time instead of being captured, and a button no longer
        // in m_buttons (one from an earlier build) does nothing.
        connect(button, &Button::clicked, this, [this, button] {
            const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
            if (found != m_buttons.end())
                buttonClicked(int(found - m_buttons.begin()));
        });
        m_buttons.push_back(button);
        // -1 marks a content-sized segment whose width layoutSegments takes from the button's size
        // hint; otherwise the segment's own width wins over m_segmentWidth.
        m_buttonWidths.push_back(m_usesContentSize ? -1 : segment.width.value_or(m_segmentWidth));
    }
    // One separator fewer than buttons: three segments get separators 0 and 1, an empty or single
    // list gets none.
    for (std::size_t i = 0; i + 1 < m_buttons.size(); ++i) {
        auto* separator
            = new SeparatorMark(m_separatorColor, m_separatorKind == SeparatorKind::dot, this);
        separator->setVisible(m_displaysSeparator);
        m_separators.push_back(separator);
    }
    // Hover titles: the first segment of a title carries the hover for every segment of that title.
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        if (m_segments[i].hoverTitle)
            m_buttons[std::size_t(firstSegmentTitled(m_segments[i].title))]->installEventFilter(
                this);

    const std::size_t n = m_buttons.size();
    for (std::size_t j = 0; j < n; ++j) {
        // Example with three segments: left, none, right. A single segment, or m_roundsAllCorners,
        // gives all corners.
        ButtonCorners corners = ButtonCorners::none;
        if (m_roundsAllCorners || (j == 0 && n == 1))
            corners = ButtonCorners::all;
        else if (j == 0)
            corners = ButtonCorners::left;
        else if (j == n - 1)
            corners = ButtonCorners::right;
        m_buttons[j]->setRoundedCorners(corners);
        m_buttons[j]->show();
    }
    // Layout reads only these copies, so setters called after this do not move the widgets until
    // the next assignment of segments.
    m_builtHeight = m_segmentHeight;
    // The gap between buttons holds the separator plus a margin on each side, e.g. margin 4 and
    // width 1 give 9; with separators hidden the buttons touch.
    m_builtGap = m_hidesSeparators ? 0 : 2 * m_separatorMarginHorizontal + m_separatorWidth;
    m_builtSeparatorMargin = m_separatorMarginHorizontal;
    m_builtSeparatorWidth = m_separatorWidth;
    m_builtSeparatorKind = m_separatorKind;
    updateButtonStyles();
    layoutSegments();
    updateGeometry();
}

void SegmentedControl::layoutSegments()
{
    // Positions are accumulated in points and converted with pt per rectangle. Example: widths 98,
    // margin 4, separator width 1 put button 0 at 0, separator 0 at 102 and button 1 at 107.
    qreal x = 0;
    for (std::size_t j = 0; j < m_buttons.size(); ++j) {
        Button* button = m_buttons[j];
        const qreal width = m_buttonWidths[j] < 0 ? button->sizeHint().width() : m_buttonWidths[j];
        button->setGeometry(QRectF(pt(x), 0, pt(width), pt(m_builtHeight)).toRect());
        if (j < m_separators.size()) {
            const qreal left = x + width + m_builtSeparatorMargin;
            const bool dot = m_builtSeparatorKind == SeparatorKind::dot;
            // A dot is centred vertically and as tall as it is wide, e.g. width 4 in a 24-point
            // row gives top 10; a line spans the full height.
            const qreal top = dot ? (m_builtHeight - m_builtSeparatorWidth) / 2 : 0;
            m_separators[j]->setGeometry(QRectF(pt(left), pt(top), pt(m_builtSeparatorWidth),
                pt(dot ? m_builtSeparatorWidth : m_builtHeight))
                                             .toRect());
        }
        x += width + m_builtGap;
    }
}

void SegmentedControl::updateButtonStyles()
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        Button* button = m_buttons[i];
        button->setCornerRadius(m_cornerRadius);
        button->setTitleOffsetVertical(m_segmentTitleOffsetVertical);
        button->setTitleMarginLeft(m_segmentTitleMarginLeft);
        button->setTitleMarginRight(m_segmentTitleMarginRight);
        const bool selected = int(i) == m_selectedIndex;
        // A selected segment uses the selected font when one is set and the normal font otherwise.
        const QFont font = selected ? m_selectedSegmentTitleFont.value_or(m_segmentTitleFont)
                                    : m_segmentTitleFont;
        button->setTitleFont(font);
        button->setBackgroundColor(
            selected ? m_selectedSegmentBackgroundColor : m_segmentBackgroundColor);
        button->setHighlightedBackgroundColor(selected ? m_selectedSegmentHighlightedBackgroundColor
                                                       : m_segmentHighlightedBackgroundColor);
        button->setTitleColor(selected ? m_selectedSegmentTitleColor : m_segmentTitleColor);
        button->setHighlightedTitleColor(
            selected ? m_selectedSegmentHighlightedTitleColor : m_segmentHighlightedTitleColor);
        // Badge segments draw their title with their own label, so its palette and font are set
        // here as well as the button's.
        if (QLabel* label = m_customTitleLabels.value(int(i))) {
            QPalette colors = label->palette();
            colors.setColor(QPalette::WindowText,
                (selected ? m_selectedSegmentTitleColor : m_segmentTitleColor).resolve());
            label->setPalette(colors);
            label->setFont(font);
        }
    }
    for (std::size_t i = 0; i < m_separators.size(); ++i) {
        // Separator i sits between segments i and i+1, so selecting segment 2 hides separators 1
        // and 2 when m_hidesSeparators is set. With noSelection (-1) no separator matches.
        const bool besideSelection = int(i) == m_selectedIndex || int(i) == m_selectedIndex - 1;
        m_separators[i]->setVisible(m_displaysSeparator && !(m_hidesSeparators && besideSelection));
        static_cast<SeparatorMark*>(m_separators[i])->setColor(m_separatorColor);
    }
}

void SegmentedControl::buttonClicked(int index)
{
    // With empty selection allowed, clicking the selected segment clears the selection and any
    // other click selects it; otherwise only a different segment changes anything.
    if (m_allowsEmptySelection) {
        m_selectedIndex = index == m_selectedIndex ? noSelection : index;
        updateButtonStyles();
        Q_EMIT selectionChanged(m_selectedIndex);
    } else if (index != m_selectedIndex) {
        m_selectedIndex = index;
        updateButtonStyles();
        Q_EMIT selectionChanged(m_selectedIndex);
    }
    // Emitted for every click, after any selectionChanged.
    Q_EMIT segmentClicked(index);
}

int SegmentedControl::firstSegmentTitled(const QString& title) const
{
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        if (m_segments[i].title == title)
            return int(i);
    // -1 when no segment has the title.
    return -1;
}

bool SegmentedControl::eventFilter(QObject* watched, QEvent* event)
{
    // Enter shows the hover title and Leave restores the plain title. The event is passed on, not
    // consumed, so the button still sees it.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const auto found = std::find(m_buttons.begin(), m_buttons.end(), watched);
        if (found != m_buttons.end()) {
            const Segment& segment = m_segments[std::size_t(found - m_buttons.begin())];
            if (segment.hoverTitle)
                (*found)->setTitle(
                    event->type() == QEvent::Enter ? *segment.hoverTitle : segment.title);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QSize SegmentedControl::sizeHint() const
{
    // The union of the placed button rectangles, at least one segment high, so it reflects the
    // last layout.
    if (m_usesContentSize) {
        // The segments' own extent.
        QRect extent;
        for (auto* button : m_buttons)
            extent |= button->geometry();
        return extent.size().expandedTo(QSize(0, ptInt(m_segmentHeight)));
    }
    // Example: three segments of 98 with separators hidden give 294 by 24; with them shown, 2 ×
    // separator width is added.
    const auto n = qreal(m_segments.size());
    qreal width = n * m_segmentWidth;
    if (!m_hidesSeparators && n > 0)
        width += (n - 1) * m_separatorWidth;
    return ptSize(width, m_segmentHeight);
}

// Each look setter restyles the existing buttons at once; no rebuild is needed.
void SegmentedControl::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    updateButtonStyles();
}
void SegmentedControl::setSegmentTitleFont(const QFont& font)
{
    m_segmentTitleFont = font;
    updateButtonStyles();
}
void SegmentedControl::setSelectedSegmentTitleFont(const std::optional<QFont>& font)
{
    m_selectedSegmentTitleFont = font;
    updateButtonStyles();
}
void SegmentedControl::setSegmentBackgroundColor(const ColorRef& color)
{
    m_segmentBackgroundColor = color;
    updateButtonStyles();
}
void SegmentedControl::setSegmentHighlightedBackgroundColor(const ColorRef& color)
{
    m_segmentHighlightedBackgroundColor = color;
    updateButtonStyles();
}
void SegmentedControl::setSelectedSegmentBackgroundColor(const ColorRef& color)
{
    m_selectedSegmentBackgroundColor = color;
    updateButtonStyles();
}
void SegmentedControl::setSelectedSegmentHighlightedBackgroundColor(const ColorRef& color)
{
    m_selectedSegmentHighlightedBackgroundColor = color;
    updateButtonStyles();
}
void SegmentedControl::setSegmentTitleColor(const ColorRef& color)
{
    m_segmentTitleColor = color;
    updateButtonStyles();
}
void SegmentedControl::setSegmentHighlightedTitleColor(const ColorRef& color)
{
    m_segmentHighlightedTitleColor = color;
    updateButtonStyles();
}
void SegmentedControl::setSelectedSegmentTitleColor(const ColorRef& color)
{
    m_selectedSegmentTitleColor = color;
    updateButtonStyles();
}
void SegmentedControl::setSelectedSegmentHighlightedTitleColor(const ColorRef& color)
{
    m_selectedSegmentHighlightedTitleColor = color;
    updateButtonStyles();
}
void SegmentedControl::setSegmentTitleOffsetVertical(qreal offset)
{
    m_segmentTitleOffsetVertical = offset;
    updateButtonStyles();
}
void SegmentedControl::setSegmentTitleMarginLeft(qreal margin)
{
    m_segmentTitleMarginLeft = margin;
    updateButtonStyles();
}
void SegmentedControl::setSegmentTitleMarginRight(qreal margin)
{
    m_segmentTitleMarginRight = margin;
    updateButtonStyles();
}
void SegmentedControl::setSeparatorColor(const ColorRef& color)
{
    m_separatorColor = color;
    updateButtonStyles();
}

// Besides restyling, the size hint is refreshed for parent layouts; button positions stay as
// built.
void SegmentedControl::setSegmentWidth(qreal width)
{
    m_segmentWidth = width;
    updateButtonStyles();
    updateGeometry();
}

void SegmentedControl::setSegmentHeight(qreal height)
{
    m_segmentHeight = height;
    updateButtonStyles();
    updateGeometry();
}

void SegmentedControl::setSeparatorWidth(qreal width)
{
    m_separatorWidth = width;
    updateButtonStyles();
    updateGeometry();
}

void SegmentedControl::setHidesSeparators(bool hides)
{
    m_hidesSeparators = hides;
    updateButtonStyles();
    updateGeometry();
}

} // namespace Moxary
