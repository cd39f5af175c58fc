/*
 * Builds a `QMessageBox` for each alert, opens it without blocking, and reports the clicked
 * button's index and the suppression box's state through a completion connected to `finished`.
 * `showAlert` adapts a plain completion by ignoring the checkbox flag, so both kinds of alert
 * share `present`.
 */
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace Moxary {

void WidgetDialogs::showAlert(QWidget* window, const Alert& alert, QObject* context, Completion completion)
{
    present(window, alert, context, [completion = std::move(completion)](int buttonIndex, bool) {
        if (completion)
            completion(buttonIndex);
    });
}

void WidgetDialogs::showSuppressibleAlert(
    QWidget* window, const Alert& alert, QObject* context, SuppressibleCompletion completion)
{
    present(window, alert, context, std::move(completion));
}

void WidgetDialogs::present(QWidget* window, const Alert& alert, QObject* context, SuppressibleCompletion completion)
{
    // Parented to the given window and, through `WA_DeleteOnClose`, deleted once closed.
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setText(alert.messageText);
    box->setInformativeText(alert.informativeText);
    // Qt makes the informative text rich and its links live; it may carry the service's words.
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        informative->setOpenExternalLinks(false);
    }
    switch (alert.style) {
    case Alert::Style::informational:
        box->setIcon(QMessageBox::Information);
        break;
    case Alert::Style::warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case Alert::Style::critical:
        box->setIcon(QMessageBox::Critical);
        break;
    }
    // An alert without button titles gets a single OK button.
    const QStringList titles = alert.buttonTitles.isEmpty() ? QStringList { QStringLiteral("OK") } : alert.buttonTitles;
    QList<QAbstractButton*> buttons;
    for (const auto& title : titles)
        buttons.append(box->addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box->setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
    if (alert.showsSuppressionButton) {
        auto* suppression = new QCheckBox(alert.suppressionButtonTitle);
        suppression->setObjectName(QStringLiteral("suppressionButton"));
        box->setCheckBox(suppression);
    }
    // Without a window the box blocks the whole application instead of one window.
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);

    // Without a context the completion lives as long as the box.
    QObject* receiver = context ? context : box;
    // The guard checks that the receiver still lives when the box finishes.
    QPointer<QObject> guard(receiver);
    QObject::connect(box, &QMessageBox::finished, receiver, [box, buttons, guard, completion = std::move(completion)] {
        if (!guard || !completion)
            return;
        // A clicked button not among `buttons`, or none at all, reports index -1.
        completion(int(buttons.indexOf(box->clickedButton())), box->checkBox() && box->checkBox()->isChecked());
    });
    box->open();
}

} // namespace Moxary
