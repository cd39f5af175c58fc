#pragma once

#include <QWidget>

class QLabel;

namespace Moxary {

class Button;

// The box that introduces the dashboard to a new member: a title, a sentence that may end in a
// link to the design-tool plugins, and a close button. The owner fills it and acts on the signals.
class DashboardOnboardingHintView : public QWidget
{
    Q_OBJECT

public:
    explicit DashboardOnboardingHintView(QWidget* parent = nullptr);

    // `link` empty: a plain sentence.
    void setContent(const QString& title, const QString& leading, const QString& link, const QString& trailing);

    QLabel* titleTextField() const { return m_title; }
    QLabel* descriptionTextField() const { return m_description; }
    Button* hideButton() const { return m_hideButton; }

Q_SIGNALS:
    void hideClicked();
    void linkClicked();

private:
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    Button* m_hideButton = nullptr;
};

} // namespace Moxary
