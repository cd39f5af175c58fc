#pragma once

#include "Button.h"

#include <QPointer>

namespace Moxary {

// A transparent button laid over a larger area that shows its pressed state on another, visible
// button: while the area is held, the forwarded button looks pressed. The owner gives it the size
// of the area and connects `clicked`; a forwarded button that has gone away is simply left out.
class TouchForwardingButton : public Button
{
    Q_OBJECT
public:
    explicit TouchForwardingButton(QWidget* parent = nullptr);

    Button* forwardedButton() const { return m_forwardedButton; }
    void setForwardedButton(Button* button) { m_forwardedButton = button; }

protected:
    void paintBackground(QPainter& painter) override;

private:
    void forwardState();

    QPointer<Button> m_forwardedButton;
};

} // namespace Moxary
