/*
 * A one-line text with an optional icon button. Clicks on the text are caught by an event filter
 * on the label and re-emitted as textClicked(), but only when the view was built clickable. The
 * button's click is forwarded as buttonClicked(). The height is fixed at 30 points.
 */
#include "InspectorInformationView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QMouseEvent>

namespace Moxary {

InspectorInformationView::InspectorInformationView(
    const QString& description, const std::optional<QString>& image, bool isClickable, QWidget* parent)
    : QWidget(parent)
    , m_isClickable(isClickable)
    , m_descriptionLabel(makeLabel(systemFont(13), Colors::secondaryLabelColor()))
{
    setObjectName(QStringLiteral("inspectorInformation"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_descriptionLabel->setObjectName(QStringLiteral("description"));
    // The Ignored horizontal policy stops a long description from widening the view; the label
    // takes whatever width the layout gives it.
    m_descriptionLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_descriptionLabel->setPlainText(description);
    m_descriptionLabel->installEventFilter(this);
    if (isClickable)
        m_descriptionLabel->setCursor(Qt::PointingHandCursor);

    auto* layout = new QHBoxLayout(this);
    // The right margin shrinks to 8 when a button sits at the end.
    layout->setContentsMargins(ptInt(12), 0, ptInt(image ? 8 : 12), 0);
    layout->setSpacing(ptInt(6));
    layout->addWidget(m_descriptionLabel, 1);
    if (image) {
        m_button = Button::makeIconButton();
        m_button->setObjectName(QStringLiteral("button"));
        m_button->setImage(*image);
        layout->addWidget(m_button);
        connect(m_button, &Button::clicked, this, &InspectorInformationView::buttonClicked);
    }
}

QSize InspectorInformationView::sizeHint() const
{
    return { QWidget::sizeHint().width(), ptInt(30) };
}

bool InspectorInformationView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_descriptionLabel && m_isClickable && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Q_EMIT textClicked();
    // The event still reaches the label after the signal is emitted.
    return QWidget::eventFilter(watched, event);
}

} // namespace Moxary
