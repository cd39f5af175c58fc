/*
 * Draws one asset row and keeps its preview in step with the image store. configure resets the row
 * for a new asset and barrel, starts a download when a platform file is missing and calls
 * loadImage. loadImage reads the displayed content's stored file on a worker at most once per
 * configuration, and the result is kept only while the load generation still matches. Store
 * announcements call loadImage again, which returns at once once a path was requested.
 * updateSegmentedControl fills the segments from the platform contents, and clicks reach the
 * delegate through selectedFormat.
 */
#include "InspectorAssetExportView.h"

#include "AssetImageController.h"
#include "AssetPlatform.h"

#include <Moxary/Foundation/Background.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Controls/SegmentedControl.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Image+Helpers.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Asset.h>
#include <Quendle/Barrel.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QImageReader>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace Moxary {

namespace {

using Format = Quendle::AssetContent::Format;
using Kind = Quendle::Barrel::Kind;

// The preview square starts 12 points in; the name column starts at 66, i.e. 12 + 42 + 12.
const QRectF previewRect(12, 6, 42, 42);
constexpr int nameLeft = 66;
constexpr int margin = 12;

// Carried from the worker to the GUI thread; isLight selects the tinted checkerboard.
struct ReadPreview
{
    QImage image;
    bool isLight = false;
};

// The density the asset's own barrel was designed at, reached through the model; none when a
// link is gone.
std::optional<double> assetBarrelDensity(const Quendle::Asset& asset)
{
    // Any link in the chain may be null, which ends the walk with no density.
    const auto snapshot = asset.snapshot();
    const auto version = snapshot ? snapshot->version() : nullptr;
    const auto collection = version ? version->collection() : nullptr;
    const auto barrel = collection ? collection->barrel() : nullptr;
    return barrel ? barrel->densityScale : std::nullopt;
}

} // namespace

InspectorAssetExportView::InspectorAssetExportView(AssetImageController& images, QWidget* parent)
    : QWidget(parent)
    , m_images(images)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_nameTextField = makeLabel(systemFont(13), Colors::labelColor(), this);
    m_sizeTextField = makeLabel(systemFont(12), Colors::secondaryLabelColor(), this);
    m_segmentedControl = new SegmentedControl(this);
    m_segmentedControl->setSegmentTitleFont(systemFont(12.5, QFont::Medium));
    m_segmentedControl->setSegmentTitleMarginLeft(0);
    m_segmentedControl->setSegmentTitleMarginRight(0);
    m_segmentedControl->setSegmentWidth(38);
    m_segmentedControl->setSeparatorWidth(12);
    m_segmentedControl->setSeparatorColor(ColorRef());
    m_segmentedControl->setHidesSeparators(false);
    m_segmentedControl->setRoundsAllCorners(true);
    m_segmentedControl->hide();
    connect(m_segmentedControl, &SegmentedControl::segmentClicked, this, &InspectorAssetExportView::segmentClicked);

    // The observer callback runs only while the row still exists.
    const QPointer<InspectorAssetExportView> self(this);
    m_observers = std::make_unique<NotificationObserverCollection>(NotificationCenter::defaultCenter());
    m_observers->addObservers({ QString::fromLatin1(AssetImageController::downloadDidFinishNotification) },
        nullptr, this, [self](const Notification&) {
            if (self)
                self->loadImage();
        });
}

InspectorAssetExportView::~InspectorAssetExportView() = default;

// No contents without an asset, a barrel or a barrel kind.
AssetExportRowRules::Contents InspectorAssetExportView::platformContents() const
{
    if (!m_asset || !m_barrel || !m_barrel->kind)
        return {};
    return AssetPlatform::platformContents(m_asset->contents(), m_barrel->kind);
}

void InspectorAssetExportView::configure(
    const std::shared_ptr<Quendle::Asset>& asset, const std::shared_ptr<Quendle::Barrel>& barrel)
{
    m_asset = asset;
    m_barrel = barrel;
    // iOS and macOS rows use 6-point separators, all others 12.
    const bool compactSeparators = barrel && (barrel->kind == Kind::iOS || barrel->kind == Kind::macOS);
    m_segmentedControl->setSeparatorWidth(compactSeparators ? 6 : 12);
    const auto contents = platformContents();
    m_displayedContent = asset ? AssetExportRowRules::displayedContent(contents, assetBarrelDensity(*asset)) : nullptr;
    m_nameTextField->setPlainText(asset ? QString::fromStdString(asset->displayName()) : QString());
    m_sizeTextField->setPlainText(QStringLiteral("…"));
    // The new generation makes a read still running for the previous asset be dropped on arrival;
    // clearing the path lets loadImage read again.
    ++m_loadGeneration;
    m_requestedImagePath.clear();
    m_image = QImage();
    m_isLight = false;
    if (!contents.empty()) {
        // Fetches what is missing; the store's announcement brings the row back to loadImage().
        const auto sources = m_images.sources(contents);
        // A source counts as missing without a file name, a local path or a non-empty file; with
        // no sources nothing is downloaded.
        const bool missing = sources && std::any_of(sources->begin(), sources->end(), [&](const auto& source) {
            const auto path = m_images.localPath(source);
            return !m_images.fileName(source) || !path || !AssetImageController::isNonEmptyFile(*path);
        });
        if (missing)
            m_images.downloadImages(contents, this);
    }
    loadImage();
    update();
}

