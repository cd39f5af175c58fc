/*
 * Widget-level tests for the layer inspector. Each fixture decodes a JSON snapshot, shows it on a
 * screen, attaches a shared project and signs a user in, then builds a
 * LayerInspectorViewController for one layer. The tests read the inspector back through its
 * section views and the widgets inside them: titles, property rows, colour rows, text style boxes,
 * link destinations, layout previews, hints and variable buttons. Signals are caught with
 * QSignalSpy, and input is driven with QTest clicks or events sent straight to widgets. Subclass
 * fixtures run the base SetUp first and then swap in their own snapshot, so the project and the
 * signed-in user come from the base.
 */
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Screen/Canvas/ScreenContentView.h>
#include <Moxary/Screen/Inspector/InspectorColorView.h>
#include <Moxary/Screen/Inspector/InspectorDestinationView.h>
#include <Moxary/Screen/Inspector/InspectorLayerConstraintsView.h>
#include <Moxary/Screen/Inspector/InspectorLayerLayoutView.h>
#include <Moxary/Screen/Inspector/InspectorPropertyView.h>
#include <Moxary/Screen/Inspector/InspectorStyleView.h>
#include <Moxary/Screen/Inspector/InspectorTitleView.h>
#include <Moxary/Screen/Inspector/LayerInspectorHintView.h>
#include <Moxary/Screen/Inspector/LayerInspectorViewController.h>
#include <Moxary/Screen/Inspector/ScreenTextStyleView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/VariableButton.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/tests/Screen/Support/SnapshotFixtures.h>
#include <Moxary/tests/Support/ModelTesting.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Asset.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/REMPreferences.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/User.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace Moxary;
using namespace Moxary::ScreenTesting;

namespace {

// A rectangle carrying every appearance the inspector shows, and a text layer in two styles.
const char* screenJson = R"({"_id":"snap","width":375,"height":812,"layers":[
  {"_id":"card","name":"Card","sourceId":"s-card","type":"shape","opacity":0.5,"rotation":45,
   "blendMode":"color-burn","styleName":"Elevated",
   "rect":{"x":10.26,"y":20,"width":120,"height":48},
   "cornerRadius":{"topLeft":4,"topRight":4,"bottomRight":8,"bottomLeft":8},
   "constraints":{"horizontal":{"min":true,"sizingMode":"hug-contents"},"vertical":{"min":true,"max":true,"sizingMode":"fixed"}},
   "fills":[{"fillType":"color","color":{"r":0,"g":122,"b":255,"a":1}},
            {"fillType":"gradient","gradient":{"from":{"x":0,"y":0},"to":{"x":1,"y":1},"colorStops":[{"position":0,"color":{"r":1,"g":2,"b":3,"a":1}}]}},
            {"fillType":"color","color":{"r":0,"g":122,"b":255,"a":0.5}}],
   "borders":[{"thickness":1,"fillType":"color","color":{"r":0,"g":0,"b":0,"a":1}},
              {"position":"inside","thickness":1,"individualThickness":{"top":2,"right":1,"bottom":2,"left":1},
               "fillType":"color","color":{"r":0,"g":0,"b":0,"a":1}}],
   "shadows":[{"type":"inner","offsetX":0,"offsetY":2,"blurRadius":4,"spread":0,"color":{"r":0,"g":0,"b":0,"a":0.25}},
              {"type":"outer","offsetX":1,"offsetY":1,"blurRadius":3,"color":{"r":0,"g":0,"b":0,"a":0.5}}],
   "blur":{"type":"gaussian","radius":8}},
  {"_id":"title","name":"Title","sourceId":"s-title","type":"text","opacity":1,
   "rect":{"x":0,"y":100,"width":200,"height":40},"content":"Hello world",
   "textStyles":[{"range":{"location":0,"length":5},"style":{"fontFace":"Inter-Bold","fontSize":20}},
                 {"range":{"location":5,"length":6},"style":{"fontFace":"Inter","fontSize":20}}]}]})";

// Base fixture shared by every test here. It owns the shown snapshot, the project and the role
// given to the single member "ada". Its static helpers flatten an inspector into plain string
// lists, so tests can compare whole lists at once.
class LayerInspectorTest : public ::testing::Test
{
protected:
    // Order matters. The snapshot is shown first so that shown.screen exists, the project is
    // filled in before setBarrel hands it to the screen, and the user signs in last, so every
    // inspector built in a test sees a member with a role.
    void SetUp() override
    {
        shown = showOnScreen(decodeSnapshot(screenJson));
        project->identifier = Quendle::Identifier("project");
        project->kind = Quendle::Barrel::Kind::web;
        // The only styleguide colour has components 0, 122, 255 and alpha 1. This is what lets the
        // card's first fill match "#Brand" and its half-transparent fill match "#Brand, 50%".
        project->colors = std::vector { std::make_shared<Quendle::BarrelColor>(
            Quendle::Identifier("brand"), std::nullopt, "Brand", 0, 122, 255, 1) };
        // The member's role is read from the role field. A test or subclass can change that field
        // before SetUp runs, or edit members() afterwards.
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier("ada")), role, std::nullopt, std::nullopt) });
        shown.screen->setBarrel(project);
        signIn(true);
    }
    // UserController is a process-wide singleton, so signing out here keeps one test's user from
    // leaking into the next.
    void TearDown() override { signIn(false); }

    // Passing true installs a signed-in "ada", matching the project member. Passing false clears
    // the user, and tests use that to check the empty inspector.
    static void signIn(bool signedIn)
    {
        UserController::shared().setUser(signedIn
                ? std::make_shared<Quendle::SignedInUser>(Quendle::User(Quendle::Identifier("ada")), std::nullopt)
                : nullptr);
    }

    // Builds an inspector for the layer with the given _id on the current screen, with default
    // options otherwise: no hint, component-inspector or assets seams. ComponentSectionTest
    // supplies those seams itself.
    std::unique_ptr<LayerInspectorViewController> inspect(const std::string& layer)
    {
        LayerInspectorViewController::Options options;
        options.screen = shown.screen;
        return std::make_unique<LayerInspectorViewController>(shown.layer(layer), project, options);
    }

    // Collects every widget of type T in section order. A section view counts if it is itself a T,
    // and findChildren adds all matching descendants at any depth. A section that is a T and also
    // holds T children therefore contributes itself first and then its children.
    template <class T> static std::vector<T*> sections(const LayerInspectorViewController& inspector)
    {
        std::vector<T*> found;
        for (auto* view : inspector.sectionViews()) {
            if (auto* match = qobject_cast<T*>(view))
                found.push_back(match);
            for (auto* child : view->findChildren<T*>())
                found.push_back(child);
        }
        return found;
    }

    // Renders each property row as "title value detail". The title and detail are left out when
    // hidden, which is why a row with no title comes out as just ", 1px".
    static QStringList properties(const LayerInspectorViewController& inspector)
    {
        QStringList rows;
        for (auto* row : sections<InspectorPropertyView>(inspector)) {
            // isVisibleTo(row) is used instead of isVisible(). The inspector's view is never shown
            // on screen, so isVisible() would be false for every label; isVisibleTo only reflects
            // explicit hiding below the row.
            QString text = row->titleLabel()->isVisibleTo(row) ? row->titleLabel()->fullText() + QLatin1Char(' ') : QString();
            text += row->valueLabel()->fullText();
            if (row->detailLabel()->isVisibleTo(row))
                text += QLatin1Char(' ') + row->detailLabel()->fullText();
            rows.append(text);
        }
        return rows;
    }

    // Lists the title text of every InspectorTitleView. Section headers such as "Style" or
    // "Borders" come out in section order after the layer's own name.
    static QStringList titles(const LayerInspectorViewController& inspector)
    {
        QStringList result;
        for (auto* title : sections<InspectorTitleView>(inspector))
            result.append(title->titleLabel()->fullText());
        return result;
    }

    ShownSnapshot shown;
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    // This is a default member initializer, so it is already set when SetUp builds the member.
    // Tests that need another role change members().front()->role after SetUp.
    std::optional<Quendle::BarrelMember::Role> role = Quendle::BarrelMember::Role::user;
};

