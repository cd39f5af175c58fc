#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QFileDialog;
class QWidget;

namespace Moxary {

// The two open panels of the application, made but not shown: the caller shows them through its
// file-dialog seam and reads the choice from the answer.
//
// A folder panel chooses one folder and may create new ones. A file panel chooses files (several
// when asked); extensions are matched case-insensitively against the image and JSON types the
// application reads (png, jpg, gif, json); extensions outside these add nothing, and when none is
// left the panel shows every file.
QFileDialog* makeFolderOpenPanel(const QString& message, const QString& prompt, QWidget* parent = nullptr);
QFileDialog* makeFileOpenPanel(bool allowsMultipleSelection, bool canChooseDirectories,
    const std::optional<QStringList>& fileExtensions, const QString& message, const QString& prompt,
    QWidget* parent = nullptr);

// The name filters a file panel gets for the extensions; empty: no restriction.
QStringList openPanelNameFilters(const QStringList& fileExtensions);

} // namespace Moxary
