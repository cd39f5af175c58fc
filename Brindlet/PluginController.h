#pragma once

#include "Export.h"

#include <string>
#include <string_view>

namespace Brindlet {

class Command;

// The plug-in's one entry point.
class PluginController
{
public:
    // Takes the action dictionary as JSON text and the running command, does the action
    // synchronously and answers {"logs": [...]} as JSON text. Never throws.
    BRINDLET_EXPORT static std::string runActionWithDictionary(
        std::string_view dictionary, Command& command);
};

} // namespace Brindlet
