/*
 * Runs a command only while its rule allows it. The optional rules for title, visibility and check
 * mark are applied when a followed menu opens, and items are re-enabled when it closes so their
 * shortcuts keep firing.
 */
#include "CommandAction.h"

#include <QMenu>

namespace Moxary {

CommandAction::CommandAction(
    const QString& text, std::function<bool()> rule, std::function<void()> perform, QObject* parent)
    : QAction(text, parent)
    , m_rule(std::move(rule))
    , m_perform(std::move(perform))
{
    connect(this, &QAction::triggered, this, &CommandAction::run);
}

void CommandAction::setStateRule(std::function<bool()> state)
{
    m_state = std::move(state);
    // The action is checkable only while a state rule exists; clearing the rule also removes the
    // check mark.
    setCheckable(m_state != nullptr);
}

void CommandAction::setTitleRule(std::function<std::optional<QString>()> title)
{
    m_title = std::move(title);
}

void CommandAction::setVisibilityRule(std::function<bool()> visible)
{
    m_visible = std::move(visible);
}

void CommandAction::refresh()
{
    if (m_title) {
        // A title rule that answers none leaves the current text in place.
        if (const auto title = m_title())
            setText(*title);
    }
    if (m_visible)
        setVisible(m_visible());
    // The check mark is set first: it shows also on a disabled item.
    if (m_state)
        setChecked(m_state());
    // Enabling comes last so the visibility and check mark are settled even when the rule disables
    // the item.
    setEnabled(ruleAllows());
}

void CommandAction::run()
{
    // The rule is asked afresh on every trigger because a shortcut may fire while the action is
    // still enabled from an earlier menu close.
    if (!ruleAllows())
        return;
    if (m_perform)
        m_perform();
    // A checkable action flips its own mark when triggered; the rule decides it.
    if (m_state)
        setChecked(m_state());
}

void CommandAction::followMenu(QMenu* menu)
{
    const auto each = [menu](const std::function<void(CommandAction*)>& apply) {
        for (QAction* action : menu->actions()) {
            if (auto* command = qobject_cast<CommandAction*>(action))
                apply(command);
        }
    };
    connect(menu, &QMenu::aboutToShow, menu, [each] { each(&CommandAction::refresh); });
    // Re-enabling on hide undoes a "no" shown while the menu was open, so `run` alone guards a
    // later shortcut.
    connect(menu, &QMenu::aboutToHide, menu,
        [each] { each([](CommandAction* command) { command->setEnabled(true); }); });
}

} // namespace Moxary
