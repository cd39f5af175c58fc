#include "WidgetDialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace Moxary {

void WidgetDialogs::showAlert(QWidget* window, const Alert& alert, QObject* context, Completion completion)
{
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
    const QStringList titles = alert.buttonTitles.isEmpty() ? QStringList { QStringLiteral("OK") } : alert.buttonTitles;
    QList<QAbstractButton*> buttons;
    for (const auto& title : titles)
        buttons.append(box->addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box->setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);

    // Without a context the completion lives as long as the box.
    QObject* receiver = context ? context : box;
    QPointer<QObject> guard(receiver);
    QObject::connect(box, &QMessageBox::finished, receiver, [box, buttons, guard, completion = std::move(completion)] {
        if (!guard || !completion)
            return;
        completion(int(buttons.indexOf(box->clickedButton())));
    });
    box->open();
}

} // namespace Moxary
