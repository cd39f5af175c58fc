/*
 * Builds an onboarding tooltip's content: the step's guidance in plain wrapping text over an
 * accent "OK, Got it!" button at the right. The button is only created here; the owner reaches it
 * through hideButton and decides what a click does.
 */
#include "DashboardOnboardingTooltipView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

DashboardOnboardingTooltipView::DashboardOnboardingTooltipView(const QString& guidance, int width, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("onboardingTooltip"));
    // The width is fixed, so longer guidance wraps and makes the tooltip taller, not wider.
    setFixedWidth(width);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    m_description = new QLabel(guidance, this);
    // Plain text, so the guidance is shown exactly as given, never read as markup.
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    m_description->setFont(systemFont(13));
    layout->addWidget(m_description);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_hideButton = new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent(), std::nullopt, std::nullopt, this);
    m_hideButton->setTitle(tr("OK, Got it!"));
    buttons->addWidget(m_hideButton);
    layout->addLayout(buttons);
}

} // namespace Moxary
