/*
 * Tests that the layer inspector and its rows follow changes made after they are built:
 * notifications, pointer movement, width changes and shared preferences. The fixture decodes a
 * three-layer screen and shows it. It attaches a web project whose only colour, Brand, has the
 * same RGB as the card fill and the title text, so colour rows find an exact styleguide match. The
 * signed-in user is also the project's one member. inspect() builds a fresh controller per layer,
 * and tests compare sectionViews() before and after a notification to tell a rebuild from no
 * rebuild. TearDown puts back the shared colour representation and signs the user out.
 */
#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>
#include <Moxary/Controllers/Components/Project+ComponentStatisticsActions.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Screens/Version+Assets.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Inspector/InspectorColorView.h>
#include <Moxary/Screen/Inspector/InspectorDestinationView.h>
#include <Moxary/Screen/Inspector/InspectorLayerConstraintsView.h>
#include <Moxary/Screen/Inspector/InspectorPropertyView.h>
#include <Moxary/Screen/Inspector/LayerInspectorViewController.h>
#include <Moxary/Screen/Inspector/ScreenTextStyleView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Color.h>
#include <Quendle/Destination.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/LayerConstraints.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// A pinned card with a fill, a text layer in one coloured style, and an exportable icon with an
// asset of its own.
const char* screenJson = R"({"_id":"snap","width":375,"height":812,
  "assets":[{"_id":"asset-icon","contents":[],"displayName":"Icon","layerName":"Icon","layerId":"s-icon"}],
  "layers":[
  {"_id":"card","name":"Card","sourceId":"s-card","type":"shape","opacity":1,
   "rect":{"x":10,"y":20,"width":120,"height":48},
   "constraints":{"horizontal":{"min":true,"max":true,"sizingMode":"stretch"},"vertical":{"min":false,"max":true,"sizingMode":"fixed"}},
   "fills":[{"fillType":"color","color":{"r":0,"g":122,"b":255,"a":1}}],
   "shadows":[{"type":"outer","offsetX":1,"offsetY":1,"blurRadius":3,"color":{"r":0,"g":0,"b":0,"a":0.5}}]},
  {"_id":"title","name":"Title","sourceId":"s-title","type":"text","opacity":1,
   "rect":{"x":0,"y":100,"width":200,"height":40},"content":"Hello",
   "textStyles":[{"range":{"location":0,"length":5},"style":{"fontFace":"Inter","fontSize":20,"color":{"r":0,"g":122,"b":255,"a":1}}}]},
  {"_id":"icon","name":"Icon","sourceId":"s-icon","type":"shape","opacity":1,"exportable":true,
   "rect":{"x":300,"y":300,"width":24,"height":24}}]})";

class InspectorFollowsChangesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The decoded screen is shown first. setBarrel attaches the project only once its
        // identifier, kind, colours and members are filled in.
        shown = showOnScreen(decodeSnapshot(screenJson));
        project->identifier = Quendle::Identifier("follows-project");
        project->kind = Quendle::Barrel::Kind::web;
        // Brand's 0, 122, 255 equals the card fill and the title style colour in screenJson, which
        // is what gives those rows an exact match.
        project->colors = std::vector { brand };
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier("ada")), Quendle::BarrelMember::Role::user,
            std::nullopt, std::nullopt) });
        shown.screen->setBarrel(project);
        // The signed-in user "ada" is the same identifier as the project's only member, whose role
        // is user.
        UserController::shared().setUser(
            std::make_shared<Quendle::SignedInUser>(Quendle::User(Quendle::Identifier("ada")), std::nullopt));
    }

    void TearDown() override
    {
        // The representation is kept per project by a shared controller. One test switches it to
        // rgba, so it is reset to automatic here to keep later tests on the default.
        BarrelPreferencesController::shared().setColorRepresentation(
            ColorRepresentation::automatic, preferencesBarrel(*project));
        UserController::shared().setUser(nullptr);
    }

    std::unique_ptr<LayerInspectorViewController> inspect(const std::string& layer)
    {
        LayerInspectorViewController::Options options;
        options.screen = shown.screen;
        // The assets section is another area's; a plain stand-in is enough to count rebuilds.
        options.makeAssetsView = [](const auto&, const auto&, const auto&) { return new QWidget; };
        // Each call makes a new, independent controller for the named layer, over the same shown
        // screen and project.
        return std::make_unique<LayerInspectorViewController>(shown.layer(layer), project, options);
    }

    static InspectorColorView* firstColorRow(const LayerInspectorViewController& inspector)
    {
        // Each section view is checked in order, first the view itself and then its descendants.
        // The first colour row found is returned, or null when no section holds one.
        for (auto* view : inspector.sectionViews()) {
            if (auto* row = qobject_cast<InspectorColorView*>(view))
                return row;
            if (auto* row = view->findChild<InspectorColorView*>())
                return row;
        }
        return nullptr;
    }

    static void sendEnter(QWidget* widget)
    {
        // The event carries (2, 2) as both local and window position, plus the matching global
        // position. It goes straight to the widget, with no real pointer movement.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &enter);
    }

    ShownSnapshot shown;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::BarrelColor> brand
        = std::make_shared<Quendle::BarrelColor>(Quendle::Identifier("brand"), std::nullopt, "Brand", 0, 122, 255, 1);
};

} // namespace