TEST_F(LayerInspectorTest, showsTheLayersSectionsInOrder)
{
    const auto inspector = inspect("card");
    // The first title is the layer name, "Card". The rest are the section headers the card's
    // fills, borders, shadows and blur give rise to, in that order.
    EXPECT_EQ(titles(*inspector),
        (QStringList { QStringLiteral("Card"), QStringLiteral("Style"), QStringLiteral("Colors"),
            QStringLiteral("Borders"), QStringLiteral("Shadows"), QStringLiteral("Blur") }));
    ASSERT_EQ(sections<InspectorLayerConstraintsView>(*inspector).size(), 1u);
    // The constraints view must be the second section, directly after the title section at index
    // 0.
    EXPECT_EQ(inspector->sectionViews()[1], sections<InspectorLayerConstraintsView>(*inspector).front())
        << "the constraints follow the title";
    EXPECT_EQ(sections<InspectorStyleView>(*inspector).front()->nameLabel()->fullText(), QStringLiteral("Elevated"));

    // Worked values. x 10.26 rounds to "10.3px". The hug-contents horizontal sizing gives "auto
    // (120px)". Opacity 0.5 shows as "50%", and rotation 45 as "45.0°". The first border shows ",
    // 1px" because its title is hidden, while the second border's individual thicknesses become
    // indicators instead of a row. Only the inner shadow has a type row, and the outer shadow's
    // missing spread shows as "0px".
    EXPECT_EQ(properties(*inspector),
        (QStringList { QStringLiteral("X: 10.3px"), QStringLiteral("Y: 20px"), QStringLiteral("Width: auto (120px)"),
            QStringLiteral("Height: 48px"), QStringLiteral("Opacity: 50%"), QStringLiteral("Rotation: 45.0°"),
            QStringLiteral("Blend mode: Color Burn"), QStringLiteral(", 1px"), QStringLiteral("Inner"),
            QStringLiteral("X: 0px"), QStringLiteral("Y: 2px"), QStringLiteral("Blur: 4px"), QStringLiteral("Spread: 0px"),
            QStringLiteral("X: 1px"), QStringLiteral("Y: 1px"), QStringLiteral("Blur: 3px"), QStringLiteral("Spread: 0px"),
            QStringLiteral("Gaussian, 8px") }));

    // Radii 4, 4, 8, 8 are four corners; equal opposite border sides are two indicators.
    auto* radius = inspector->view()->findChild<QWidget*>(QStringLiteral("radiusRow"));
    ASSERT_TRUE(radius);
    EXPECT_EQ(radius->findChildren<Label*>(QStringLiteral("indicatorValue")).size(), 4);
    const auto borderRows = inspector->view()->findChildren<QWidget*>(QStringLiteral("borderRow"));
    ASSERT_EQ(borderRows.size(), 2);
    EXPECT_EQ(borderRows[1]->findChildren<Label*>(QStringLiteral("indicatorValue")).size(), 2);

    // Two colour fills (a gradient without kind adds nothing), two border colours, two shadow colours.
    EXPECT_EQ(sections<InspectorColorView>(*inspector).size(), 6u);
    // A shape layer has no text content, so no content view is made for it.
    EXPECT_EQ(inspector->screenContentView(), nullptr);
}

TEST_F(LayerInspectorTest, colourRowsNameTheirStyleguideColourAndItsOpacity)
{
    const auto inspector = inspect("card");
    // Colour rows come in the order fills, borders, shadows. Index 0 is the opaque fill, 1 the 50%
    // fill and 2 the first black border.
    const auto rows = sections<InspectorColorView>(*inspector);
    ASSERT_GE(rows.size(), 2u);
    // The opaque fill matches the brand colour exactly, so its name can be edited.
    EXPECT_EQ(rows[0]->nameField()->text(), QStringLiteral("#Brand"));
    EXPECT_FALSE(rows[0]->nameField()->isReadOnly());
    EXPECT_EQ(rows[0]->valueLabel()->fullText(), QStringLiteral("#007aff")) << "web prints opaque colours as hex";
    EXPECT_EQ(rows[1]->nameField()->text(), QStringLiteral("#Brand, 50%"));
    // A match at a different alpha is shown with its opacity but cannot be renamed.
    EXPECT_TRUE(rows[1]->nameField()->isReadOnly());
    EXPECT_FALSE(rows[2]->nameField()->isVisibleTo(rows[2])) << "black matches nothing";
}

TEST_F(LayerInspectorTest, renamingAColourSendsTheTrimmedNameAndEscapeSendsNothing)
{
    const auto inspector = inspect("card");
    auto* row = sections<InspectorColorView>(*inspector).front();
    // The row alone: nothing goes to the service here.
    QObject::disconnect(row, nullptr, inspector.get(), nullptr);
    // Argument 1 of renameColorRequested is the new name, as read back below.
    QSignalSpy renames(row, &InspectorColorView::renameColorRequested);
    auto* field = row->nameField();

    // Escape must throw away the typed text and restore "#Brand". The editingFinished that follows
    // then sees no change and emits nothing.
    field->setText(QStringLiteral("#Primary  "));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QStringLiteral("#Brand"));
    Q_EMIT field->editingFinished();
    EXPECT_EQ(renames.count(), 0);

    // A name that is empty once the leading "#" and spaces are stripped is refused: no rename is
    // sent, and the field falls back to the current name.
    field->setText(QStringLiteral("#  "));
    Q_EMIT field->editingFinished();
    EXPECT_EQ(renames.count(), 0);
    EXPECT_EQ(field->text(), QStringLiteral("#Brand"));

    // All leading "#" characters and the surrounding whitespace are stripped, so "## Primary " is
    // sent as "Primary".
    field->setText(QStringLiteral("## Primary "));
    Q_EMIT field->editingFinished();
    ASSERT_EQ(renames.count(), 1);
    EXPECT_EQ(renames.at(0).at(1).toString(), QStringLiteral("Primary"));
}

