#include "Label.h"

#include "NamedColors.h"

#include <Moxary/Views/Text/AttributedTextRendering.h>

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace Moxary {

namespace {

QString cssColor(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

} // namespace

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Label::setPlainText(const QString& text)
{
    m_text = text;
    m_attributed.reset();
    m_ranges.clear();
    m_attributes = {};
    refresh();
}

void Label::setHighlightedText(const QString& text, const std::optional<std::vector<Range>>& ranges,
    const Attributes& attributes)
{
    if (!ranges || ranges->empty()) {
        setPlainText(text);
        return;
    }
    m_text = text;
    m_attributed.reset();
    m_ranges = *ranges;
    m_attributes = attributes;
    refresh();
}

void Label::setAttributedText(const AttributedString& text)
{
    m_text = text.string();
    m_attributed = text;
    m_ranges.clear();
    m_attributes = {};
    refresh();
}

void Label::setWordWrap(bool on)
{
    QLabel::setWordWrap(on);
    // A fixed vertical policy caps a label at its size hint, one line, whatever height its
    // layout finds through heightForWidth: wrapped text needs room to grow.
    QSizePolicy policy = sizePolicy();
    if (on && policy.verticalPolicy() == QSizePolicy::Fixed) {
        policy.setVerticalPolicy(QSizePolicy::Preferred);
        m_wrapFreedHeight = true;
    } else if (!on && m_wrapFreedHeight) {
        if (policy.verticalPolicy() == QSizePolicy::Preferred)
            policy.setVerticalPolicy(QSizePolicy::Fixed);
        m_wrapFreedHeight = false;
    }
    setSizePolicy(policy);
    refresh();
}

void Label::setTruncatesLastVisibleLine(bool truncates)
{
    m_truncatesLastVisibleLine = truncates;
    update();
}

void Label::setTextColor(std::optional<ColorRef> color)
{
    m_textColor = std::move(color);
    refresh();
}

QSize Label::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int extraWidth = margins.left() + margins.right() + 2 * margin();
    const int extraHeight = margins.top() + margins.bottom() + 2 * margin();
    if (!wordWrap())
        return { metrics.horizontalAdvance(m_text) + extraWidth, metrics.height() + extraHeight };
    // Wrapped text is broken where its drawn bounds, not its advance, no longer fit; at its
    // natural width it is as many lines as it has line breaks.
    const QRect bounds
        = metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::TextWordWrap, m_text);
    return { bounds.width() + extraWidth, std::max(metrics.height(), bounds.height()) + extraHeight };
}

QSize Label::minimumSizeHint() const
{
    // Truncation lets a label shrink to its ellipsis.
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return { metrics.horizontalAdvance(QChar(0x2026)) + margins.left() + margins.right(),
        sizeHint().height() };
}

void Label::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refresh();
}

void Label::paintEvent(QPaintEvent* event)
{
    // The marks and the text colour follow the appearance: resolve them now.
    if (m_textColor || !m_ranges.empty()) {
        QPalette colors = palette();
        if (m_textColor) {
            // A label inherits its parent's background role and so, inside a button, paints in
            // the button's text role: give the colour to the role actually painted with too.
            const QColor color = m_textColor->resolve();
            colors.setColor(QPalette::WindowText, color);
            colors.setColor(foregroundRole(), color);
        }
        if (colors != palette())
            setPalette(colors);
        if (!m_ranges.empty())
            refresh();
    }
    if (m_truncatesLastVisibleLine && wordWrap() && m_ranges.empty() && !m_attributed
        && paintTruncatedLines())
        return;
    QLabel::paintEvent(event);
}

bool Label::paintTruncatedLines()
{
    const QRect area
        = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QFontMetricsF metrics(font());
    QTextLayout layout(m_text, font());
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QTextLine> lines;
    qreal height = 0;
    bool cut = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        if (!lines.empty() && height + line.height() > area.height()) {
            cut = true;
            break;
        }
        line.setPosition(QPointF(0, height));
        height += line.height();
        lines.push_back(line);
    }
    layout.endLayout();
    if (!cut)
        return false;

    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const qreal top
        = area.top() + ((alignment() & Qt::AlignVCenter) ? (area.height() - height) / 2 : 0);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        lines[i].draw(&painter, QPointF(area.left(), top));
    // The last visible line takes the rest of the text, cut with an ellipsis.
    const QTextLine& last = lines.back();
    const QString rest = m_text.mid(last.textStart()).simplified();
    const QString elided = metrics.elidedText(rest, Qt::ElideRight, area.width());
    painter.drawText(QRectF(area.left(), top + last.y(), area.width(), last.height()),
        int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, elided);
    return true;
}

void Label::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    if (m_attributed) {
        // Our own interface text: its parts were inserted as plain text, so the markup is safe.
        const QString html = AttributedTextRendering::html(*m_attributed);
        setTextFormat(Qt::RichText);
        if (text() != html)
            setText(html);
        m_refreshing = false;
        return;
    }
    const QFontMetrics metrics(font());
    const int available = contentsRect().width() - 2 * margin();
    QString shown = m_text;
    if (!wordWrap() && available > 0 && metrics.horizontalAdvance(m_text) > available)
        shown = metrics.elidedText(m_text, Qt::ElideRight, available);

    if (m_ranges.empty()) {
        setTextFormat(Qt::PlainText);
        if (text() != shown)
            setText(shown);
        m_refreshing = false;
        return;
    }

    // The elided text is a prefix of the whole text followed by an ellipsis, so the marks keep
    // their places in what is shown.
    const qsizetype prefix = shown == m_text ? shown.size() : qMax<qsizetype>(0, shown.size() - 1);
    std::vector<bool> marked(size_t(m_text.size()), false);
    for (const auto& [start, length] : m_ranges) {
        for (qsizetype i = qMax<qsizetype>(0, start); i < qMin(m_text.size(), start + length); ++i)
            marked[size_t(i)] = true;
    }
    const QString mark = cssColor(Colors::controlAccent().withAlpha(0.2).resolve());
    QString html = QStringLiteral("<span style=\"white-space:pre;");
    if (m_attributes.foreground)
        html += QStringLiteral("color:%1;").arg(cssColor(m_attributes.foreground->resolve()));
    if (m_attributes.weight)
        html += QStringLiteral("font-weight:%1;").arg(int(*m_attributes.weight));
    html += QStringLiteral("\">");
    qsizetype run = 0;
    while (run < prefix) {
        qsizetype end = run;
        while (end < prefix && marked[size_t(end)] == marked[size_t(run)])
            ++end;
        // Never split a surrogate pair between two runs.
        if (end < prefix && QChar::isLowSurrogate(m_text.at(end).unicode()))
            ++end;
        const QString piece = m_text.mid(run, end - run).toHtmlEscaped();
        if (marked[size_t(run)])
            html += QStringLiteral("<span style=\"background-color:%1;\">%2</span>")
                        .arg(mark, piece);
        else
            html += piece;
        run = end;
    }
    if (prefix < shown.size())
        html += QChar(0x2026);
    html += QStringLiteral("</span>");
    setTextFormat(Qt::RichText);
    if (text() != html)
        setText(html);
    m_refreshing = false;
}

} // namespace Moxary
