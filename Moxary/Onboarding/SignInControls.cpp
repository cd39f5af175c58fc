/*
 * Builds the pieces the sign-in screens share, each a stateless static helper: buttons and
 * illustrations sized in points, labels whose colour follows the appearance, listing and emptying
 * a screen's stack layout, opening web pages, and error alerts. None of them keeps state between
 * calls; the appearance connection made by setTextColor lasts as long as its label.
 */
#include "SignInControls.h"

#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/Points.h>

#include <QBoxLayout>
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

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

Button* SignInControls::makePrimaryButton(const QString& title, QWidget* parent)
{
    auto* button = new Button(parent);
    button->applyStyle(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent());
    button->setTitle(title);
    button->setTitleMarginLeft(pt(12));
    button->setTitleMarginRight(pt(12));
    button->setKeyEquivalent(Qt::Key_Return);
    button->setFixedHeight(ptInt(30));
    button->setMinimumWidth(ptInt(92));
    return button;
}

QLabel* SignInControls::makeIllustration(const QString& imageName, qreal height, QWidget* parent)
{
    auto* view = new QLabel(parent);
    view->setAlignment(Qt::AlignCenter);
    setIllustration(view, imageName, height);
    return view;
}

void SignInControls::setIllustration(QLabel* view, const QString& imageName, qreal height)
{
    const QSizeF natural = AppImages::naturalSize(imageName);
    // The width keeps the image's proportions: a 200 by 100 image asked for at height 50 becomes
    // 100 by 50.
    const QSizeF size(natural.width() * height / natural.height(), height);
    // Ratios of 1 or less are replaced by 2.0, so on such screens the pixmap is drawn at twice its
    // point size; larger ratios are used as reported.
    const qreal ratio = view->devicePixelRatioF() > 1 ? view->devicePixelRatioF() : 2.0;
    view->setObjectName(imageName);
    view->setPixmap(AppImages::pixmap(imageName, ptSizeF(size.width(), size.height()), ratio));
    view->setFixedHeight(ptInt(height));
}

void SignInControls::setTextColor(QLabel* label, const ColorRef& color)
{
    const auto apply = [label, color] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color.resolve());
        label->setPalette(palette);
    };
    apply();
    // The label is the connection's context, so re-colouring on each appearance change stops once
    // the label is destroyed.
    QObject::connect(&Appearance::shared(), &Appearance::changed, label, apply);
}

QList<QWidget*> SignInControls::arrangedViews(const QBoxLayout* stack)
{
    QList<QWidget*> views;
    for (int i = 0; i < stack->count(); ++i)
        if (QWidget* widget = stack->itemAt(i)->widget())
            views.append(widget);
    return views;
}

void SignInControls::removeArrangedViews(QBoxLayout* stack)
{
    // Items are taken from the front until the layout is empty; the layout items are deleted, but
    // their widgets are only hidden and stay with their parent.
    while (QLayoutItem* item = stack->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->hide();
        delete item;
    }
}

void SignInControls::openInBrowser(const QUrl& url, const std::function<void(const QUrl&)>& opener)
{
    // Invalid URLs and every scheme other than http and https, such as mailto or file, are dropped
    // without any feedback.
    if (!url.isValid())
        return;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return;
    if (opener)
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

Dialogs::Alert SignInControls::errorAlert(const QString& title, const Error& error)
{
    Dialogs::Alert alert = Dialogs::alertFor(error);
    alert.messageText = title;
    alert.informativeText = error.informativeText();
    return alert;
}

} // namespace Moxary
