/*
 * Fills one grid cell from a screen and forwards the user's requests about it. configure reads the
 * latest version's snapshot, sizes the image from the snapshot's proportions, starts the thumbnail
 * load and sets the name, variant count and age labels on the owned item view. Selection,
 * highlight, drop-target and emphasis changes all end in updateSelectionColor, which turns those
 * flags into one frame colour. prepareForReuse calls configure with a null screen, so a recycled
 * cell shows nothing of its previous screen. Mouse and keyboard requests reach the delegate only
 * while a screen is set.
 */
#include "ScreenCollectionViewItem.h"

#include "ScreenCollectionViewItemView.h"

#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Images/DimensionScaledCropImageProcessor.h>
#include <Moxary/Controllers/Images/ImageCache.h>
#include <Moxary/Foundation/Calendar.h>
#include <Moxary/Foundation/Date+RelativeTime.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Controls/ImageView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Tag.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/Version.h>

#include <QContextMenuEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QWindow>

#include <chrono>
#include <cmath>

namespace Moxary {

namespace {

// The yellow of screens the dashboard points at.
const QColor highlightYellow(254, 207, 51);

// Yields the latest version's snapshot width and height, or none when the screen, its latest
// version or its snapshot is missing. The numbers are passed on unchecked, so thumbnailHeight has
// to reject zero and non-finite sizes itself.
std::optional<std::pair<double, double>> snapshotSize(const Quendle::Screen* screen)
{
    if (!screen)
        return std::nullopt;
    const auto& version = screen->latestVersion();
    if (!version || !version->snapshot())
        return std::nullopt;
    const auto& size = version->snapshot()->size;
    return std::pair { size.width, size.height };
}

// Truncates the date to whole milliseconds since the epoch and reads it as UTC; configure converts
// to local time only for the tooltip.
QDateTime dateTime(const Quendle::Date& date)
{
    using namespace std::chrono;
    return QDateTime::fromMSecsSinceEpoch(
        duration_cast<milliseconds>(date.time_since_epoch()).count(), Qt::UTC);
}

} // namespace

ScreenCollectionViewItem::ScreenCollectionViewItem(QWidget* parent)
    : CollectionViewCell(parent)
    , m_view(new ScreenCollectionViewItemView(this))
{
    setObjectName(QStringLiteral("screenCollectionViewItem"));
    setFocusPolicy(Qt::NoFocus);
}

qreal ScreenCollectionViewItem::thumbnailHeight(const Quendle::Screen* screen, bool clipsThumbnail)
{
    return thumbnailHeight(snapshotSize(screen), clipsThumbnail);
}

qreal ScreenCollectionViewItem::thumbnailHeight(
    std::optional<std::pair<double, double>> size, bool clipsThumbnail)
{
    const qreal limit = clipsThumbnail ? clippedThumbnailHeight : maximumThumbnailHeight;
    // Without a usable size there is no natural height: the limit keeps the grid finite.
    if (!size || !std::isfinite(size->first) || !std::isfinite(size->second) || size->first <= 0
        || size->second <= 0)
        return limit;
    // The height follows the aspect ratio at the fixed width. A 1200×2400 snapshot gives 240 ×
    // 2400 / 1200 = 480, which is under the 520 limit; when clipped, the same snapshot is capped
    // at 196.
    return std::min(limit, thumbnailWidth * size->second / size->first);
}

void ScreenCollectionViewItem::configure(const std::shared_ptr<Quendle::Screen>& screen,
    const std::optional<QList<TextRange>>& nameHighlightRanges, bool clipsThumbnail,
    bool shouldShowVariantGroup, const std::shared_ptr<Quendle::Tag>& statusTag)
{
    m_screen = screen;
    m_shouldShowVariantGroup = shouldShowVariantGroup;
    const auto& version = screen ? screen->latestVersion() : nullptr;
    const auto snapshot = version ? version->snapshot() : nullptr;
    if (screen && snapshot && snapshot->url) {
        const qreal height = thumbnailHeight(screen.get(), clipsThumbnail);
        // A pixel ratio of 2 is used when no collection view, window or native window handle can
        // be reached.
        qreal scale = 2;
        if (auto* view = collectionView(); view && view->window() && view->window()->windowHandle())
            scale = view->window()->windowHandle()->devicePixelRatio();
        m_view->setImageViewHeight(height);
        // The processor crops to the on-screen size in device pixels: 240×196 points at ratio 2
        // become 480×392 pixels.
        m_view->imageView()->setOptions({ .targetCache = &ImageCache::thumbnail(),
            .originalCache = &ImageCache::snapshot(),
            .processor = std::make_shared<DimensionScaledCropImageProcessor>(
                QSizeF(thumbnailWidth * scale, height * scale)),
            .serializer = nullptr,
            .waitForCache = false });
        m_view->imageView()->load(QUrl(QString::fromStdString(*snapshot->url)));

        const auto& group = screen->variantGroup();
        // When variant groups are shown and the screen belongs to one, the label reads the group's
        // name and the count label shows the group's screen count.
        const QString name = QString::fromStdString(
            shouldShowVariantGroup && group ? group->name : screen->name());
        // Highlight ranges are converted to the label's range type only when given; none is passed
        // through as none rather than as an empty list.
        std::optional<std::vector<Label::Range>> ranges;
        if (nameHighlightRanges) {
            ranges.emplace();
            for (const auto& range : *nameHighlightRanges)
                ranges->emplace_back(range.location, range.length);
        }
        m_view->nameLabel()->setHighlightedText(name, ranges);
        m_view->nameLabel()->setToolTip(name);
        m_view->numberOfVariantsLabel()->setPlainText(
            group ? QString::number(group->screens.size()) : QString());
        const QDateTime created = dateTime(version->createDate());
        m_view->dateLabel()->setPlainText(
            relativeTimeText(created, Calendar::posixGregorian(), false));
        m_view->dateLabel()->setToolTip(
            QLocale().toString(created.toLocalTime(), QLocale::LongFormat));
    } else {
        // Without a screen or a snapshot URL the image is cleared and the name and date labels are
        // emptied.
        m_view->imageView()->clear();
        m_view->nameLabel()->setPlainText({});
        m_view->nameLabel()->setToolTip({});
        m_view->dateLabel()->setPlainText({});
        m_view->dateLabel()->setToolTip({});
    }
    // These three steps run in both branches. setVariantGroup only stores the flag, so
    // updateAppearance must follow it to show or hide the indicator.
    m_view->setVariantGroup(screen && shouldShowVariantGroup && isFirstScreenOfVariantGroup(*screen));
    m_view->updateAppearance();
    m_view->setStatusTag(statusTag);
}

void ScreenCollectionViewItem::setHighlighted(bool highlighted)
{
    m_isHighlighted = highlighted;
    updateSelectionColor();
}

void ScreenCollectionViewItem::setDropTarget(bool isDropTarget)
{
    // An unchanged state returns early, so the drop-target appearance is not shown again or laid
    // out again.
    if (isDropTarget == m_isDropTarget)
        return;
    m_isDropTarget = isDropTarget;
    updateSelectionColor();
    if (isDropTarget)
        m_view->showDropTargetAppearance();
    else
        m_view->hideDropTargetAppearance();
}

void ScreenCollectionViewItem::updateSelectionColor()
{
    const bool emphasized = collectionView() && collectionView()->isEmphasized();
    const bool selected = isSelected() || m_isDropTarget;
    std::optional<ColorRef> color;
    // Precedence: a selected item or drop target in an emphasized view gets the accent colour, and
    // a highlighted one there gets yellow. Outside emphasis, either state gets the unemphasized
    // selection colour; none of them leaves the item without a frame.
    if (emphasized && selected)
        color = Colors::controlAccent();
    else if (emphasized && m_isHighlighted)
        color = ColorRef(highlightYellow);
    else if (selected || m_isHighlighted)
        color = Colors::unemphasizedSelectedContentBackgroundColor();
    m_view->setSelectionColor(color);
}

void ScreenCollectionViewItem::prepareForReuse()
{
    // Clearing through configure with a null screen empties the view; the highlight flag is then
    // reset directly and the drop-target appearance is removed.
    configure(nullptr, std::nullopt, false, false, nullptr);
    m_isHighlighted = false;
    setDropTarget(false);
}

void ScreenCollectionViewItem::updateEmphasis()
{
    updateSelectionColor();
}

void ScreenCollectionViewItem::selectionChanged()
{
    updateSelectionColor();
}

void ScreenCollectionViewItem::resizeEvent(QResizeEvent* event)
{
    CollectionViewCell::resizeEvent(event);
    // The item view is a plain child without a layout, so it is resized by hand to cover the whole
    // cell.
    m_view->setGeometry(rect());
}

void ScreenCollectionViewItem::mousePressEvent(QMouseEvent* event)
{
    // A right click on an item with a screen is consumed even without a delegate, so the base cell
    // never sees it. Without a screen the click passes on to the base class.
    if (event->button() == Qt::RightButton && m_screen) {
        if (m_delegate)
            m_delegate->showScreenContextualMenu(m_screen, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    CollectionViewCell::mousePressEvent(event);
}

void ScreenCollectionViewItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a left double click on an item with a screen opens it; every other double click goes to
    // the base cell.
    if (event->button() == Qt::LeftButton && m_screen) {
        if (m_delegate)
            m_delegate->openScreen(m_screen);
        event->accept();
        return;
    }
    CollectionViewCell::mouseDoubleClickEvent(event);
}

void ScreenCollectionViewItem::contextMenuEvent(QContextMenuEvent* event)
{
    // The Menu key and Shift+F10 reach the item without a mouse press.
    if (m_screen && event->reason() != QContextMenuEvent::Mouse) {
        if (m_delegate)
            m_delegate->showScreenContextualMenu(m_screen, event->globalPos());
        event->accept();
        return;
    }
    CollectionViewCell::contextMenuEvent(event);
}

} // namespace Moxary
