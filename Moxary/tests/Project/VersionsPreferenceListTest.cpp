#include <Moxary/Controllers/Preferences/PreferenceList.h>
#include <Moxary/Controllers/Preferences/PreferenceValues.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <QSettings>

#include <gtest/gtest.h>

using namespace Moxary;

// The versions' hint records live in one list of the user's settings. One element that does not
// read as a record (another tool, an older build, a damaged file) must not cost the others theirs.
TEST(VersionsPreferenceListTest, OneMalformedElementLeavesTheOthersReadableAndWrittenBack)
{
    const QVariantMap first { { "Identifier", "v1" }, { "Hints", QVariantMap { { "compare", true } } } };
    const QVariantMap second { { "Identifier", "v2" }, { "HintDisplayCounts", QVariantMap { { "compare", 3 } } } };
    const QVariant malformed[] = {
        QVariant(QStringLiteral("not a record")),
        QVariant(42),
        QVariant(QVariantList { "v1" }),
        QVariant(QVariantMap { { "Hints", QVariantMap { { "compare", false } } } }),
        QVariant(QVariantMap { { "Identifier", 7 }, { "Hints", QVariantMap { { "compare", false } } } }),
        QVariant(QVariantMap { { "Identifier", QVariantList { "v1" } } }),
        QVariant(),
    };
    for (const auto& odd : malformed) {
        Testing::clearSettings();
        QSettings().setValue("Versions", QVariantList { odd, first, second });
        PreferenceList versions(QStringLiteral("Versions"));
        const auto hints = PreferenceValues::dictionary(versions.value("Hints", "v1"));
        ASSERT_TRUE(hints) << odd.typeName();
        EXPECT_EQ(hints->value("compare"), true);
        EXPECT_EQ(PreferenceValues::dictionary(versions.value("HintDisplayCounts", "v2"))->value("compare"), 3);

        versions.setDictionary(QVariantMap { { "compare", false } }, "Hints", "v1");
        const QVariantList stored = QSettings().value("Versions").toList();
        ASSERT_EQ(stored.size(), 3) << odd.typeName();
        // The odd element stays where it was; the other record is untouched.
        EXPECT_EQ(stored.at(0).isValid(), odd.isValid());
        EXPECT_EQ(stored.at(2).toMap(), second);
        EXPECT_EQ(stored.at(1).toMap().value("Hints").toMap().value("compare"), false);
        EXPECT_EQ(PreferenceList(QStringLiteral("Versions")).value("HintDisplayCounts", "v2").toMap().value("compare"), 3);
    }
    // A stored value that is no list at all reads as empty and is replaced by the first write.
    Testing::clearSettings();
    QSettings().setValue("Versions", QStringLiteral("damaged"));
    PreferenceList versions(QStringLiteral("Versions"));
    EXPECT_FALSE(versions.value("Hints", "v1").isValid());
    versions.setDictionary(QVariantMap { { "compare", true } }, "Hints", "v1");
    EXPECT_EQ(QSettings().value("Versions").toList().size(), 1);
    Testing::clearSettings();
}
