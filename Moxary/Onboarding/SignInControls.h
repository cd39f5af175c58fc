#pragma once

#include <Moxary/Views/Kit/ColorRef.h>
#include <Moxary/Views/Kit/Dialogs.h>

#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QLabel;
class QUrl;
class QWidget;

namespace Moxary {

class Button;
class Error;

// What the sign-in screens share: their borderless text buttons and their error alerts.
struct SignInControls
{
    // A borderless text button without title margins, in `color`, `height` points high.
    static Button* makeTextButton(
        const QString& title, const ColorRef& color, qreal height, QWidget* parent);
    // The filled button of a screen's main action, in the accent colour, 30 points high.
    static Button* makePrimaryButton(const QString& title, QWidget* parent);
    // One of the application's images at a fixed height, its width following the image.
    static QLabel* makeIllustration(const QString& imageName, qreal height, QWidget* parent);
    static void setIllustration(QLabel* view, const QString& imageName, qreal height);
    // Draws the label's text in a named colour, following the appearance.
    static void setTextColor(QLabel* label, const ColorRef& color);
    // The views a stack layout arranges, top to bottom.
    static QList<QWidget*> arrangedViews(const QBoxLayout* stack);
    // Takes every view out of the stack and hides it, so that a screen's next step starts from
    // an empty stack.
    static void removeArrangedViews(QBoxLayout* stack);
    // Opens an http(s) page in the user's browser, through `opener` when there is one.
    static void openInBrowser(const QUrl& url, const std::function<void(const QUrl&)>& opener);
    // The standard error alert with `title` as its message and the error's sentences below it.
    static Dialogs::Alert errorAlert(const QString& title, const Error& error);
};

} // namespace Moxary
