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
    setCheckable(m_state != nullptr);
}

void CommandAction::refresh()
{
    // The check mark is set first: it shows also on a disabled item.
    if (m_state)
        setChecked(m_state());
    setEnabled(ruleAllows());
}

void CommandAction::run()
{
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
    connect(menu, &QMenu::aboutToHide, menu,
        [each] { each([](CommandAction* command) { command->setEnabled(true); }); });
}

} // namespace Moxary
