#include "ErrorAlert.h"

#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Text/LinkPolicy.h>

namespace Moxary {

Dialogs::Alert ErrorAlert::alertFor(const QString& title, const Error& error)
{
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::critical;
    alert.messageText = title;
    alert.informativeText = error.informativeText();
    if (error.supportArticleURL() && error.supportArticleURL()->isValid())
        alert.buttonTitles = { QStringLiteral("Learn More"), QStringLiteral("Cancel") };
    return alert;
}

void ErrorAlert::show(QWidget* window, const QString& title, const Error& error, QObject* context,
    std::function<void()> dismissed)
{
    const Dialogs::Alert alert = alertFor(title, error);
    const bool offersArticle = !alert.buttonTitles.isEmpty();
    const QUrl article = offersArticle ? *error.supportArticleURL() : QUrl();
    Dialogs::shared().showAlert(window, alert, context,
        [offersArticle, article, dismissed = std::move(dismissed)](int buttonIndex) {
            // The article comes with the error, possibly from the service: it opens only through
            // the gate that admits web, mail and the application's own links.
            if (offersArticle && buttonIndex == learnMoreButton)
                LinkPolicy::open(article);
            if (dismissed)
                dismissed();
        });
}

} // namespace Moxary
