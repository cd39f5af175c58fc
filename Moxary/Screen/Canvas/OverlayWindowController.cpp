/*
 * Builds and runs the pop-out overlay window: a scroll view showing one snapshot's image, with a
 * floating bar of zoom buttons, a percent label and an opacity slider placed over it.
 * Magnification goes from the buttons through setMagnification, which resizes the window around
 * its centre, refreshes the label and stores the level in the barrel preferences. Opacity goes
 * from the slider into a graphics effect on the scroll view and into QSettings. A single-shot
 * timer hides the bar once barHideDelay passes, and pointer moves seen by an event filter on the
 * viewport restart it. Arrow keys move the window, but only while it stays on the screen.
 */
#include "OverlayWindowController.h"

#include "CanvasScrollView.h"
#include "OverlayRules.h"
#include "SnapshotImageLayer.h"

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Foundation/NumberFormat.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>
#include <Quendle/VersionCollection.h>

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSlider>

#include <cmath>

namespace Moxary {

namespace {

// Opacity and stay-in-front are stored app-wide in QSettings; the magnification key is written
// through the barrel preferences, once per barrel.
const QString opacityKey = QStringLiteral("OverlayOpacity");
const QString staysInFrontKey = QStringLiteral("OverlayStaysInFront");
const QString magnificationKey = QStringLiteral("OverlayMagnificationLevel");
// A slider value v means opacity 0.4 + v / 1000, so 0 … 600 spans 0.4 … 1; for example 300 gives
// 0.7.
constexpr int sliderSteps = 600; // the slider's 0.4 … 1 in thousandths

} // namespace

OverlayWindowController::OverlayWindowController(
    std::shared_ptr<Quendle::Snapshot> snapshot, QWidget* relativeTo)
    : QWidget(nullptr, Qt::Window)
    , m_snapshot(std::move(snapshot))
    , m_scrollView(new CanvasScrollView(this))
    , m_imageLayer(new SnapshotImageLayer(this))
    , m_bar(new QWidget(this))
    , m_zoomLabel(new QLabel(m_bar))
    , m_zoomOutButton(new QPushButton(QStringLiteral("-"), m_bar))
    , m_zoomInButton(new QPushButton(QStringLiteral("+"), m_bar))
    , m_opacitySlider(new QSlider(Qt::Horizontal, m_bar))
{
    setObjectName(QStringLiteral("overlayWindow"));
    // Closing only hides the window; the owner keeps the object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Any missing link in snapshot → version → collection → barrel leaves m_barrel null and
    // m_barrelKind empty; then no magnification is restored or stored, and the bar takes the
    // non-iOS width.
    const auto version = m_snapshot ? m_snapshot->version() : nullptr;
    const auto collection = version ? version->collection() : nullptr;
    m_barrel = collection ? collection->barrel() : nullptr;
    if (m_barrel)
        m_barrelKind = m_barrel->kind;
    // The title names the screen, though the window does not show it.
    setWindowTitle(QStringLiteral("Pop Out \u2014 ")
        + (collection ? QString::fromStdString(collection->name()) : QString()));

    m_scrollView->setObjectName(QStringLiteral("overlayScrollView"));
    m_scrollView->setMagnificationLimits(
        OverlayRules::minimumMagnification, OverlayRules::maximumMagnification);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setSpaceBarEnabled(false);
    m_scrollView->addLayer(m_imageLayer, 0);
    const QSizeF snapshotSize
        = m_snapshot ? QSizeF(m_snapshot->size.width, m_snapshot->size.height) : QSizeF();
    m_scrollView->setDocumentSize(snapshotSize);
    m_imageLayer->setImageRect(QRectF(QPointF(0, 0), m_scrollView->documentSize()));
    // The filter shows and hides the bar and re-places it on resizes; see eventFilter.
    m_scrollView->viewport()->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollView);

