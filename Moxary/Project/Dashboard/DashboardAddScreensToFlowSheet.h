#pragma once

#include <Moxary/Views/Kit/ViewController.h>

class QLabel;

namespace Moxary {

class Button;
class Toolbar;

// The sheet that explains adding a section's screens to a flow the first time a member does it:
// a title, a few words on flows, their picture, and "Learn More", "Cancel" and "Add Screens to
// Flow". The owner acts on the answer.
class DashboardAddScreensToFlowSheet : public ViewController
{
    Q_OBJECT

public:
    enum class Response { confirm, cancel, learnMore };

    explicit DashboardAddScreensToFlowSheet(QObject* parent = nullptr);

    QLabel* titleTextField() const { return m_title; }
    QLabel* descriptionTextField() const { return m_description; }
    Button* learnMoreButton() const { return m_learnMore; }
    Toolbar* toolbar() const { return m_toolbar; }

Q_SIGNALS:
    void responded(Response response);

protected:
    QWidget* loadView() override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    Button* m_learnMore = nullptr;
    Toolbar* m_toolbar = nullptr;
};

} // namespace Moxary
