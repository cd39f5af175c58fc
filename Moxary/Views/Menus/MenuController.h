#pragma once

#include "MenuItem.h"

#include <QObject>

#include <functional>
#include <memory>

class QMenu;
class QPoint;

namespace Moxary {

// Shows a list of MenuItem values as a pop-up menu and reports the user's choice once: the index
// of the chosen entry within its own menu, and for entries of submenus the positions of the
// submenus from the top level down; -1 and no path when the menu closed without a choice.
//
//     m_menu = std::make_unique<MenuController>(items);
//     m_menu->popUp(button->rect().bottomLeft(), button, this, [this](int index, auto path) { ... });
//
// The view that offers the menu keeps the controller while the menu may show; a new pop-up
// replaces the completion of the previous one.
class MenuController : public QObject
{
    Q_OBJECT

public:
    using IndexPath = std::vector<int>;
    using Completion = std::function<void(int index, std::optional<IndexPath> indexPath)>;

    explicit MenuController(const std::vector<MenuItem>& items, QObject* parent = nullptr);
    ~MenuController() override;

    QMenu* menu() const { return m_menu.get(); }
    // One action per top-level entry, in order.
    const QList<QAction*>& items() const { return m_items; }

    // Pops the menu up with its first entry at `point` of `view` (the menu's own position when
    // there is no entry). Returns at once; the completion runs when the user chose or dismissed,
    // and not at all once `context` is gone.
    void popUp(const QPoint& point, QWidget* view, QObject* context, Completion completion);

private:
    void chosen(QAction* action);
    void closed();
    void connectEntries(QMenu* menu);

    std::unique_ptr<QMenu> m_menu;
    QList<QAction*> m_items;
    Completion m_completion;
    QPointer<QObject> m_context;
    bool m_hasContext = false;
    bool m_reported = true;
};

} // namespace Moxary
