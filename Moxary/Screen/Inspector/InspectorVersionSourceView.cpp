/*
 * Shows where a version's design file lies and lets the owner open or reveal it. Helpers read the
 * home folder (which tests may override), split paths into components and map each design tool to
 * its tracking name, open title and initials. The constructor picks the path text by tool. A Figma
 * document shows its name or URL, a Sketch cloud document shows its name or "Cloud Documents" and
 * cannot be clicked, and any other file shows its display path. It then builds the compact row or
 * the large grid. Clicks end in openVersionSource, which tracks and emits didOpen, or in
 * didReveal. In the compact form each resize elides the path again.
 */
#include "InspectorVersionSourceView.h"
#include "InspectorGlyph.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/ClickTextField.h>

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

namespace Moxary {

namespace {

// A function-local static holds one override for the whole process, created on first use.
std::optional<QString>& homePathOverride()
{
    static std::optional<QString> path;
    return path;
}

QString homePath()
{
    return homePathOverride().value_or(QDir::homePath());
}

QStringList components(const QString& path)
{
    // cleanPath folds "." and ".." and doubled slashes, and the split skips empty parts. So
    // "/a/b/" and "/a/b" both give [a, b], and the leading root never appears.
    return QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

struct ToolTexts
{
    QString tool;
    QString openTitle;
    QString initial;
};

// A value outside the four cases falls through to empty texts.
ToolTexts toolTexts(InspectorVersionSourceView::Source::Application application)
{
    using Application = InspectorVersionSourceView::Source::Application;
    switch (application) {
    case Application::sketch:
        return { QStringLiteral("Sketch"), QObject::tr("Open in Sketch"), QStringLiteral("S") };
    case Application::photoshop:
        return { QStringLiteral("Photoshop"), QObject::tr("Open in Adobe Photoshop"), QStringLiteral("Ps") };
    case Application::xd:
        return { QStringLiteral("XD"), QObject::tr("Open in XD"), QStringLiteral("Xd") };
    case Application::figma:
        return { QStringLiteral("Figma"), QObject::tr("Open in Figma"), QStringLiteral("F") };
    }
    return {};
}

// The design tool's mark for the compact button: its initials in a rounded square.
QPixmap toolGlyph(const QString& initials)
{
    // The square is offset by half a pixel so the 1-wide pen falls on whole pixel rows and
    // columns.
    return paintedGlyph(16, [&](QPainter& painter) {
        painter.setPen(QPen(Colors::labelColor().resolve(), 1));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        painter.setFont(systemFont(8, QFont::Bold));
        painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, initials);
    });
}

} // namespace

void InspectorVersionSourceView::setHomePathForTesting(std::optional<QString> path)
{
    homePathOverride() = std::move(path);
}

bool InspectorVersionSourceView::isSketchCloudDocument(const QUrl& fileURL, const QString& home)
{
    // Components are compared whole, not as string prefixes. With home "/h" the folder is [h,
    // Library, Application Support, com.bohemiancoding.sketch3, CloudDocuments], and a file
    // matches only when its components start with exactly these. A path equal to the folder itself
    // also matches.
    const QStringList folder = components(home) + QStringList { QStringLiteral("Library"),
        QStringLiteral("Application Support"), QStringLiteral("com.bohemiancoding.sketch3"),
        QStringLiteral("CloudDocuments") };
    const QStringList file = components(fileURL.path());
    return file.size() >= folder.size() && file.mid(0, folder.size()) == folder;
}

QString InspectorVersionSourceView::displayPath(const QUrl& fileURL, const QString& home)
{
    QStringList file = components(fileURL.path());
    if (!file.isEmpty()) {
        const QFileInfo name(file.last());
        // Only the last component loses its extension: "App.sketch" becomes "App", and
        // "a.b.sketch" becomes "a.b" through completeBaseName. A name with no suffix stays whole.
        file.last() = name.suffix().isEmpty() ? name.fileName() : name.completeBaseName();
    }
    const QStringList homeComponents = components(home);
    // Outside the home folder the path starts below the root, which the components leave out.
    if (file.size() > homeComponents.size() && file.mid(0, homeComponents.size()) == homeComponents)
        file = file.mid(homeComponents.size());
    // Example: with home "/h", "/h/Work/App.sketch" gives [h, Work, App], then [Work, App], then
    // "Work ▸ App". The strict > keeps a path equal to home from being cut down to nothing.
    return file.join(QStringLiteral(" \u25B8 "));
}

InspectorVersionSourceView::InspectorVersionSourceView(
    const Source& source, CollectionType type, bool isLarge, QWidget* parent)
    : QWidget(parent)
    , m_source(source)
    , m_type(type)
    , m_isLarge(isLarge)
    , m_titleTextField(new ClickTextField)
    , m_pathTextField(new ClickTextField)
    , m_applicationButton(new Button)
{
    setObjectName(QStringLiteral("inspectorVersionSource"));
    m_titleTextField->setObjectName(QStringLiteral("title"));
    m_titleTextField->setFont(systemFont(13));
    m_titleTextField->setClickedTextColor(Colors::labelColor());
    m_pathTextField->setObjectName(QStringLiteral("path"));
    m_pathTextField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_applicationButton->setObjectName(QStringLiteral("application"));
    m_applicationButton->setDrawsBackground(false);

    using Application = Source::Application;
    const ToolTexts texts = toolTexts(source.application);
    bool pathClickable = true;
    QString pathToolTip;
    // Figma's tool tip is the full URL, even when a document name is shown. The cloud case gets no
    // tool tip, and a local path shows itself again as its tool tip.
    if (source.application == Application::figma) {
        m_pathText = source.documentName.value_or(source.url.toString());
        pathToolTip = source.url.toString();
    } else if (source.application == Application::sketch && isSketchCloudDocument(source.url, homePath())) {
        m_pathText = source.documentName.value_or(tr("Cloud Documents"));
        pathClickable = false;
    } else {
        m_pathText = displayPath(source.url, homePath());
        pathToolTip = m_pathText;
    }
    m_pathTextField->setClickable(pathClickable);
    // A path that cannot be clicked also drops the pointing cursor, so it does not look like a
    // link.
    if (!pathClickable)
        m_pathTextField->setCursor(Qt::ArrowCursor);

    // The compact form has a fixed "File:" label, the path and a small tool button with the tool's
    // initials.
    if (!isLarge) {
        m_titleTextField->setText(tr("File:"));
        m_titleTextField->setClickable(false);
        m_titleTextField->setCursor(Qt::ArrowCursor);
        m_titleTextField->setTextColor(Colors::secondaryLabelColor());
        m_pathTextField->setFont(systemFont(13));
        m_pathTextField->setTextColor(Colors::labelColor());
        m_pathTextField->setClickedTextColor(Colors::labelColor().pressed());
        m_pathTextField->setToolTip(pathToolTip);
        m_applicationButton->setImageMarginHorizontal(4);
        m_applicationButton->setImage(toolGlyph(texts.initial));
        m_applicationButton->setToolTip(texts.openTitle);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(ptInt(12), ptInt(6), ptInt(8), ptInt(6));
        layout->setSpacing(ptInt(6));
        layout->addWidget(m_titleTextField, 0, Qt::AlignTop);
        layout->addWidget(m_pathTextField, 1);
        layout->addSpacing(ptInt(6));
        layout->addWidget(m_applicationButton, 0, Qt::AlignVCenter);
    } else {
        // The large title is the file's name without extension. For Figma this name is read from
        // the URL's path.
        m_titleTextField->setText(QFileInfo(source.url.path()).completeBaseName());
        m_titleTextField->setTextColor(Colors::labelColor());
        m_titleTextField->setToolTip(texts.openTitle);
        m_titleTextField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_pathTextField->setFont(systemFont(12));
        m_pathTextField->setWordWrap(true);
        // The word-wrapped path is capped at 48 points in height.
        m_pathTextField->setMaximumHeight(ptInt(48));
        m_pathTextField->setTextColor(Colors::secondaryLabelColor());
        m_pathTextField->setClickedTextColor(Colors::secondaryLabelColor().pressed());
        m_pathTextField->setToolTip(tr("Reveal in Finder"));
        QFileIconProvider icons;
        // Figma has no local file, so a name ending in ".fig" picks the icon by type instead of
        // the URL.
        const QFileInfo iconFile(source.application == Application::figma ? QStringLiteral("document.fig")
                                                                          : source.url.toLocalFile());
        m_applicationButton->setImage(icons.icon(iconFile).pixmap(ptInt(36), ptInt(36)));
        m_applicationButton->setFixedSize(ptInt(36), ptInt(36));
        m_applicationButton->setToolTip(texts.openTitle);
        auto* layout = new QGridLayout(this);
        layout->setContentsMargins(ptInt(12), ptInt(6), ptInt(10), ptInt(12));
        layout->setHorizontalSpacing(ptInt(4));
        layout->setVerticalSpacing(ptInt(6));
        layout->addWidget(m_titleTextField, 0, 0);
        layout->addWidget(m_pathTextField, 1, 0);
        layout->addWidget(m_applicationButton, 0, 1, 2, 1, Qt::AlignTop);
        layout->setColumnStretch(0, 1);
        // Only the large title opens the source when clicked; the compact "File:" label cannot be
        // clicked.
        connect(m_titleTextField, &ClickTextField::clicked, this, &InspectorVersionSourceView::openVersionSource);
    }
    // The full text is set here for both forms. The compact form replaces it with an elided copy
    // on each resize.
    m_pathTextField->setText(m_pathText);
    connect(m_applicationButton, &Button::clicked, this, &InspectorVersionSourceView::openVersionSource);
    // The path click is routed through pathTextFieldClicked, which decides between opening and
    // revealing.
    connect(m_pathTextField, &ClickTextField::clicked, this, &InspectorVersionSourceView::pathTextFieldClicked);
}

void InspectorVersionSourceView::openVersionSource()
{
    // Each open is tracked with the collection type and the tool's short name, whether it came
    // from the button, the title or a Figma path.
    Tracker::track(QStringLiteral("Clicked design file link"),
        { { QStringLiteral("type"), m_type == CollectionType::screen ? QStringLiteral("Screen") : QStringLiteral("Component") },
            { QStringLiteral("tool"), toolTexts(m_source.application).tool } });
    Q_EMIT didOpen(m_source);
}

void InspectorVersionSourceView::pathTextFieldClicked()
{
    // A Figma document has no local file to show.
    if (m_source.application == Source::Application::figma)
        openVersionSource();
    else
        Q_EMIT didReveal(m_source);
}

void InspectorVersionSourceView::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first; elidePath then reads the path field's current width.
    QWidget::resizeEvent(event);
    elidePath();
}

void InspectorVersionSourceView::elidePath()
{
    // The compact path gives way at its start, so the file's name stays in sight.
    if (m_isLarge)
        return;
    const QFontMetrics metrics(m_pathTextField->font());
    // Eliding at the left keeps the tail in view, for example "…Work ▸ App". The max(0, …) keeps a
    // negative width from reaching elidedText.
    m_pathTextField->setText(metrics.elidedText(m_pathText, Qt::ElideLeft, std::max(0, m_pathTextField->width())));
}

} // namespace Moxary
