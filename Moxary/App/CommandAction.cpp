#include "CommandAction.h"

namespace Moxary {

CommandAction::CommandAction(
    const QString& text, std::function<bool()> rule, std::function<void()> perform, QObject* parent)
    : QAction(text, parent)
    , m_rule(std::move(rule))
    , m_perform(std::move(perform))
{
    connect(this, &QAction::triggered, this, &CommandAction::run);
}

void CommandAction::refresh()
{
    setEnabled(ruleAllows());
}

void CommandAction::run()
{
    if (!ruleAllows()) {
        setEnabled(false);
        return;
    }
    if (m_perform)
        m_perform();
}

} // namespace Moxary
