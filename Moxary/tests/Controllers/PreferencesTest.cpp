/*
 * Tests BarrelPreferencesController and WorkspacePreferencesController, which keep preferences as
 * lists of dictionaries under the QSettings keys Barrels and Workspaces, each dictionary matched
 * by its Identifier. The tests seed QSettings directly, read through a controller and then inspect
 * what was written back. They check that damaged or mistyped entries read as defaults without
 * being lost, that setting a default writes nothing, and that changes post notifications and send
 * Tracker events to a recording client. SetUp and TearDown clear the settings and swap the tracker
 * client, so no test sees another's state.
 */
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Foundation/Color+Hexadecimal.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/TestApplication.h>
#include <Quendle/Color.h>

#include <QSettings>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace Moxary;

namespace {

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::clearSettings();
        analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
        Tracker::setClient(analytics);
        Tracker::setSendsEvents(true);
    }
    void TearDown() override
    {
        Tracker::setClient(nullptr);
        Testing::clearSettings();
    }

    // Reads a stored list directly, without the controllers, so a test can see what was actually
    // written.
    static QVariantList stored(const char* key)
    {
        return QSettings().value(QLatin1String(key)).toList();
    }

    std::shared_ptr<Testing::RecordingAnalyticsClient> analytics;
    // s1 and w1 come back as styleguide_id and workspace_id in the analytics groups checked below.
    const PreferencesBarrel macStyleguide { QStringLiteral("s1"), BarrelPlatform::macOS, nullptr,
        true, QStringLiteral("w1") };
    const PreferencesBarrel project { QStringLiteral("p1"), std::nullopt, nullptr, false,
        std::nullopt };
};

} // namespace

TEST_F(PreferencesTest, OneDamagedElementDoesNotCostTheOthersTheirPreferences)
{
    // The seeds are a non-dictionary, an entry whose Identifier is a number, and two entries for
    // p1.
    const QVariantList barrels {
        QStringLiteral("not a dictionary"),
        QVariantMap { { QStringLiteral("Identifier"), 7 },
            { QStringLiteral("NoteKind"), QStringLiteral("x") } },
        QVariantMap { { QStringLiteral("Identifier"), QStringLiteral("p1") },
            { QStringLiteral("MagnificationLevel"), 2.0 } },
        QVariantMap { { QStringLiteral("Identifier"), QStringLiteral("p1") },
            { QStringLiteral("MagnificationLevel"), 3.0 } },
    };
    QSettings().setValue(QStringLiteral("Barrels"), barrels);

    BarrelPreferencesController preferences;
    // 2.0 comes from the first of the two p1 entries.
    EXPECT_EQ(preferences.magnificationLevel(project), 2.0);
    // s1 has no entry, so a fifth dictionary is appended, and the damaged elements and the second
    // p1 entry are kept as they were.
    preferences.setValue(0.5, QStringLiteral("OverlayMagnificationLevel"), macStyleguide);

    const QVariantList written = stored("Barrels");
    ASSERT_EQ(written.size(), 5);
    EXPECT_EQ(written.mid(0, 2), barrels.mid(0, 2));
    EXPECT_EQ(written[3], barrels[3]);
    EXPECT_EQ(written[4].toMap(),
        (QVariantMap { { QStringLiteral("Identifier"), QStringLiteral("s1") },
            { QStringLiteral("OverlayMagnificationLevel"), 0.5 } }));
    // And a fresh controller reads what was written.
    EXPECT_EQ(BarrelPreferencesController().overlayMagnificationLevel(macStyleguide), 0.5);
}

