/*
 * Shows a text layer's content in a read-only, self-sizing QTextEdit beneath a title row holding a
 * copy button and, when bound, a variable button, all over a rounded panel painted behind the
 * text. setContent and setHighlightedTextStyle both store their state and call updateText, which
 * rewrites the whole text, reapplies the formats and refits the height. A click on the text or on
 * the copy button selects everything and emits copyRequested for the owner.
 */
#include "ScreenContentView.h"

#include <Moxary/Views/Controls/VariableButton.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/TextStyle.h>

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Moxary {

ScreenContentView::ScreenContentView(const std::optional<BoundVariable>& variable, QWidget* parent)
    : QWidget(parent)
    , m_copyButton(new QPushButton(this))
    , m_textView(new QTextEdit(this))
{
    setObjectName(QStringLiteral("screenContentView"));
    // As tall as the title and the text ask, never stretched by the inspector around it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* title = new QLabel(QStringLiteral("Content"), this);
    title->setFont(systemFont(13, QFont::Medium));
    title->setTextFormat(Qt::PlainText);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    m_copyButton->setFlat(true);
    // The copy image keeps its own colours.
    m_copyButton->setIcon(QIcon(AppImages::pixmap(QStringLiteral("icCopy"), QSizeF(16, 16), 2.0)));
    m_copyButton->setIconSize(QSize(16, 16));
    m_copyButton->setFixedSize(22, 22);
    m_copyButton->setAccessibleName(QStringLiteral("Copy"));
    m_copyButton->setToolTip(QStringLiteral("Copy"));
    m_textView->setObjectName(QStringLiteral("contentText"));
    m_textView->setReadOnly(true);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setWordWrapMode(QTextOption::WordWrap);
    m_textView->viewport()->setAutoFillBackground(false);
    m_textView->setStyleSheet(QStringLiteral("background: transparent"));
    // The filter refits the height when the viewport resizes and copies when the text is clicked.
    m_textView->viewport()->installEventFilter(this);
    // The panel hugs the text: no extra margin inside the box beyond the panel's own.
    m_textView->document()->setDocumentMargin(0);
    m_textView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(20, 12, 12, 0);
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(m_copyButton);
    // The variable button appears only when both parts of the binding are set.
    if (variable && variable->first && variable->second) {
        m_variableButton = new VariableButton(
            variable->first, variable->second, std::nullopt, std::nullopt, VariableButton::Style::splitted, this);
        m_variableButton->setObjectName(QStringLiteral("contentVariable"));
        titleRow->addSpacing(12);
        titleRow->addWidget(m_variableButton);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(titleRow);
    auto* textRow = new QHBoxLayout;
    textRow->setContentsMargins(20, 0, 20, 12);
    textRow->addWidget(m_textView);
    layout->addLayout(textRow);
    // Selecting everything shows which text was copied.
    connect(m_copyButton, &QPushButton::clicked, this, [this] {
        m_textView->selectAll();
        copy();
    });
    // With no text yet this reserves one line.
    fitTextHeight();
}

void ScreenContentView::fitTextHeight()
{
    QTextDocument* document = m_textView->document();
    // The text is wrapped to the viewport's width before its height is read.
    document->setTextWidth(m_textView->viewport()->width());
    const int lineHeight = QFontMetrics(systemFont(13)).height();
    // At least one 13-point line, so empty text still keeps its row; a document 33.4 high gives
    // 34.
    const int textHeight = std::max(lineHeight, static_cast<int>(std::ceil(document->size().height())));
    const int frame = 2 * m_textView->frameWidth();
    // Sets nothing when the height is already right, so the resize this causes ends at the next
    // pass.
    if (m_textView->height() != textHeight + frame || m_textView->minimumHeight() != textHeight + frame)
        m_textView->setFixedHeight(textHeight + frame);
}

QString ScreenContentView::normalizedContent(const QString& content)
{
    QString text = content;
    for (QChar& c : text) {
        // Carriage return, line and paragraph separators, next line, vertical tab and form feed
        // each become one line feed, so a CR LF pair becomes two.
        if (c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x0085)
            || c == QChar(0x000B) || c == QChar(0x000C))
            c = QLatin1Char('\n');
    }
    return text;
}

void ScreenContentView::setContent(
    std::optional<QString> content, std::optional<std::vector<RangedTextStyleViewModel>> models)
{
    m_content = std::move(content);
    m_models = std::move(models);
    updateText();
}

void ScreenContentView::setHighlightedTextStyle(std::shared_ptr<Quendle::TextStyle> style)
{
    m_highlightedTextStyle = std::move(style);
    updateText();
}

void ScreenContentView::updateText()
{
    // Nothing shows until both content and models are set; a highlight set earlier is only stored.
    if (!m_content || !m_models)
        return;
    const QString text = normalizedContent(*m_content);
    m_textView->setPlainText(text);
    QTextCursor all(m_textView->document());
    all.select(QTextCursor::Document);
    // The base format covers all the text, so unstyled text is in the 13-point label colour.
    QTextCharFormat base;
    base.setFont(systemFont(13));
    base.setForeground(Colors::labelColor().resolve());
    all.setCharFormat(base);
    for (const auto& model : *m_models) {
        // Models without a colour add no format.
        if (!model.color())
            continue;
        const QColor color = model.color()->resolve();
        const bool highlighted = m_highlightedTextStyle && model.textStyle()
            && model.textStyle()->isSame(*m_highlightedTextStyle);
        QTextCharFormat format;
        // The hovered style's ranges are filled with its colour in selected-label text; every
        // other style is underlined in its colour.
        if (highlighted) {
            format.setBackground(color);
            format.setForeground(Colors::selectedLabelColor().resolve());
        } else {
            format.setFontUnderline(true);
            format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            format.setUnderlineColor(color);
        }
        for (const auto& range : model.ranges()) {
            // Ranges past the text are clipped to it.
            const auto inside = RangedTextStyleViewModel::clipped(range, text.size());
            if (!inside)
                continue;
            QTextCursor cursor(m_textView->document());
            cursor.setPosition(static_cast<int>(inside->location));
            cursor.setPosition(
                static_cast<int>(inside->location + inside->length), QTextCursor::KeepAnchor);
            // Merged, so the base font stays and overlapping ranges combine their formats.
            cursor.mergeCharFormat(format);
        }
    }
    fitTextHeight();
}

void ScreenContentView::copy()
{
    Q_EMIT copyRequested(m_textView->toPlainText().trimmed());
}

bool ScreenContentView::eventFilter(QObject* watched, QEvent* event)
{
    // A new width rewraps the text.
    if (watched == m_textView->viewport() && event->type() == QEvent::Resize)
        fitTextHeight();
    if (watched == m_textView->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && !m_textView->toPlainText().isEmpty()) {
        m_textView->selectAll();
        copy();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double top = 36 + 6;
    // The panel starts 42 down, sits 12 in from each side and ends 6 above the bottom; a 300×120
    // widget gets a 276×72 panel at (12, 42).
    const QRectF panel(12, top, width() - 24, height() - 6 - top);
    if (panel.width() <= 0 || panel.height() <= 0)
        return;
    QPainterPath path;
    path.addRoundedRect(panel, 2, 2);
    painter.fillPath(path, Colors::controlBackgroundColor().resolve());
}

} // namespace Moxary
