#pragma once

#include <memory>

namespace Quendle {
class Barrel;
class VirtualComponentDump;
} // namespace Quendle

namespace Moxary {

class NetworkClient;

namespace VirtualComponentActions {

// Tells the service which components an import's design uses without uploading them. Only a
// project keeps them; a styleguide sends nothing. A refusal is logged and otherwise ignored:
// nothing in the loaded model depends on it.
void pushVirtualComponents(const Quendle::Barrel& barrel, const Quendle::VirtualComponentDump& dump,
    NetworkClient& client);

} // namespace VirtualComponentActions

} // namespace Moxary
