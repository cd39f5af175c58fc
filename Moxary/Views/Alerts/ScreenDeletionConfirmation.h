#pragma once

#include <Moxary/Controllers/Screens/ModelActionContext.h>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace Quendle {
class Project;
class Screen;
} // namespace Quendle

namespace Moxary {

// "Delete Screen" wherever it is offered: the question waits for the open-notes answer, so that
// nobody confirms before reading it, and every failure (the check or the deletion) shows the
// shared error alert. Nothing happens once `context` is gone; `window` is asked each time an alert
// shows, so it may follow a view that was loaded meanwhile.
struct ScreenDeletionConfirmation
{
    static void run(std::function<QWidget*()> window, const std::shared_ptr<Quendle::Project>& project,
        const std::vector<std::shared_ptr<Quendle::Screen>>& screens, QObject* context,
        const ModelActionContext& actions);
};

} // namespace Moxary
