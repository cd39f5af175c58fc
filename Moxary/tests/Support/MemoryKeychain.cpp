#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/tests/Support/MemorySecretStore.h>

namespace {

// Test programs run side by side under one Secret Service: each keeps its stored values (the
// signed-in user among them) in memory instead, so no program reads what another one stored. The
// tests of the Secret Service itself make their store explicitly.
const bool memoryKeychain = [] {
    Moxary::KeychainController::setDefaultStoreMaker(
        [] { return std::make_shared<Moxary::Testing::MemorySecretStore>(); });
    return true;
}();

} // namespace