TEST_F(InspectorFollowsChangesTest, theConstraintsSentenceWrapsBesideTheDiagramAndPointingReplaysTheResize)
{
    using C = Quendle::LayerConstraints;
    InspectorLayerConstraintsView view(
        C(C::Constraint(false, false, C::SizingMode::hugContents), C::Constraint(true, false, C::SizingMode::stretch)));
    // Sized to its own height hint at 300 wide, so the first layout is the natural one.
    view.resize(300, view.sizeHint().height());
    view.show();
    auto* label = view.descriptionLabel();
    EXPECT_EQ(label->fullText(), QStringLiteral("pinned to top, auto width and height"));
    // The whole sentence gets the height it needs at the label's width, however narrow.
    view.resize(220, view.sizeHint().height());
    // Processing events lets the layout apply the narrower width before the label height is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // A label taller than one font line at this width shows that the sentence broke across lines.
    EXPECT_GT(label->heightForWidth(label->width()), label->fontMetrics().height()) << "the sentence wraps";

    // With motion off, each run ends at once at the animated size and starts again from rest.
    const auto& example = view.example();
    // At rest the example shows its second rect, which differs from the first. A replayed resize
    // therefore shows only as a return to rect(1) with no animation still running.
    EXPECT_EQ(view.exampleRect(), example.rect(1));
    EXPECT_NE(example.rect(0), example.rect(1));
    // Pointing at the diagram is what replays the resize.
    sendEnter(view.diagram());
    EXPECT_EQ(view.exampleRect(), example.rect(1));
    EXPECT_FALSE(view.isAnimating());
}

TEST_F(InspectorFollowsChangesTest, aColourRowOffersItsButtonOnlyWhileActiveAndShowsRemovalUnderThePointer)
{
    const auto inspector = inspect("card");
    auto* row = firstColorRow(*inspector);
    ASSERT_TRUE(row);
    inspector->view()->resize(300, 800);
    inspector->view()->show();
    // Brand matches the card fill, so this row has an exact colour.
    ASSERT_TRUE(row->exactMatch().color);
    EXPECT_FALSE(row->styleguideButton()->isVisible()) << "a row the pointer is not on offers nothing";

    // Focus makes the row active, and only an active row shows its styleguide button.
    row->setFocused(true);
    EXPECT_TRUE(row->isActive());
    EXPECT_TRUE(row->styleguideButton()->isVisible());
    // ✓ marks a colour already in the styleguide. With the pointer on the button it turns to −,
    // and leaving restores ✓.
    EXPECT_EQ(row->styleguideButton()->title(), QStringLiteral("✓"));
    sendEnter(row->styleguideButton());
    EXPECT_EQ(row->styleguideButton()->title(), QStringLiteral("−")) << "a click would remove the colour";
    // A plain Leave event with no position is enough for the button to react.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row->styleguideButton(), &leave);
    EXPECT_EQ(row->styleguideButton()->title(), QStringLiteral("✓"));

    // Losing focus hides the button again.
    row->setFocused(false);
    EXPECT_FALSE(row->styleguideButton()->isVisible());
    EXPECT_EQ(row->nameField()->maxLength(), 101) << "the prefix and the longest colour name";
}

TEST_F(InspectorFollowsChangesTest, aTextStyleBoxUnderThePointerActivatesItsColourRow)
{
    const auto inspector = inspect("title");
    auto* box = inspector->view()->findChild<ScreenTextStyleView*>();
    ASSERT_TRUE(box && box->colorView());
    EXPECT_FALSE(box->colorView()->isActive());
    // Entering the text style box itself, not its colour row, activates the colour row inside it;
    // leaving the box deactivates it.
    sendEnter(box);
    EXPECT_TRUE(box->colorView()->isActive());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box, &leave);
    EXPECT_FALSE(box->colorView()->isActive());
}

