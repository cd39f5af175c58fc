#pragma once

#include "LogController.h"

#include <chrono>

namespace Brindlet {

class Command;
struct DetachSymbolInstancesAction;

// Replaces the symbol instances of chosen artboards and symbol masters in a working copy of a
// design file by plain groups, marks the layers it touches with user info that the document
// reader picks up again, and saves the copy.
class DetachSymbolInstancesController
{
public:
    // How long the run waits for the host to finish saving before it gives up on the save.
    static constexpr std::chrono::seconds saveTimeout { 300 };
    // The document type the working copy is saved as.
    static constexpr const char* savedDocumentType = "com.bohemiancoding.sketch.drawing.single";

    static void detachSymbolInstancesWithAction(
        const DetachSymbolInstancesAction& action, Command& command, Logs& logs);
};

} // namespace Brindlet