TEST_F(LayerInspectorTest, aReviewerMayNeitherAddNorRenameColours)
{
    // With role pawn the member loses edit rights. The inspector and its colour rows turn
    // read-only.
    project->members().front()->role = Quendle::BarrelMember::Role::pawn;
    const auto inspector = inspect("card");
    EXPECT_FALSE(inspector->isEditable());
    auto* row = sections<InspectorColorView>(*inspector).front();
    EXPECT_TRUE(row->nameField()->isReadOnly());
    QSignalSpy removals(row, &InspectorColorView::removeColorRequested);
    QSignalSpy explanations(row, &InspectorColorView::restrictionExplained);
    // Clicking the styleguide button on a read-only row must not ask for removal. It emits
    // restrictionExplained once instead.
    QTest::mouseClick(row->styleguideButton(), Qt::LeftButton);
    EXPECT_EQ(removals.count(), 0);
    EXPECT_EQ(explanations.count(), 1);
}

TEST_F(LayerInspectorTest, measuresInRemAndKeepsRadiiInThePlatformUnit)
{
    // With these preferences and a 16 px base, positions and sizes switch to rem. Shadow blur
    // stays in px.
    project->remPreferences = std::make_shared<Quendle::REMPreferences>(
        Quendle::REMPreferences::Status::enabled, true, false, 16);
    const auto inspector = inspect("card");
    const auto rows = properties(*inspector);
    // 10.26 / 16 = 0.64125, shown as "0.641 rem". Row 3 is the height: 48 / 16 = 3 rem.
    EXPECT_EQ(rows.at(0), QStringLiteral("X: 0.641 rem"));
    EXPECT_EQ(rows.at(3), QStringLiteral("Height: 3 rem"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Blur: 4px")));
}

TEST_F(LayerInspectorTest, aTextLayerShowsItsTextAndNobodySignedInLeavesTheInspectorEmpty)
{
    const auto inspector = inspect("title");
    // A text layer does get a content view. Its title section leads the list, and the test expects
    // no constraints section for it.
    ASSERT_NE(inspector->screenContentView(), nullptr);
    EXPECT_TRUE(titles(*inspector).startsWith(QStringLiteral("Title")));
    EXPECT_TRUE(sections<InspectorLayerConstraintsView>(*inspector).empty());

    // With nobody signed in, a freshly built inspector has no sections at all.
    signIn(false);
    const auto empty = inspect("title");
    EXPECT_TRUE(empty->sectionViews().empty());
}

TEST_F(LayerInspectorTest, theCloseButtonAsksTheOwnerToClose)
{
    const auto inspector = inspect("title");
    QSignalSpy closes(inspector.get(), &LayerInspectorViewController::didClose);
    auto* title = sections<InspectorTitleView>(*inspector).front();
    // The title view's button is the close control. One click must emit didClose exactly once.
    QTest::mouseClick(title->button(), Qt::LeftButton);
    EXPECT_EQ(closes.count(), 1);
}

TEST_F(LayerInspectorTest, aDetachedLayerKeepsWhatTheInspectorShows)
{
    const auto inspector = inspect("card");
    const auto before = inspector->sectionViews();
    // With the screen detached from its project, reloadSections must keep the very same section
    // widgets. sectionViews() is compared pointer by pointer.
    shown.screen->setBarrel(nullptr);
    inspector->reloadSections();
    EXPECT_EQ(inspector->sectionViews(), before);
}

} // namespace

namespace {

// Two styles of one face: the bold run is shorter, so it gets the sample title and the first colour.
const char* textJson = R"({"_id":"snap","width":375,"height":812,"layers":[
  {"_id":"t","name":"Label","sourceId":"s-t","type":"text","opacity":1,
   "rect":{"x":0,"y":0,"width":200,"height":40},"content":"Hi there",
   "textStyles":[{"range":{"location":0,"length":2},"style":{"fontFace":"Inter-Bold","fontSize":32,"lineHeight":96,
      "letterSpacing":0,"paragraphSpacing":0,"textAlign":"center","verticalAlignment":"bottom",
      "textDecoration":{"underline":true,"strikethrough":true},"color":{"r":0,"g":122,"b":255,"a":1}}},
     {"range":{"location":2,"length":6},"style":{"fontFace":"Inter","fontSize":32,"textAlign":"left","verticalAlignment":"top"}}]}]})";

// Text style fixture. It replaces the base snapshot with textJson, re-attaches the project and
// sets densityScale 2, so every size in the snapshot is halved in the inspector.
class TextStyleBoxTest : public LayerInspectorTest
{
protected:
    void SetUp() override
    {
        LayerInspectorTest::SetUp();
        // Runs after the base SetUp, so the project and the signed-in user are kept and only the
        // shown snapshot changes.
        shown = showOnScreen(decodeSnapshot(textJson));
        shown.screen->setBarrel(project);
        project->densityScale = 2;
    }

    // Flattens a style box into "title value" rows and skips the styleguide font name row, leaving
    // only the measured properties.
    static QStringList rowsOf(ScreenTextStyleView* box)
    {
        QStringList rows;
        for (auto* row : box->findChildren<InspectorPropertyView*>()) {
            if (row->objectName() == QLatin1String("styleguideFontName"))
                continue;
            rows.append(row->titleLabel()->fullText() + QLatin1Char(' ') + row->valueLabel()->fullText());
        }
        return rows;
    }
};

