#pragma once

#include <functional>

class QObject;
class QString;
class QWidget;

namespace Moxary {

// Asks for the folder an export goes to, as a sheet of `window`; `picked` runs with the chosen
// path while `context` lives, and never when the user cancels.
void pickExportFolder(QWidget* window, QObject* context, std::function<void(const QString&)> picked);

} // namespace Moxary
