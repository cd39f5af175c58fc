#include "MenuController.h"

#include <QMenu>
#include <QWidgetAction>

namespace Moxary {

MenuController::MenuController(const std::vector<MenuItem>& items, QObject* parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
{
    for (const MenuItem& item : items) {
        QAction* action = item.makeAction(m_menu.get());
        m_menu->addAction(action);
        m_items.push_back(action);
    }
    connectEntries(m_menu.get());
    connect(m_menu.get(), &QMenu::aboutToHide, this, [this] {
        // The menu hides before the chosen action fires: decide once the event loop turns.
        QMetaObject::invokeMethod(this, &MenuController::closed, Qt::QueuedConnection);
    });
}

MenuController::~MenuController() = default;

// Every ordinary entry at every depth reports its choice; entries of deeper submenus too, so a
// choice there is never taken for a dismissal.
void MenuController::connectEntries(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (QMenu* submenu = action->menu())
            connectEntries(submenu);
        else if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action))
            connect(action, &QAction::triggered, this, [this, action] { chosen(action); });
    }
}

void MenuController::popUp(const QPoint& point, QWidget* view, QObject* context, Completion completion)
{
    m_completion = std::move(completion);
    m_context = context;
    m_hasContext = context != nullptr;
    m_reported = false;
    const QPoint global = view ? view->mapToGlobal(point) : point;
    m_menu->popup(global, m_items.isEmpty() ? nullptr : m_items.first());
}

void MenuController::chosen(QAction* action)
{
    if (m_reported || !m_completion)
        return;
    std::optional<IndexPath> path;
    int index = -1;
    // The entry's position in its own menu, then each submenu's position in the menu above it,
    // up to the top level. An entry outside this menu reports no choice.
    const auto* holder = qobject_cast<const QMenu*>(action->parent());
    if (holder)
        index = int(holder->actions().indexOf(action));
    IndexPath positions;
    while (holder && holder != m_menu.get()) {
        const auto* above = qobject_cast<const QMenu*>(holder->parentWidget());
        const qsizetype position = above ? above->actions().indexOf(holder->menuAction()) : -1;
        if (position < 0)
            holder = nullptr;
        else
            positions.insert(positions.begin(), int(position));
        holder = position < 0 ? nullptr : above;
    }
    if (!holder || index < 0)
        index = -1;
    else if (!positions.empty())
        path = std::move(positions);
    m_reported = true;
    if (m_hasContext && !m_context)
        return;
    auto completion = m_completion;
    completion(index, path);
}

void MenuController::closed()
{
    if (m_reported)
        return;
    m_reported = true;
    if (!m_completion || (m_hasContext && !m_context))
        return;
    auto completion = m_completion;
    completion(-1, std::nullopt);
}

} // namespace Moxary
