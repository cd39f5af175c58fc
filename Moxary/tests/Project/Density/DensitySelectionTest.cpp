/*
 * Tests the density choice for a project: the explanation built by densityInformationText, the
 * selection controller's radio buttons with a picture and extra bottom room for the chosen scale,
 * clicks on a choice's width text, and the layout of the change-density sheet. project() builds a
 * named project with a given platform kind and density scale, and mediumRuns pulls out the
 * medium-weight stretches so a test can check which words are stressed.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Project/Density/ChangeDensityViewController.h>
#include <Moxary/Project/Density/DensityDescriptionView.h>
#include <Moxary/Project/Density/DensitySelectionViewController.h>
#include <Moxary/Project/Density/DensityTexts.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Kind = Quendle::Barrel::Kind;

namespace {

std::shared_ptr<Quendle::Project> project(std::optional<Kind> kind, std::optional<double> density)
{
    auto project = std::make_shared<Quendle::Project>();
    project->name = "Demo";
    project->kind = kind;
    project->densityScale = density;
    return project;
}

// The stretches of the text set in medium weight.
QStringList mediumRuns(const AttributedString& text)
{
    QStringList runs;
    for (const auto& run : text.runs()) {
        // Runs with no font of their own are skipped, so only explicitly medium text counts.
        if (run.attributes.font && run.attributes.font->weight() == QFont::Medium)
            runs.append(text.string().mid(run.range.location, run.range.length));
    }
    return runs;
}

} // namespace

TEST(DensitySelection, TheExplanationStressesTheUnitOnceAndTheClosingPhrase)
{
    const struct {
        std::optional<Kind> kind;
        std::optional<DensitySourceApplication> source;
        QStringList medium;
    } cases[] = {
        // "dp/sp" is named once; "pt" appears again in "development" only as letters, never as the unit.
        { Kind::android, std::nullopt, { QStringLiteral("dp/sp"), QStringLiteral("artboard size.") } },
        { Kind::iOS, DensitySourceApplication::sketch, { QStringLiteral("pt"), QStringLiteral("artboard size in Sketch.") } },
        { Kind::macOS, DensitySourceApplication::photoshop, { QStringLiteral("pt"), QStringLiteral("artboard size in Adobe Photoshop.") } },
        { Kind::web, DensitySourceApplication::figma, { QStringLiteral("frame size in Figma.") } },
        { Kind::base, std::nullopt, { QStringLiteral("artboard size.") } },
        { std::nullopt, DensitySourceApplication::xd, { QStringLiteral("artboard size in Adobe XD.") } },
    };
    // Each text must stress the unit once, if the platform has one, and end with the stressed
    // closing phrase; web and base name no unit, and Figma's phrase says frame instead of
    // artboard.
    for (const auto& c : cases) {
        const auto barrel = project(c.kind, 1);
        const AttributedString text = densityInformationText(barrel.get(), c.source, systemFont(13));
        EXPECT_EQ(mediumRuns(text), c.medium) << text.string().toStdString();
        EXPECT_TRUE(text.string().endsWith(c.medium.back()));
    }
    // Without a platform the phrase stands alone.
    EXPECT_EQ(densityInformationText(project(std::nullopt, 1).get(), std::nullopt, systemFont(13)).string(), "artboard size.");
    // A null project gives the same bare phrase as one without a platform.
    EXPECT_EQ(densityInformationText(nullptr, std::nullopt, systemFont(13)).string(), "artboard size.");
}

TEST(DensitySelection, OnlyTheChosenScaleShowsItsPictureAndExtraRoom)
{
    const struct {
        std::optional<Kind> kind;
        std::optional<double> density;
        std::optional<double> chosen; // the scale whose choice is on, if any
        int room;
    } cases[] = {
        { Kind::iOS, 2, 2, 14 },
        { Kind::android, 3, 3, 10 },
        { Kind::web, std::nullopt, 1, 14 }, // no density yet: 1
        { Kind::iOS, 1.5, std::nullopt, 0 }, // a scale the platform does not offer
    };
    // Only the chosen scale's button is checked and only its picture shows, with 14 points of
    // extra room on iOS and web and 10 on Android; a project without a density starts at 1, and a
    // scale the platform does not offer, 1.5 on iOS, leaves every choice off.
    for (const auto& c : cases) {
        DensitySelectionViewController selection(project(c.kind, c.density), std::nullopt);
        selection.resize(540, 600);
        selection.show();
        int visiblePictures = 0;
        for (const DensityChoice& choice : selection.choices()) {
            const bool isChosen = c.chosen && choice.scale == *c.chosen;
            EXPECT_EQ(selection.radioButton(choice.scale)->isChecked(), isChosen) << choice.title.toStdString();
            EXPECT_EQ(selection.descriptionView(choice.scale)->isVisible(), isChosen);
            EXPECT_EQ(selection.stackBottomInset(choice.scale), isChosen ? c.room : 0);
            visiblePictures += selection.descriptionView(choice.scale)->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(visiblePictures, c.chosen ? 1 : 0);
    }
}

TEST(DensitySelection, APressOnAChoicesWidthsChoosesItAndMovesThePicture)
{
    DensitySelectionViewController selection(project(Kind::iOS, 2), std::nullopt);
    selection.resize(540, 600);
    selection.show();
    QRadioButton* one = selection.radioButton(1);
    // Title and widths side by side: 22 for the circle, 12 between the texts.
    const QFontMetricsF medium(systemFont(13, QFont::Medium));
    const QFontMetricsF regular(systemFont(13));
    // The expected width is 22 for the circle, the medium title rounded up, 12 between the texts,
    // and the regular width text rounded up.
    EXPECT_EQ(one->sizeHint().width(),
        22 + static_cast<int>(std::ceil(medium.horizontalAdvance(QStringLiteral("1x")))) + 12
            + static_cast<int>(std::ceil(regular.horizontalAdvance(QStringLiteral("320px, 375px, 414px, 768px, 1024px width")))));

    // The press lands 10 points inside the right edge, on the width text rather than the title,
    // and must still choose the scale.
    QTest::mouseClick(one, Qt::LeftButton, {}, QPoint(one->width() - 10, one->height() / 2));
    EXPECT_EQ(selection.selectedDensityScale(), 1);
    EXPECT_TRUE(one->isChecked());
    EXPECT_FALSE(selection.radioButton(2)->isChecked());
    EXPECT_TRUE(selection.descriptionView(1)->isVisible());
    EXPECT_FALSE(selection.descriptionView(2)->isVisible());
    EXPECT_EQ(selection.stackBottomInset(1), 14);
    EXPECT_EQ(selection.stackBottomInset(2), 0);

    // A platform without widths measures the title alone.
    DensitySelectionViewController mac(project(Kind::macOS, 2), std::nullopt);
    // macOS choices have no width text, so the expected width stops after the 12-point gap.
    EXPECT_EQ(mac.radioButton(2)->sizeHint().width(), 22 + static_cast<int>(std::ceil(medium.horizontalAdvance(QStringLiteral("2x")))) + 12);
}

TEST(DensitySelection, TheChangeSheetForALook)
{
    NotificationCenter center;
    BarrelController barrels(&center);
    // The sheet is opened for iOS and Android, each with scale 2 chosen.
    for (const auto& [kind, name] : { std::pair { Kind::iOS, "density-sheet-ios" }, std::pair { Kind::android, "density-sheet-android" } }) {
        ChangeDensityViewController sheet(project(kind, 2), barrels);
        sheet.show();
        Testing::grabForALook(sheet, name);
        // Every choice fits the fixed sheet, and the chosen one's picture keeps clear of the next.
        for (QRadioButton* radio : sheet.findChildren<QRadioButton*>()) {
            EXPECT_TRUE(radio->isVisible());
            // Each button's bottom must lie within the sheet's height.
            EXPECT_LE(radio->mapTo(&sheet, QPoint(0, radio->height())).y(), sheet.height());
        }
        const auto* selection = sheet.findChild<DensitySelectionViewController*>();
        ASSERT_NE(selection, nullptr);
                const DensityDescriptionView* picture = selection->descriptionView(2);
        // The chosen picture must be at least 84 tall and end no lower than the top of the scale-3
        // button below it.
        EXPECT_GE(picture->height(), 84);
        EXPECT_LE(picture->mapTo(&sheet, QPoint(0, picture->height())).y(), selection->radioButton(3)->mapTo(&sheet, QPoint()).y());
    }
}
