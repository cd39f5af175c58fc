#include "ScreenVersionsPane.h"

#include <Quendle/Screen.h>
#include <Quendle/Version.h>

#include <QWidget>

namespace Moxary {

ScreenVersionsPane::ScreenVersionsPane(ScreenVersionsViewController::Services services)
    : m_controller(std::make_unique<ScreenVersionsViewController>(nullptr, std::move(services)))
{
    QObject::connect(m_controller.get(), &ScreenVersionsViewController::selectionDidChange,
        m_controller.get(), [this] {
            if (m_handler)
                m_handler(m_controller->selectedVersion());
        });
}

// The controller removes its view, wherever the window put it.
ScreenVersionsPane::~ScreenVersionsPane() = default;

QWidget* ScreenVersionsPane::paneWidget()
{
    return m_controller->view();
}

void ScreenVersionsPane::showScreen(const std::shared_ptr<Quendle::Screen>& screen,
    const std::shared_ptr<Quendle::Version>& version)
{
    if (screen != m_controller->screen())
        m_controller->setScreen(screen);
    if (version)
        m_controller->selectVersion(*version);
}

} // namespace Moxary
