#pragma once

#include <Moxary/Views/Kit/Dialogs.h>

#include <functional>

class QObject;
class QString;
class QWidget;

namespace Moxary {

class Error;

// The application-wide alert for a failed action: the title names the step that failed
// ("Deleting colors failed"), the informative text is the error's description and suggestion.
// An error that carries a support article gets "Learn More" and "Cancel"; "Learn More" opens the
// article through the link gate. Every other error gets the single default button.
//
//     showErrorAlert(window(), tr("Reordering color failed"), error, this);
struct ErrorAlert
{
    static constexpr int learnMoreButton = 0;

    static Dialogs::Alert alertFor(const QString& title, const Error& error);

    // Shows the alert through the shared dialogs; `dismissed` runs once the user closed it (after
    // the article was opened, when chosen), only while `context` lives.
    static void show(QWidget* window, const QString& title, const Error& error,
        QObject* context = nullptr, std::function<void()> dismissed = {});
};

inline void showErrorAlert(QWidget* window, const QString& title, const Error& error,
    QObject* context = nullptr, std::function<void()> dismissed = {})
{
    ErrorAlert::show(window, title, error, context, std::move(dismissed));
}

} // namespace Moxary
