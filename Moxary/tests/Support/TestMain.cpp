/*
 * Registers a TestApplication as googletest's global environment at program start.
 */
#include <Moxary/tests/Support/TestApplication.h>

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new Moxary::Testing::TestApplication);

} // namespace
