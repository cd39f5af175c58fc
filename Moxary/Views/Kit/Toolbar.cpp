#include "Toolbar.h"

#include "Motion.h"
#include "NamedColors.h"
#include "Points.h"
#include "StackView.h"
#include "StandInButton.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace Moxary {

namespace {

QMargins edgeInsets()
{
    static const QMargins insets = ptInsets(0, 12, 0, 12);
    return insets;
}

// A turning arc in the selected label colour, over the submit button while a request runs.
class Spinner : public QWidget
{
public:
    explicit Spinner(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(ptSize(16, 16));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
        hide();
    }
    void setSpinning(bool spinning)
    {
        setVisible(spinning);
        if (spinning && !Motion::isInstant())
            m_timer.start(80);
        else
            m_timer.stop();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Colors::selectedLabelColor().resolve(), pt(2), Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace

Toolbar::Toolbar(bool plainSubmitButton, QWidget* parent)
    : QWidget(parent)
    , m_cancelButton(new StandInButton(QStringLiteral("Cancel")))
    , m_submitButton(new StandInButton)
    , m_stackView(new StackView(Qt::Horizontal, this))
{
    for (auto* button : { m_cancelButton, m_submitButton }) {
        button->setBackgroundColor(Colors::controlBackgroundColor());
        button->setTitleColor(Colors::labelColor());
        button->setTitleMargins(12, 12);
        button->setMinimumContentWidth(72);
        button->setFixedContentHeight(24);
    }
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setKeyEquivalent(Qt::Key_Escape);
    m_submitButton->setObjectName(QStringLiteral("submitButton"));

    m_stackView->setDistribution(StackView::Distribution::gravityAreas);
    m_stackView->setAlignment(StackView::Alignment::center);
    m_stackView->setSpacing(pt(12));
    m_stackView->setEdgeInsets(edgeInsets());
    m_stackView->setDetachesHiddenViews(true);

    if (!plainSubmitButton) {
        m_submitButton->setBackgroundColor(Colors::controlAccent());
        m_submitButton->setTitleColor(Colors::selectedLabelColor());
        m_submitButton->setKeyEquivalent(Qt::Key_Return);
    }
    m_stackView->addView(m_cancelButton, StackView::Gravity::trailing);
    m_stackView->addView(m_submitButton, StackView::Gravity::trailing);
    m_progressIndicator = new Spinner(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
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
    delete m_infoView.data();
    m_infoView = view;
    if (view)
        m_stackView->addView(view, StackView::Gravity::leading);
}

void Toolbar::setInProgress(bool inProgress)
{
    static_cast<Spinner*>(m_progressIndicator)->setSpinning(inProgress);
    placeProgressIndicator();
    m_progressIndicator->raise();
}

bool Toolbar::isInProgress() const
{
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
    if (watched == m_submitButton && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeProgressIndicator();
    return QWidget::eventFilter(watched, event);
}

void Toolbar::placeProgressIndicator()
{
    const QRect submit(m_submitButton->mapTo(this, QPoint(0, 0)), m_submitButton->size());
    QRect indicator(QPoint(0, 0), m_progressIndicator->size());
    indicator.moveCenter(submit.center());
    m_progressIndicator->setGeometry(indicator);
}

} // namespace Moxary
