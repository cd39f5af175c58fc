/*
 * Holds the process-wide Dialogs: the one a test installed, if any, and otherwise a WidgetDialogs
 * made on first use. It also builds the error and suppressible variants on top of showAlert.
 */
#include "Dialogs.h"

#include "WidgetDialogs.h"

#include <Moxary/Foundation/Error.h>

namespace Moxary {

namespace {

Dialogs*& installed()
{
    static Dialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

Dialogs& Dialogs::shared()
{
    static WidgetDialogs real;
    return installed() ? *installed() : real;
}

void Dialogs::setShared(Dialogs* dialogs)
{
    installed() = dialogs;
}

Dialogs::Alert Dialogs::alertFor(const Error& error)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.messageText = error.localizedDescription().value_or(error.description());
    alert.informativeText = error.recoverySuggestion().value_or(QString());
    alert.buttonTitles = { QStringLiteral("OK") };
    return alert;
}

void Dialogs::showError(QWidget* window, const Error& error, QObject* context, Completion completion)
{
    showAlert(window, alertFor(error), context, std::move(completion));
}

void Dialogs::showSuppressibleAlert(QWidget* window, const Alert& alert, QObject* context, SuppressibleCompletion completion)
{
    // Dialogs that lack a suppression box report it unticked. The wrapper tolerates an empty
    // completion and passes -1 through when the alert was closed without a button.
    showAlert(window, alert, context, [completion = std::move(completion)](int buttonIndex) {
        if (completion)
            completion(buttonIndex, false);
    });
}

} // namespace Moxary