TEST_F(TextStyleBoxTest, showsOneBoxPerStyleWithItsScaledProperties)
{
    const auto inspector = inspect("t");
    const auto boxes = sections<ScreenTextStyleView>(*inspector);
    ASSERT_EQ(boxes.size(), 2u);
    // The bold run covers 2 characters against 6 for the regular run. It therefore comes first,
    // and its heading carries a quoted sample of its text, "Hi".
    EXPECT_EQ(boxes[0]->headingLabel()->fullText(), QStringLiteral("Typeface: “Hi"));
    EXPECT_EQ(boxes[1]->headingLabel()->fullText(), QStringLiteral("Typeface")) << "the dominant style has no sample";
    // With densityScale 2, font size 32 becomes "16px" and line height 96 becomes "48px". Only
    // underline appears under Decoration, although strikethrough is also set in the JSON.
    EXPECT_EQ(rowsOf(boxes[0]),
        (QStringList { QStringLiteral("Size: 16px"), QStringLiteral("Align: Center"), QStringLiteral("Vertical Align: Bottom"),
            QStringLiteral("Line height: 48px"), QStringLiteral("Letter spacing: 0.0px"),
            QStringLiteral("Decoration: Underline") }));
    // The regular run has no explicit line height, spacing, decoration or colour, so its size is
    // the only row besides alignment. The expected list has no alignment rows for it even though
    // the JSON gives left and top.
    EXPECT_EQ(rowsOf(boxes[1]), (QStringList { QStringLiteral("Size: 16px") }));
    EXPECT_NE(boxes[0]->colorView(), nullptr);
    EXPECT_EQ(boxes[1]->colorView(), nullptr);
    EXPECT_NE(inspector->screenContentView(), nullptr);
}

TEST_F(TextStyleBoxTest, usesRemForFontSizesAndSpOnAndroid)
{
    // These preferences switch font sizes to rem but leave measurements alone, as the check on X
    // below confirms.
    project->remPreferences = std::make_shared<Quendle::REMPreferences>(
        Quendle::REMPreferences::Status::enabled, false, true, 16);
    auto inspector = inspect("t");
    auto boxes = sections<ScreenTextStyleView>(*inspector);
    ASSERT_EQ(boxes.size(), 2u);
    // 16 px / 16 = 1 rem for the size. The line height 48 px / 16 = 3 rem.
    EXPECT_TRUE(rowsOf(boxes[0]).contains(QStringLiteral("Size: 1 rem")));
    EXPECT_TRUE(rowsOf(boxes[0]).contains(QStringLiteral("Line height: 3 rem")));
    EXPECT_EQ(properties(*inspector).at(0), QStringLiteral("X: 0px")) << "rem for font sizes leaves measurements alone";

    // Dropping the rem preferences and switching the project to android gives sp for font sizes
    // and dp for measurements. The inspector is rebuilt so the new kind takes effect.
    project->remPreferences = nullptr;
    project->kind = Quendle::Barrel::Kind::android;
    inspector = inspect("t");
    boxes = sections<ScreenTextStyleView>(*inspector);
    EXPECT_TRUE(rowsOf(boxes[0]).contains(QStringLiteral("Size: 16sp")));
    EXPECT_EQ(properties(*inspector).at(0), QStringLiteral("X: 0dp"));
}

TEST_F(TextStyleBoxTest, hoveringABoxMarksItsRangesInTheText)
{
    const auto inspector = inspect("t");
    auto* box = sections<ScreenTextStyleView>(*inspector).front();
    auto* content = inspector->screenContentView();
    ASSERT_TRUE(content);
    QSignalSpy hovers(box, &ScreenTextStyleView::hovered);
    // Entering the first style box must paint a solid background over its range in the content
    // view. Leaving must clear it, and each of the two events emits hovered once.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(box, &enter);
    // The cursor selects character 0 to 1, inside the bold run at location 0 with length 2.
    // charFormat is read again after each event, so it reflects the current highlight.
    QTextCursor cursor(content->textView()->document());
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    EXPECT_EQ(cursor.charFormat().background().style(), Qt::SolidPattern);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(box, &leave);
    EXPECT_EQ(cursor.charFormat().background().style(), Qt::NoBrush);
    EXPECT_EQ(hovers.count(), 2);
}

} // namespace

namespace {

// A button inside a link area to "Checkout" (found by its source identifier, whatever the stored
// name), a label reaching out of the area, and a back link.
const char* linkJson = R"({"_id":"snap","width":375,"height":812,
  "links":[{"rect":{"x":0,"y":0,"width":100,"height":50},"destination":{"type":"screen","name":"Old name","sourceId":"src-checkout"}},
           {"rect":{"x":0,"y":700,"width":100,"height":50},"destination":{"type":"previous"}}],
  "layers":[
  {"_id":"button","name":"Button","sourceId":"s-b","type":"shape","opacity":1,"rect":{"x":0,"y":0,"width":100,"height":50}},
  {"_id":"wide","name":"Wide","sourceId":"s-w","type":"shape","opacity":1,"rect":{"x":0,"y":0,"width":101,"height":50}},
  {"_id":"back","name":"Back","sourceId":"s-back","type":"shape","opacity":1,"rect":{"x":10,"y":710,"width":20,"height":20}}]})";

// Link fixture. It swaps in linkJson and adds a "Checkout" screen whose source identifier matches
// the first link area, so the destination resolves by source identifier rather than by the stored
// name "Old name".
class LinkDestinationTest : public LayerInspectorTest
{
protected:
    void SetUp() override
    {
        LayerInspectorTest::SetUp();
        shown = showOnScreen(decodeSnapshot(linkJson));
        // Most optional screen fields are left empty. Only the identifier, the name and, on the
        // next line, the source identifier matter to these tests.
        checkout = Quendle::Screen::make(Quendle::Identifier("checkout"), "Checkout", "", nullptr, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        checkout->setSourceIdentifier(Quendle::Identifier("src-checkout"));
        // Both the shown screen and the checkout screen are registered by identifier. This lets
        // the inspector find the destination screen through the project.
        project->setScreensByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
            { shown.screen->identifier(), shown.screen }, { checkout->identifier(), checkout } });
    }

    std::shared_ptr<Quendle::Screen> checkout;
};

TEST_F(LinkDestinationTest, aLayerInsideALinkAreaOpensTheLinkedScreen)
{
    const auto inspector = inspect("button");
    const auto rows = sections<InspectorDestinationView>(*inspector);
    ASSERT_EQ(rows.size(), 1u);
    // The label uses the resolved screen's name, "Checkout", not the name stored in the link.
    EXPECT_EQ(rows[0]->textLabel()->fullText(), QStringLiteral("Linked to Checkout"));
    QSignalSpy opens(inspector.get(), &LayerInspectorViewController::didRequestToOpenLinkedScreen);
    ASSERT_TRUE(rows[0]->navigateButton());
    QTest::mouseClick(rows[0]->navigateButton(), Qt::LeftButton);
    ASSERT_EQ(opens.count(), 1);
    // didRequestToOpenLinkedScreen carries the destination first and the screen the link starts
    // from second.
    EXPECT_EQ(opens.at(0).at(0).value<std::shared_ptr<Quendle::Screen>>(), checkout);
    EXPECT_EQ(opens.at(0).at(1).value<std::shared_ptr<Quendle::Screen>>(), shown.screen);

    // "wide" is 101 wide against a 100-wide link area, so it is not inside the area and gets no
    // destination row.
    EXPECT_TRUE(sections<InspectorDestinationView>(*inspect("wide")).empty()) << "a layer reaching out of the area";
    const auto backInspector = inspect("back");
    const auto back = sections<InspectorDestinationView>(*backInspector);
    ASSERT_EQ(back.size(), 1u);
    // A "previous" destination has a text row but no navigate button, since there is no fixed
    // screen to open.
    EXPECT_EQ(back[0]->textLabel()->fullText(), QStringLiteral("Linked to previous screen"));
    EXPECT_EQ(back[0]->navigateButton(), nullptr);
}

} // namespace

