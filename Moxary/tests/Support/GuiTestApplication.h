#pragma once

#include <Moxary/Foundation/CryptoLifetime.h>

#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/Motion.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace Moxary::Testing {

// The font every widget test lays out with; the project's install script brings it.
inline constexpr const char* testFontFamily = "DejaVu Sans";

// One QApplication for a widget test program, offscreen, with a fixed locale, time zone and font so
// that sizes, texts and pixels do not depend on the machine, and with settings and standard folders in
// a temporary place. Animations are instant and the appearance is light.
class GuiTestApplication : public ::testing::Environment
{
public:
    // Made while the program starts, before anything uses OpenSSL.
    GuiTestApplication() { keepCryptoUntilExit(); }

    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TZ", "UTC");
        ::tzset();
        qputenv("LANG", "en_US.UTF-8");
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", (m_home->path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (m_home->path() + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home->path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (m_home->path() + QStringLiteral("/runtime")).toUtf8());
        static int argc = 1;
        static char name[] = "moxary-gui-tests";
        static char* argv[] = { name, nullptr };
        m_application = std::make_unique<QApplication>(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("MoxaryTests"));
        QApplication::setApplicationName(QStringLiteral("MoxaryTests"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        QFont font(QString::fromLatin1(testFontFamily));
        font.setPixelSize(13);
        font.setHintingPreference(QFont::PreferNoHinting);
        QApplication::setFont(font);
        ASSERT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(testFontFamily)))
            << "the test font is missing: run scripts/install-deps.sh";

        // Animations end at once and delays are zero; colours resolve against the light table.
        Motion::setInstant(true);
        Appearance::shared().setMode(Appearance::Mode::light);
        // Menus, combo boxes and tool tips appear at once.
        for (auto effect : { Qt::UI_AnimateMenu, Qt::UI_FadeMenu, Qt::UI_AnimateCombo,
                 Qt::UI_AnimateTooltip, Qt::UI_FadeTooltip, Qt::UI_AnimateToolBox }) {
            QApplication::setEffectEnabled(effect, false);
        }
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
    std::unique_ptr<QApplication> m_application;
};

} // namespace Moxary::Testing
