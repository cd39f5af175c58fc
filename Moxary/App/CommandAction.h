#pragma once

#include <QAction>

#include <functional>
#include <optional>

class QMenu;

namespace Moxary {

// A menu command shared by the menu bar and its shortcut. Its rule says whether the command can
// run now. A menu shows the rule's answer while it is open; a shortcut fires without opening its
// menu, so outside an open menu the action stays enabled (a disabled action would swallow its
// shortcut on a stale answer), the rule is asked again every time the command is triggered, and
// a command whose rule says no does nothing.
class CommandAction : public QAction
{
    Q_OBJECT
public:
    CommandAction(const QString& text, std::function<bool()> rule, std::function<void()> perform,
        QObject* parent = nullptr);

    // A check mark shown while `state` holds, set with the enabled state.
    void setStateRule(std::function<bool()> state);
    // A title decided when the menu opens (none keeps the current one).
    void setTitleRule(std::function<std::optional<QString>()> title);
    // Whether the item shows in its menu at all.
    void setVisibilityRule(std::function<bool()> visible);
    // Sets the enabled state (and check mark) from the rules.
    void refresh();
    // Shows the commands of the menu by their rules while it is open, and leaves them enabled for
    // their shortcuts once it closes.
    static void followMenu(QMenu* menu);
    bool ruleAllows() const { return !m_rule || m_rule(); }

private:
    void run();

    std::function<bool()> m_rule;
    std::function<void()> m_perform;
    std::function<bool()> m_state;
    std::function<std::optional<QString>()> m_title;
    std::function<bool()> m_visible;
};

} // namespace Moxary
