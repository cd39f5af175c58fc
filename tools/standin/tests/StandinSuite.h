#pragma once

#include <gtest/gtest.h>

namespace Moxary::Standin {
class StandinServer;
} // namespace Moxary::Standin

namespace Moxary::Standin::Testing {

// A suite whose tests share one stand-in, started once for the suite and emptied before each test.
class StandinSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static StandinServer* server;
};

} // namespace Moxary::Standin::Testing
