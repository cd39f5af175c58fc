#include "MFADescriptionField.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QPainter>
#include <QTextLayout>

namespace Moxary {

namespace {

// Lays the text out as `ClickTextField::clickableRects` does, so that what is drawn in the accent
// colour is exactly what answers clicks.
qreal layOut(QTextLayout& layout, const QFont& font, Qt::Alignment alignment, qreal width)
{
    layout.setFont(font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

MFADescriptionField::MFADescriptionField(QWidget* parent)
    : ClickTextField(QString(), parent)
{
    setFont(systemFont(13));
    setTextColor(Colors::labelColor());
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWordWrap(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setClickable(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

std::optional<TextRange> MFADescriptionField::setDescription(
    const QString& text, const QString& clickableText)
{
    // Laid out with QTextLayout, which breaks lines only at line separators; one character for
    // another keeps the clickable range where it is.
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    setText(shown);
    const qsizetype at = clickableText.isEmpty() ? -1 : text.indexOf(clickableText);
    const std::optional<TextRange> range
        = at < 0 ? std::nullopt : std::optional<TextRange>(TextRange { at, clickableText.size() });
    // Without a phrase to click nothing is clickable, rather than the whole paragraph.
    setClickable(range.has_value());
    setClickableRange(range);
    updateGeometry();
    update();
    return range;
}

int MFADescriptionField::heightForWidth(int width) const
{
    QTextLayout layout(text());
    return qCeil(layOut(layout, font(), alignment(), width - 2 * margin()));
}

QSize MFADescriptionField::sizeHint() const
{
    // A field of fixed width wraps at that width.
    const int width
        = minimumWidth() == maximumWidth() ? maximumWidth() : QLabel::sizeHint().width();
    return { width, heightForWidth(width) };
}

QSize MFADescriptionField::minimumSizeHint() const
{
    return { 0, heightForWidth(width() > 0 ? width() : QLabel::sizeHint().width()) };
}

void MFADescriptionField::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextLayout layout(text());
    if (clickableRange() && isClickable()) {
        QTextLayout::FormatRange accent;
        accent.start = int(clickableRange()->location);
        accent.length = int(clickableRange()->length);
        accent.format.setForeground(Colors::controlAccent().resolve());
        layout.setFormats({ accent });
    }
    const qreal height = layOut(layout, font(), alignment(), area.width());
    qreal top = area.top();
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - height;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    layout.draw(&painter, QPointF(area.left(), top));
}

} // namespace Moxary
