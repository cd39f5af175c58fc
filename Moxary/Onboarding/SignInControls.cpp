#include "SignInControls.h"

#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Points.h>

namespace Moxary {

Button* SignInControls::makeTextButton(
    const QString& title, const ColorRef& color, qreal height, QWidget* parent)
{
    auto* button = Button::makePlainButton(0, parent);
    button->setTitle(title);
    button->setTitleColor(color);
    button->setFixedHeight(ptInt(height));
    return button;
}

Dialogs::Alert SignInControls::errorAlert(const QString& title, const Error& error)
{
    Dialogs::Alert alert = Dialogs::alertFor(error);
    alert.messageText = title;
    alert.informativeText = error.informativeText();
    return alert;
}

} // namespace Moxary