void InspectorAssetExportView::updateSegmentedControl(
    bool isShown, std::optional<Format> bitmapFormat, std::optional<Format> vectorFormat)
{
    if (!isShown) {
        m_segmentedControl->hide();
        layoutLabels();
        return;
    }
    // Hiding works on an unconfigured row; showing needs both the asset and the barrel.
    if (!m_asset || !m_barrel)
        return;
    m_formats = AssetExportRowRules::segmentFormats(platformContents());
    QStringList titles;
    for (const Format format : *m_formats)
        titles << AssetExportRowRules::segmentTitle(format);
    {
        // Choosing from the preferences is no pick of the user's.
        const QSignalBlocker quiet(m_segmentedControl);
        m_segmentedControl->setTitles(titles);
        // When no segment is preferred, the control keeps its current selection.
        if (const auto index = AssetExportRowRules::preferredSegment(*m_formats, bitmapFormat, vectorFormat))
            m_segmentedControl->setSelectedIndex(*index);
    }
    m_segmentedControl->show();
    layoutLabels();
}

std::optional<Format> InspectorAssetExportView::selectedFormat() const
{
    const int index = m_segmentedControl->selectedIndex();
    // m_formats is only set by updateSegmentedControl, so before that no format is selected.
    if (!m_formats || m_segmentedControl->isHidden() || index < 0 || index >= int(m_formats->size()))
        return std::nullopt;
    return (*m_formats)[std::size_t(index)];
}

void InspectorAssetExportView::segmentClicked(int)
{
    const auto format = selectedFormat();
    // Without a delegate, asset or format the click has no effect.
    if (m_asset && format && m_delegate)
        m_delegate->inspectorAssetExportViewDidSelect(*this, *format, m_asset);
}

void InspectorAssetExportView::loadImage()
{
    if (!m_barrel || !m_displayedContent)
        return;
    // The store never rewrites a stored file, so a file read once for this asset is read again
    // only after the row is configured anew; every store announcement reaches every row, and
    // a tab of a thousand rows must not look at a thousand files for each.
    if (!m_requestedImagePath.isEmpty())
        return;
    // With no cached path nothing is recorded, so a later announcement tries again.
    const auto path = m_images.cachedImagePath(*m_displayedContent);
    if (!path)
        return;
    // Recorded before the read starts, so announcements during the read start no second one.
    m_requestedImagePath = *path;
    const quint64 generation = m_loadGeneration;
    const auto content = m_displayedContent;
    // The kind is copied so the callback needs no barrel.
    const auto kind = m_barrel->kind;
    runInBackground(
        [path = *path]() -> std::optional<ReadPreview> {
            QImage image = QImageReader(path).read();
            if (image.isNull())
                return std::nullopt;
            const bool light = isNearlyWhite(image);
            return ReadPreview { std::move(image), light };
        },
        this,
        [this, generation, content, kind](std::optional<ReadPreview> read) {
            // An unreadable file leaves the row as it is; a read for an earlier asset is dropped.
            if (!read || generation != m_loadGeneration)
                return;
            m_isLight = read->isLight;
            m_image = std::move(read->image);
            // The size text comes from the image's pixel size, the content's density and the
            // platform kind.
            m_sizeTextField->setPlainText(
                AssetExportRowRules::sizeText(QSizeF(m_image.size()), content->densityScale, kind));
            update();
            Q_EMIT imageLoaded();
        });
}

QRectF InspectorAssetExportView::imageRect() const
{
    if (m_image.isNull())
        return {};
    // Fits inside the square less one point per side, 40 by 40 at (13, 7). An 84×84 image is
    // scaled down to 40×40; a 20×10 image keeps its size, centred at (23, 22).
    const QRectF room = previewRect.adjusted(1, 1, -1, -1);
    QSizeF size = m_image.size();
    if (size.width() > room.width() || size.height() > room.height())
        size = size.scaled(room.size(), Qt::KeepAspectRatio);
    const QRectF fitted(room.x() + (room.width() - size.width()) / 2,
        room.y() + (room.height() - size.height()) / 2, size.width(), size.height());
    // Whole points, rounded outward.
    const qreal left = std::floor(fitted.left());
    const qreal top = std::floor(fitted.top());
    return { left, top, std::ceil(fitted.right()) - left, std::ceil(fitted.bottom()) - top };
}

void InspectorAssetExportView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(previewRect);
    // The tinted texture is used only under a loaded light image.
    const QString texture
        = !m_image.isNull() && m_isLight ? QStringLiteral("textureAssetTinted") : QStringLiteral("textureAsset");
    painter.fillRect(previewRect, QBrush(AppImages::pixmap(texture, QSizeF(8, 8), devicePixelRatioF())));
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageRect(), m_image);
    }
}

void InspectorAssetExportView::resizeEvent(QResizeEvent*)
{
    layoutLabels();
}

void InspectorAssetExportView::layoutLabels()
{
    // The segmented control sits at the right margin, centred vertically, and the labels end one
    // margin to its left.
    int right = width() - margin;
    if (!m_segmentedControl->isHidden()) {
        const QSize control = m_segmentedControl->sizeHint();
        m_segmentedControl->setGeometry(
            width() - margin - control.width(), (height() - control.height()) / 2, control.width(), control.height());
        right = m_segmentedControl->x() - margin;
    }
    // Clamped to zero so a very narrow row gives no negative label width.
    const int textWidth = std::max(0, right - nameLeft);
    const int nameHeight = m_nameTextField->sizeHint().height();
    m_nameTextField->setGeometry(nameLeft, 10, textWidth, nameHeight);
    // The size label sits directly under the name, both starting 10 points from the top.
    m_sizeTextField->setGeometry(nameLeft, 10 + nameHeight, textWidth, m_sizeTextField->sizeHint().height());
}

} // namespace Moxary
