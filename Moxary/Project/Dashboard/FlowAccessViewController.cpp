/*
 * Builds the dashboard's flow access control: a fixed-size button holding a flows mark, a "Flows"
 * title over a secondary-coloured screen-count label, and a trailing chevron. The mark comes from
 * the image catalogue when it holds the name, and is otherwise painted by the local drawing
 * helper. A click first emits the controller's own signal, then posts an onboarding notification
 * naming the view-flow step. The notification goes to the injected center, or to the default one
 * when none was given.
 */
#include "FlowAccessViewController.h"

#include "DashboardOnboardingStep.h"

#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// An icon of the catalogue; a name it does not hold leaves the room empty.
QLabel* makeIcon(QWidget* parent, const QString& name, QSize size, std::optional<ColorRef> tint)
{
    // The label is parented to the given widget, which owns and deletes it; it keeps its fixed
    // size even when no pixmap is set.
    auto* icon = new QLabel(parent);
    icon->setFixedSize(size);
    // Clicks over the icon fall through to the button underneath instead of being swallowed by the
    // label.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (AppImages::contains(name))
        icon->setPixmap(AppImages::pixmap(name, size, parent->devicePixelRatioF(), tint));
    return icon;
}

// The flows mark, drawn until the catalogue has artwork for it: a screen leading to two more, in
// outline, as the flow board places them.
QPixmap flowMarkPixmap(QSize size, qreal devicePixelRatio, const QColor& color)
{
    // Sized in device pixels: a 16x16 room at ratio 2.0 gives a 32x32 buffer that lays out as
    // 16x16 once the ratio is set on the next line.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 16-point grid and scaled to the room it gets.
    painter.scale(size.width() / 16.0, size.height() / 16.0);
    QPen pen(color, 1.2);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1.1, 5.1, 5, 5.8), 1.4, 1.4);
    painter.drawRoundedRect(QRectF(10.4, 1.1, 4.5, 4.6), 1.2, 1.2);
    painter.drawRoundedRect(QRectF(10.4, 10.3, 4.5, 4.6), 1.2, 1.2);
    QPainterPath links;
    // A stub runs from the left screen's right edge (x 6.1) to x 8.2, where a bracket joins the
    // two right screens' left edges at y 3.4 and 12.6.
    links.moveTo(6.1, 8);
    links.lineTo(8.2, 8);
    links.moveTo(10.4, 3.4);
    links.lineTo(8.2, 3.4);
    links.lineTo(8.2, 12.6);
    links.lineTo(10.4, 12.6);
    painter.drawPath(links);
    return pixmap;
}

} // namespace

// The center may be null; the choice of center is made only when a click is handled.
FlowAccessViewController::FlowAccessViewController(NotificationCenter* center, QObject* parent)
    : ViewController(parent)
    , m_center(center)
{
}

QString FlowAccessViewController::onboardingActionDidHappenNotification()
{
    return QStringLiteral("OnboardingActionDidHappenNotification");
}

QWidget* FlowAccessViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("flowAccess"));
    auto* layout = new QHBoxLayout(root);
    // The 36-point left inset places the button, and the stretch after it keeps the button at the
    // left edge.
    layout->setContentsMargins(36, 12, 0, 12);
    m_accessButton = new Button(root);
    m_accessButton->setObjectName(QStringLiteral("flowAccessButton"));
    m_accessButton->setBackgroundColor(Colors::secondaryBackgroundColor());
    m_accessButton->setCornerRadius(6);
    m_accessButton->setFixedSize(145, 42);
    layout->addWidget(m_accessButton);
    layout->addStretch();

    auto* inside = new QHBoxLayout(m_accessButton);
    inside->setContentsMargins(12, 0, 12, 0);
    inside->setSpacing(12);
    auto* mark = makeIcon(m_accessButton, QStringLiteral("icFlowIndicator"), { 16, 16 }, Colors::secondaryLabelColor());
    mark->setObjectName(QStringLiteral("flowMark"));
    // An empty pixmap means the catalogue lacked the name, so the painted mark takes its place at
    // the same 16x16 size.
    if (mark->pixmap().isNull())
        mark->setPixmap(flowMarkPixmap(mark->size(), m_accessButton->devicePixelRatioF(),
            Colors::secondaryLabelColor().resolve()));
    inside->addWidget(mark);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_flowText = new QLabel(tr("Flows"), m_accessButton);
    m_flowText->setFont(systemFont(13));
    m_numberOfScreens = new QLabel(m_accessButton);
    // Plain text, so the count is never read as rich text.
    m_numberOfScreens->setTextFormat(Qt::PlainText);
    m_numberOfScreens->setFont(systemFont(12));
    QPalette secondary = m_numberOfScreens->palette();
    // The colour is resolved once here and does not follow later palette changes.
    secondary.setColor(QPalette::WindowText, Colors::secondaryLabelColor().resolve());
    m_numberOfScreens->setPalette(secondary);
    for (auto* label : { m_flowText, m_numberOfScreens }) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    // A stretch factor of 1 gives the texts all spare width, pushing the chevron against the right
    // margin.
    inside->addLayout(texts, 1);
    inside->addWidget(makeIcon(m_accessButton, QStringLiteral("chevron.right"), { 5, 8 }, std::nullopt));
    connect(m_accessButton, &Button::clicked, this, &FlowAccessViewController::accessButtonClicked);
    return root;
}

void FlowAccessViewController::accessButtonClicked()
{
    // Listeners of the signal run before the notification is posted.
    Q_EMIT didClickAccessButton();
    // Counted whether or not anybody took the click.
    (m_center ? *m_center : NotificationCenter::defaultCenter())
        .post(onboardingActionDidHappenNotification(), nullptr,
            { { QStringLiteral("step"), rawValue(DashboardOnboardingStep::viewFlow) } });
}

} // namespace Moxary
