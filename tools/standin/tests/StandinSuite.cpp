/*
 * Keeps one server for a whole test suite: created and started before the first test, reset before
 * every test, and deleted after the last.
 */
#include "StandinSuite.h"

#include "StandinTestClient.h"

#include <tools/standin/StandinServer.h>

namespace Moxary::Standin::Testing {

StandinServer* StandinSuite::server = nullptr;

void StandinSuite::SetUpTestSuite()
{
    ensureApplication();
    server = new StandinServer();
    QString error;
    ASSERT_TRUE(server->start(&error)) << error.toStdString();
}

void StandinSuite::TearDownTestSuite()
{
    delete server;
    server = nullptr;
}

void StandinSuite::SetUp()
{
    server->reset();
}

} // namespace Moxary::Standin::Testing
