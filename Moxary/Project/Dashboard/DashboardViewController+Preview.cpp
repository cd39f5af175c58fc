/*
 * Supplies the dashboard's quick-look window. togglePreview builds the PreviewWindow once and
 * gives it a data source that counts and builds items from previewScreens, then shows it from item
 * 0. previewItem builds each item from the screen's latest snapshot and registers a callback that
 * reloads or closes the window when that snapshot's load finishes. Keys typed in the window reach
 * the grid first, and a grid selection change shows the window's items again, so the preview
 * follows the selection. Each deferred callback holds a QPointer to the controller and does
 * nothing once the controller is gone.
 */
#include "DashboardViewController.h"

#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Images/SnapshotImageFile.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Preview/PreviewWindow.h>

#include <Quendle/Screen.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Version.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace Moxary {

namespace {

// What the preview loads for a screen: its latest snapshot.
SnapshotImageFile::Source previewSource(const Quendle::Screen& screen)
{
    // With no latest version or no snapshot, only the name is set; with a snapshot but no url, the
    // identifier is set and the URL stays empty.
    SnapshotImageFile::Source source;
    source.name = QString::fromStdString(screen.name());
    if (const auto& version = screen.latestVersion(); version && version->snapshot()) {
        source.snapshotIdentifier = QString::fromStdString(version->snapshot()->identifier.rawValue);
        if (version->snapshot()->url)
            source.snapshotURL = QUrl(QString::fromStdString(*version->snapshot()->url));
    }
    return source;
}

} // namespace

std::optional<PreviewItem> DashboardViewController::previewItem(int index)
{
    const auto screens = previewScreens();
    // An out-of-range index, such as 3 with two screens, gives no item.
    if (index < 0 || index >= int(screens.size()))
        return std::nullopt;
    const auto screen = screens[index];
    // The load callback can run after the controller is destroyed; the QPointer is then null and
    // the callback returns.
    QPointer<DashboardViewController> guard(this);
    const QString name = QString::fromStdString(screen->name());
    auto item = SnapshotImageFile::previewItem(previewSource(*screen), name, this, [guard, screen](std::optional<Error> error) {
        if (!guard || !guard->previewWindow() || !guard->previewWindow()->isVisible())
            return;
        // The list is fetched again when the callback runs because the selection may have changed
        // since the item was built; comparing identifiers, not indexes, ties the result to the
        // same screen.
        const auto shown = guard->previewScreens();
        const int current = guard->previewWindow()->currentIndex();
        // Only the screen on show matters: a failure closes the window, an arrival shows it.
        if (current < 0 || current >= int(shown.size()) || shown[current]->identifier() != screen->identifier())
            return;
        if (error)
            guard->previewWindow()->close();
        else
            guard->previewWindow()->reloadData();
    });
    // When SnapshotImageFile yields no item, the window still gets an entry with the name and no
    // file, so the data source's count and its items stay in step.
    return item ? item : std::optional(PreviewItem { name, std::nullopt });
}

void DashboardViewController::togglePreview()
{
    // A call while the window is visible closes it, so togglePreview is both the open and the
    // close command, and the Space key reuses it.
    if (previewWindow() && previewWindow()->isVisible()) {
        previewWindow()->close();
        return;
    }
    if (!previewWindow()) {
        // The parent is the view's top-level window when the view exists. The window is kept
        // through m_previewWindowWidget and built only once; later calls reuse it.
        auto* window = new PreviewWindow(viewIfLoaded() ? viewIfLoaded()->window() : nullptr);
        m_previewWindowWidget = window;
        window->setObjectName(QStringLiteral("dashboardPreview"));
        const QPointer<DashboardViewController> self(this);
        window->setDataSource({ [self] { return self ? int(self->previewScreens().size()) : 0; },
            [self](int index) { return self ? self->previewItem(index) : std::nullopt; } });
        // The window's keys reach the grid first: Space closes it, the others act on the grid.
        window->setKeyHandler([self](QKeyEvent* event) {
            if (!self)
                return false;
            if (event->key() == Qt::Key_Space) {
                self->togglePreview();
                return true;
            }
            if (self->handleGridKey(event->key(), event->modifiers()))
                return true;
            // The arrows move the grid's selection, which the window follows, so that the grid
            // can be walked while the window is in front.
            switch (event->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down: {
                if (!self->m_collectionView)
                    return false;
                QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->text());
                QApplication::sendEvent(self->m_collectionView, &forwarded);
                return true;
            }
            default:
                return false;
            }
        });
        // The window is the connection's context, so the connection ends when the window is
        // destroyed; a hidden window ignores selection changes.
        connect(m_collectionView, &CollectionViewBase::selectionChanged, window, [self] {
            if (self && self->previewWindow() && self->previewWindow()->isVisible())
                self->previewWindow()->showItems(0);
        });
    }
    previewWindow()->showItems(0);
}

PreviewWindow* DashboardViewController::previewWindow() const
{
    // qobject_cast yields null both when the stored widget is gone and when it is not a
    // PreviewWindow, so callers test this result rather than m_previewWindowWidget.
    return qobject_cast<PreviewWindow*>(m_previewWindowWidget.data());
}

} // namespace Moxary