    m_bar->setObjectName(QStringLiteral("overlayBar"));
    // The bar is a child of the window but sits in no layout, so it floats over the image.
    // updateWindowSize and the Resize case of the filter place it by hand.
    m_bar->setAutoFillBackground(true);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_zoomLabel->setFont(systemFont(10));
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomLabel->setFixedWidth(32);
    for (auto* button : { m_zoomOutButton, m_zoomInButton }) {
        button->setFont(systemFont(13, QFont::Bold));
        button->setFixedSize(14, 20);
        button->setFlat(true);
    }
    m_zoomOutButton->setObjectName(QStringLiteral("zoomOutButton"));
    m_zoomInButton->setObjectName(QStringLiteral("zoomInButton"));
    m_opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
    m_opacitySlider->setRange(0, sliderSteps);
    m_opacitySlider->setFixedWidth(68);
    auto* barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(10, 0, 10, 0);
    barLayout->setSpacing(2);
    barLayout->addWidget(m_zoomOutButton);
    barLayout->addWidget(m_zoomLabel);
    barLayout->addWidget(m_zoomInButton);
    barLayout->addSpacing(10);
    // The slider runs from the see-through overlay to the opaque one, an image at each end.
    auto opacityImage = [this](const QString& name) {
        auto* image = new QLabel(m_bar);
        image->setObjectName(name);
        image->setFixedSize(14, 12);
        const qreal ratio = devicePixelRatioF();
        image->setPixmap(AppImages::pixmap(name, QSizeF(14, 12), ratio, Colors::labelColor()));
        return image;
    };
    // One group, so that a wide bar spaces the groups apart rather than the slider and its images.
    auto* opacityGroup = new QHBoxLayout;
    opacityGroup->setSpacing(6);
    opacityGroup->addWidget(opacityImage(QStringLiteral("icLightSliderTransparent")));
    opacityGroup->addWidget(m_opacitySlider);
    opacityGroup->addWidget(opacityImage(QStringLiteral("icLightSliderOpaque")));
    barLayout->addLayout(opacityGroup);
    connect(m_zoomOutButton, &QPushButton::clicked, this, &OverlayWindowController::zoomOut);
    connect(m_zoomInButton, &QPushButton::clicked, this, &OverlayWindowController::zoomIn);
    connect(m_opacitySlider, &QSlider::valueChanged, this,
        [this](int value) { setOverlayOpacity(OverlayRules::minimumOpacity + value / 1000.0); });

    // Single shot, and showBar restarts it on each pointer move, so the bar hides only after the
    // pointer has rested for barHideDelay.
    m_barTimer.setSingleShot(true);
    m_barTimer.setInterval(barHideDelay);
    connect(&m_barTimer, &QTimer::timeout, this, [this] {
        // Not while the pointer rests over the bar.
        if (!m_bar->rect().contains(m_bar->mapFromGlobal(QCursor::pos())))
            setBarHidden(true);
    });

    // Restored before the first resize, so the window opens at the stored level.
    if (m_barrel)
        m_scrollView->setMagnification(
            BarrelPreferencesController::shared().overlayMagnificationLevel(
                preferencesBarrel(*m_barrel)));
    // setValue emits valueChanged only when the value changes, so setOverlayOpacity is also called
    // directly, e.g. for a stored 0.4 that leaves the slider at 0. A stored 0.75 sets the slider
    // to lround(350) = 350.
    setStaysInFront(QSettings().value(staysInFrontKey).toBool());
    const double opacity = OverlayRules::opacity(QSettings().value(opacityKey));
    m_opacitySlider->setValue(
        static_cast<int>(std::lround((opacity - OverlayRules::minimumOpacity) * 1000)));
    setOverlayOpacity(opacity);

    // The window opens at snapshot size × magnification, centred on relativeTo's frame when one is
    // given.
    const QSizeF size = OverlayRules::windowSize(snapshotSize, magnification());
    resize(size.toSize());
    if (relativeTo)
        move(relativeTo->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    // No recentering here, since the window was just placed; this only sets the size limits and
    // places the bar.
    updateWindowSize(false);
    updateZoomLabel();
    // Starts the timer, so the bar shows at first and hides unless the pointer moves over the
    // image.
    showBar();
}

OverlayWindowController::~OverlayWindowController()
{
    // The layer leaves the view before the children are destroyed.
    m_scrollView->removeLayer(m_imageLayer);
}

void OverlayWindowController::setImage(const QImage& image, const QString& key)
{
    m_imageLayer->setImage(image, key);
}

double OverlayWindowController::magnification() const
{
    return m_scrollView->magnification();
}

void OverlayWindowController::setMagnification(double magnification)
{
    m_scrollView->setMagnification(magnification);
    updateWindowSize(true);
    updateZoomLabel();
    if (m_barrel) {
        auto& preferences = BarrelPreferencesController::shared();
        const auto barrel = preferencesBarrel(*m_barrel);
        // Writes only when the stored level differs from the new one.
        if (preferences.overlayMagnificationLevel(barrel) != this->magnification())
            preferences.setValue(this->magnification(), magnificationKey, barrel);
    }
}

bool OverlayWindowController::canZoomIn() const
{
    // An exact comparison: a magnification between levels, such as 3.5, still counts as able to
    // zoom in.
    return magnification() != OverlayRules::zoomLevels.back();
}

bool OverlayWindowController::canZoomOut() const
{
    return magnification() != OverlayRules::zoomLevels.front();
}

void OverlayWindowController::zoomIn()
{
    if (const auto level = OverlayRules::zoomedIn(magnification()))
        setMagnification(*level);
}

void OverlayWindowController::zoomOut()
{
    if (const auto level = OverlayRules::zoomedOut(magnification()))
        setMagnification(*level);
}

void OverlayWindowController::actualSize()
{
    setMagnification(1);
}

void OverlayWindowController::setOverlayOpacity(double opacity)
{
    // The effect is made on first use and reused afterwards; it sits on the scroll view, so the
    // bar, a sibling, keeps full opacity.
    m_opacity = std::clamp(opacity, OverlayRules::minimumOpacity, 1.0);
    // Only the image fades; the bar stays readable.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_scrollView->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_scrollView);
        m_scrollView->setGraphicsEffect(effect);
    }
    effect->setOpacity(m_opacity);
    // Stored on every change, including the call from the constructor.
    QSettings().setValue(opacityKey, m_opacity);
}

