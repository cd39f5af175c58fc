#include "FlowAccessViewController.h"

#include "DashboardOnboardingStep.h"

#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// An icon of the catalogue; a name it does not hold leaves the room empty.
QLabel* makeIcon(QWidget* parent, const QString& name, QSize size, std::optional<ColorRef> tint)
{
    auto* icon = new QLabel(parent);
    icon->setFixedSize(size);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (AppImages::contains(name))
        icon->setPixmap(AppImages::pixmap(name, size, parent->devicePixelRatioF(), tint));
    return icon;
}

} // namespace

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
    inside->addWidget(makeIcon(m_accessButton, QStringLiteral("icFlowIndicator"), { 16, 16 }, Colors::secondaryLabelColor()));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_flowText = new QLabel(tr("Flows"), m_accessButton);
    m_flowText->setFont(systemFont(13));
    m_numberOfScreens = new QLabel(m_accessButton);
    m_numberOfScreens->setTextFormat(Qt::PlainText);
    m_numberOfScreens->setFont(systemFont(12));
    QPalette secondary = m_numberOfScreens->palette();
    secondary.setColor(QPalette::WindowText, Colors::secondaryLabelColor().resolve());
    m_numberOfScreens->setPalette(secondary);
    for (auto* label : { m_flowText, m_numberOfScreens }) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    inside->addLayout(texts, 1);
    inside->addWidget(makeIcon(m_accessButton, QStringLiteral("chevron.right"), { 5, 8 }, std::nullopt));
    connect(m_accessButton, &Button::clicked, this, &FlowAccessViewController::accessButtonClicked);
    return root;
}

void FlowAccessViewController::accessButtonClicked()
{
    Q_EMIT didClickAccessButton();
    // Counted whether or not anybody took the click.
    (m_center ? *m_center : NotificationCenter::defaultCenter())
        .post(onboardingActionDidHappenNotification(), nullptr,
            { { QStringLiteral("step"), rawValue(DashboardOnboardingStep::viewFlow) } });
}

} // namespace Moxary
