/*
 * Asks the desktop's file manager, over the session D-Bus, to show and select the given files.
 * showItemsMessage builds the ShowItems call from absolute file URIs, and reveal sends it
 * asynchronously. When there is no bus, or the reply is an error, the folder of the first path
 * opens through QDesktopServices instead.
 */
#include "FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Moxary {

namespace {

void openFolderOf(const QString& path)
{
    // absolutePath gives the containing folder: a relative "a/b.png" becomes "<working
    // directory>/a".
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

QDBusMessage FileManagerReveal::showItemsMessage(const QStringList& paths, const QString& startupId)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    QStringList uris;
    for (const QString& path : paths)
        uris << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // ShowItems takes the URI list first, then the startup id, which is empty by default.
    message << uris << startupId;
    return message;
}

void FileManagerReveal::reveal(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(paths.first());
        return;
    }
    // The watcher has no parent; the finished handler below deletes it once the reply arrives.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(showItemsMessage(paths)));
    const QString first = paths.first();
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [first](QDBusPendingCallWatcher* call) {
            if (call->isError())
                openFolderOf(first);
            call->deleteLater();
        });
}

} // namespace Moxary
