/*
 * Tests PreferencesController's typed reads and writes over UserDefaults kept in a JSON file
 * inside a temporary folder, and RecentBarrelsController's recent list. A missing or mistyped
 * stored value reads as a fallback; comparing setters write and post a notification only when the
 * value changes; registered defaults answer missing keys but are not saved; a file that fails to
 * parse is set aside. posts() counts the notifications of one name posted while a single change
 * runs.
 */
#include <Moxary/App/PreferencesController.h>
#include <Moxary/App/RecentBarrelsController.h>
#include <Moxary/App/UserDefaults.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Members are built in declaration order, which matters: the defaults need the folder's path and
// the preferences need the defaults.
class PreferencesControllerTest : public ::testing::Test
{
protected:
    // Observes name on the default center with a local context object, runs change, removes the
    // observer and returns how many posts arrived; removing it before returning keeps the callback
    // from outliving count.
    int posts(const QString& name, const std::function<void()>& change)
    {
        int count = 0;
        QObject context;
        auto token = NotificationCenter::defaultCenter().addObserver(
            name, nullptr, &context, [&](const Notification&) { ++count; });
        change();
        NotificationCenter::defaultCenter().removeObserver(token);
        return count;
    }

    QTemporaryDir m_folder;
    // A fresh temporary folder per test means every test starts with no stored values.
    UserDefaults m_defaults { m_folder.filePath("UserDefaults.json") };
    PreferencesController m_preferences { m_defaults };
};

} // namespace

TEST_F(PreferencesControllerTest, WrongOrMissingValuesReadAsFallbacks)
{
    // 5 reads as the fallback 0 while 2 is kept, so 5 lies outside what appearance accepts; the
    // string "2" is refused for its type.
    m_defaults.setValue("Appearance", 5);
    EXPECT_EQ(m_preferences.appearance(), 0);
    m_defaults.setValue("Appearance", "2");
    EXPECT_EQ(m_preferences.appearance(), 0);
    m_defaults.setValue("Appearance", 2);
    EXPECT_EQ(m_preferences.appearance(), 2);
    // With nothing stored, these read as 2 and 0.9.
    EXPECT_EQ(m_preferences.componentExportUpdateLogic(), 2);
    EXPECT_DOUBLE_EQ(m_preferences.sketchJPGQuality(), 0.9);
    // A number where a bool is expected is refused, so the read falls back to true.
    m_defaults.setValue("ScreenGridHidden", 0);
    EXPECT_TRUE(m_preferences.screenGridHidden());
    // One non-string element makes the whole array read as empty.
    m_defaults.setValue("RecentProjectIdentifiers", QJsonArray { "a", 3 });
    EXPECT_TRUE(m_preferences.recentProjectIdentifiers().isEmpty());
}

// Traced: nothing stored gives 1; older UpdateScreens false gives 0; a refused 7 in the newer key
// falls back to UpdateScreens true, giving 1; a valid 2 in the newer key wins.
TEST_F(PreferencesControllerTest, ScreenExportUpdateLogicFallsBackToTheOlderKey)
{
    EXPECT_EQ(m_preferences.screenExportUpdateLogic(), 1);
    m_defaults.setValue("UpdateScreens", false);
    EXPECT_EQ(m_preferences.screenExportUpdateLogic(), 0);
    m_defaults.setValue("UpdateScreens", true);
    m_defaults.setValue("ScreenExportUpdateLogic", 7);
    EXPECT_EQ(m_preferences.screenExportUpdateLogic(), 1);
    m_defaults.setValue("ScreenExportUpdateLogic", 2);
    EXPECT_EQ(m_preferences.screenExportUpdateLogic(), 2);
}

// true matches what is read with nothing stored, so no post and no write; false then posts once
// and stores 0 under DockBadgePreference.
TEST_F(PreferencesControllerTest, ComparingSettersWriteAndPostOnlyOnChange)
{
    EXPECT_EQ(posts(PreferencesController::showDockBadgeDidChange,
                  [&] { m_preferences.setShowDockBadge(true); }),
        0);
    EXPECT_FALSE(m_defaults.hasStoredValue("DockBadgePreference"));
    EXPECT_EQ(posts(PreferencesController::showDockBadgeDidChange,
                  [&] { m_preferences.setShowDockBadge(false); }),
        1);
    EXPECT_EQ(m_defaults.value("DockBadgePreference").toInt(-1), 0);
    EXPECT_EQ(posts(PreferencesController::screenGridHiddenDidChange,
                  [&] { m_preferences.setScreenGridHidden(true); }),
        1);
    EXPECT_TRUE(m_defaults.hasStoredValue("ScreenGridHidden"));
}

TEST_F(PreferencesControllerTest, RegisteredDefaultsAnswerForMissingKeysAndTypesSurviveReload)
{
    // Registered values answer only while the key has nothing stored.
    m_defaults.registerDefaults(
        QJsonObject { { "SketchImportSortingType", 3 }, { "FlowTabClicked", true } });
    EXPECT_EQ(m_preferences.sketchImportSortingType(), 3);
    EXPECT_TRUE(m_preferences.flowTabClicked());
    m_preferences.setFlowTabClicked(false);
    m_preferences.setSketchJPGQuality(0.5);
    m_preferences.setRecentProjectIdentifiers({ "a", "b", "a" });

    // A second UserDefaults on the same path finds the setters' values already on disk while
    // m_defaults is still alive, with the bool and double types intact and the duplicate "a"
    // dropped.
    UserDefaults reloaded(m_folder.filePath("UserDefaults.json"));
    PreferencesController again(reloaded);
    EXPECT_FALSE(again.flowTabClicked());
    EXPECT_DOUBLE_EQ(again.sketchJPGQuality(), 0.5);
    EXPECT_EQ(again.recentProjectIdentifiers(), QStringList({ "a", "b" }));
    // Registered values are never written to the file.
    EXPECT_EQ(again.sketchImportSortingType(), 0);
}

// Constructing UserDefaults on a file holding invalid JSON yields no stored values and leaves a
// file at the same path with ".unreadable" added.
TEST_F(PreferencesControllerTest, AnUnreadableFileIsKeptAside)
{
    const QString path = m_folder.filePath("broken.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.hasStoredValue("Appearance"));
    EXPECT_TRUE(QFile::exists(path + ".unreadable"));
}

TEST_F(PreferencesControllerTest, TheResourceDefaultsLoad)
{
    // The resource defaults give ScreenGridHidden a bool value.
    UserDefaults defaults;
    defaults.registerResourceDefaults();
    EXPECT_TRUE(defaults.value("ScreenGridHidden").isBool());
}

TEST_F(PreferencesControllerTest, RecentBarrelsKeepTenMostRecentFirst)
{
    // Adds "0" to "10", eleven projects, then "5" again: the list keeps ten, "5" moves to the
    // front without a second entry, and "0", the oldest, drops out; the styleguide list stays
    // untouched.
    for (int i = 0; i < 11; ++i)
        RecentBarrelsController::addProject(QString::number(i), m_preferences);
    RecentBarrelsController::addProject("5", m_preferences);
    const QStringList projects = m_preferences.recentProjectIdentifiers();
    ASSERT_EQ(projects.size(), 10);
    EXPECT_EQ(projects.first(), "5");
    EXPECT_EQ(projects.count("5"), 1);
    EXPECT_FALSE(projects.contains("0"));
    EXPECT_TRUE(m_preferences.recentStyleguideIdentifiers().isEmpty());
}
