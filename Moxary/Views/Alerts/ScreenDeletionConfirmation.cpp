/*
 * Runs the delete-screen flow as a chain of callbacks: an open-notes check, then a warning alert,
 * then the deletion when the first button is chosen. Each step checks a QPointer to `context` and
 * stops once that object is destroyed. Failures from either the check or the deletion go through
 * the same error alert.
 */
#include "ScreenDeletionConfirmation.h"

#include "ErrorAlert.h"

#include <Moxary/Controllers/Screens/Project+ScreenActions.h>
#include <Moxary/Controllers/Screens/Screen+CommandTexts.h>
#include <Moxary/Views/Kit/Dialogs.h>

#include <QPointer>

namespace Moxary {

void ScreenDeletionConfirmation::run(std::function<QWidget*()> window,
    const std::shared_ptr<Quendle::Project>& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, QObject* context,
    const ModelActionContext& actions)
{
    // With no project or no screens, nothing is asked and no alert shows.
    if (!project || screens.empty())
        return;
    // Texts are computed now and captured by value, so later callbacks do not depend on the
    // screens' state when they run.
    const ScreenDeletionTexts texts = screenDeletionTexts(screens);
    const QString failureTitle = deletionFailureTitle(screens);
    // The callbacks may run after `context` is destroyed; the QPointer becomes null then, which is
    // what each step tests.
    QPointer<QObject> guard(context);
    const auto showFailure = [guard, window, failureTitle](const Error& error) {
        if (guard)
            showErrorAlert(window ? window() : nullptr, failureTitle, error, guard);
    };
    checkOpenNotes(
        *project, screens,
        [guard, window, project, screens, texts, showFailure, actions](
            std::optional<bool> hasOpenNotes, const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error) {
                showFailure(*error);
                return;
            }
            Dialogs::Alert alert;
            alert.style = Dialogs::Alert::Style::warning;
            alert.messageText = texts.title;
            // hasOpenNotes may be nullopt, and it is passed through to the text as it is.
            alert.informativeText = checkedDeletionText(texts, hasOpenNotes);
            alert.buttonTitles = { deletionButtonTitle(screens.size()), ScreenCommandText::cancelButton };
            Dialogs::shared().showAlert(window ? window() : nullptr, alert, guard,
                [guard, project, screens, showFailure, actions](int button) {
                    // Index 0 is the deletion button, the first of the titles above; any other
                    // index, such as 1 for Cancel, does nothing.
                    if (button != 0 || !guard)
                        return;
                    deleteScreens(
                        project, screens,
                        [showFailure](const std::optional<Error>& error) {
                            if (error)
                                showFailure(*error);
                        },
                        actions);
                });
        },
        actions);
}

} // namespace Moxary
