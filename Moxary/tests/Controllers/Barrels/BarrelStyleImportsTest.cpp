/*
 * Tests how text styles and colours offered for import are sorted into updates of a barrel's own
 * styles, new candidates, and items left out, along with the naming, ordering and display rules
 * around them. The fixture registers a project and its actively linked styleguide with a
 * BarrelController so inherited styles can be found. It clears stored settings before and after
 * each test, so processed entries written through BarrelPreferencesController::shared() in one
 * test do not reach another. textStyleImportAnalysis and colorImportAnalysis take the barrel, the
 * imported items, flags, the controller and the StyleNameLimits. The candidate setters keep the
 * barrel's candidate lists in step with its own styles and post a change notification.
 */
#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Barrels/Barrel+StyleImports.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Controllers/BarrelTestSupport.h>
#include <Moxary/tests/Support/TestApplication.h>

#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::Testing::BarrelSeed;
using Quendle::Identifier;
using Candidate = Quendle::Barrel::CandidateTextStyle;

namespace {

// nullptr gives no source identifier, as for a style that was never imported from anywhere.
std::optional<Identifier> source(const char* text)
{
    return text ? std::optional(Identifier(text)) : std::nullopt;
}

// Builds a text style with identifier "id-" plus its name; only font, size and an optional colour
// are set, and the other attributes are left empty.
std::shared_ptr<Quendle::BarrelTextStyle> ownStyle(const std::string& name, const char* sourceId, double size,
    const std::string& font = "Inter-Regular", std::shared_ptr<Quendle::Color> color = nullptr)
{
    return std::make_shared<Quendle::BarrelTextStyle>(Identifier("id-" + name), name, source(sourceId), font, size,
        std::nullopt, std::nullopt, std::nullopt, std::move(color), std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

Candidate imported(const std::string& name, const char* sourceId, double size)
{
    // The candidate's style carries the same name and source as the candidate itself.
    return Candidate { name, source(sourceId), ownStyle(name, sourceId, size) };
}

std::shared_ptr<Quendle::BarrelColor> ownColor(const std::string& name, const char* sourceId, double red)
{
    // Green and blue are 0 and alpha is 1, so red alone tells these colours apart by value.
    return std::make_shared<Quendle::BarrelColor>(Identifier("id-" + name), source(sourceId), name, red, 0, 0, 1);
}

std::shared_ptr<Quendle::Color> importedColor(const char* name, const char* sourceId, double red)
{
    // Each imported colour gets its own local identifier, and its name may be absent.
    return std::make_shared<Quendle::Color>(Identifier::local(), source(sourceId),
        name ? std::optional<std::string>(name) : std::nullopt, red, 0, 0, 1);
}

std::vector<std::string> names(const std::vector<Candidate>& candidates)
{
    std::vector<std::string> result;
    for (const auto& candidate : candidates)
        result.push_back(candidate.name);
    return result;
}

class BarrelStyleImportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::clearSettings();
        // Loaded but empty lists; a barrel with no text style list gets no candidates, as the
        // first test shows.
        project->textStyles.emplace();
        project->colors.emplace();
        // An active link with an empty identifier list makes the styleguide's styles count as
        // inherited by the project.
        project->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(
            styleguide->identifier, Quendle::Project::StyleguideLink::Status::active, std::vector<Identifier> {});
        controller.setProjectsBySource({ { workspace, { project } } });
        controller.setStyleguidesBySource({ { workspace, { styleguide } } });
        setSource(*project, workspace);
    }
    void TearDown() override { Testing::clearSettings(); }

    NotificationCenter center;
    BarrelController controller { &center };
    std::shared_ptr<Quendle::Project> project = summary<Quendle::Project>(weatherAppId);
    std::shared_ptr<Quendle::Styleguide> styleguide = summary<Quendle::Styleguide>(designSystemId);
    // Default limits; each test sets only the field it exercises.
    StyleNameLimits limits;
};

TEST_F(BarrelStyleImportsTest, ImportedTextStylesAreUpdatesCandidatesOrNothing)
{
    const auto own = ownStyle("Title", "title", 32);
    project->textStyles = std::vector { own };
    styleguide->textStyles = std::vector { ownStyle("Inherited", "inherited", 20) };
    // "Title" equals the own style and is dropped. "Renamed" has the own style's source and
    // becomes an update carrying the new name. "Other" has the inherited style's source and is
    // dropped although its size differs. Only "Caption" is new.
    const auto analysis = textStyleImportAnalysis(*project,
        { imported("Title", "title", 32), imported("Renamed", "title", 32), imported("Other", "inherited", 99),
            imported("Caption", "caption", 12) },
        true, controller, limits);
    ASSERT_EQ(analysis.updates.size(), 1u);
    EXPECT_EQ(analysis.updates[0].first, own);
    EXPECT_EQ(analysis.updates[0].second.name, "Renamed");
    EXPECT_EQ(names(analysis.candidates), (std::vector<std::string> { "Caption" }));

    // Nothing without a loaded list.
    project->textStyles.reset();
    EXPECT_TRUE(textStyleImportAnalysis(*project, { imported("Caption", "caption", 12) }, true, controller, limits)
                    .candidates.empty());
}

TEST_F(BarrelStyleImportsTest, CandidateNamesAreUniqueWithinTheLimit)
{
    limits.textStyleName = 6;
    project->textStyles = std::vector { ownStyle("Header", nullptr, 30) };
    const auto analysis = textStyleImportAnalysis(*project,
        { imported("Headers", nullptr, 20), imported("", nullptr, 10), imported("Header", nullptr, 30) }, true,
        controller, limits);
    // "Headers" is cut to "Header", which names another style: "Head 2" stays within six. An
    // empty name is the default one, uncut.
    EXPECT_EQ(names(analysis.candidates), (std::vector<std::string> { "Head 2", "Text Style", "Header" }));
}

TEST_F(BarrelStyleImportsTest, CandidateNamingEndsEvenWithTinyOrBrokenLimits)
{
    project->textStyles = std::vector { ownStyle("A", nullptr, 1), ownStyle("2", nullptr, 2) };
    // Limits of 1, 0 and -5 must each still yield two distinct names, neither equal to the own
    // "A"; the loop finishing at all shows the naming does not spin.
    for (const std::int64_t limit : { std::int64_t(1), std::int64_t(0), std::int64_t(-5) }) {
        limits.textStyleName = limit;
        const auto analysis = textStyleImportAnalysis(
            *project, { imported("A", nullptr, 3), imported("A", nullptr, 4) }, true, controller, limits);
        ASSERT_EQ(analysis.candidates.size(), 2u) << limit;
        EXPECT_NE(analysis.candidates[0].name, analysis.candidates[1].name) << limit;
        EXPECT_NE(analysis.candidates[0].name, "A") << limit;
    }
    // sanitized replaces each of these non-positive limits with 100.
    const StyleNameLimits broken { 0, -3 };
    EXPECT_EQ(broken.sanitized().colorName, 100);
    EXPECT_EQ(broken.sanitized().textStyleName, 100);
}

TEST_F(BarrelStyleImportsTest, ProcessedTextStylesAreSkippedOnlyWhenAsked)
{
    // Marks source "seen" as processed for this project; the flag argument of the analysis decides
    // whether that mark is honoured.
    BarrelPreferencesController::shared().insertProcessedTextStyleSourceIdentifiers(
        { QStringLiteral("seen") }, preferencesBarrel(*project));
    EXPECT_TRUE(textStyleImportAnalysis(*project, { imported("Seen", "seen", 12) }, true, controller, limits)
                    .candidates.empty());
    EXPECT_EQ(textStyleImportAnalysis(*project, { imported("Seen", "seen", 12) }, false, controller, limits)
                  .candidates.size(),
        1u);
}

TEST_F(BarrelStyleImportsTest, ImportedColoursAreSortedAgainstOwnAndInheritedOnes)
{
    const auto plain = ownColor("Plain", nullptr, 10);
    const auto sourced = ownColor("Sourced", "s1", 20);
    project->colors = std::vector { plain, sourced };
    styleguide->colors = std::vector { ownColor("Inherited", nullptr, 30) };

    struct Case
    {
        const char* name;
        bool autoUpdateNames;
        std::shared_ptr<Quendle::Color> color;
        std::size_t updates;
        std::size_t newColors;
        // The name the first update gives the own colour, when one is expected.
        std::optional<std::string> updatedName;
    };
    // Colours with no source match by value against own and inherited ones. A colour whose source
    // equals an own colour's source updates it. With autoUpdateNames, the update takes the
    // imported name even when the value is unchanged.
    const Case cases[] = {
        { "equal to an own colour in value", false, importedColor(nullptr, nullptr, 10), 0, 0, std::nullopt },
        { "equal to an inherited colour", false, importedColor(nullptr, nullptr, 30), 0, 0, std::nullopt },
        { "equal to nothing", false, importedColor(nullptr, nullptr, 99), 0, 1, std::nullopt },
        { "changed value, names kept", false, importedColor("Imported", "s1", 25), 1, 0, "Sourced" },
        { "changed value, names updated", true, importedColor("Imported", "s1", 25), 1, 0, "Imported" },
        { "same value, new name updated", true, importedColor("Imported", "s1", 20), 1, 0, "Imported" },
    };
    for (const Case& test : cases) {
        const auto analysis = colorImportAnalysis(*project, { test.color }, test.autoUpdateNames, false, controller, limits);
        EXPECT_EQ(analysis.updates.size(), test.updates) << test.name;
        EXPECT_EQ(analysis.newColors.size(), test.newColors) << test.name;
        if (test.updatedName) {
            ASSERT_FALSE(analysis.updates.empty()) << test.name;
            EXPECT_EQ(analysis.updates[0].second->name(), test.updatedName) << test.name;
        }
    }
}

TEST_F(BarrelStyleImportsTest, AnOwnColourWithoutSourceIsAssignedOnce)
{
    const auto plain = ownColor("Plain", nullptr, 10);
    project->colors = std::vector { plain };
    const auto first = importedColor("A", "a", 10);
    const auto second = importedColor("B", "b", 10);
    // Both imports equal the sourceless own colour in value, but it is paired with the first only;
    // the second is reported as unassigned.
    auto analysis = colorImportAnalysis(*project, { first, second }, false, false, controller, limits);
    ASSERT_EQ(analysis.updates.size(), 1u);
    EXPECT_EQ(analysis.updates[0].first, plain);
    EXPECT_EQ(analysis.updates[0].second, first);
    EXPECT_EQ(analysis.unassigned, (std::vector { second }));

    // A second sourceless own colour of the same value takes the second import.
    project->colors->push_back(ownColor("Plain too", nullptr, 10));
    analysis = colorImportAnalysis(*project, { first, second }, false, false, controller, limits);
    EXPECT_EQ(analysis.updates.size(), 2u);
    EXPECT_TRUE(analysis.unassigned.empty());
}

TEST_F(BarrelStyleImportsTest, AnActiveLinkedStyleguideHoldsBackItsColours)
{
    // The styleguide's colour of the same source has another value, so it is not the same colour;
    // the project still leaves it to the styleguide while the link is active.
    styleguide->colors = std::vector { ownColor("Brand", "x", 50) };
    // The import has the styleguide colour's source but a different value; with the link active,
    // it is neither new nor an update here.
    auto analysis = colorImportAnalysis(*project, { importedColor("Brand", "x", 60) }, false, false, controller, limits);
    EXPECT_TRUE(analysis.inLinkedStyleguide);
    EXPECT_TRUE(analysis.newColors.empty());

    // An archived link no longer holds the colour back, so it becomes a new colour.
    project->styleguideLink->status = Quendle::Project::StyleguideLink::Status::archived;
    analysis = colorImportAnalysis(*project, { importedColor("Brand", "x", 60) }, false, false, controller, limits);
    EXPECT_FALSE(analysis.inLinkedStyleguide);
    EXPECT_EQ(analysis.newColors.size(), 1u);
}

TEST_F(BarrelStyleImportsTest, ImportedColourNamesAreCutAndProcessedOnesLeftOut)
{
    limits.colorName = 3;
    const auto longName = importedColor("Ocean", nullptr, 70);
    BarrelPreferencesController::shared().insertProcessedColors(
        { importedColor(nullptr, "done", 80) }, preferencesBarrel(*project));
    const auto processed = importedColor("Done", "done", 80);
    // The name is cut in place on the imported colour itself, "Ocean" to "Oce" under the limit of
    // 3; with the fourth argument true, the colour matching the one recorded as processed stays
    // out.
    const auto analysis = colorImportAnalysis(*project, { longName, processed }, false, true, controller, limits);
    EXPECT_EQ(longName->name(), "Oce");
    EXPECT_EQ(analysis.newColors, (std::vector { longName }));
}

TEST_F(BarrelStyleImportsTest, DisplayedCandidatesAreLargestFirstAndAtMostAHundred)
{
    // With the candidate lists unset, both give nothing rather than an empty list.
    EXPECT_FALSE(displayedCandidateTextStyles(*project));
    EXPECT_FALSE(displayedCandidateColors(*project));
    project->candidateTextStyles = std::vector { imported("small", nullptr, 10), imported("big", nullptr, 30),
        imported("small too", nullptr, 10) };
    // Largest size first; the two size-10 styles follow "big".
    EXPECT_EQ(names(*displayedCandidateTextStyles(*project)), (std::vector<std::string> { "big", "small", "small too" }));
    project->candidateColors.emplace();
    // 150 candidates; only a hundred are shown, ending with the stored one at index 99.
    for (int i = 0; i < 150; ++i)
        project->candidateColors->push_back(importedColor(nullptr, nullptr, i));
    const auto shown = displayedCandidateColors(*project);
    ASSERT_EQ(shown->size(), 100u);
    EXPECT_EQ(shown->back(), (*project->candidateColors)[99]);
}

TEST_F(BarrelStyleImportsTest, StoredCandidatesFollowTheBarrelsStyles)
{
    int posted = 0;
    // posted counts didChange notifications from the project whose key paths are exactly the
    // candidate text style path.
    center.addObserver(BarrelNotification::didChange, project.get(), nullptr, [&](const Notification& n) {
        posted += ModelChangeNotification::keyPaths(n) == QStringList { BarrelNotification::KeyPath::candidateTextStyles };
    });
    project->textStyles = std::vector { ownStyle("Title", "title", 32) };
    // "Title" matches the own style and is dropped from the stored candidates, and one
    // notification is expected for the change.
    setCandidateTextStyles(*project, { imported("Title", "title", 32), imported("Caption", "caption", 12) }, controller);
    ASSERT_TRUE(project->candidateTextStyles);
    EXPECT_EQ(names(*project->candidateTextStyles), (std::vector<std::string> { "Caption" }));
    EXPECT_EQ(posted, 1);

    // A suggested colour leaves the suggestions once the barrel has it.
    installCandidateColorReconciler(controller);
    const auto suggested = importedColor("Sea", "sea", 40);
    project->candidateColors = std::vector { suggested, importedColor("Sand", "sand", 90) };
    BarrelColors::insertColors(*project, { ownColor("Sea", "sea", 40) }, 0, center);
    // The reconciler is set through BarrelColors rather than the fixture, so it is cleared again
    // before the test ends.
    BarrelColors::setCandidateColorReconciler({});
    ASSERT_EQ(project->candidateColors->size(), 1u);
    EXPECT_EQ(project->candidateColors->front()->name(), "Sand");
}

// textStyleOrder(a, b) is true when a sorts first: larger size, then heavier weight from the font
// name, then colour name, font name and style name in turn. Each case ties on every step before
// the one it names.
TEST(TextStyleOrderTest, SizeThenWeightThenColourFontAndStyleNames)
{
    const auto red = std::make_shared<Quendle::Color>(Identifier("r"), std::nullopt, "red", 255, 0, 0, 1);
    const auto blue = std::make_shared<Quendle::Color>(Identifier("b"), std::nullopt, "Blue", 0, 0, 255, 1);
    struct Case
    {
        const char* name;
        std::shared_ptr<Quendle::BarrelTextStyle> first;
        std::shared_ptr<Quendle::BarrelTextStyle> second;
    };
    const Case cases[] = {
        { "larger first", ownStyle("b", nullptr, 20), ownStyle("a", nullptr, 10) },
        { "heavier first", ownStyle("b", nullptr, 10, "Inter-Bold"), ownStyle("a", nullptr, 10, "Inter-Regular") },
        { "colour names", ownStyle("b", nullptr, 10, "Inter", blue), ownStyle("a", nullptr, 10, "Inter", red) },
        { "font names", ownStyle("b", nullptr, 10, "Arial"), ownStyle("a", nullptr, 10, "inter") },
        { "style names", ownStyle("Alpha", nullptr, 10), ownStyle("beta", nullptr, 10) },
    };
    for (const Case& test : cases) {
        EXPECT_TRUE(textStyleOrder(*test.first, *test.second)) << test.name;
        EXPECT_FALSE(textStyleOrder(*test.second, *test.first)) << test.name;
    }
}

// Longer words are checked first, so "UltraBold" gives heavy and "SemiBold" semibold before "Bold"
// can match; a font name with no weight word is regular.
TEST(FontWeightTest, LongerWordsDecideBeforeTheWordsTheyContain)
{
    const std::pair<const char*, FontWeight> cases[] = {
        { "Inter-UltraLight", FontWeight::light },
        { "Inter-UltraBold", FontWeight::heavy },
        { "Inter-Black", FontWeight::heavy },
        { "Inter-ExtraBold", FontWeight::heavy },
        { "Inter-SemiBold", FontWeight::semibold },
        { "Inter-DemiBold", FontWeight::semibold },
        { "Inter-Bold", FontWeight::bold },
        { "Inter-Medium", FontWeight::medium },
        { "Inter-Thin", FontWeight::light },
        { "Inter-Hairline", FontWeight::light },
        { "Inter", FontWeight::regular },
    };
    for (const auto& [name, weight] : cases)
        EXPECT_EQ(fontWeight(QString::fromLatin1(name)), weight) << name;
}

} // namespace
