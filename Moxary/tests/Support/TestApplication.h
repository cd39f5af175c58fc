#pragma once

#include <Moxary/Foundation/CryptoLifetime.h>

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace Moxary::Testing {

// One QCoreApplication for the test program, with settings and standard folders in a temporary
// place so that no test touches the user's own files.
class TestApplication : public ::testing::Environment
{
public:
    // Made while the program starts, before anything uses OpenSSL.
    TestApplication() { keepCryptoUntilExit(); }

    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", (m_home->path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (m_home->path() + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home->path() + QStringLiteral("/config")).toUtf8());
        static int argc = 1;
        static char name[] = "moxary-tests";
        static char* argv[] = { name, nullptr };
        m_application = std::make_unique<QCoreApplication>(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("MoxaryTests"));
        QCoreApplication::setApplicationName(QStringLiteral("MoxaryTests"));
    }

    void TearDown() override
    {
        // Work still running on the thread pool (decoding, logging) must end before the statics it
        // touches are destroyed at exit.
        QThreadPool::globalInstance()->waitForDone();
        m_application.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QCoreApplication> m_application;
};

// Resets the application's settings store before each test that uses it.
inline void clearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

} // namespace Moxary::Testing
