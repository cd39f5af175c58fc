#include "ScreenViewController.h"

#include "ScreenImageDownload.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelActionRequests.h>
#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Controllers/Images/ImageManager.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Screens/VersionCollection+VersionActions.h>
#include <Moxary/Screen/Canvas/ScreenCanvasView.h>
#include <Moxary/Screen/Canvas/ScreenGridLayer.h>
#include <Moxary/Screen/Canvas/SnapshotImageLayer.h>
#include <Moxary/Screen/Canvas/SnapshotLayersView.h>
#include <Moxary/Screen/ScreenZoom.h>

#include <Quendle/Barrel.h>
#include <Quendle/Component.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace Moxary {

namespace {

QToolButton* makeToolButton(const QString& text, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

ScreenViewController::ScreenViewController(std::shared_ptr<Quendle::Screen> screen,
    std::shared_ptr<Quendle::Version> version, Services services, QObject* parent)
    : ViewController(parent)
    , m_screen(std::move(screen))
    , m_version(std::move(version))
    , m_services(std::move(services))
{
    if (m_screen)
        setTitle(QString::fromStdString(m_screen->name()));
}

ScreenViewController::~ScreenViewController() = default;

QWidget* ScreenViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(view);
    toolbar->setObjectName(QStringLiteral("screenToolbar"));
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(8, 4, 8, 4);
    m_zoomOutButton = makeToolButton(QStringLiteral("−"), tr("Zoom Out"), toolbar);
    m_zoomLabel = new QLabel(toolbar);
    m_zoomLabel->setTextFormat(Qt::PlainText);
    m_zoomLabel->setMinimumWidth(44);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomInButton = makeToolButton(QStringLiteral("+"), tr("Zoom In"), toolbar);
    auto* fitButton = makeToolButton(tr("Fit"), tr("Zoom to Fit"), toolbar);
    m_gridButton = makeToolButton(tr("Grid"), tr("Show or hide the layout grid"), toolbar);
    m_gridButton->setCheckable(true);
    m_gridButton->setChecked(!m_isGridHidden);
    toolbarLayout->addWidget(m_zoomOutButton);
    toolbarLayout->addWidget(m_zoomLabel);
    toolbarLayout->addWidget(m_zoomInButton);
    toolbarLayout->addWidget(fitButton);
    toolbarLayout->addSpacing(12);
    toolbarLayout->addWidget(m_gridButton);
    toolbarLayout->addStretch();
    m_messageLabel = new QLabel(toolbar);
    m_messageLabel->setTextFormat(Qt::PlainText);
    toolbarLayout->addWidget(m_messageLabel);
    layout->addWidget(toolbar);

    m_canvas = new ScreenCanvasView(view);
    m_canvas->setMagnificationLimits(ScreenZoom::minimumMagnification, ScreenZoom::maximumMagnification);
    layout->addWidget(m_canvas, 1);

    connect(m_zoomOutButton, &QToolButton::clicked, this, &ScreenViewController::zoomOut);
    connect(m_zoomInButton, &QToolButton::clicked, this, &ScreenViewController::zoomIn);
    connect(fitButton, &QToolButton::clicked, this, &ScreenViewController::zoomToFit);
    connect(m_gridButton, &QToolButton::toggled, this,
        [this](bool shown) { setGridHidden(!shown); });
    connect(m_canvas, &CanvasScrollView::magnificationChanged, this,
        &ScreenViewController::updateZoomControls);

    auto* layers = m_canvas->layersView();
    connect(layers, &SnapshotLayersView::layerSelected, this,
        [this](const std::shared_ptr<Quendle::Layer>& layer) {
            Q_EMIT layerSelected(layer, m_canvas->snapshot());
        });
    connect(layers, &SnapshotLayersView::layerDeselected, this,
        &ScreenViewController::layerDeselected);
    connect(layers, &SnapshotLayersView::downloadImageRequested, this,
        [this](const std::shared_ptr<Quendle::Snapshot>&) { downloadImage(); });
    connect(layers, &SnapshotLayersView::variantButtonClicked, this,
        [this](const std::shared_ptr<Quendle::Component>& component) {
            trackComponentSelection(component, QStringLiteral("Variant"));
        });
    connect(layers, &SnapshotLayersView::connectedComponentButtonClicked, this,
        [this](const std::shared_ptr<Quendle::Component>& component, bool isHighlighted) {
            if (isHighlighted)
                trackComponentSelection(component, QStringLiteral("Connected Component"));
        });
    return view;
}

void ScreenViewController::viewDidLoad()
{
    updateZoomControls();
    showSnapshot();
    reloadSnapshot();
}

bool ScreenViewController::canZoomIn() const
{
    return m_canvas && ScreenZoom::zoomedIn(m_canvas->magnification()).has_value();
}

bool ScreenViewController::canZoomOut() const
{
    return m_canvas && ScreenZoom::zoomedOut(m_canvas->magnification()).has_value();
}

void ScreenViewController::zoomIn()
{
    if (!m_canvas)
        return;
    if (const auto level = ScreenZoom::zoomedIn(m_canvas->magnification()))
        m_canvas->setMagnification(*level);
}

void ScreenViewController::zoomOut()
{
    if (!m_canvas)
        return;
    if (const auto level = ScreenZoom::zoomedOut(m_canvas->magnification()))
        m_canvas->setMagnification(*level);
}

void ScreenViewController::zoomToFit()
{
    if (m_canvas && !m_canvas->snapshotRect().isEmpty())
        m_canvas->magnifyToFit(m_canvas->snapshotRect());
}

void ScreenViewController::zoomToActualSize()
{
    if (m_canvas)
        m_canvas->setMagnification(1);
}

void ScreenViewController::setGridHidden(bool hidden)
{
    m_isGridHidden = hidden;
    if (m_gridButton && m_gridButton->isChecked() == hidden)
        m_gridButton->setChecked(!hidden);
    if (m_canvas) {
        const auto snapshot = m_canvas->snapshot();
        m_canvas->gridLayer()->setGrid(hidden || !snapshot ? nullptr : snapshot->grid());
        m_canvas->invalidateStaticLayers();
    }
}

void ScreenViewController::updateZoomControls()
{
    if (!m_canvas)
        return;
    const double magnification = m_canvas->magnification();
    m_zoomLabel->setText(
        std::isfinite(magnification) ? QStringLiteral("%1%").arg(std::lround(magnification * 100))
                                     : QStringLiteral("–"));
    m_zoomInButton->setEnabled(canZoomIn());
    m_zoomOutButton->setEnabled(canZoomOut());
}

void ScreenViewController::reloadSnapshot()
{
    if (!m_version)
        return;
    m_isLoadingSnapshot = true;
    QPointer<ScreenViewController> guard(this);
    const auto version = m_version;
    const auto context = m_services.context;
    const auto request = m_services.activity.run(
        [version, context](ActionCompletion completion) {
            return fetchSnapshot(version, std::move(completion), context);
        },
        [guard](const std::optional<Error>& error) {
            // Replies reach their completion also after the view has gone.
            if (!guard)
                return;
            guard->m_isLoadingSnapshot = false;
            if (error) {
                if (!error->isCancelled()) {
                    Logger::log(Logger::Level::error, QStringLiteral("Fetching snapshot failed"), *error);
                    Q_EMIT guard->snapshotFailed(error->localizedDescription().value_or(error->description()));
                }
                return;
            }
            guard->showSnapshot();
        });
    if (request)
        m_snapshotTask = ScopedTask(*request);
    else
        m_isLoadingSnapshot = false;
}

void ScreenViewController::showSnapshot()
{
    if (!m_canvas)
        return;
    const auto snapshot = m_version ? m_version->snapshot() : nullptr;
    m_canvas->setSnapshot(snapshot, m_screen ? m_screen->barrel() : nullptr);
    setGridHidden(m_isGridHidden);
    loadImage();
    Q_EMIT snapshotShown();
}

void ScreenViewController::loadImage()
{
    const auto snapshot = m_version ? m_version->snapshot() : nullptr;
    if (!snapshot || !snapshot->url)
        return;
    const QUrl url(QString::fromStdString(*snapshot->url));
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    QPointer<ScreenViewController> guard(this);
    auto show = [guard, key = url.toString()](const QImage& image) {
        if (guard && guard->m_canvas && !image.isNull()) {
            guard->m_canvas->imageLayer()->setImage(image, key);
            guard->m_canvas->invalidateStaticLayers();
        }
    };
    if (m_services.loadImage) {
        m_imageTask = ScopedTask(m_services.loadImage(url, this, std::move(show)));
        return;
    }
    ImageManager::Options options;
    options.targetCache = &ImageCache::snapshot();
    m_imageTask = ScopedTask(ImageManager::shared().retrieve(
        url, options, this, [show = std::move(show)](const ImageManager::Result& result) {
            if (const auto* image = std::get_if<ImageManager::Image>(&result))
                show(image->image);
        }));
}

void ScreenViewController::downloadImage()
{
    const auto snapshot = m_version ? m_version->snapshot() : nullptr;
    if (!m_screen || !snapshot || !snapshot->url)
        return;
    const QUrl url(QString::fromStdString(*snapshot->url));
    std::optional<QString> cached;
    if (m_services.cachedImageFile) {
        cached = m_services.cachedImageFile(url);
    } else if (const auto file = ImageCache::snapshot().cachedImageFileURL(url)) {
        cached = file->toLocalFile();
    }
    // Nothing is downloaded here: only the image the canvas has shown is saved.
    if (!cached)
        return;
    std::optional<QString> folder;
    if (m_services.chooseDownloadFolder) {
        folder = m_services.chooseDownloadFolder(view());
    } else {
        const QString chosen = QFileDialog::getExistingDirectory(view(),
            tr("Pick the directory where you want to download the images to (Will override if a "
               "file with the same name already exists)."));
        if (!chosen.isEmpty())
            folder = chosen;
    }
    if (!folder)
        return;
    const QString name = ScreenImageDownload::fileName(QString::fromStdString(m_screen->name()));
    if (const auto failure = ScreenImageDownload::save(*cached, *folder, name)) {
        Logger::log(Logger::Level::error, QStringLiteral("Copying screen image failed"), *failure);
        return;
    }
    Q_EMIT imageDownloaded(*folder + QLatin1Char('/') + name);
}

QVariantMap ScreenViewController::componentSelectionProperties(
    const std::shared_ptr<Quendle::Component>& component, const QString& popUpOn) const
{
    QVariantMap properties;
    properties.insert(QStringLiteral("componentType"),
        component ? QStringLiteral("Styleguide") : QStringLiteral("Non-styleguide"));
    if (m_screen)
        properties.insert(QStringLiteral("screenIdentifier"), QString::fromStdString(m_screen->identifier().rawValue));
    properties.insert(QStringLiteral("popUpOn"), popUpOn);
    if (component)
        properties.insert(
            QStringLiteral("componentIdentifier"), QString::fromStdString(component->identifier().rawValue));
    return properties;
}

void ScreenViewController::trackComponentSelection(
    const std::shared_ptr<Quendle::Component>& component, const QString& popUpOn)
{
    // Read here, on the GUI thread: the model is not safe to read from a worker.
    const auto properties = componentSelectionProperties(component, popUpOn);
    const auto barrel = m_screen ? m_screen->barrel() : nullptr;
    Tracker::track(QStringLiteral("Selected a component"), properties,
        barrel ? std::optional(analyticsGroup(*barrel)) : std::nullopt);
}

} // namespace Moxary