namespace {

// Two auto layout groups. "stack" has a direction, distribution, alignment and mixed-sign padding.
// "plain" has only a top padding and a gap.
const char* layoutJson = R"({"_id":"snap","width":375,"height":812,"layers":[
  {"_id":"stack","name":"Stack","sourceId":"s-stack","type":"group","opacity":1,"rect":{"x":0,"y":0,"width":200,"height":100},
   "layout":{"direction":"row","padding":{"top":32,"right":-3,"bottom":-2,"left":-1},"gap":0,
             "itemAlignment":"center","distribution":"space-between"},"layers":[]},
  {"_id":"plain","name":"Plain","sourceId":"s-plain","type":"group","opacity":1,"rect":{"x":0,"y":0,"width":200,"height":100},
   "layout":{"padding":{"top":16},"gap":8},"layers":[]}]})";

// Layout fixture: an iOS project, so spacing is shown in pt, with densityScale 2, so every padding
// and gap is halved.
class LayoutSectionTest : public LayerInspectorTest
{
protected:
    void SetUp() override
    {
        LayerInspectorTest::SetUp();
        shown = showOnScreen(decodeSnapshot(layoutJson));
        shown.screen->setBarrel(project);
        project->kind = Quendle::Barrel::Kind::iOS;
        project->densityScale = 2;
    }

    // Flattens every property row of a layout view into "title value".
    static QStringList spacingRows(InspectorLayerLayoutView* view)
    {
        QStringList rows;
        for (auto* row : view->findChildren<InspectorPropertyView*>())
            rows.append(row->titleLabel()->fullText() + QLatin1Char(' ') + row->valueLabel()->fullText());
        return rows;
    }
};

TEST_F(LayoutSectionTest, showsTheAxesAndEachGivenSpacing)
{
    const auto inspector = inspect("stack");
    const auto views = sections<InspectorLayerLayoutView>(*inspector);
    ASSERT_EQ(views.size(), 1u);
    // Top padding 32 / 2 = "16pt" and gap 0 = "0pt". The negative right and bottom paddings show
    // as "auto" and "mixed", and the negative left padding gets no row at all.
    EXPECT_EQ(spacingRows(views[0]),
        (QStringList { QStringLiteral("main axis: space evenly"), QStringLiteral("cross axis: center"),
            QStringLiteral("Right: auto"), QStringLiteral("Top: 16pt"), QStringLiteral("Bottom: mixed"),
            QStringLiteral("Gap: 0pt") }));

    const auto plainInspector = inspect("plain");
    const auto plain = sections<InspectorLayerLayoutView>(*plainInspector);
    ASSERT_EQ(plain.size(), 1u);
    // Top 16 / 2 = 8pt and gap 8 / 2 = 4pt. With no direction or distribution, no axis rows
    // appear.
    EXPECT_EQ(spacingRows(plain[0]), (QStringList { QStringLiteral("Top: 8pt"), QStringLiteral("Gap: 4pt") }))
        << "without distribution no axis rows";
    // preview() is static and works on the layout alone. For "plain" the content rect starts at
    // (16, 16), and there are no gap rects.
    const auto preview = InspectorLayerLayoutView::preview(*shown.layer("plain")->layout());
    EXPECT_EQ(preview.content, QRectF(16, 16, 64, 64));
    EXPECT_TRUE(preview.gaps.empty());

    // An 8 px rem base on the same layout: top 16 / 2 = 8 px, and 8 / 8 gives "1rem".
    project->remPreferences = std::make_shared<Quendle::REMPreferences>(
        Quendle::REMPreferences::Status::enabled, true, false, 8);
    const auto remInspector = inspect("plain");
    EXPECT_EQ(spacingRows(sections<InspectorLayerLayoutView>(*remInspector).front()).front(), QStringLiteral("Top: 1rem"));
}

TEST_F(LayoutSectionTest, hoveringAGapAsksForTheLayersGapsAndLeavingClearsIt)
{
    const auto inspector = inspect("stack");
    auto* view = sections<InspectorLayerLayoutView>(*inspector).front();
    QSignalSpy gaps(inspector.get(), &LayerInspectorViewController::didHighlightGaps);
    QSignalSpy padding(inspector.get(), &LayerInspectorViewController::didHighlightPadding);
    // The preview geometry is computed here separately, so the test knows where the second gap's
    // centre lies inside the preview widget.
    const auto parts = InspectorLayerLayoutView::preview(*shown.layer("stack")->layout());
    ASSERT_EQ(parts.gaps.size(), 2u);
    ASSERT_EQ(parts.content, QRectF(QPointF(8, 16), QPointF(88, 80))) << "space between insets 8 at both ends";

    // Trace of the three events. The move over a gap emits didHighlightGaps(true). The move to (2,
    // 2), which lies left of the content starting at x 8, clears the gaps with false and emits
    // didHighlightPadding(true). The Leave clears the padding with false.
    QMouseEvent move(QEvent::MouseMove, parts.gaps[1].center(), parts.gaps[1].center(), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(view->previewView(), &move);
    QMouseEvent ring(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(view->previewView(), &ring);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->previewView(), &leave);

    // Each spy records exactly one true followed by one false. Argument 0 of each signal is the
    // inspected layer.
    ASSERT_EQ(gaps.count(), 2);
    EXPECT_TRUE(gaps.at(0).at(1).toBool());
    EXPECT_FALSE(gaps.at(1).at(1).toBool());
    EXPECT_EQ(gaps.at(0).at(0).value<std::shared_ptr<Quendle::Layer>>(), shown.layer("stack"));
    ASSERT_EQ(padding.count(), 2);
    EXPECT_TRUE(padding.at(0).at(1).toBool());
    EXPECT_FALSE(padding.at(1).at(1).toBool());
}

} // namespace

