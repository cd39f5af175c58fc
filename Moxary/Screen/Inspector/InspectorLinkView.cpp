/*
 * Builds one link row: a title word or a chain icon, a URL text field with a short form of the
 * link, and a copy button whose look and visibility depend on the style. configure() can be called
 * again with a new link; it resets the title, text, colour and enabled state. updateCopyButton()
 * toggles the button with focus. Copying from the text field emits didCopy in every style. The
 * button emits didCopy in multiple style and hands itself out through didClick in single style.
 */
#include "InspectorLinkView.h"
#include "InspectorGlyph.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/URLTextField.h>

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace Moxary {

namespace {

const QFont& linkFont()
{
    // The font is built once, on first use, and shared by every row.
    static const QFont font = systemFont(13);
    return font;
}

// The two glyphs of the row, drawn here: a chain link before the single row and the copy sign of
// the icon buttons.
QPixmap glyph(bool isLink, const QColor& color, qreal size)
{
    return paintedGlyph(size, [&](QPainter& painter) {
        painter.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        if (isLink) {
            // The link glyph is two overlapping capsules, each w + 1.5 long and h tall, rotated
            // −45° about the centre. For size 12, w is 5.04 and h is 3.6.
            painter.translate(size / 2, size / 2);
            painter.rotate(-45);
            const qreal w = size * 0.42, h = size * 0.3;
            painter.drawRoundedRect(QRectF(-w - 0.5, -h / 2, w + 1.5, h), h / 2, h / 2);
            painter.drawRoundedRect(QRectF(-1, -h / 2, w + 1.5, h), h / 2, h / 2);
            return;
        }
        // The copy glyph is a front square of side 0.55 × size at 0.35 × size, plus an open path
        // drawing only the parts of the back square's outline that show at 0.1 × size.
        const qreal s = size * 0.55;
        painter.drawRoundedRect(QRectF(size * 0.35, size * 0.35, s, s), 1.5, 1.5);
        QPainterPath back;
        back.moveTo(size * 0.25, size * 0.1 + s);
        back.lineTo(size * 0.1, size * 0.1 + s);
        back.lineTo(size * 0.1, size * 0.1);
        back.lineTo(size * 0.1 + s, size * 0.1);
        back.lineTo(size * 0.1 + s, size * 0.25);
        painter.drawPath(back);
    });
}

} // namespace

// A single style never has a fixed copy button.
InspectorLinkView::Style InspectorLinkView::Style::single(const QString& articleName, bool prefersIconOverTitle)
{
    return { Kind::single, articleName, prefersIconOverTitle, false };
}

// A multiple style never has an icon or an article name.
InspectorLinkView::Style InspectorLinkView::Style::multiple(bool hasFixedCopyButton)
{
    return { Kind::multiple, {}, false, hasFixedCopyButton };
}

InspectorLinkView::InspectorLinkView(
    const RouteURLController::Link& link, const Style& style, bool showsCopyButtonOnHover, QWidget* parent)
    : QWidget(parent)
    , m_link(link)
    , m_style(style)
    , m_titleLabel(makeLabel(linkFont(), Colors::secondaryLabelColor(), this))
    , m_titleImageView(new QLabel(this))
    , m_descriptionTextField(new URLTextField)
    , m_copyButton(new Button)
{
    setObjectName(QStringLiteral("inspectorLink"));
    m_titleLabel->setObjectName(QStringLiteral("title"));
    m_titleLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_titleImageView->setObjectName(QStringLiteral("icon"));
    m_titleImageView->setFixedSize(ptInt(12), ptInt(12));
    // The icon colour is resolved once, at construction.
    m_titleImageView->setPixmap(glyph(true, Colors::labelColor().resolve(), 12));
    m_descriptionTextField->setObjectName(QStringLiteral("link"));
    m_descriptionTextField->setFont(linkFont());
    // An Ignored horizontal policy lets the text field take whatever width is left, so a long URL
    // never widens the row.
    m_descriptionTextField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_descriptionTextField->setStyleSheet(QStringLiteral("background: transparent;"));
    m_copyButton->setObjectName(QStringLiteral("copy"));
    m_copyButton->setDrawsBackground(false);
    m_copyButton->setImage(glyph(false, Colors::secondaryLabelColor().resolve(), 14));
    m_copyButton->setImageMarginHorizontal(4);

    const bool hasIcon = m_style.hasIcon();
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    // The left margin is 9 with the icon and 12 otherwise. The right margin is 12 beside the fixed
    // pill and 8 otherwise.
    layout->setContentsMargins(ptInt(hasIcon ? 9 : 12), 0, ptInt(m_style.hasFixedCopyButton ? 12 : 8), 0);
    if (hasIcon) {
        layout->addWidget(m_titleImageView, 0, Qt::AlignVCenter);
        m_titleLabel->hide();
    } else {
        layout->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
        m_titleImageView->hide();
    }
    layout->addSpacing(ptInt(hasIcon ? 7 : 6));
    layout->addWidget(m_descriptionTextField, 1, Qt::AlignVCenter);
    // The fixed pill drops the glyph for a "Copy" title on the accent colour at 56 × 24, with 12
    // before it.
    if (m_style.kind == Style::Kind::multiple && m_style.hasFixedCopyButton) {
        m_copyButton->setDrawsBackground(true);
        m_copyButton->clearImage();
        m_copyButton->setTitle(tr("Copy"));
        m_copyButton->setTitleColor(Colors::selectedLabelColor());
        m_copyButton->setBackgroundColor(Colors::controlAccent());
        m_copyButton->setHighlightedBackgroundColor(Colors::controlAccent().pressed());
        m_copyButton->setFixedSize(ptInt(56), ptInt(24));
        layout->addSpacing(ptInt(12));
    } else {
        // The link text gives way to the button: a gap while it shows, the margin up to the edge
        // otherwise (the hidden button takes no room).
        layout->addSpacing(ptInt(showsCopyButtonOnHover ? 4 : 8));
    }
    layout->addWidget(m_copyButton, 0, Qt::AlignVCenter);

    connect(m_descriptionTextField, &URLTextField::didCopy, this, &InspectorLinkView::linkTextClicked);
    connect(m_copyButton, &Button::clicked, this, &InspectorLinkView::copyButtonClicked);
    // configure runs last, once every widget is set up and in the layout.
    configure(link);
}

void InspectorLinkView::configure(const RouteURLController::Link& link)
{
    m_link = link;
    if (m_style.kind == Style::Kind::multiple) {
        // In multiple style, the button's visibility comes only from the style, and the title from
        // the link kind.
        m_copyButton->setVisible(m_style.hasFixedCopyButton);
        m_titleLabel->setPlainText(link.kind == RouteURLController::LinkKind::web ? tr("Web:") : tr("App:"));
    } else {
        m_titleLabel->setPlainText(tr("Share:"));
    }
    const auto text = displayString(link);
    // No link yet: a placeholder that cannot be selected or clicked into a copy.
    m_descriptionTextField->setEnabled(text.has_value());
    QPalette palette = m_descriptionTextField->palette();
    palette.setColor(QPalette::Text, (text ? Colors::labelColor() : Colors::secondaryLabelColor()).resolve());
    m_descriptionTextField->setPalette(palette);
    m_descriptionTextField->setText(text.value_or(tr("Fetching…")));
    // The cursor is put at 0 so a long URL shows its start.
    m_descriptionTextField->setCursorPosition(0);
}

void InspectorLinkView::updateCopyButton(bool isFocused)
{
    // The button shows only for a link with a URL while the view is focused.
    m_copyButton->setVisible(m_link.url.has_value() && isFocused);
}

std::optional<QString> InspectorLinkView::displayString(const RouteURLController::Link& link)
{
    if (!link.url)
        return std::nullopt;
    if (link.kind == RouteURLController::LinkKind::app)
        return *link.url;
    // Only the host and the path are kept, so the scheme, port, query and fragment are dropped. A
    // path "/a/b" on host h reads "h/a/b"; an empty path leaves a trailing slash.
    const QUrl url(*link.url);
    if (url.host().isEmpty())
        return std::nullopt;
    QString path = url.path();
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return url.host() + QLatin1Char('/') + path;
}

QSize InspectorLinkView::sizeHint() const
{
    // The height is 26 with the icon and 30 otherwise; the width comes from the layout.
    return { QWidget::sizeHint().width(), ptInt(m_style.hasIcon() ? 26 : 30) };
}

void InspectorLinkView::copyButtonClicked()
{
    // Multiple style asks for a copy right away. Single style passes the button up so the owner
    // can open its menu there.
    if (m_style.kind == Style::Kind::multiple)
        Q_EMIT didCopy(this);
    else
        Q_EMIT didClick(m_copyButton);
}

void InspectorLinkView::linkTextClicked()
{
    Q_EMIT didCopy(this);
}

} // namespace Moxary