TEST_F(InspectorFollowsChangesTest, colourRowsFollowRenamesAndTheChosenRepresentation)
{
    const auto inspector = inspect("card");
    auto* row = firstColorRow(*inspector);
    ASSERT_TRUE(row);
    // The default representation shows the card fill as lowercase hex.
    EXPECT_EQ(row->valueLabel()->fullText(), QStringLiteral("#007aff"));

    // A colour of another barrel changing says nothing to this row.
    auto stranger = std::make_shared<Quendle::BarrelColor>(Quendle::Identifier("x"), std::nullopt, "Other", 0, 122, 255, 1);
    // The rename alone changes nothing on screen. The row only rereads names when a change
    // notification arrives for a colour it shows.
    brand->setName("Ocean");
    // stranger has the same RGB as Brand but is another object. The row ignores it, because the
    // notification is matched on the posted object.
    NotificationCenter::defaultCenter().post(QStringLiteral("BarrelColorDidChangeNotification"), stranger.get());
    EXPECT_EQ(row->nameField()->text(), QStringLiteral("#Brand"));
    // Posting with Brand itself makes the row pick up the new name.
    NotificationCenter::defaultCenter().post(QStringLiteral("BarrelColorDidChangeNotification"), brand.get());
    EXPECT_EQ(row->nameField()->text(), QStringLiteral("#Ocean"));

    // Changing the project's chosen representation updates a row that is already shown, with no
    // inspector rebuild.
    BarrelPreferencesController::shared().setColorRepresentation(ColorRepresentation::rgba, preferencesBarrel(*project));
    EXPECT_EQ(row->valueLabel()->fullText(), QStringLiteral("rgb 0 122 255"));
}

TEST_F(InspectorFollowsChangesTest, aNewStatisticsStatusRebuildsOnceAndTheVersionsAssetsOnlyWhereAnAssetShows)
{
    const auto inspector = inspect("icon");
    auto& center = NotificationCenter::defaultCenter();
    // Posts a statistics change for this project, carrying the status as an int under the status
    // key.
    const auto post = [&](ComponentUsedInViewStatus status) {
        center.post(ComponentStatisticsActions::didChangeNotification, project.get(),
            { { QLatin1String(ComponentStatisticsActions::statusKey), int(status) } });
    };
    // The list holds pointers, so equal lists mean no section view was replaced.
    auto before = inspector->sectionViews();
    // The inspector already holds processing, so posting that status again rebuilds nothing.
    post(ComponentUsedInViewStatus::processing);
    EXPECT_EQ(inspector->sectionViews(), before) << "the status it has already";
    // A different status replaces the section views and is stored.
    post(ComponentUsedInViewStatus::finishedWithRemote);
    EXPECT_NE(inspector->sectionViews(), before);
    EXPECT_EQ(inspector->componentUsedInViewStatus(), ComponentUsedInViewStatus::finishedWithRemote);
    // An int outside the known statuses leaves the stored status as it was.
    center.post(ComponentStatisticsActions::didChangeNotification, project.get(),
        { { QLatin1String(ComponentStatisticsActions::statusKey), 9 } });
    EXPECT_EQ(inspector->componentUsedInViewStatus(), ComponentUsedInViewStatus::finishedWithRemote)
        << "a status it does not know changes nothing";

    before = inspector->sectionViews();
    // The version's one asset names the icon's source layer through layerId "s-icon", so a change
    // to the version's assets rebuilds the icon's sections.
    center.post(AssetNotification::versionAssetsDidChange, shown.version.get());
    EXPECT_NE(inspector->sectionViews(), before) << "the icon shows its asset";

    // The card has no asset, so the same notification leaves its sections as they were.
    const auto card = inspect("card");
    before = card->sectionViews();
    center.post(AssetNotification::versionAssetsDidChange, shown.version.get());
    EXPECT_EQ(card->sectionViews(), before) << "no asset to show, nothing to follow";
}