bool OverlayWindowController::staysInFront() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void OverlayWindowController::setStaysInFront(bool staysInFront)
{
    const bool wasVisible = isVisible();
    // Changing window flags hides a visible window in Qt, so it is shown again.
    setWindowFlag(Qt::WindowStaysOnTopHint, staysInFront);
    if (wasVisible)
        show();
    QSettings().setValue(staysInFrontKey, staysInFront);
}

// Example: a 375×812 snapshot at 0.5 gives 187.5×406, so the maximum is 188×406 and the minimum
// 188×320; the bar is min(264, 147.5), which comes to 147 wide.
void OverlayWindowController::updateWindowSize(bool recentering)
{
    const QSizeF snapshotSize
        = m_snapshot ? QSizeF(m_snapshot->size.width, m_snapshot->size.height) : QSizeF();
    const QSizeF size = OverlayRules::windowSize(snapshotSize, magnification());
    const QSize whole(
        static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
    // Taken before the new limits resize the window around its corner.
    const QPoint centre = geometry().center();
    setMinimumSize(OverlayRules::minimumWindowSize(size).toSize());
    // At least 1×1, so an empty snapshot still gives a valid maximum.
    setMaximumSize(whole.expandedTo(QSize(1, 1)));
    const double width = OverlayRules::barWidth(m_barrelKind, size);
    m_bar->setFixedSize(static_cast<int>(std::max(0.0, width)), 44);
    if (recentering) {
        resize(whole);
        move(centre - QPoint(whole.width() / 2, whole.height() / 2));
    }
    // Centred across the window, with its bottom 60 above the window's bottom edge.
    m_bar->move((this->width() - m_bar->width()) / 2, this->height() - 60 - m_bar->height());
    m_bar->raise();
}

void OverlayWindowController::updateZoomLabel()
{
    m_zoomLabel->setText(NumberFormatting::format(magnification(), NumberFormat::percent));
    // Each button is disabled at its end of the level list.
    m_zoomInButton->setEnabled(canZoomIn());
    m_zoomOutButton->setEnabled(canZoomOut());
}

void OverlayWindowController::setBarHidden(bool hidden)
{
    // Repeated calls with the same value do nothing.
    if (m_isBarHidden == hidden)
        return;
    m_isBarHidden = hidden;
    m_bar->setVisible(!hidden);
}

void OverlayWindowController::showBar()
{
    setBarHidden(false);
    m_barTimer.start();
}

bool OverlayWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Entering or moving over the image shows the bar and restarts the timer. Leaving hides it at
    // once. A resize re-places it, since no layout does.
    if (watched == m_scrollView->viewport()) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            showBar();
            break;
        case QEvent::Leave:
            m_barTimer.stop();
            setBarHidden(true);
            break;
        case QEvent::Resize:
            m_bar->move((width() - m_bar->width()) / 2, height() - 60 - m_bar->height());
            break;
        default:
            break;
        }
    }
    // Events are never consumed here, so the viewport still gets them.
    return QWidget::eventFilter(watched, event);
}

void OverlayWindowController::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setTitle(QStringLiteral("Overlay contextual menu"));
    auto* stay = menu.addAction(QStringLiteral("Stay in Front"));
    stay->setCheckable(true);
    stay->setChecked(staysInFront());
    // Toggles whatever the flag is when the action fires.
    connect(stay, &QAction::triggered, this, [this] { setStaysInFront(!staysInFront()); });
    menu.exec(event->globalPos());
}

void OverlayWindowController::keyPressEvent(QKeyEvent* event)
{
    // With no screen there is nothing to check the move against, so the key gets the default
    // handling.
    const QScreen* screen = this->screen();
    const auto moved = screen ? OverlayRules::movedFrame(geometry(), event->key(),
                           event->modifiers().testFlag(Qt::ShiftModifier), screen->geometry())
                              : std::nullopt;
    if (!moved) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Only the position is taken; the window keeps its size.
    move(moved->topLeft());
}

} // namespace Moxary
