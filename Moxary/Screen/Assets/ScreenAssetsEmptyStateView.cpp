/*
 * Builds the centred column the assets tab shows when a version has no assets. It has a title, a
 * wrapping sentence on how to mark layers for export in the source design tool (its key phrases in
 * the medium weight), and a flat footer button. The design tool is fixed once, at construction,
 * from the snapshot's source, and the footer's signal carries that same value.
 */
#include "ScreenAssetsEmptyStateView.h"

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Moxary {

ScreenAssetsEmptyStateView::SourceApplication ScreenAssetsEmptyStateView::sourceApplication(
    std::optional<Quendle::Snapshot::Source> source)
{
    using Source = Quendle::Snapshot::Source;
    if (source == Source::photoshop)
        return SourceApplication::photoshop;
    if (source == Source::figma)
        return SourceApplication::figma;
    if (source == Source::xd)
        return SourceApplication::xd;
    // Any other source, or no source at all, gets the Sketch wording.
    return SourceApplication::sketch;
}

QString ScreenAssetsEmptyStateView::description(SourceApplication application)
{
    switch (application) {
    case SourceApplication::sketch:
        return QStringLiteral("*Set layers as exportable* or *draw slices* in Sketch and Moxary "
                              "will generate assets and list them here.");
    case SourceApplication::photoshop:
        return QStringLiteral("*Mark layers as assets* in Adobe Photoshop, from Moxary’s panel and "
                              "Moxary will generate assets and list them here.");
    case SourceApplication::xd:
        return QStringLiteral("*Mark layers for export* in Adobe XD from the layer list, Moxary "
                              "will generate assets and list them here.");
    case SourceApplication::figma:
        return QStringLiteral("*Set layers as exportable* in Figma and Moxary will generate assets "
                              "and list them here.");
    }
    // This is reached only for a value outside the enumeration.
    return {};
}

ScreenAssetsEmptyStateView::ScreenAssetsEmptyStateView(
    std::optional<Quendle::Snapshot::Source> source, QWidget* parent)
    : QWidget(parent)
    , m_sourceApplication(sourceApplication(source))
{
    // The large top and bottom margins and the closing stretch keep the block near the top of the
    // stack instead of centring it vertically.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 72, 24, 72);
    layout->setSpacing(24);

    auto* title = makeLabel(systemFont(13, QFont::Medium), Colors::secondaryLabelColor(), this);
    title->setObjectName(QStringLiteral("title"));
    title->setPlainText(QStringLiteral("No assets yet"));
    title->setAlignment(Qt::AlignHCenter);

    // The kit's labels keep to one line, and this sentence wraps: a rich-text label of our own
    // words, the marked phrases in the medium weight.
    QString html;
    // After splitting on asterisks, every odd-numbered part lay between a pair of them. For
    // example, "a *b* c" gives "a ", "b" and " c", and only "b" is wrapped in a span.
    const QStringList parts = QString(
        QStringLiteral("Rock-paper-scissors.✌️✂️ ") + description(m_sourceApplication))
                                  .split(QLatin1Char('*'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each part is escaped before any markup is added, so only the spans are read as HTML.
        const QString part = parts[i].toHtmlEscaped();
        html += i % 2
            ? QStringLiteral("<span style=\"font-weight:500\">") + part + QStringLiteral("</span>")
            : part;
    }
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("description"));
    text->setTextFormat(Qt::RichText);
    text->setText(html);
    text->setFont(systemFont(13));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = text->palette();
    // The plain QLabel takes the title's secondary text colour, so the two lines match.
    palette.setColor(QPalette::WindowText, title->palette().color(QPalette::WindowText));
    text->setPalette(palette);

    auto* footer = new QPushButton(QStringLiteral("Explore assets protips"), this);
    footer->setObjectName(QStringLiteral("footer"));
    footer->setFlat(true);
    footer->setFont(systemFont(13, QFont::Medium));
    footer->setCursor(Qt::PointingHandCursor);
    connect(footer, &QPushButton::clicked, this,
        [this] { Q_EMIT protipsRequested(m_sourceApplication); });

    layout->addWidget(title);
    // This cancels half of the layout's 24-point spacing, leaving 12 points between the title and
    // the sentence.
    layout->addSpacing(-12);
    layout->addWidget(text);
    layout->addWidget(footer, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

} // namespace Moxary
