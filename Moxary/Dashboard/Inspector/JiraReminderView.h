#pragma once

#include <QWidget>

class QLabel;

namespace Moxary {

class Button;

// The line of a barrel connected to a Jira site: "Connected to <site>'s Jira" and the click text
// "Attach an issue", drawn in the accent colour when the viewer may attach issues and dimmed
// otherwise (it still reports the click, so that the refusal can be explained).
class JiraReminderView : public QWidget
{
    Q_OBJECT

public:
    JiraReminderView(const QString& workspaceName, bool isEditable, QWidget* parent = nullptr);

    QString text() const;
    Button* attachButton() const { return m_attach; }
    Button* hideButton() const { return m_hide; }
    bool isEditable() const { return m_editable; }

Q_SIGNALS:
    void attachClicked();
    void hideClicked();

private:
    QLabel* m_text = nullptr;
    Button* m_attach = nullptr;
    Button* m_hide = nullptr;
    bool m_editable;
};

} // namespace Moxary
