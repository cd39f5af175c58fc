/*
 * Builds the application's folder and file open panels as QFileDialog objects without showing
 * them. The shared applyTexts helper sets the title and, when given, the accept label. The file
 * panel's name filters come from openPanelNameFilters, which maps known extensions to glob
 * patterns.
 */
#include "OpenPanels.h"

#include <QFileDialog>

namespace Moxary {

namespace {

void applyTexts(QFileDialog* panel, const QString& message, const QString& prompt)
{
    panel->setWindowTitle(message);
    // With an empty prompt, the dialog keeps its default accept label.
    if (!prompt.isEmpty())
        panel->setLabelText(QFileDialog::Accept, prompt);
}

} // namespace

QStringList openPanelNameFilters(const QStringList& fileExtensions)
{
    QStringList patterns;
    // Example: {"PNG", "jpg", "txt", "png"} gives "*.png", then "*.jpg *.jpeg"; "txt" adds
    // nothing, and the second png is skipped as a duplicate.
    for (const QString& extension : fileExtensions) {
        const QString lower = extension.toLower();
        QString types;
        if (lower == QLatin1String("png"))
            types = QStringLiteral("*.png");
        else if (lower == QLatin1String("jpg"))
            types = QStringLiteral("*.jpg *.jpeg");
        else if (lower == QLatin1String("gif"))
            types = QStringLiteral("*.gif");
        else if (lower == QLatin1String("json"))
            types = QStringLiteral("*.json");
        if (!types.isEmpty() && !patterns.contains(types))
            patterns << types;
    }
    if (patterns.isEmpty())
        return {};
    // All patterns are joined into one filter, so the dialog matches every listed type at once;
    // the list above becomes {"*.png *.jpg *.jpeg"}.
    return { patterns.join(QLatin1Char(' ')) };
}

QFileDialog* makeFolderOpenPanel(const QString& message, const QString& prompt, QWidget* parent)
{
    auto* panel = new QFileDialog(parent);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, true);
    // With ReadOnly off, the dialog keeps its controls for making new folders.
    panel->setOption(QFileDialog::ReadOnly, false);
    applyTexts(panel, message, prompt);
    return panel;
}

QFileDialog* makeFileOpenPanel(bool allowsMultipleSelection, bool canChooseDirectories,
    const std::optional<QStringList>& fileExtensions, const QString& message, const QString& prompt,
    QWidget* parent)
{
    auto* panel = new QFileDialog(parent);
    // Qt's dialog chooses files or a folder, not both: a panel that may choose folders accepts any
    // existing entry by name.
    if (canChooseDirectories && !allowsMultipleSelection)
        panel->setFileMode(QFileDialog::AnyFile);
    else
        panel->setFileMode(allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // With no extensions, or none that is known, no filter is set and every file is listed.
    if (fileExtensions) {
        const QStringList filters = openPanelNameFilters(*fileExtensions);
        if (!filters.isEmpty())
            panel->setNameFilters(filters);
    }
    applyTexts(panel, message, prompt);
    return panel;
}

} // namespace Moxary
