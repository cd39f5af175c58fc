/*
 * Opens a non-modal directory chooser labelled Export and forwards the chosen path.
 */
#include "ExportFolderPicker.h"

#include <QFileDialog>

namespace Moxary {

void pickExportFolder(QWidget* window, QObject* context, std::function<void(const QString&)> picked)
{
    auto* dialog = new QFileDialog(window,
        QStringLiteral("Pick the directory where you want the assets to be exported to. (Will "
                       "override if assets with the same name already exist.)"),
        QString());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
    // The dialog frees itself on close; the connection to `context` drops the callback once that
    // object dies, and cancelling emits no fileSelected.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, context,
        [picked = std::move(picked)](const QString& path) { picked(path); });
    dialog->open();
}

} // namespace Moxary
