#pragma once

#include <Moxary/Views/Kit/ViewController.h>

class QLabel;

namespace Moxary {

class Button;
class NotificationCenter;

// The bar above the grid that leads into the project's flows: "Flows" and how many screens they
// place. A click reports to the owner and counts as the onboarding action of viewing a flow.
class FlowAccessViewController : public ViewController
{
    Q_OBJECT

public:
    // `center` receives the onboarding action; none: the process-wide one.
    explicit FlowAccessViewController(NotificationCenter* center = nullptr, QObject* parent = nullptr);

    Button* accessButton() const { return m_accessButton; }
    QLabel* flowTextField() const { return m_flowText; }
    QLabel* numberOfScreensTextField() const { return m_numberOfScreens; }

    void accessButtonClicked();

    // The notification an onboarding action posts, its step under "step".
    static QString onboardingActionDidHappenNotification();

Q_SIGNALS:
    void didClickAccessButton();

protected:
    QWidget* loadView() override;

private:
    NotificationCenter* m_center = nullptr;
    Button* m_accessButton = nullptr;
    QLabel* m_flowText = nullptr;
    QLabel* m_numberOfScreens = nullptr;
};

} // namespace Moxary
