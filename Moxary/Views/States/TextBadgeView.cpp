/*
 * A badge is a label inside a rounded fill. setEmphasized stores the state, picks the text colour
 * and repaints, and paintEvent asks fillColor() for the fill. fillColor() has three cases:
 * transparent before setEmphasized is first called, green when emphasised, and faint grey
 * otherwise.
 */
#include "TextBadgeView.h"

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QPainter>

namespace Moxary {

TextBadgeView::TextBadgeView(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_label(makeLabel(systemFont(11, QFont::Medium), Colors::labelColor(), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInsets(0, 4, 0, 4));
    layout->addWidget(m_label);
    m_label->setPlainText(text);
    // Fixed, so the badge stays at its text's size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TextBadgeView::setEmphasized(bool emphasized)
{
    m_emphasized = emphasized;
    m_label->setTextColor(
        emphasized ? Colors::selectedLabelColor() : Colors::secondaryLabelColor());
    update();
}

QColor TextBadgeView::fillColor() const
{
    // With no state set yet the fill is transparent.
    if (!m_emphasized)
        return Qt::transparent;
    // The grey fill is the secondary label colour at 15% alpha.
    return *m_emphasized ? Colors::newFeatureGreen().resolve()
                         : Colors::secondaryLabelColor().withAlpha(0.15).resolve();
}

void TextBadgeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(rect()), pt(2), pt(2));
}

} // namespace Moxary