TEST_F(InspectorFollowsChangesTest, valuesThatAreNotFiniteShowTheDashAndNeverStopTheInspector)
{
    const auto card = shown.layer("card");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The x and width are NaN, the y is infinite and the height is a finite 48. Opacity is also
    // NaN, and all of this is set before the inspector is built.
    card->setAbsoluteFrame(Quendle::Rect(nan, std::numeric_limits<double>::infinity(), nan, 48));
    card->opacity = nan;
    const auto inspector = inspect("card");
    QStringList values;
    // Every property row is collected as "title value" so the checks can search for whole rows.
    for (auto* view : inspector->sectionViews()) {
        for (auto* row : view->findChildren<InspectorPropertyView*>())
            values.append(row->titleLabel()->fullText() + QLatin1Char(' ') + row->valueLabel()->fullText());
    }
    // Non-finite values show an en dash in place of the number, while the finite height still
    // shows normally.
    EXPECT_TRUE(values.contains(QStringLiteral("X: –px"))) << values.join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(values.contains(QStringLiteral("Y: –px")));
    EXPECT_TRUE(values.contains(QStringLiteral("Height: 48px")));
}

TEST_F(InspectorFollowsChangesTest, aLongLinkedScreenNameIsCutAtItsEndAndTheButtonStaysInReach)
{
    // The linked screen, kept in the project's screen map, has the long name that the destination
    // refers to.
    const auto linked = Quendle::Screen::make(Quendle::Identifier("linked"),
        "Order confirmation with every detail of the delivery", "", nullptr, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, nullptr, std::nullopt);
    project->setScreensByIdentifier(
        std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> { { linked->identifier(), linked } });
    const auto destination = Quendle::decodeJson<std::shared_ptr<Quendle::Destination>>(
        R"({"type":"screen","name":"Order confirmation with every detail of the delivery"})");
    ASSERT_TRUE(destination);
    // The row is given the project to look up the linked screen.
    InspectorDestinationView row(destination, *project);
    EXPECT_EQ(row.textLabel()->fullText(), QStringLiteral("Linked to Order confirmation with every detail of the delivery"));
    // At 220 wide the label cannot hold the whole line, so after layout it shows a cut version
    // ending in an ellipsis.
    row.resize(220, row.sizeHint().height());
    row.show();
    QCoreApplication::processEvents();
    const QString shown = row.textLabel()->fullText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Linked to Order"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    ASSERT_TRUE(row.navigateButton());
    // However long the text, the navigate button must stay wholly inside the row.
    EXPECT_TRUE(row.rect().contains(row.navigateButton()->geometry()));
    // The shown text must fit the label width, within two pixels.
    EXPECT_LE(row.textLabel()->fontMetrics().horizontalAdvance(shown), row.textLabel()->width() + 2);

    // Wide enough again, the whole name comes back.
    row.resize(900, row.sizeHint().height());
    QCoreApplication::processEvents();
    EXPECT_EQ(row.textLabel()->fullText(), QStringLiteral("Linked to Order confirmation with every detail of the delivery"));
}

TEST_F(InspectorFollowsChangesTest, aVariableFontShowsEachAxisWithItsTagSetApart)
{
    // Reassigning shown replaces the fixture screen with one that has a single variable-font text
    // layer, so the project has to be attached again.
    shown = showOnScreen(decodeSnapshot(R"({"_id":"snap","width":375,"height":812,"layers":[
      {"_id":"v","name":"Variable","sourceId":"s-v","type":"text","opacity":1,
       "rect":{"x":0,"y":0,"width":200,"height":40},"content":"Axes",
       "textStyles":[{"range":{"location":0,"length":4},"style":{"fontFace":"Roboto Flex","fontSize":20,
          "fontVariationSettings":{"wght":650,"XOPQ":-0.0}}}]}]})"));
    shown.screen->setBarrel(project);
    const auto inspector = inspect("v");
    auto* box = inspector->view()->findChild<ScreenTextStyleView*>();
    ASSERT_TRUE(box);
    QStringList rows;
    for (auto* row : box->findChildren<InspectorPropertyView*>()) {
        // Only rows named as properties with an attributed title count as axis rows; the box's
        // other rows are left out.
        if (row->objectName().startsWith(QLatin1String("property")) && row->titleLabel()->isAttributed())
            rows.append(row->titleLabel()->fullText() + QLatin1Char(' ') + row->valueLabel()->fullText());
    }
    // wght gets a name before its tag, while XOPQ shows only its tag. Its -0.0 value shows as 0
    // with no sign.
    EXPECT_EQ(rows, (QStringList { QStringLiteral("Weight wght: 650"), QStringLiteral("XOPQ: 0") }));
}
