/*
 * Checks how the canvas grid views turn pixel values into text in the project's unit and density,
 * and what the description view lists for a column-only, a row-only and an empty grid. Each test
 * builds grids directly and reads label texts, property rows or the hidden-toggle signal.
 */
#include "../Support/SnapshotFixtures.h"

#include <Moxary/Screen/Canvas/ScreenGridDescriptionView.h>
#include <Moxary/Screen/Canvas/ScreenGridRepresentationView.h>
#include <Quendle/Grid.h>
#include <Quendle/Project.h>

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

class ScreenGridViewsTest : public ::testing::Test
{
protected:
    // Shows a 400×100 snapshot and gives an iOS project a density of 2, so 32 px reads as 16pt.
    // The screen is also registered with the project by its identifier.
    void SetUp() override
    {
        shown = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":400,"height":100})"));
        project->kind = Quendle::Barrel::Kind::iOS;
        project->densityScale = 2;
        project->setScreensByIdentifier(
            std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
                { shown.screen->identifier(), shown.screen } });
    }

    ShownSnapshot shown;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
};

TEST_F(ScreenGridViewsTest, valuesAreInTheProjectsUnitAndDensity)
{
    EXPECT_EQ(ScreenGridRepresentationView::valueText(32, shown.snapshot.get()), "16pt");
    // -0.04 halved is -0.02, which prints as 0pt with no minus sign.
    EXPECT_EQ(ScreenGridRepresentationView::valueText(-0.04, shown.snapshot.get()), "0pt");
    project->densityScale = 0;
    EXPECT_EQ(ScreenGridRepresentationView::valueText(32, shown.snapshot.get()), "32pt")
        << "a zero density is no density";
    // With no snapshot the value is neither scaled nor given in pt.
    EXPECT_EQ(ScreenGridRepresentationView::valueText(32, nullptr), "32px");

    // The density is still 0 from above, so the 60 px column width and the 10 px row gutter show
    // unchanged.
    auto grid = std::make_shared<Quendle::Grid>(std::make_shared<Quendle::Grid::Horizontal>(30, 10),
        0, std::make_shared<Quendle::Grid::Vertical>(60, 12, 20, false), 0);
    ScreenGridRepresentationView view;
    view.resize(240, 74);
    view.setGrid(grid, shown.snapshot);
    EXPECT_EQ(view.columnWidthLabel()->text(), "60pt");
    EXPECT_EQ(view.rowGutterLabel()->text(), "10pt");
    view.setGrid(nullptr, shown.snapshot);
    EXPECT_TRUE(view.columnWidthLabel()->text().isEmpty());
}

TEST_F(ScreenGridViewsTest, totalsAndTheSwitch)
{
    auto columns = std::make_shared<Quendle::Grid>(
        nullptr, 0, std::make_shared<Quendle::Grid::Vertical>(60, 12, 20, false), 0);
    ScreenGridDescriptionView description(columns, shown.snapshot, false);
    using Rows = std::vector<std::pair<QString, QString>>;
    // 12 columns of 60 and 11 gutters of 20 make 940 px, which density 2 halves to 470pt.
    EXPECT_EQ(
        description.properties(), (Rows { { "Total Width", "470pt" }, { "# of Columns", "12" } }));
    QSignalSpy toggled(&description, &ScreenGridDescriptionView::gridHiddenToggled);
    // The view was built with false as its third argument, and one click emits a single
    // gridHiddenToggled carrying true.
    description.gridSwitch()->click();
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());

    auto rows = std::make_shared<Quendle::Grid>(
        std::make_shared<Quendle::Grid::Horizontal>(30, 10), 0, nullptr, 0);
    // Three rows of 30 with two gutters of 10 make 110 px, which is 55pt.
    EXPECT_EQ(ScreenGridDescriptionView(rows, shown.snapshot, true).properties(),
        (Rows { { "Total Height", "55pt" }, { "# of Rows", "3" } }));
    auto none = std::make_shared<Quendle::Grid>(
        std::make_shared<Quendle::Grid::Horizontal>(30, 10, 0), 0, nullptr, 0);
    // With 0 as the third argument there are no rows, so no properties are listed.
    EXPECT_TRUE(ScreenGridDescriptionView(none, shown.snapshot, true).properties().empty());
}

} // namespace
