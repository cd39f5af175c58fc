#pragma once

#include "Dialogs.h"

namespace Moxary {

// The real alerts: a message box, window-modal on the given window, opened without waiting. Texts
// are plain (they often carry a name from the service or a user).
class WidgetDialogs final : public Dialogs
{
public:
    void showAlert(QWidget* window, const Alert& alert, QObject* context, Completion completion) override;
    void showSuppressibleAlert(QWidget* window, const Alert& alert, QObject* context, SuppressibleCompletion completion) override;

private:
    static void present(QWidget* window, const Alert& alert, QObject* context, SuppressibleCompletion completion);
};

} // namespace Moxary
