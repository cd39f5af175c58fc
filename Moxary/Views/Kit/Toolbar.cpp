/*
 * Lays out a 40-high bar with a horizontal StackView filling it: cancel and submit in the trailing
 * area, an optional information view in the leading area, with spacing 12 and insets of 12 at both
 * ends. The progress indicator is a direct child of the toolbar, outside the stack.
 * placeProgressIndicator keeps it centred over the submit button, and runs on the toolbar's
 * resize, on the submit button's moves and resizes through the event filter, and whenever progress
 * is switched.
 */
#include "Toolbar.h"

#include "NamedColors.h"
#include "Points.h"
#include "StackView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>

#include <QEvent>

namespace Moxary {

namespace {

QMargins edgeInsets()
{
    // Computed once, on the first call.
    static const QMargins insets = ptInsets(0, 12, 0, 12);
    return insets;
}

} // namespace

Toolbar::Toolbar(bool plainSubmitButton, QWidget* parent)
    : QWidget(parent)
    , m_cancelButton(new Button)
    , m_submitButton(new Button)
    , m_stackView(new StackView(Qt::Horizontal, this))
{
    for (auto* button : { m_cancelButton, m_submitButton }) {
        button->setTitleMarginLeft(12);
        button->setTitleMarginRight(12);
        // Both buttons are at least 72 wide, however short their titles.
        button->setMinimumWidth(ptInt(72));
    }
    m_cancelButton->setTitle(QStringLiteral("Cancel"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setKeyEquivalent(Qt::Key_Escape);
    m_submitButton->setObjectName(QStringLiteral("submitButton"));

    m_stackView->setDistribution(StackView::Distribution::gravityAreas);
    m_stackView->setAlignment(StackView::Alignment::center);
    m_stackView->setSpacing(pt(12));
    m_stackView->setEdgeInsets(edgeInsets());
    // Hidden views leave the stack, so hiding cancel leaves submit at the trailing end with no
    // gap.
    m_stackView->setDetachesHiddenViews(true);

    if (!plainSubmitButton) {
        m_submitButton->setBackgroundColor(Colors::controlAccent());
        m_submitButton->setHighlightedBackgroundColor(Colors::controlAccent().pressed());
        m_submitButton->setTitleColor(Colors::selectedLabelColor());
        m_submitButton->setKeyEquivalent(Qt::Key_Return);
    }
    // The buttons are added in this order, cancel before submit.
    m_stackView->addView(m_cancelButton, StackView::Gravity::trailing);
    m_stackView->addView(m_submitButton, StackView::Gravity::trailing);
    m_progressIndicator = new ProgressIndicator(Colors::selectedLabelColor(), this);
    // Clicks go through the indicator to the widget beneath.
    m_progressIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progressIndicator->resize(m_progressIndicator->sizeHint());
    m_progressIndicator->hide();
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // The submit button moves whenever the stack relays out, so its moves and resizes are watched.
    m_submitButton->installEventFilter(this);

    setFixedHeight(ptInt(40));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize Toolbar::sizeHint() const
{
    // No width of its own: the owner decides.
    return { -1, ptInt(40) };
}

void Toolbar::setInfoView(QWidget* view)
{
    if (view == m_infoView)
        return;
    // The old information view is deleted here; a QPointer already cleared by an earlier deletion
    // gives null, and deleting null does nothing.
    delete m_infoView.data();
    m_infoView = view;
    if (view)
        m_stackView->addView(view, StackView::Gravity::leading);
}

void Toolbar::setInProgress(bool inProgress)
{
    if (inProgress)
        m_progressIndicator->startAnimation();
    else
        m_progressIndicator->stopAnimation();
    m_progressIndicator->setVisible(inProgress);
    placeProgressIndicator();
    // The indicator stays above the stack view and its buttons.
    m_progressIndicator->raise();
}

bool Toolbar::isInProgress() const
{
    // isHidden reflects only setVisible, so this stays true while the toolbar itself is hidden.
    return !m_progressIndicator->isHidden();
}

void Toolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_stackView->setGeometry(rect());
    placeProgressIndicator();
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_submitButton
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeProgressIndicator();
    return QWidget::eventFilter(watched, event);
}

void Toolbar::placeProgressIndicator()
{
    // The button is a child of the stack view, so its position is mapped into toolbar coordinates:
    // a button at (200, 8), 80×24, centres at (240, 20), and a 16×16 indicator goes to (232, 12).
    const QRect submit(m_submitButton->mapTo(this, QPoint(0, 0)), m_submitButton->size());
    QRect indicator(QPoint(0, 0), m_progressIndicator->size());
    indicator.moveCenter(submit.center());
    m_progressIndicator->setGeometry(indicator);
}

} // namespace Moxary
