#pragma once

#include <QStringList>

class QDBusMessage;

namespace Moxary {

// Shows files selected in the desktop's file manager (org.freedesktop.FileManager1 on the session
// bus); where no file manager answers there, the folder of the first file opens instead.
//
//     FileManagerReveal::reveal({ exportedPath });
struct FileManagerReveal
{
    // The ShowItems call for the files, as file URIs.
    static QDBusMessage showItemsMessage(const QStringList& paths, const QString& startupId = {});
    // Returns at once; the fallback runs when the call fails.
    static void reveal(const QStringList& paths);
};

} // namespace Moxary