namespace {

TEST_F(LayerInspectorTest, rebuildsForChangesOfItsOwnComponentsOnly)
{
    // A private NotificationCenter passed through the options means only notifications posted here
    // can reach this inspector.
    NotificationCenter center;
    const auto own = component("own", "Own");
    project->setComponentSections(std::vector { Quendle::ComponentSection::create(Quendle::Identifier("section"),
        "Section", std::nullopt, std::nullopt, Quendle::ComponentSection::Components { own }, nullptr, std::nullopt) });
    LayerInspectorViewController::Options options;
    options.screen = shown.screen;
    // Without this center the inspector would listen somewhere else, and the posts below would not
    // reach it.
    options.styleEnvironment.center = &center;
    LayerInspectorViewController inspector(shown.layer("title"), project, options);
    const auto before = inspector.sectionViews();

    const auto stranger = component("stranger", "Stranger");
    // A change to a component that is not in the project's sections, and a project change touching
    // only "name", must both leave the same section widgets in place.
    center.post(QStringLiteral("ComponentDidChangeNotification"), stranger.get());
    ModelChangeNotification::post(center, QStringLiteral("BarrelDidChangeNotification"), { QStringLiteral("name") },
        project.get());
    EXPECT_EQ(inspector.sectionViews(), before);

    // A change to the project's own component rebuilds the sections, which then hold new widget
    // pointers.
    center.post(QStringLiteral("ComponentDidChangeNotification"), own.get());
    EXPECT_NE(inspector.sectionViews(), before);
    const auto afterComponent = inspector.sectionViews();
    // A project change listing "connectedComponents" also rebuilds, and it does so even right
    // after an earlier rebuild.
    ModelChangeNotification::post(center, QStringLiteral("BarrelDidChangeNotification"),
        { QStringLiteral("connectedComponents") }, project.get());
    EXPECT_NE(inspector.sectionViews(), afterComponent);
}

} // namespace

namespace {

// A button instance whose icon property names the component of a nested instance, and an
// exportable badge whose plain dot has no asset of its own.
const char* componentJson = R"({"_id":"snap","width":375,"height":812,"source":"figma",
  "links":[{"rect":{"x":0,"y":0,"width":200,"height":100},"destination":{"type":"previous"}}],
  "assets":[{"_id":"asset-badge","contents":[],"displayName":"Badge","layerName":"Badge","layerId":"s-badge"}],
  "layers":[
  {"_id":"button","name":"Button","sourceId":"s-button","type":"group","opacity":1,
   "rect":{"x":0,"y":0,"width":100,"height":40},"componentId":"cmp-button","componentName":"Button",
   "componentProperties":[{"name":"Icon","type":"instance","value":"cmp-star","sourceIds":[]},
                          {"name":"Trailing","type":"instance","value":"cmp-unused","sourceIds":[]},
                          {"name":"Label","type":"text","value":"cmp-star","sourceIds":[]}],
   "layers":[{"_id":"star","name":"Star","sourceId":"s-star","type":"group","opacity":1,
              "rect":{"x":4,"y":4,"width":16,"height":16},"componentId":"cmp-star","interactionLevel":"bottom","layers":[]}]},
  {"_id":"badge","name":"Badge","sourceId":"s-badge","type":"group","opacity":1,"exportable":true,
   "rect":{"x":300,"y":300,"width":20,"height":20},
   "layers":[{"_id":"dot","name":"Dot","sourceId":"s-dot","type":"shape","opacity":1,
              "rect":{"x":304,"y":304,"width":4,"height":4}}]}]})";

// Component fixture with figma as the source. Its inspectWithSeams replaces the hint store, the
// component inspector and the assets view with closures that record their calls into the fields
// below.
class ComponentSectionTest : public LayerInspectorTest
{
protected:
    void SetUp() override
    {
        LayerInspectorTest::SetUp();
        shown = showOnScreen(decodeSnapshot(componentJson));
        shown.screen->setBarrel(project);
    }

    std::unique_ptr<LayerInspectorViewController> inspectWithSeams(const std::string& layer, bool onScreen = true)
    {
        LayerInspectorViewController::Options options;
        // Passing onScreen false builds the inspector with no screen, the case the hint test
        // labels a styleguide component.
        options.screen = onScreen ? shown.screen : nullptr;
        // A hint shows until hideHint has recorded its key in hidden. Once hidden, every later
        // inspector built by the same test leaves it out.
        options.shouldShowHint = [this](const QString& hint) { return !hidden.contains(hint); };
        options.hideHint = [this](const QString& hint) { hidden.append(hint); };
        // Each request is kept for inspection, and a bare QWidget stands in for the component
        // inspector.
        options.makeComponentInspector = [this](const ComponentInspectorRequest& request) {
            requests.push_back(request);
            return new QWidget;
        };
        // Each call records the asset and its parent layer. The parent is null when the asset
        // belongs to the inspected layer itself.
        options.makeAssetsView = [this](const std::shared_ptr<Quendle::Asset>& asset,
                                     const std::shared_ptr<Quendle::Layer>& parent, const auto&) {
            assets.emplace_back(asset, parent);
            return new QWidget;
        };
        return std::make_unique<LayerInspectorViewController>(shown.layer(layer), project, options);
    }

    QStringList hidden;
    std::vector<ComponentInspectorRequest> requests;
    std::vector<std::pair<std::shared_ptr<Quendle::Asset>, std::shared_ptr<Quendle::Layer>>> assets;
};

TEST_F(ComponentSectionTest, anInstanceGetsTheComponentInspectorWithNamesFromACopy)
{
    const auto inspector = inspectWithSeams("star");
    // "star" carries a componentId of its own, so inspecting it also makes one request.
    ASSERT_EQ(requests.size(), 1u) << "the nested star is an instance of its own";
    requests.clear();
    const auto buttonInspector = inspectWithSeams("button");
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests.front();
    EXPECT_EQ(request.sourceApplication, ComponentInspectorRequest::SourceApplication::figma);
    ASSERT_TRUE(request.screenIdentifier);
    EXPECT_EQ(request.screenIdentifier->rawValue, "screen");
    ASSERT_EQ(request.componentProperties.size(), 3u);
    // "Icon" is an instance property whose value cmp-star matches the componentId of the nested
    // layer "Star", so that layer's name is shown instead.
    EXPECT_EQ(request.componentProperties[0]->value(), "Star") << "an instance swap shows the layer's name";
    EXPECT_EQ(request.componentProperties[1]->value(), "cmp-unused") << "no layer uses it";
    EXPECT_EQ(request.componentProperties[2]->value(), "cmp-star") << "only instance properties are named";
    // The model keeps the identifier, so a later rebuild resolves it again.
    const auto& kind = shown.layer("button")->kind();
    // The layer in the model still holds "cmp-star". Each rebuild therefore resolves the name
    // again from a copy, as the reload below checks.
    const auto& stored = *std::get<Quendle::Layer::Group>(*kind).componentProperties;
    EXPECT_EQ(stored[0]->value(), "cmp-star");
    buttonInspector->reloadSections();
    EXPECT_EQ(requests.back().componentProperties[0]->value(), "Star");

    // Index 1 is the section right after the title, and it must hold the highlight hint.
    EXPECT_TRUE(buttonInspector->sectionViews()[1]->findChild<LayerInspectorHintView*>())
        << "the highlight hint sits right under the title";
    requests.clear();
    // "badge" is a group without a componentId, so no request is made.
    inspectWithSeams("badge");
    EXPECT_TRUE(requests.empty()) << "a group that is no instance has no component section";
}

