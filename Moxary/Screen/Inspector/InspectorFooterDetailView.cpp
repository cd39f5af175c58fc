/*
 * Builds a clickable inspector row from a title, a wrapped description and a trailing arrow. It
 * emits clicked() on a left release inside the row and paints a rounded highlight only while the
 * pointer is over it. The static height() predicts the row's height from the same fonts and
 * margins the constructor uses, so a caller can size rows before creating any.
 */
#include "InspectorFooterDetailView.h"

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Moxary {

namespace {

int wrappedHeight(const QFont& font, const QString& text, int width)
{
    // The width is floored at 1 so a zero or negative width still gives a usable rect, and the
    // unbounded height lets word-wrapped text run as far down as it needs.
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(width, 1), QWIDGETSIZE_MAX), Qt::TextWordWrap, text).height();
}

} // namespace

InspectorFooterDetailView::InspectorFooterDetailView(const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent)
    , m_titleLabel(makeLabel(systemFont(13, QFont::Medium), Colors::labelColor()))
    , m_descriptionLabel(makeLabel(systemFont(11), Colors::secondaryLabelColor()))
{
    setObjectName(QStringLiteral("inspectorFooterDetail"));
    setCursor(Qt::PointingHandCursor);
    m_titleLabel->setObjectName(QStringLiteral("title"));
    m_titleLabel->setPlainText(title);
    // The labels and the arrow let the mouse through, so presses land on the row itself and reach
    // mouseReleaseEvent.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_descriptionLabel->setObjectName(QStringLiteral("description"));
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setPlainText(description);
    m_descriptionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(ptInt(8), ptInt(6), ptInt(8), ptInt(6));
    texts->setSpacing(ptInt(2));
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_descriptionLabel);
    texts->addStretch(1);
    auto* arrow = makeLabel(systemFont(13), Colors::secondaryLabelColor());
    arrow->setPlainText(QStringLiteral("›"));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(texts, 1);
    layout->addWidget(arrow, 0, Qt::AlignVCenter);
}

int InspectorFooterDetailView::height(const QString& title, const QString& description, int width)
{
    // The 16 is the text layout's 8-point left and right margins, and the 12 added below is its
    // 6-point top and bottom margins. At a width of 200 points, both texts wrap to 184.
    const int textWidth = width - ptInt(16);
    return wrappedHeight(systemFont(13, QFont::Medium), title, textWidth)
        + wrappedHeight(systemFont(11), description, textWidth) + ptInt(12);
}

void InspectorFooterDetailView::mouseReleaseEvent(QMouseEvent* event)
{
    // The position check means a press that is dragged off the row and released outside does not
    // count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void InspectorFooterDetailView::paintEvent(QPaintEvent*)
{
    // Outside hover nothing is painted, so the parent's background shows through.
    if (!underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::controlBackgroundColor().resolve());
    painter.drawRoundedRect(QRectF(rect()), pt(4), pt(4));
}

} // namespace Moxary
