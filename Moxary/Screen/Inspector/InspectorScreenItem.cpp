/*
 * Shows one screen as a thumbnail cell in a collection view. ScreenData gathers identifier, name,
 * snapshot address and size, and project from either a full screen or a usage-data screen, and
 * configure() turns that into an image load, name text and an optional banner. The stacked
 * children are made transparent to mouse events so presses and double clicks reach the cell
 * itself. imageChanged() recolours the placeholder, border and name whenever the image loads or
 * the configuration or selection changes, and layoutViews() positions every child from
 * m_imageViewHeight.
 */
#include "InspectorScreenItem.h"

#include <Moxary/Controllers/Logging/Logger.h>

#include <Moxary/Controllers/Images/DimensionScaledCropImageProcessor.h>
#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Controls/ImageView.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <QMouseEvent>
#include <QWindow>

#include <cmath>

namespace Moxary {

namespace {

// Space in points around the thumbnail and below the name; nameHeight is the room reserved for the
// name line in itemSize.
constexpr qreal margin = 6;
constexpr qreal nameHeight = 20;

// Boxes are decoration only: they ignore the mouse so clicks fall through to the cell.
Box* makeItemBox(const ColorRef& fill, const ColorRef& border, qreal borderWidth, qreal cornerRadius, QWidget* parent)
{
    auto* box = new Box(parent);
    box->setFillColor(fill);
    box->setBorderColor(border);
    box->setBorderWidth(borderWidth);
    box->setCornerRadius(cornerRadius);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

QString toQString(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

std::optional<InspectorScreenItem::ScreenData> InspectorScreenItem::ScreenData::fromScreen(
    const std::shared_ptr<Quendle::Screen>& screen)
{
    if (!screen)
        return std::nullopt;
    // The barrel is cast to a project; any other kind of barrel, or none, yields a null pointer.
    const auto project = std::dynamic_pointer_cast<Quendle::Project>(screen->barrel());
    // A screen whose project went away (reset caches) is shown as nothing, never a stop.
    if (!project) {
        Logger::log(Logger::Level::warning, QStringLiteral("Retrieving project data from screen failed"));
        return std::nullopt;
    }
    // Snapshot fields start empty and are filled only when the latest version has a snapshot.
    ScreenData data { screen->identifier(), toQString(screen->name()), std::nullopt, {}, project->identifier };
    // Only the latest version counts. With no version or no snapshot the data has no URL, and
    // configure() then shows the item as cleared.
    if (const auto& version = screen->latestVersion(); version && version->snapshot()) {
        const auto& snapshot = version->snapshot();
        if (snapshot->url)
            data.snapshotURL = QUrl(toQString(*snapshot->url));
        data.snapshotSize = snapshot->size;
    }
    return data;
}

std::optional<InspectorScreenItem::ScreenData> InspectorScreenItem::ScreenData::fromUsageScreen(
    const std::shared_ptr<Quendle::UsageData::Project::Screen>& screen)
{
    if (!screen)
        return std::nullopt;
    // Usage data may lack name, snapshot and project, so each is filled only when present. Without
    // a name or snapshot configure() shows the item empty, and without a project a double click
    // does nothing.
    ScreenData data { screen->identifier(), std::nullopt, std::nullopt, {}, std::nullopt };
    if (screen->name())
        data.name = toQString(*screen->name());
    if (const auto& snapshot = screen->snapshot()) {
        data.snapshotURL = QUrl(toQString(snapshot->url()));
        data.snapshotSize = snapshot->size();
    }
    if (const auto project = screen->project())
        data.projectIdentifier = project->identifier();
    return data;
}

// Children are created in stacking order, so the placeholder lies beneath the image, then come the
// border, the banner and the selection outline on top.
InspectorScreenItem::InspectorScreenItem(QWidget* parent)
    : CollectionViewCell(parent)
    , m_nameActiveColor(Colors::labelColor())
    , m_namePassiveColor(Colors::secondaryLabelColor())
    , m_nameLabel(makeLabel(systemFont(11), Colors::secondaryLabelColor(), this))
    , m_placeholderBox(makeItemBox({}, {}, 0, 0, this))
    , m_imageView(new ImageView(this))
    , m_borderBox(makeItemBox({}, Colors::separatorColor(), 1, 0, this))
    , m_bannerBox(makeItemBox(Colors::controlAccent(), {}, 0, 2, this))
    , m_bannerLabel(makeLabel(systemFont(11), Colors::white(), m_bannerBox))
    , m_selectionBox(makeItemBox({}, {}, 3, 2, this))
{
    setObjectName(QStringLiteral("inspectorScreenItem"));
    m_nameLabel->setObjectName(QStringLiteral("name"));
    m_nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setObjectName(QStringLiteral("thumbnail"));
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setAcceptDrops(false);
    m_bannerBox->setObjectName(QStringLiteral("banner"));
    m_bannerLabel->setObjectName(QStringLiteral("bannerTitle"));
    m_bannerBox->hide();
    // Colours are re-evaluated whenever the image finishes loading; the two calls below set the
    // empty-state colours before any load.
    connect(m_imageView, &ImageView::loaded, this, &InspectorScreenItem::imageChanged);
    imageChanged();
    updateSelectionColor();
}

qreal InspectorScreenItem::thumbnailHeight(const Quendle::Size& snapshotSize)
{
    // A width that is zero, negative or NaN, or a non-finite height, gives the maximum. A 375 ×
    // 812 snapshot gives 812 × 107 / 375 ≈ 231.7, capped to 190; a 1440 × 900 one gives about
    // 66.9.
    if (!(snapshotSize.width > 0) || !std::isfinite(snapshotSize.height))
        return maximumThumbnailHeight;
    return std::min(snapshotSize.height * thumbnailWidth / snapshotSize.width, maximumThumbnailHeight);
}

QSize InspectorScreenItem::itemSize(const Quendle::Size& snapshotSize)
{
    // Width is 107 plus both margins; height rounds the thumbnail and adds both margins and the
    // name line, so the 1440 × 900 example gives 67 + 12 + 20 = 99, passed through ptSize.
    return ptSize(thumbnailWidth + 2 * margin, std::round(thumbnailHeight(snapshotSize)) + 2 * margin + nameHeight);
}

void InspectorScreenItem::configure(const std::optional<ScreenData>& screenData, bool usesSecondaryColors,
    const std::optional<Quendle::Identifier>& currentScreenIdentifier)
{
    // Identifiers are stored even when the rest of the data is incomplete, so a double click can
    // still report a screen that shows no thumbnail.
    m_screenIdentifier = screenData ? std::optional(screenData->identifier) : std::nullopt;
    m_projectIdentifier = screenData ? screenData->projectIdentifier : std::nullopt;
    if (screenData && screenData->name && screenData->snapshotURL) {
        m_imageViewHeight = thumbnailHeight(screenData->snapshotSize);
        // The first layout sizes the image view before the load starts; the second, after the
        // banner text changes, refits the banner to its new size hint.
        layoutViews();
        // The crop is requested in device pixels, with scale 2 used while the cell has no window,
        // so a 107 × 66.9 thumbnail is requested at 214 × 133.75.
        qreal scale = 2;
        if (auto* view = collectionView(); view && view->window() && view->window()->windowHandle())
            scale = view->window()->windowHandle()->devicePixelRatio();
        m_imageView->setOptions({ .targetCache = &ImageCache::thumbnail(),
            .originalCache = &ImageCache::snapshot(),
            .processor = std::make_shared<DimensionScaledCropImageProcessor>(
                QSizeF(thumbnailWidth * scale, m_imageViewHeight * scale)),
            .serializer = nullptr,
            .waitForCache = false });
        m_imageView->load(*screenData->snapshotURL);
        m_nameLabel->setPlainText(*screenData->name);
        m_nameLabel->setToolTip(*screenData->name);
        // Only the screen matching the current identifier gets the banner; others get empty banner
        // text and a hidden banner.
        const bool isCurrent = currentScreenIdentifier && *currentScreenIdentifier == screenData->identifier;
        m_bannerLabel->setPlainText(isCurrent ? tr("You're here") : QString());
        m_bannerBox->setVisible(isCurrent);
        layoutViews();
    } else {
        // The badge keeps its state: a cleared item is hidden or configured again before it shows.
        m_imageView->clear();
        m_nameLabel->setPlainText({});
        m_nameLabel->setToolTip({});
    }
    // Name colours are chosen on both branches, so a reused cell also returns to the primary
    // colours, since prepareForReuse passes false.
    m_nameActiveColor = usesSecondaryColors ? Colors::secondaryLabelColor() : Colors::labelColor();
    m_namePassiveColor = usesSecondaryColors ? Colors::tertiaryLabelColor() : Colors::secondaryLabelColor();
    // Applies the new name colours at once, whether or not an image is loaded.
    imageChanged();
}

void InspectorScreenItem::prepareForReuse()
{
    configure(std::nullopt, false, std::nullopt);
}

void InspectorScreenItem::updateEmphasis()
{
    updateSelectionColor();
}

void InspectorScreenItem::selectionChanged()
{
    updateSelectionColor();
}

void InspectorScreenItem::updateSelectionColor()
{
    // A selected cell gets the accent outline while the collection view is emphasized and a muted
    // one otherwise; with no collection view, emphasis counts as off.
    const bool emphasized = collectionView() && collectionView()->isEmphasized();
    if (!isSelected())
        m_selectionColor.reset();
    else
        m_selectionColor = emphasized ? Colors::controlAccent() : Colors::unemphasizedSelectedContentBackgroundColor();
    m_selectionBox->setBorderColor(m_selectionColor.value_or(ColorRef()));
    // The fill is the outline colour at 15% alpha, and the separator border is hidden while any
    // selection outline shows so the two don't overlap.
    m_selectionBox->setFillColor(m_selectionColor ? m_selectionColor->withAlpha(0.15) : ColorRef());
    m_borderBox->setVisible(!m_selectionColor);
    imageChanged();
}

void InspectorScreenItem::imageChanged()
{
    // An image counts only when the view reports loaded and holds a non-null image; otherwise the
    // placeholder shows the tertiary background, the border colour is cleared and the name takes
    // the passive colour.
    const bool hasImage = m_imageView->state() == ImageView::State::loaded && !m_imageView->image().isNull();
    m_borderBox->setBorderColor(hasImage ? Colors::separatorColor() : ColorRef());
    m_placeholderBox->setFillColor(hasImage ? Colors::white() : Colors::tertiaryBackgroundColor());
    m_nameLabel->setTextColor(hasImage ? m_nameActiveColor : m_namePassiveColor);
}

void InspectorScreenItem::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    layoutViews();
}

void InspectorScreenItem::layoutViews()
{
    // The image area spans the cell width less both margins, with the height set by configure, 190
    // before any configuration.
    const QRect image(ptInt(margin), ptInt(margin), width() - 2 * ptInt(margin), ptInt(m_imageViewHeight));
    m_imageView->setGeometry(image);
    m_placeholderBox->setGeometry(image);
    m_borderBox->setGeometry(image);
    // The selection outline reaches 3 points past the image on every side, the same as its border
    // width.
    m_selectionBox->setGeometry(image.adjusted(-ptInt(3), -ptInt(3), ptInt(3), ptInt(3)));
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // the image.
    const int nameTop = image.bottom() + 1 + ptInt(margin);
    // Clamped at zero so a cell shorter than the image and margins gets an empty name label
    // instead of a negative height.
    m_nameLabel->setGeometry(image.left(), nameTop, image.width(), std::max(0, height() - ptInt(margin) - nameTop));
    const QSize banner = m_bannerLabel->sizeHint();
    // The banner is the label's text width plus 3 points of padding each side, never wider than
    // the image, and sticks out 2 points past the image's top-right corner.
    const int bannerWidth = std::min(banner.width() + 2 * ptInt(3), image.width());
    m_bannerBox->setGeometry(image.right() + 1 + ptInt(2) - bannerWidth, image.top() - ptInt(2), bannerWidth, banner.height());
    m_bannerLabel->setGeometry(ptInt(3), 0, bannerWidth - 2 * ptInt(3), banner.height());
}

void InspectorScreenItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Both identifiers are needed; without either the event goes to the base cell.
    if (event->button() == Qt::LeftButton && m_screenIdentifier && m_projectIdentifier) {
        Q_EMIT didDoubleClickScreen(*m_screenIdentifier, *m_projectIdentifier);
        event->accept();
        return;
    }
    CollectionViewCell::mouseDoubleClickEvent(event);
}

} // namespace Moxary
