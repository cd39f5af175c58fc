/*
 * Sets up a fixed 30-point square with a centred plain-text label. When clickable, it adds a
 * circular button laid over the label whose clicks are forwarded. The label's colour follows
 * appearance changes.
 */
#include "PlusView.h"

#include "Button.h"

#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QApplication>
#include <QLabel>

namespace Moxary {

PlusView::PlusView(bool isClickable, QWidget* parent)
    : QWidget(parent)
{
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(systemFont(12));
    setFixedSize(ptSize(30, 30));
    if (isClickable) {
        // Created after the label, the button stacks above it and receives the clicks.
        m_button = Button::makeCircularButton(30, this);
        m_button->setIntrinsicHeight(30);
        connect(m_button, &Button::clicked, this, &PlusView::clicked);
    }
    applyColors();
    connect(&Appearance::shared(), &Appearance::changed, this, &PlusView::applyColors);
}

void PlusView::setText(const QString& text)
{
    m_text->setText(text);
}

void PlusView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Centred, one point up.
    m_text->setGeometry(rect().translated(0, -ptInt(1)));
    if (m_button)
        m_button->setGeometry(rect());
}

// The named colour is resolved again on every appearance change, so the label's palette follows
// it.
void PlusView::applyColors()
{
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, Colors::secondaryLabelColor().resolve());
    m_text->setPalette(palette);
}

} // namespace Moxary
