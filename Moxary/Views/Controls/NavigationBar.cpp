/*
 * Builds the bar's fixed children: the separator, the loading bar, and the back button inside its
 * focus container. relayout() places these and the title and accessory views by hand, with no
 * layout object. Every setter that changes what shows, each resize and any child's layout request
 * end in relayout(). It works from the bottom edge up, then from the left and right edges inward,
 * and gives the title whatever room is left around the centre. The constants are in points and go
 * through pt() and ptInt() when geometry is set.
 */
#include "NavigationBar.h"

#include "Button.h"
#include "FocusView.h"
#include "LoadingBar.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace Moxary {

namespace {

// Heights, insets and widths in points, converted by pt() or ptInt() where geometry is set.
constexpr qreal barHeight = 40;
constexpr qreal windowButtonsInset = 74;
constexpr qreal fullScreenInset = 6;
constexpr qreal backButtonInset = 6;
constexpr qreal backContainerMaxWidth = 160;
constexpr qreal titleGap = 8;

// Fills its whole rectangle with the separator colour; relayout() gives it one point of height at
// the bottom.
class SeparatorLine : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Colors::separatorColor().resolve());
    }
};

} // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
{
    m_separator = new SeparatorLine(this);
    m_loadingBar = new LoadingBar(this);

    m_backButtonContainer = new FocusView(this);
    m_backButton = new Button(m_backButtonContainer);
    m_backButton->setDrawsBackground(false);
    m_backButton->setTitleColor(Colors::secondaryLabelColor());
    m_backButton->setTitleFont(systemFont(13, QFont::Medium));
    m_backButton->setImage(QStringLiteral("icPrevious"));
    m_backButton->setTitle(tr("Back"));
    // The container's focusChanged flag is passed straight to the button's setDrawsBackground.
    connect(
        m_backButtonContainer, &FocusView::focusChanged, m_backButton, &Button::setDrawsBackground);

    setFixedHeight(ptInt(barHeight));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The display flag starts false, so this call hides the back button and performs the first
    // layout.
    updateBackButton();
}

QSize NavigationBar::sizeHint() const
{
    return { ptInt(400), ptInt(barHeight) };
}

void NavigationBar::setDisplaysBackButton(bool displays)
{
    m_displaysBackButton = displays;
    updateBackButton();
}

void NavigationBar::setFullScreen(bool fullScreen)
{
    m_isFullScreen = fullScreen;
    updateBackButton();
}

void NavigationBar::updateBackButton()
{
    if (!m_displaysBackButton) {
        // Taken out under the pointer, it must not come back highlighted.
        m_backButton->setDrawsBackground(false);
        m_backButtonContainer->hide();
    } else {
        m_backButtonContainer->show();
    }
    relayout();
}

void NavigationBar::replace(QPointer<QWidget>& slot, QWidget* view)
{
    // An old view is detached only while it is still a child of this bar; if its owner has moved
    // it elsewhere, it is left alone.
    if (slot && slot->parentWidget() == this) {
        slot->hide();
        // Once unparented, the old view is no longer deleted along with the bar.
        slot->setParent(nullptr);
    }
    slot = view;
    if (view) {
        view->setParent(this);
        // Changing a widget's parent hides it, so the new view has to be shown explicitly.
        view->show();
    }
    relayout();
}

void NavigationBar::setTitleView(QWidget* view)
{
    replace(m_titleView, view);
}

void NavigationBar::setAccessoryView(QWidget* view)
{
    replace(m_accessoryView, view);
}

void NavigationBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool NavigationBar::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void NavigationBar::relayout()
{
    const int w = width();
    const int h = height();
    m_separator->setGeometry(0, h - ptInt(1), w, ptInt(1));
    m_loadingBar->setGeometry(0, h - ptInt(2), w, ptInt(2));
    // Raised so that the two-point loading bar is drawn over the one-point separator it overlaps.
    m_loadingBar->raise();

    const qreal leftInset = m_isFullScreen ? fullScreenInset : windowButtonsInset;
    qreal titleLeft = leftInset;
    if (m_displaysBackButton) {
        // The container takes the button's preferred width plus six points on each side, capped at
        // 160.
        const qreal containerWidth = std::min(
            backContainerMaxWidth, m_backButton->sizeHint().width() + 2 * backButtonInset);
        m_backButtonContainer->setGeometry(
            QRectF(pt(leftInset), 0, pt(containerWidth), h).toRect());
        const QSize button = m_backButton->sizeHint();
        m_backButton->setGeometry(QRectF(pt(backButtonInset), (h - button.height()) / 2.0,
            pt(containerWidth - 2 * backButtonInset), button.height())
                                      .toRect());
        // The title's left limit is eight points past the back button's container; without a back
        // button it stays at the window-button or full-screen inset.
        titleLeft = leftInset + containerWidth + titleGap;
    }

    qreal titleRight = w - titleGap;
    if (m_accessoryView) {
        const QSize accessory = m_accessoryView->sizeHint();
        const qreal right = w - pt(titleGap);
        m_accessoryView->setGeometry(QRectF(right - accessory.width(),
            (h - accessory.height()) / 2.0, accessory.width(), accessory.height())
                                         .toRect());
        // With an accessory, the title's right limit moves to eight points left of the accessory.
        titleRight = right - accessory.width() - titleGap;
    }

    if (m_titleView) {
        // Centred in the bar; it gives way on both sides before it would cross a limit.
        const QSize natural = m_titleView->sizeHint();
        const qreal centre = w / 2.0;
        // Example, taking one point as one pixel: a 400-wide bar with limits 74 and 392 gives
        // min(126, 192) = 126. The room is then 252, so a 300-wide title is cut to 252 and starts
        // at x = 74.
        const qreal room
            = 2 * std::max(0.0, std::min(centre - pt(titleLeft), pt(titleRight) - centre));
        const qreal titleWidth = std::min<qreal>(natural.width(), room);
        m_titleView->setGeometry(QRectF(
            centre - titleWidth / 2, (h - natural.height()) / 2.0, titleWidth, natural.height())
                                     .toRect());
    }
}

void NavigationBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Reported only when the click lands on the bar's own background, not on any child; the event
    // still goes on to QWidget either way.
    if (m_doubleClickEnabled && childAt(event->position().toPoint()) == nullptr)
        Q_EMIT doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace Moxary