TEST_F(ComponentSectionTest, theHighlightHintGoesToMembersWhoMayHighlightAndLeavesForGood)
{
    struct Case
    {
        std::optional<Quendle::BarrelMember::Role> role;
        bool onScreen;
        bool shown;
    };
    // Each case sets the member's role and whether the inspector has a screen, then states whether
    // the highlight hint should appear.
    const Case cases[] = {
        { Quendle::BarrelMember::Role::user, true, true },
        { Quendle::BarrelMember::Role::knight, true, true },
        { Quendle::BarrelMember::Role::pawn, true, false },
        { Quendle::BarrelMember::Role::user, false, false }, // a styleguide component
    };
    for (const auto& c : cases) {
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Quendle::Identifier("ada")), c.role, std::nullopt, std::nullopt) });
        const auto inspector = inspectWithSeams("button", c.onScreen);
        // The message prints the role as an integer. Every case here has a role, so dereferencing
        // c.role is valid for all of them.
        EXPECT_EQ(inspector->highlightComponentsHintView() != nullptr, c.shown)
            << "role " << static_cast<int>(*c.role) << (c.onScreen ? " on a screen" : " in a styleguide");
    }

    project->setMembers({ std::make_shared<Quendle::BarrelMember>(
        std::make_shared<Quendle::User>(Quendle::Identifier("ada")), Quendle::BarrelMember::Role::user,
        std::nullopt, std::nullopt) });
    const auto inspector = inspectWithSeams("button");
    auto* hint = inspector->highlightComponentsHintView();
    ASSERT_TRUE(hint);
    QSignalSpy showAll(inspector.get(), &LayerInspectorViewController::didRequestToShowAllComponents);
    // The hint's action button asks the owner to show all components.
    QTest::mouseClick(hint->actionButton(), Qt::LeftButton);
    EXPECT_EQ(showAll.count(), 1);
    const auto before = inspector->sectionViews().size();
    // Hiding stores the key "ShowAllComponentsButton" and drops the hint's section at once, so the
    // section count falls by exactly one.
    QTest::mouseClick(hint->hideButton(), Qt::LeftButton);
    EXPECT_EQ(hidden, QStringList { QStringLiteral("ShowAllComponentsButton") });
    EXPECT_EQ(inspector->sectionViews().size(), before - 1) << "removed at once, without a rebuild";
    // After a rebuild the hint stays gone, because shouldShowHint now finds its key in hidden.
    inspector->reloadSections();
    EXPECT_EQ(inspector->highlightComponentsHintView(), nullptr);
}

TEST_F(ComponentSectionTest, theLinkedAreaHintFollowsTheDestinationUntilDismissed)
{
    // The button lies inside the snapshot's link area, which points to the previous screen. It
    // therefore has one destination row and a hint explaining linked areas.
    const auto inspector = inspectWithSeams("button");
    const auto destinations = sections<InspectorDestinationView>(*inspector);
    ASSERT_EQ(destinations.size(), 1u);
    LayerInspectorHintView* flowHint = nullptr;
    for (auto* hint : sections<LayerInspectorHintView>(*inspector)) {
        if (hint->objectName() == QLatin1String("flowLinksHint"))
            flowHint = hint;
    }
    ASSERT_TRUE(flowHint);
    // Hiding stores the key "FlowLinks" and triggers a rebuild without the hint.
    QTest::mouseClick(flowHint->hideButton(), Qt::LeftButton);
    EXPECT_TRUE(hidden.contains(QStringLiteral("FlowLinks")));
    // This flushes widgets scheduled with deleteLater, so the old hint is really destroyed before
    // the search below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto* hint : sections<LayerInspectorHintView>(*inspector))
        EXPECT_NE(hint->objectName(), QLatin1String("flowLinksHint")) << "the rebuild leaves it out";
    // The destination row itself must survive the rebuild.
    EXPECT_EQ(sections<InspectorDestinationView>(*inspector).size(), 1u);
}

TEST_F(ComponentSectionTest, theAssetComesFromTheLayerTheComponentOrAnExportableAncestor)
{
    // "badge" has an asset whose layerId matches its own sourceId, so the asset is passed with no
    // parent.
    inspectWithSeams("badge");
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].first->identifier().rawValue, "asset-badge");
    EXPECT_EQ(assets[0].second, nullptr) << "the layer's own asset has no parent layer";

    assets.clear();
    // "dot" has no asset of its own. The asset of its exportable ancestor "badge" is used, and
    // "badge" is passed as the parent.
    inspectWithSeams("dot");
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].second, shown.layer("badge")) << "the exportable group's asset";

    assets.clear();
    // "star" has no asset and no exportable ancestor, so no assets view is asked for and no
    // "assetsSection" appears.
    const auto inspector = inspectWithSeams("star");
    EXPECT_TRUE(assets.empty());
    for (auto* view : inspector->sectionViews())
        EXPECT_NE(view->objectName(), QLatin1String("assetsSection"));
}

TEST_F(ComponentSectionTest, withoutSeamsTheInspectorShowsItsOwnSectionsOnly)
{
    // Plain inspect() passes no seams, so neither the hint nor the component inspector section can
    // appear.
    const auto inspector = inspect("button");
    EXPECT_EQ(inspector->highlightComponentsHintView(), nullptr) << "no hint source, no hint";
    for (auto* view : inspector->sectionViews())
        EXPECT_NE(view->objectName(), QLatin1String("componentInspector"));
}

} // namespace

