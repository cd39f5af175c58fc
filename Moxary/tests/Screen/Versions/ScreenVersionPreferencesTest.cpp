/*
 * Tests ScreenVersionPreferencesController, which keeps per-version settings as a list of maps
 * under the QSettings key "Versions", each map holding an "Identifier" and named values such as
 * "Hints" or "HintDisplayCounts". Settings are cleared before and after every test so that no
 * stored list leaks between tests.
 */
#include <Moxary/Screen/Versions/ScreenVersionPreferencesController.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QSettings>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

class ScreenVersionPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override { Testing::clearSettings(); }
    void TearDown() override { Testing::clearSettings(); }

    // Reads the stored value back as a list, for checking what the controller wrote.
    static QVariantList stored() { return QSettings().value("Versions").toList(); }
};

TEST_F(ScreenVersionPreferencesTest, aDamagedStoreStartsEmptyAndIsOverwritten)
{
    // A string is stored where a list belongs: the controller reads no hints, and its first write
    // replaces the string with a one-entry list.
    QSettings().setValue("Versions", "not a list");
    ScreenVersionPreferencesController preferences;
    EXPECT_TRUE(preferences.hints("v1").isEmpty());
    preferences.setHints({ { "compare", true } }, "v1");
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().front().toMap().value("Identifier"), "v1");
    // A fresh controller reads the value back, so the write reached QSettings.
    EXPECT_EQ(ScreenVersionPreferencesController().hints("v1"),
        (QMap<QString, bool> { { "compare", true } }));
}

TEST_F(ScreenVersionPreferencesTest, theFirstEntryOfAVersionIsReadAndWritten)
{
    // The first entry has a non-string identifier, and two entries share "v1"; reads and writes go
    // to the first "v1" entry, and the other entries stay as they were.
    QSettings().setValue("Versions",
        QVariantList { QVariantMap { { "Identifier", 7 } },
            QVariantMap {
                { "Identifier", "v1" }, { "HintDisplayCounts", QVariantMap { { "h", 2 } } } },
            QVariantMap {
                { "Identifier", "v1" }, { "HintDisplayCounts", QVariantMap { { "h", 9 } } } } });
    ScreenVersionPreferencesController preferences;
    EXPECT_EQ(preferences.hintDisplayCounts("v1").value("h"), 2);
    preferences.setHintDisplayCounts({ { "h", 3 } }, "v1");
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(stored().at(1).toMap().value("HintDisplayCounts").toMap().value("h"), 3);
    EXPECT_EQ(stored().at(2).toMap().value("HintDisplayCounts").toMap().value("h"), 9);
}

TEST_F(ScreenVersionPreferencesTest, unchangedHintsAreNotWrittenAndClearingAddsNoEntry)
{
    ScreenVersionPreferencesController preferences;
    preferences.setHints({ { "h", false } }, "v1");
    // The store is overwritten behind the controller's back to detect whether the repeated,
    // unchanged write touches QSettings; it does not.
    QSettings().setValue("Versions", "changed elsewhere");
    preferences.setHints({ { "h", false } }, "v1");
    EXPECT_EQ(QSettings().value("Versions").toString(), "changed elsewhere");

    Testing::clearSettings();
    ScreenVersionPreferencesController fresh;
    // Clearing a value that was never set creates no "Versions" key, and setting then clearing a
    // value leaves it invalid.
    fresh.setValue({}, "Hints", "v2");
    EXPECT_FALSE(QSettings().contains("Versions"));
    fresh.setValue(QVariantMap { { "h", true } }, "Hints", "v2");
    fresh.setValue({}, "Hints", "v2");
    EXPECT_FALSE(fresh.value("Hints", "v2").isValid());
}

} // namespace
