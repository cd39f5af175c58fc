#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace Moxary {

class Error;

// Alerts, behind a seam: the real one (`WidgetDialogs`) shows a window-modal message box and
// returns at once; tests install a recording one and answer it. Nobody waits for an answer in a
// nested event loop: the answer comes to a completion, and only while its context object lives.
class Dialogs
{
public:
    struct Alert
    {
        enum class Style { informational, warning, critical };
        Style style = Style::warning;
        QString messageText;
        QString informativeText;
        // The first is the default button; none gives one "OK".
        QStringList buttonTitles;
        // A check box under the texts with which the user stops the question from being asked
        // again; its state comes back with the answer of showSuppressibleAlert().
        bool showsSuppressionButton = false;
        QString suppressionButtonTitle = QStringLiteral("Do not show this message again");
    };
    // The index of the button clicked, or -1 when the alert was closed without one.
    using Completion = std::function<void(int buttonIndex)>;

    virtual ~Dialogs() = default;

    // Shows the alert on the window (none: application-modal). The completion runs at most once, on
    // the context's thread, and not at all once the context is gone.
    virtual void showAlert(QWidget* window, const Alert& alert, QObject* context, Completion completion) = 0;

    // The same with the suppression check box: the completion also gets whether it was ticked.
    // Dialogs that cannot show the box answer as if it was left alone.
    using SuppressibleCompletion = std::function<void(int buttonIndex, bool suppressionButtonChecked)>;
    virtual void showSuppressibleAlert(QWidget* window, const Alert& alert, QObject* context, SuppressibleCompletion completion);

    // An error as an alert: its description as message, its suggestion as informative text, "OK".
    void showError(QWidget* window, const Error& error, QObject* context = nullptr, Completion completion = {});
    static Alert alertFor(const Error& error);

    static Dialogs& shared();
    // Tests install their own; none restores the real one.
    static void setShared(Dialogs* dialogs);
};

} // namespace Moxary
