#pragma once

#include <QWidget>

class QLabel;

namespace Moxary {

class Button;

// What an onboarding step's tooltip says: the step's guidance and "OK, Got it!", at the step's width.
class DashboardOnboardingTooltipView : public QWidget
{
    Q_OBJECT

public:
    DashboardOnboardingTooltipView(const QString& guidance, int width, QWidget* parent = nullptr);

    QLabel* descriptionTextField() const { return m_description; }
    Button* hideButton() const { return m_hideButton; }

private:
    QLabel* m_description = nullptr;
    Button* m_hideButton = nullptr;
};

} // namespace Moxary