TEST_F(PreferencesTest, MistypedValuesReadAsDefaultsAndSettingADefaultStoresNothing)
{
    // Each value has the wrong type or spelling for its key, so each getter below returns its
    // default.
    QSettings().setValue(QStringLiteral("Barrels"),
        QVariantList { QVariantMap { { QStringLiteral("Identifier"), QStringLiteral("p1") },
            { QStringLiteral("ColorRepresentation"), 7 },
            { QStringLiteral("MagnificationLevel"), QStringLiteral("2") },
            { QStringLiteral("ConnectorEndPointStyle"), QStringLiteral("POINT") },
            { QStringLiteral("AssetNamingConvention"), 9 },
            { QStringLiteral("BitmapAssetFormat"), QStringLiteral("PNG") } } });
    BarrelPreferencesController preferences;
    int posted = 0;
    // The count stays at zero unless a colour representation change is posted.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        QLatin1String(BarrelPreferencesController::colorRepresentationDidChangeNotification),
        nullptr, nullptr, [&](const Notification&) { ++posted; });

    EXPECT_EQ(preferences.colorRepresentation(project), ColorRepresentation::automatic);
    EXPECT_EQ(preferences.magnificationLevel(project), 1.0);
    EXPECT_EQ(preferences.connectorEndPointStyle(project), ConnectorEndPointStyle::arrow);
    EXPECT_EQ(preferences.assetNamingConvention(project), AssetNamingConvention::none);
    EXPECT_EQ(preferences.bitmapAssetFormat(project), std::nullopt);
    // s1 has no stored entry, yet its asset options read 7.
    EXPECT_EQ(preferences.assetOptions(macStyleguide).rawValue, 7);
    const QVariantList before = stored("Barrels");
    // Each setter is given the value its getter already returns, so nothing is stored, posted or
    // sent.
    preferences.setColorRepresentation(ColorRepresentation::automatic, project);
    preferences.setConnectorEndPointStyle(ConnectorEndPointStyle::arrow, project);
    preferences.setAssetOptions(AssetOptions { 7 }, macStyleguide);
    preferences.setHints({}, macStyleguide);
    EXPECT_EQ(stored("Barrels"), before);
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(analytics->events.empty());

    // One real colour change posts once. The bitmap format is stored as lowercase png, while the
    // stored uppercase PNG was not recognised.
    preferences.setColorRepresentation(ColorRepresentation::rgba, project);
    preferences.setBitmapAssetFormat(AssetFormat::png, project);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(preferences.value(QStringLiteral("BitmapAssetFormat"), project),
        QVariant(QStringLiteral("png")));
    // The observer captures locals by reference, so it is removed before they go out of scope.
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(PreferencesTest, IdentifierListsInsertOnceAndRemoveFirstOccurrences)
{
    BarrelPreferencesController preferences;
    // The repeated a in the argument is dropped and first-seen order is kept: a, b.
    preferences.insertCollapsedSectionIdentifiers(
        { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a") }, project);
    EXPECT_EQ(preferences.collapsedSectionIdentifiers(project),
        (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    const QVariantList before = stored("Barrels");
    // Inserting an identifier that is present and removing one that is absent both leave storage
    // as it was.
    preferences.insertCollapsedSectionIdentifiers({ QStringLiteral("b") }, project);
    preferences.removeCollapsedSectionIdentifiers({ QStringLiteral("zzz") }, project);
    EXPECT_EQ(stored("Barrels"), before);

    preferences.setValue(
        QStringList { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x") },
        QStringLiteral("ProcessedTextStyleSourceIdentifiers"), project);
    // From x y x only the first x is removed.
    preferences.removeProcessedTextStyleSourceIdentifiers({ QStringLiteral("x") }, project);
    EXPECT_EQ(preferences.processedTextStyleSourceIdentifiers(project),
        (QStringList { QStringLiteral("y"), QStringLiteral("x") }));
}

// A list written by someone else may hold a duplicate: an addition still lands, and the stored
// elements stay as they were, whichever list it is.
TEST_F(PreferencesTest, AnAdditionLandsBesideAStoredDuplicate)
{
    BarrelPreferencesController preferences;
    const QStringList withDuplicate { QStringLiteral("a"), QStringLiteral("a") };
    const QStringList expected { QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b") };
    preferences.setValue(withDuplicate, QStringLiteral("CollapsedSectionIdentifiers"), project);
    preferences.insertCollapsedSectionIdentifiers({ QStringLiteral("b") }, project);
    EXPECT_EQ(preferences.collapsedSectionIdentifiers(project), expected);
    preferences.setValue(
        withDuplicate, QStringLiteral("ProcessedTextStyleSourceIdentifiers"), project);
    preferences.insertProcessedTextStyleSourceIdentifiers({ QStringLiteral("b") }, project);
    EXPECT_EQ(preferences.processedTextStyleSourceIdentifiers(project), expected);
}

TEST_F(PreferencesTest, AssetOptionChangesReportAtMostOneEvent)
{
    struct Case
    {
        std::int64_t from;
        std::int64_t to;
        const char* event;
    };
    // Each case seeds AssetOptions, sets another value and expects either no event or exactly one
    // named event. Going from 7 to 15 only sets a further bit, and the table expects no event for
    // it.
    const Case cases[] = {
        { 7, 3, "Disabled display optimized PNGs" },
        { 1, 6, "Enabled display optimized JPGs" },
        { 7, 15, nullptr },
    };
    for (const Case& c : cases) {
        // Cleared settings and a fresh controller make each case start from its seed alone.
        Testing::clearSettings();
        analytics->events.clear();
        BarrelPreferencesController preferences;
        preferences.setValue(
            static_cast<qlonglong>(c.from), QStringLiteral("AssetOptions"), macStyleguide);
        preferences.setAssetOptions(AssetOptions { c.to }, macStyleguide);
        EXPECT_EQ(preferences.assetOptions(macStyleguide).rawValue, c.to);
        if (!c.event) {
            EXPECT_TRUE(analytics->events.empty()) << c.from << "->" << c.to;
            continue;
        }
        ASSERT_EQ(analytics->events.size(), 1u) << c.from << "->" << c.to;
        EXPECT_EQ(analytics->events[0].name, QLatin1String(c.event));
        EXPECT_EQ(analytics->events[0].groups,
            (QMap<QString, QString> { { QStringLiteral("workspace_id"), QStringLiteral("w1") },
                { QStringLiteral("styleguide_id"), QStringLiteral("s1") } }));
    }

    BarrelPreferencesController preferences;
    // A naming convention change sends an event whose Convention property holds a display name.
    preferences.setAssetNamingConvention(AssetNamingConvention::kebabCase, project);
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back().properties.value(QStringLiteral("Convention")),
        QVariant(QStringLiteral("Kebab case")));
}

TEST_F(PreferencesTest, DensityScalesFallBackAndToggleIntoTheNewKey)
{
    BarrelPreferencesController preferences;
    // Toggling 3.0 with nothing stored for the macOS barrel yields 1, 2 and 3.
    preferences.toggleBitmapDensityScale(3.0, macStyleguide);
    EXPECT_EQ(preferences.bitmapDensityScales(macStyleguide), (QList<double> { 1.0, 2.0, 3.0 }));

    preferences.setValue(
        QVariantList { 1.0 }, QStringLiteral("bitmapDensityScales"), macStyleguide);
    // Toggling 1.0 when it is the only stored scale leaves the list at 1.0.
    preferences.toggleBitmapDensityScale(1.0, macStyleguide);
    EXPECT_EQ(preferences.bitmapDensityScales(macStyleguide), (QList<double> { 1.0 }));

    // project stores only pngDensityScales, which is read as a fallback. Toggling 2.0 writes the
    // result to bitmapDensityScales and leaves the older key unchanged.
    preferences.setValue(QVariantList { 1.0, 2.0 }, QStringLiteral("pngDensityScales"), project);
    EXPECT_EQ(preferences.bitmapDensityScales(project), (QList<double> { 1.0, 2.0 }));
    preferences.toggleBitmapDensityScale(2.0, project);
    EXPECT_EQ(preferences.value(QStringLiteral("bitmapDensityScales"), project),
        QVariant(QVariantList { 1.0 }));
    EXPECT_EQ(preferences.value(QStringLiteral("pngDensityScales"), project),
        QVariant(QVariantList { 1.0, 2.0 }));

    const PreferencesBarrel noPlatform { QStringLiteral("p2"), std::nullopt, nullptr, false,
        std::nullopt };
    // With no platform and nothing stored there are no scales, and toggling starts the list from
    // the given value.
    EXPECT_TRUE(preferences.bitmapDensityScales(noPlatform).isEmpty());
    preferences.toggleBitmapDensityScale(2.0, noPlatform);
    EXPECT_EQ(preferences.bitmapDensityScales(noPlatform), (QList<double> { 2.0 }));
}

namespace {

// Components are given on the 0–255 scale the tests use, with alpha from 0 to 1.
std::shared_ptr<Quendle::Color> rgba(double red, double green, double blue, double alpha,
    std::optional<std::string> name = std::nullopt)
{
    return std::make_shared<Quendle::Color>(
        Quendle::Identifier::local(), std::nullopt, std::move(name), red, green, blue, alpha);
}

} // namespace

TEST_F(PreferencesTest, ProcessedColorsAreStoredAsColourTextAndCompareByEncodedFields)
{
    BarrelPreferencesController preferences;
    const auto red = rgba(255, 0, 0, 1);
    const auto namedRed = rgba(255, 0, 0, 1, "Red");
    // A colour without a JSON form is kept as its hexadecimal text.
    const auto notANumber = rgba(std::nan(""), 16, 32, 1);

    // One text is stored for each colour, including the second red from the same call: base64 of
    // compact JSON when the colour can be encoded, hexadecimal otherwise.
    preferences.insertProcessedColors({ red, namedRed, red, notANumber }, project);
    const QStringList texts
        = preferences.value(QStringLiteral("ProcessedColors"), project).toStringList();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(
        QByteArray::fromBase64(texts[0].toLatin1()), QByteArray(R"({"r":255,"g":0,"b":0,"a":1})"))
        << texts[0].toStdString();
    // The NaN red is written as 00, and 16 and 32 are written as 10 and 20.
    EXPECT_EQ(texts[3], QStringLiteral("#001020"));

    // Every given colour already stored: nothing written.
    QSettings().remove(QStringLiteral("Barrels"));
    preferences.insertProcessedColors({ rgba(255, 0, 0, 1) }, project);
    EXPECT_TRUE(stored("Barrels").isEmpty());

    const auto colors = preferences.processedColors(project);
    ASSERT_EQ(colors.size(), 4);
    EXPECT_EQ(colors[1]->name(), std::optional<std::string>("Red"));
    // Reading the hexadecimal text back gives red 0.0 for the NaN that was written.
    EXPECT_EQ(colors[3]->red(), 0.0);
    EXPECT_EQ(colors[3]->blue(), 32.0);

    // Removal drops every occurrence of the same encoded fields, not the named twin.
    preferences.removeProcessedColors({ rgba(255, 0, 0, 1) }, project);
    ASSERT_EQ(preferences.processedColors(project).size(), 2);
    EXPECT_EQ(preferences.processedColors(project)[0]->name(), std::optional<std::string>("Red"));
    QSettings().remove(QStringLiteral("Barrels"));
    // Removing a colour that is not stored writes nothing.
    preferences.removeProcessedColors({ rgba(1, 2, 3, 1) }, project);
    EXPECT_TRUE(stored("Barrels").isEmpty());
}

TEST_F(PreferencesTest, DotAndFlowShapeColoursReadStoredTextOrTheirDefaults)
{
    BarrelPreferencesController preferences;
    const auto dot = BarrelPreferencesController::defaultDotColor();
    // EXPECT_EQ on shared pointers compares addresses, so an unset preference returns the very
    // object that defaultDotColor returns, and each call returns that same object.
    EXPECT_EQ(dot, preferences.dotColor(project));
    EXPECT_EQ(dot, BarrelPreferencesController::defaultDotColor());
    EXPECT_EQ((std::array { dot->red(), dot->green(), dot->blue(), dot->alpha() }),
        (std::array { 254.0, 207.0, 51.0, 1.0 }));
    const auto flow = preferences.flowShapeColor(project);
    EXPECT_EQ((std::array { flow->red(), flow->green(), flow->blue(), flow->alpha() }),
        (std::array { 85.0, 77.0, 86.0, 1.0 }));

    // Setting the default's components stores nothing; another colour is stored as colour text.
    preferences.setDotColor(*rgba(254, 207, 51, 1, "Same"), project);
    // The match is by components, so the name Same does not count as a difference.
    EXPECT_FALSE(preferences.value(QStringLiteral("DotColor"), project).isValid());
    preferences.setDotColor(*rgba(1, 2, 3, 0.5), project);
    EXPECT_TRUE(hasEqualComponents(*preferences.dotColor(project), *rgba(1, 2, 3, 0.5)));

    struct Case
    {
        QVariant stored;
        std::optional<std::array<double, 4>> components; // none: the default
    };
    // In #80ff0000 the alpha comes first: 0x80 is 128, giving alpha 128/255, followed by red ff.
    // The last three cases each fall back to the default.
    const Case cases[] = {
        { QStringLiteral("#80ff0000"), std::array { 255.0, 0.0, 0.0, 128 / 255.0 } },
        { BarrelPreferencesController::colorText(*rgba(9, 8, 7, 1)),
            std::array { 9.0, 8.0, 7.0, 1.0 } },
        // Base64 of JSON that is not a colour, then not hexadecimal either.
        { QString::fromLatin1(QByteArray(R"({"r":"x"})").toBase64()), std::nullopt },
        { QStringLiteral("not a colour"), std::nullopt },
        { 42, std::nullopt },
    };
    for (const Case& c : cases) {
        preferences.setValue(c.stored, QStringLiteral("FlowShapeColor"), project);
        const auto read = preferences.flowShapeColor(project);
        if (!c.components) {
            // Pointer comparison, so a fallback has to return the shared default object itself.
            EXPECT_EQ(read, BarrelPreferencesController::defaultFlowShapeColor())
                << c.stored.toString().toStdString();
            continue;
        }
        EXPECT_EQ(
            (std::array { read->red(), read->green(), read->blue(), read->alpha() }), *c.components)
            << c.stored.toString().toStdString();
    }
}

TEST_F(PreferencesTest, WorkspacesKeepThePersonalSpaceAndTheirDefaults)
{
    // The seeds are a non-dictionary 42 and a w1 entry with text where a flag is expected and an
    // integer sorting type.
    QSettings().setValue(QStringLiteral("Workspaces"),
        QVariantList { 42,
            QVariantMap { { QStringLiteral("Identifier"), QStringLiteral("w1") },
                { QStringLiteral("WarnBeforeMovingProject"), QStringLiteral("no") },
                { QStringLiteral("ProjectsSortingType"), 7 } } });
    WorkspacePreferencesController preferences;
    // The text no does not turn the warning off. The integer sorting type is read as stored.
    EXPECT_TRUE(preferences.warnsBeforeMovingProject(QStringLiteral("w1")));
    EXPECT_EQ(preferences.projectsSortingType(QStringLiteral("w1")), 7);
    // A missing workspace identifier is read from the personal entry, which does not exist yet, so
    // defaults apply.
    EXPECT_EQ(preferences.projectsSortingType(std::nullopt), std::nullopt);
    EXPECT_FALSE(preferences.showsArchivedProjects(std::nullopt));
    EXPECT_TRUE(preferences.warnsBeforeReorderingSection(std::nullopt));

    // Empty hints are the default, so nothing is written and the list still has two elements.
    preferences.setHints({}, std::nullopt);
    EXPECT_EQ(stored("Workspaces").size(), 2);
    // A change for the personal space appends an entry with Identifier Personal, and 42 stays at
    // index 0.
    preferences.insertCollapsedSectionIdentifiers({ QStringLiteral("sec") }, std::nullopt);
    const QVariantList written = stored("Workspaces");
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0], QVariant(42));
    EXPECT_EQ(written[2].toMap().value(QStringLiteral("Identifier")),
        QVariant(QStringLiteral("Personal")));
    // A fresh controller reads the appended entry back.
    EXPECT_EQ(WorkspacePreferencesController().collapsedSectionIdentifiers(std::nullopt),
        QStringList { QStringLiteral("sec") });
}
