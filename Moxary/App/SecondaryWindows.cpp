/*
 * Keeps per-kind registries of windows held through QPointer: keyed kinds map each key to at most
 * one window, and single kinds hold one slot each. Every window is set to delete on close. A keyed
 * entry is removed when its widget is destroyed, while a single slot simply becomes null through
 * its QPointer. The destructor closes whatever is still open.
 */
#include "SecondaryWindows.h"

#include <QGuiApplication>
#include <QScreen>

namespace Moxary {

SecondaryWindows::SecondaryWindows(QObject* parent)
    : QObject(parent)
{ }

SecondaryWindows::~SecondaryWindows()
{
    closeAll();
}

void SecondaryWindows::keep(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
}

void SecondaryWindows::centre(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // If there is no screen at all, the window stays where it is.
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QWidget* SecondaryWindows::showKeyed(Keyed kind, const QString& key, const Factory& make)
{
    auto& windows = m_keyed[static_cast<int>(kind)];
    // operator[] inserts an empty slot for a new key; the slot is removed again if the factory
    // returns nothing.
    QPointer<QWidget>& window = windows[key];
    if (!window) {
        window = make ? make() : nullptr;
        if (!window) {
            windows.remove(key);
            return nullptr;
        }
        keep(window);
        // The handler looks the slot up again by kind and key, because the hash may have rehashed
        // since then and the reference above would no longer be valid.
        connect(window, &QObject::destroyed, this, [this, kind, key, raw = window.data()] {
            auto& open = m_keyed[static_cast<int>(kind)];
            // A later window of the same key stays.
            if (open.value(key).isNull() || open.value(key).data() == raw)
                open.remove(key);
        });
        window->show();
        centre(window);
    }
    window->show();
    window->raise();
    return window;
}

QWidget* SecondaryWindows::showSingle(
    Single kind, const Factory& make, std::optional<QPoint> point, Anchor anchor)
{
    QPointer<QWidget>& window = m_single[static_cast<int>(kind)];
    // The previous window is closed and, since it deletes on close, freed; its slot is then
    // overwritten.
    if (window)
        window->close();
    window = make ? make() : nullptr;
    if (!window)
        return nullptr;
    keep(window);
    if (kind == Single::memberDetails) {
        window->setMinimumSize(memberDetailsMinimumSize);
        window->resize(memberDetailsMinimumSize);
    }
    // Placed once shown: the frame's size is known only then.
    window->show();
    if (!point) {
        centre(window);
    } else {
        const QRect frame = window->frameGeometry();
        // Bottom-left anchoring lifts the window by its frame height: a point at y 500 with a
        // frame 200 high puts the window's top at 300.
        window->move(
            anchor == Anchor::topLeft ? *point : QPoint(point->x(), point->y() - frame.height()));
    }
    return window;
}

QWidget* SecondaryWindows::keyed(Keyed kind, const QString& key) const
{
    return m_keyed[static_cast<int>(kind)].value(key);
}

QWidget* SecondaryWindows::single(Single kind) const
{
    return m_single[static_cast<int>(kind)];
}

void SecondaryWindows::closeAll()
{
    for (auto& windows : m_keyed) {
        // The values are copied first, because closing windows can remove entries from the hash
        // being walked.
        const auto open = windows.values();
        for (const QPointer<QWidget>& window : open) {
            if (window)
                window->close();
        }
    }
    for (QPointer<QWidget>& window : m_single) {
        if (window)
            window->close();
    }
}

} // namespace Moxary
