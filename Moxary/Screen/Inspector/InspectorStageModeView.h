#pragma once

#include <QString>
#include <QWidget>

namespace Moxary {

class Button;
class ClickTextField;
class Label;

// "View in Stage Mode" in the screen inspector column: opens the screen's stage mode in the web
// application. Only "Stage Mode" and the button beside it are clickable.
class InspectorStageModeView : public QWidget
{
    Q_OBJECT

public:
    InspectorStageModeView(const QString& projectIdentifier, const QString& screenIdentifier, QWidget* parent = nullptr);

    // The web address of the screen's stage mode: the screen's web link (no version) and "/stage".
    QUrl stageModeURL() const;
    void openStageMode();

    Label* leadLabel() const { return m_leadLabel; }
    ClickTextField* clickTextField() const { return m_clickTextField; }
    Button* openStageModeButton() const { return m_openStageModeButton; }

private:
    QString m_projectIdentifier;
    QString m_screenIdentifier;
    Label* m_leadLabel;
    ClickTextField* m_clickTextField;
    Button* m_openStageModeButton;
};

} // namespace Moxary
