/*
 * Registers a GuiTestApplication as googletest's global environment at program start.
 */
#include <Moxary/tests/Support/GuiTestApplication.h>

namespace {

const auto* environment
    = ::testing::AddGlobalTestEnvironment(new Moxary::Testing::GuiTestApplication);

} // namespace
