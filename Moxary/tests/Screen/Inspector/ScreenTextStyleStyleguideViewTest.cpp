/*
 * Exercises the row that pairs a text layer's style with a matching barrel text style and offers
 * add, remove, rename and navigate actions through signals. The fixture decodes a snapshot with
 * one text layer and links the project to styleguide "sg" with an active status. It registers both
 * under the same workspace source in a BarrelController, which is how the row can find the
 * styleguide's styles. configure() builds the row from the layer's first ranged style, with an
 * editable flag and an optional restriction message. Each test fills the project's or the
 * styleguide's text styles and then checks the row's fields, its button visibility and the signals
 * it emits.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Inspector/InspectorPropertyView.h>
#include <Moxary/Screen/Inspector/RangedTextStyleViewModel.h>
#include <Moxary/Screen/Inspector/ScreenTextStyleStyleguideView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using namespace Moxary::ScreenTesting;
using Quendle::Identifier;

namespace {

// One text layer in Inter 16, made from the styleguide style "src-body".
const char* textJson = R"({"_id":"snap","width":375,"height":812,"layers":[
  {"_id":"t","name":"Body","sourceId":"s-t","type":"text","opacity":1,"textStyleSourceId":"src-body",
   "rect":{"x":0,"y":0,"width":200,"height":20},"content":"Hello",
   "textStyles":[{"range":{"location":0,"length":5},"style":{"fontFace":"Inter","fontSize":16}}]}]})";

// The identifier equals the name; only the source identifier, font and size vary, and every other
// attribute is left empty.
std::shared_ptr<Quendle::BarrelTextStyle> barrelStyle(
    const std::string& name, std::optional<std::string> source, const std::string& font, double size)
{
    return std::make_shared<Quendle::BarrelTextStyle>(Identifier(name), name,
        source ? std::optional(Identifier(*source)) : std::nullopt, font, size, std::nullopt, std::nullopt,
        std::nullopt, nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt);
}

class StyleguideRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shown = showOnScreen(decodeSnapshot(textJson));
        project->identifier = Identifier("p");
        project->densityScale = 1;
        styleguide->identifier = Identifier("sg");
        // The link names the styleguide only by identifier, so the controller lookups registered
        // below are what resolve it.
        project->styleguideLink = std::make_shared<Quendle::Project::StyleguideLink>(
            styleguide->identifier, Quendle::Project::StyleguideLink::Status::active, std::vector<Identifier> {});
        const auto workspace = BarrelSource::organization(Identifier("w"));
        controller.setProjectsBySource({ { workspace, { project } } });
        controller.setStyleguidesBySource({ { workspace, { styleguide } } });
    }

    void configure(bool editable = true, std::optional<QString> restriction = std::nullopt)
    {
        // front() takes the only range, characters 0 to 5 of "Hello".
        row.configure(RangedTextStyleViewModel::make(*shown.layer("t")).front(), project, project, editable,
            restriction, &controller);
    }

    ShownSnapshot shown;
    // The controller gets its own center, but the last test posts to the default center, which is
    // where the row listens.
    NotificationCenter center;
    BarrelController controller { &center };
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Styleguide> styleguide = std::make_shared<Quendle::Styleguide>();
    ScreenTextStyleStyleguideView row;
};

TEST_F(StyleguideRowTest, aSourceIdentifierMatchWinsOverValues)
{
    // "Exact" agrees with the layer's values; "Body" only names the same source.
    project->textStyles = std::vector { barrelStyle("Exact", std::nullopt, "Inter", 16),
        barrelStyle("Body", "src-body", "Roboto", 30) };
    // "Exact" matches the layer's Inter 16 values, yet "Body" wins because its source identifier
    // equals the layer's "src-body", so the row shows Roboto.
    configure();
    ASSERT_TRUE(row.conformingTextStyle().textStyle);
    EXPECT_EQ(row.nameField()->text(), QStringLiteral("Body"));
    EXPECT_FALSE(row.nameField()->isReadOnly());
    EXPECT_EQ(row.fontNameView()->valueLabel()->fullText(), QStringLiteral("Roboto"));
    EXPECT_FALSE(row.navigateButton()->isHidden());
    // A matched row is 60 tall; an unmatched one is 30.
    EXPECT_EQ(row.sizeHint().height(), 60);

    QSignalSpy shows(&row, &ScreenTextStyleStyleguideView::showTextStyleRequested);
    QTest::mouseClick(row.navigateButton(), Qt::LeftButton);
    ASSERT_EQ(shows.count(), 1);
    EXPECT_EQ(shows.at(0).at(0).value<std::shared_ptr<Quendle::BarrelTextStyle>>()->name(), "Body");
}

TEST_F(StyleguideRowTest, withoutAMatchTheRowOffersToAddTheStyle)
{
    project->textStyles = std::vector { barrelStyle("Large", std::nullopt, "Inter", 40) };
    configure();
    EXPECT_FALSE(row.conformingTextStyle().textStyle);
    // With no match, the name field shows the layer's font name and cannot be edited.
    EXPECT_EQ(row.nameField()->text(), QStringLiteral("Inter"));
    EXPECT_TRUE(row.nameField()->isReadOnly());
    EXPECT_TRUE(row.navigateButton()->isHidden());
    EXPECT_EQ(row.sizeHint().height(), 30);
    EXPECT_TRUE(row.button()->isHidden()) << "the button waits for the pointer";
    // The button stays hidden until the row is focused, and then it offers "+".
    row.setFocused(true);
    EXPECT_FALSE(row.button()->isHidden());
    EXPECT_EQ(row.button()->title(), QStringLiteral("+"));
    QSignalSpy adds(&row, &ScreenTextStyleStyleguideView::addTextStyleRequested);
    QTest::mouseClick(row.button(), Qt::LeftButton);
    EXPECT_EQ(adds.count(), 1);
}

TEST_F(StyleguideRowTest, anInheritedStyleIsExplainedNotRemoved)
{
    styleguide->textStyles = std::vector { barrelStyle("Body", "src-body", "Inter", 16) };
    configure();
    // The match comes from the linked styleguide rather than the project.
    ASSERT_EQ(row.conformingTextStyle().styleguide, styleguide);
    EXPECT_TRUE(row.nameField()->isReadOnly()) << "renamed in its styleguide only";
    QSignalSpy removes(&row, &ScreenTextStyleStyleguideView::removeTextStyleRequested);
    QSignalSpy explained(&row, &ScreenTextStyleStyleguideView::restrictionExplained);
    row.setFocused(true);
    // For a styleguide style the button explains that it belongs to a Styleguide and never asks
    // for removal.
    QTest::mouseClick(row.button(), Qt::LeftButton);
    EXPECT_EQ(removes.count(), 0);
    ASSERT_EQ(explained.count(), 1);
    EXPECT_TRUE(explained.at(0).at(0).toString().contains(QStringLiteral("belongs to a Styleguide")));
}

TEST_F(StyleguideRowTest, restrictionsAndReadOnlyRowsNeverAct)
{
    project->textStyles = std::vector { barrelStyle("Body", "src-body", "Inter", 16) };
    // "%@" in the restriction is filled with "remove text styles", and a period is added.
    configure(true, QStringLiteral("Editors may %@"));
    QSignalSpy removes(&row, &ScreenTextStyleStyleguideView::removeTextStyleRequested);
    QSignalSpy explained(&row, &ScreenTextStyleStyleguideView::restrictionExplained);
    QTest::mouseClick(row.button(), Qt::LeftButton);
    EXPECT_EQ(removes.count(), 0);
    ASSERT_EQ(explained.count(), 1);
    EXPECT_EQ(explained.at(0).at(0).toString(), QStringLiteral("Editors may remove text styles."));

    // Reconfiguring with editable false hides the add and remove button even when focused, but
    // navigation stays possible.
    configure(false);
    row.setFocused(true);
    EXPECT_TRUE(row.button()->isHidden()) << "a read-only row has no add or remove button";
    EXPECT_TRUE(row.nameField()->isReadOnly());
    EXPECT_FALSE(row.navigateButton()->isHidden()) << "going to the style stays possible";
}

TEST_F(StyleguideRowTest, renamingTrimsAndRefusesEmptyOrUnchangedNames)
{
    project->textStyles = std::vector { barrelStyle("Body", "src-body", "Inter", 16) };
    configure();
    QSignalSpy renames(&row, &ScreenTextStyleStyleguideView::renameTextStyleRequested);
    auto finish = [&](const QString& typed) {
        row.nameField()->setText(typed);
        // Emitting editingFinished by hand stands in for the user committing the field.
        Q_EMIT row.nameField()->editingFinished();
    };
    finish(QStringLiteral("   "));
    EXPECT_EQ(row.nameField()->text(), QStringLiteral("Body")) << "an empty name puts the old one back";
    // The trimmed text equals the current name, so nothing is emitted.
    finish(QStringLiteral(" Body\n"));
    EXPECT_EQ(renames.count(), 0);
    finish(QStringLiteral("  Paragraph "));
    ASSERT_EQ(renames.count(), 1);
    // The new name is the signal's second argument, sent trimmed.
    EXPECT_EQ(renames.at(0).at(1).toString(), QStringLiteral("Paragraph"));

    row.nameField()->setText(QStringLiteral("Draft"));
    // Escape restores the current name without emitting a rename.
    QTest::keyClick(row.nameField(), Qt::Key_Escape);
    EXPECT_EQ(row.nameField()->text(), QStringLiteral("Body")) << "Escape gives the name back";
    EXPECT_EQ(renames.count(), 1);
}

TEST_F(StyleguideRowTest, followsOnlyChangesThatCanAlterTheMatch)
{
    const auto body = barrelStyle("Body", "src-body", "Inter", 16);
    project->textStyles = std::vector { body };
    configure();
    body->setName("Renamed");
    // Only a "name" key path refreshes the row; "sourceIdentifier" leaves the old text although
    // the style was renamed.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(),
        QStringLiteral("BarrelTextStyleDidChangeNotification"), { QStringLiteral("sourceIdentifier") }, body.get());
    EXPECT_EQ(row.nameField()->text(), QStringLiteral("Body")) << "a key path the row does not show";
    ModelChangeNotification::post(NotificationCenter::defaultCenter(),
        QStringLiteral("BarrelTextStyleDidChangeNotification"), { QStringLiteral("name") }, body.get());
    EXPECT_EQ(row.nameField()->text(), QStringLiteral("Renamed"));
}

} // namespace