namespace {

// A card bound to design variables: its width, all four corners, its fill colour and the gap of
// its auto layout; a text bound to a content variable; a second card with two corner variables.
const char* variablesJson = R"({"_id":"snap","width":375,"height":812,
  "variables":[{"sourceId":"v-width","name":"Width/Card","values":[]},
               {"sourceId":"v-radius","name":"Radius/M","values":[]},
               {"sourceId":"v-brand","name":"Brand","values":[]},
               {"sourceId":"v-gap","name":"Spacing/S","values":[]},
               {"sourceId":"v-text","name":"Greeting","values":[]}],
  "layers":[
  {"_id":"card","name":"Card","sourceId":"s-card","type":"group","opacity":1,"borderRadius":8,
   "rect":{"x":0,"y":0,"width":120,"height":48},
   "variableReferences":[{"variableSourceId":"v-width","propertyName":"rect.width"},
     {"variableSourceId":"v-radius","propertyName":"cornerRadius.topLeft"},
     {"variableSourceId":"v-radius","propertyName":"cornerRadius.topRight"},
     {"variableSourceId":"v-radius","propertyName":"cornerRadius.bottomLeft"},
     {"variableSourceId":"v-radius","propertyName":"cornerRadius.bottomRight"}],
   "fills":[{"fillType":"color","color":{"r":0,"g":122,"b":255,"a":1},
             "variableReferences":[{"variableSourceId":"v-brand","propertyName":"color"}]},
            {"fillType":"color","color":{"r":255,"g":0,"b":0,"a":1}}],
   "layout":{"direction":"row","padding":{"top":4},"gap":8,
             "variableReferences":[{"variableSourceId":"v-gap","propertyName":"gap"}]},"layers":[]},
  {"_id":"corners","name":"Corners","sourceId":"s-corners","type":"shape","opacity":1,
   "rect":{"x":0,"y":100,"width":40,"height":40},
   "cornerRadius":{"topLeft":4,"topRight":2,"bottomRight":4,"bottomLeft":2},
   "variableReferences":[{"variableSourceId":"v-radius","propertyName":"cornerRadius.topLeft"},
     {"variableSourceId":"v-radius","propertyName":"cornerRadius.bottomRight"}]},
  {"_id":"hello","name":"Hello","sourceId":"s-hello","type":"text","opacity":1,
   "rect":{"x":0,"y":200,"width":100,"height":20},"content":"Hello",
   "variableReferences":[{"variableSourceId":"v-text","propertyName":"content"}],
   "textStyles":[{"range":{"location":0,"length":5},"style":{"fontFace":"Inter","fontSize":16}}]}]})";

// Variables fixture. It swaps in variablesJson, whose layers, fill and layout refer to variables
// by source id.
class VariableRowsTest : public LayerInspectorTest
{
protected:
    void SetUp() override
    {
        LayerInspectorTest::SetUp();
        shown = showOnScreen(decodeSnapshot(variablesJson));
        shown.screen->setBarrel(project);
    }

    // Reads the variable's name straight from the button, so a test can compare it as a QString.
    static QString variableName(VariableButton* button) { return QString::fromStdString(button->variable().name()); }
};

TEST_F(VariableRowsTest, boundPropertiesShowTheirVariableInsteadOfTheValue)
{
    const auto inspector = inspect("card");
    // Rows are keyed by object name. Every name the test looks up is assumed to be unique across
    // the sections.
    std::map<QString, InspectorPropertyView*> rows;
    for (auto* row : sections<InspectorPropertyView>(*inspector))
        rows[row->objectName()] = row;
    ASSERT_TRUE(rows.count(QStringLiteral("propertyWidth")));
    ASSERT_TRUE(rows[QStringLiteral("propertyWidth")]->variableButton());
    EXPECT_EQ(variableName(rows[QStringLiteral("propertyWidth")]->variableButton()), QStringLiteral("Width/Card"));
    EXPECT_EQ(rows[QStringLiteral("propertyHeight")]->variableButton(), nullptr) << "the height is not bound";
    // The four corner references all point to v-radius, so the single radius row shows that
    // variable.
    ASSERT_TRUE(rows[QStringLiteral("propertyRadius")]->variableButton()) << "all four corners name one variable";
    EXPECT_EQ(variableName(rows[QStringLiteral("propertyRadius")]->variableButton()), QStringLiteral("Radius/M"));
    ASSERT_TRUE(rows[QStringLiteral("spacingGap")]->variableButton());
    EXPECT_EQ(variableName(rows[QStringLiteral("spacingGap")]->variableButton()), QStringLiteral("Spacing/S"));
    EXPECT_EQ(rows[QStringLiteral("spacingTop")]->variableButton(), nullptr);

    // The card has two colour fills and no borders or shadows, so exactly two colour rows are
    // expected.
    const auto colors = sections<InspectorColorView>(*inspector);
    ASSERT_EQ(colors.size(), 2u);
    ASSERT_TRUE(colors[0]->variableButton());
    EXPECT_EQ(variableName(colors[0]->variableButton()), QStringLiteral("Brand"));
    // A bound colour hides its styleguide name field and lets the variable button name the colour.
    EXPECT_TRUE(colors[0]->nameField()->isHidden()) << "the variable names the colour";
    EXPECT_EQ(colors[1]->variableButton(), nullptr);
}

TEST_F(VariableRowsTest, theInspectorOutlivesItsViewWithoutTouchingIt)
{
    // The window may delete the column's views before the controller goes.
    auto inspector = inspect("card");
    ASSERT_FALSE(inspector->sectionViews().empty());
    // Deleting the view out from under the controller must also empty its list of section views.
    delete inspector->view();
    EXPECT_TRUE(inspector->sectionViews().empty());
    // Later change notifications and reloads must not build new sections for the deleted view.
    // Resetting the controller afterwards must also run without touching the deleted widgets.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(),
        QStringLiteral("BarrelDidChangeNotification"), { QStringLiteral("connectedComponents") }, project.get());
    inspector->reloadSections();
    EXPECT_TRUE(inspector->sectionViews().empty());
    inspector.reset();
}

TEST_F(VariableRowsTest, cornersAndContentCarryTheirOwnVariables)
{
    const auto inspector = inspect("corners");
    auto* radius = inspector->view()->findChild<QWidget*>(QStringLiteral("radiusRow"));
    ASSERT_TRUE(radius);
    // The corners are 4, 2, 4, 2 and only top left and bottom right are bound. The test expects
    // one variable button and one plain indicator value in the radius row.
    const auto buttons = radius->findChildren<VariableButton*>();
    ASSERT_EQ(buttons.size(), 1u) << "top left and bottom right share the first item";
    EXPECT_EQ(variableName(buttons[0]), QStringLiteral("Radius/M"));
    EXPECT_EQ(radius->findChildren<Label*>(QStringLiteral("indicatorValue")).size(), 1u);

    // A text layer with a content reference gets a variable button on its content view, naming
    // "Greeting".
    const auto textInspector = inspect("hello");
    ASSERT_TRUE(textInspector->screenContentView());
    ASSERT_TRUE(textInspector->screenContentView()->variableButton());
    EXPECT_EQ(variableName(textInspector->screenContentView()->variableButton()), QStringLiteral("Greeting"));
}

} // namespace
