#pragma once

#include <QPointer>
#include <QWidget>

namespace Moxary {

class StackView;
class Button;
class ProgressIndicator;

// The button bar at the bottom of sheets and dialogs: "Cancel" (Escape) and a submit button at the
// trailing end, an optional information view at the leading end, and a progress indicator over the
// submit button. It is 40 high and as wide as its owner makes it. The owner titles the submit
// button, connects both buttons and shows progress while its request runs. A hidden button leaves
// no gap.
class Toolbar : public QWidget
{
    Q_OBJECT
public:
    // A plain submit button keeps the default look and takes no Return key; otherwise it is filled
    // with the accent colour and Return clicks it.
    explicit Toolbar(bool plainSubmitButton = false, QWidget* parent = nullptr);

    Button* cancelButton() const { return m_cancelButton; }
    Button* submitButton() const { return m_submitButton; }
    ProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    StackView* stackView() const { return m_stackView; }

    // Replaces the information view (none removes it); the toolbar takes ownership.
    void setInfoView(QWidget* view);
    QWidget* infoView() const { return m_infoView; }

    // Shows the progress indicator over the submit button, turning, or stops and hides it.
    void setInProgress(bool inProgress);
    bool isInProgress() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeProgressIndicator();

    Button* m_cancelButton;
    Button* m_submitButton;
    ProgressIndicator* m_progressIndicator;
    QPointer<QWidget> m_infoView;
    StackView* m_stackView;
};

} // namespace Moxary
