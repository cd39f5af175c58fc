/*
 * Builds the screen window's title: the screen's name in a click-to-copy field between a previous
 * and a next arrow button, whose clicks come out as the view's three signals. The full name is
 * kept in m_title, and the field shows a middle-elided copy that is worked out again on every
 * title change and resize. sizeHint asks for the full name's width, so the bar widens the title as
 * far as it can. Hovering pins the current width until the pointer leaves and turns the arrows'
 * backgrounds on.
 */
#include "ScreenTitleView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/ClickTextField.h>

#include <QCursor>
#include <QHBoxLayout>
#include <QLayout>

namespace Moxary {

namespace {

// The arrows start without a background, even when disabled; setHovering turns it on only while
// the pointer is over the title.
Button* makeArrowButton(const QString& image, const QString& toolTip, QWidget* parent)
{
    auto* button = Button::makeIconButton(parent);
    button->setImage(image);
    button->setToolTip(toolTip);
    button->setFixedSize(22, 18);
    button->setDrawsBackground(false);
    button->setDrawsBackgroundWhenDisabled(false);
    return button;
}

} // namespace

ScreenTitleView::ScreenTitleView(QWidget* parent)
    : QWidget(parent)
    , m_previousButton(makeArrowButton(QStringLiteral("icPrevious"), tr("Previous Screen"), this))
    , m_nextButton(makeArrowButton(QStringLiteral("icNext"), tr("Next Screen"), this))
    , m_textField(new ClickTextField(QString(), this))
{
    m_textField->setTextFormat(Qt::PlainText);
    m_textField->setAlignment(Qt::AlignCenter);
    m_textField->setFont(systemFont(13));
    m_textField->setTextColor(Colors::labelColor());
    m_textField->setClickCursor(Qt::IBeamCursor);
    m_textField->setMinimumWidth(40);
    // With an ignored horizontal policy a long name never forces the field wider than the layout
    // gives it; the elision shortens the text instead.
    m_textField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(6);
    layout->addWidget(m_previousButton, 0, Qt::AlignVCenter);
    // A point above the centre, as the title sits in the window's bar.
    layout->addWidget(m_textField, 1, Qt::AlignVCenter);
    m_textField->setContentsMargins(0, 0, 0, 2);
    layout->addWidget(m_nextButton, 0, Qt::AlignVCenter);

    connect(m_previousButton, &Button::clicked, this, &ScreenTitleView::previousClicked);
    connect(m_nextButton, &Button::clicked, this, &ScreenTitleView::nextClicked);
    connect(m_textField, &ClickTextField::clicked, this, &ScreenTitleView::titleClicked);
}

void ScreenTitleView::setTitle(const QString& title)
{
    m_title = title;
    m_textField->setToolTip(title);
    updateElidedTitle();
    // The width it asks for follows the title, at once: the elision reads the width it gets.
    updateGeometry();
    // Activating the parent bar's layout right away applies the new hint now, so the field's width
    // is settled before the next resize re-elides the name.
    if (QWidget* bar = parentWidget(); bar && bar->layout())
        bar->layout()->activate();
}

QSize ScreenTitleView::sizeHint() const
{
    // A few points over the measured advance: the elision measures in fractions.
    const int textWidth = m_textField->fontMetrics().horizontalAdvance(m_title) + 4;
    // Margins, buttons and spacing add up to 68; a name measuring 100 gives 104 and a hint 172
    // wide, while an empty name still counts the field's minimum 40, for 108.
    return { 6 + 22 + 6 + std::max(40, textWidth) + 6 + 22 + 6, 40 };
}

void ScreenTitleView::setHovering(bool hovering)
{
    // The width is pinned only when hovering starts and released only when it ends, so repeated
    // calls with the same state leave the limits alone.
    if (hovering && !m_isHovering) {
        setFixedWidth(width());
    } else if (!hovering && m_isHovering) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_isHovering = hovering;
    for (Button* button : { m_previousButton, m_nextButton }) {
        button->setDrawsBackground(hovering);
        button->update();
    }
}

void ScreenTitleView::updateHovering()
{
    // A hidden title is never hovered, even with the pointer inside its rectangle.
    setHovering(isVisible() && rect().contains(mapFromGlobal(QCursor::pos())));
}

void ScreenTitleView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void ScreenTitleView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void ScreenTitleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateElidedTitle();
}

void ScreenTitleView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Checking on show gives a title that appears under a still pointer the right hover state.
    updateHovering();
}

void ScreenTitleView::updateElidedTitle()
{
    // Before layout the field can have no width; the name is then shown whole, and elided in the
    // middle once there is room, keeping its start and end readable.
    const int available = std::max(0, m_textField->contentsRect().width());
    m_textField->setText(available > 0
            ? m_textField->fontMetrics().elidedText(m_title, Qt::ElideMiddle, available)
            : m_title);
}

} // namespace Moxary
