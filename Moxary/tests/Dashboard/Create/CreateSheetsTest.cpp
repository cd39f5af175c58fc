/*
 * Tests the platform tiles and the two create sheets for projects and styleguides. The tile test
 * checks each platform's texts, how selection changes the title colour and image tint and then
 * restores them, and when a click reaches didSelect. Project sheet tests cover the default Web
 * choice, arrow keys, tile clicks, and Return and Escape with nobody signed in. The styleguide
 * fixture links a BarrelController and a signed-in user "ben" to CreateSheetServices, so each
 * sheet reads the styleguides a test loads into the controller. Tests cover which styleguides are
 * offered as parents and how the tree picks one.
 */
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Session/KeychainController.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Common/BarrelSecondaryKindView.h>
#include <Moxary/Dashboard/Create/BarrelKindView.h>
#include <Moxary/Dashboard/Create/CreateProjectViewController.h>
#include <Moxary/Dashboard/Create/CreateStyleguideViewController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Tables/OutlineView.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/MemorySecretStore.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/RecordingPresenter.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Moxary::Testing::grabForALook;
using Kind = Quendle::Barrel::Kind;

namespace {

// Reads the WindowText palette colour; tests compare it before and after selection rather than
// against fixed colours.
QColor textColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// Builds a styleguide whose only member is its owner, in the owner role. The default owner "ben"
// matches the fixture's signed-in user, and parentIdentifier is set only when a parent id is
// given, so a root has none.
std::shared_ptr<Quendle::Styleguide> styleguide(const char* id, const char* name, std::optional<Kind> kind,
    Quendle::Barrel::Status status = Quendle::Barrel::Status::active, const char* owner = "ben",
    std::optional<const char*> parent = std::nullopt)
{
    auto made = std::make_shared<Quendle::Styleguide>();
    made->identifier = Quendle::Identifier(id);
    made->name = name;
    made->kind = kind;
    made->status = status;
    if (parent)
        made->parentIdentifier = Quendle::Identifier(*parent);
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier(owner));
    made->setMembers({ std::make_shared<Quendle::BarrelMember>(
        user, Quendle::BarrelMember::Role::owner, std::vector<std::string>(), std::nullopt) });
    return made;
}

// Keys go to the widget passed in, which in these tests is the sheet's view rather than a tile, so
// the sheet must handle the arrows.
void press(QWidget* view, Qt::Key key)
{
    QTest::keyClick(view, key);
}

} // namespace

TEST(BarrelKindViewTest, ShowsItsPlatformAndFollowsSelectionAndEnabledState)
{
    struct Case
    {
        Kind kind;
        const char* title;
        const char* detail;
    };
    // Base is listed here even though the project sheet shows no Base tile; the tile itself
    // supports every kind.
    for (const Case& row : { Case { Kind::android, "Android", "Dimensions in dp/sp,\nXML export,\nPNG and SVG assets." },
             Case { Kind::iOS, "iOS", "Dimensions in pt,\nObjective-C/Swift export,\nPNG and PDF assets." },
             Case { Kind::web, "Web", "Dimensions in px and %\nCSS and HTML export,\nPNG and SVG assets." },
             Case { Kind::base, "Base", "For parent styleguides with resources shared between platforms" } }) {
        BarrelKindView tile(row.kind);
        EXPECT_EQ(tile.titleTextField()->text(), QString::fromUtf8(row.title));
        EXPECT_EQ(tile.detailTextField()->text(), QString::fromUtf8(row.detail));
    }

    // The unselected colours and tint are captured first so the test can check that deselecting
    // restores exactly these values.
    BarrelKindView tile(Kind::iOS);
    const QColor title = textColor(tile.titleTextField());
    const QColor detail = textColor(tile.detailTextField());
    // The tint is stored as a dynamic property named "tint" on the image view, so it is read with
    // property() and converted to QColor.
    const QColor tint = tile.imageView()->property("tint").value<QColor>();
    tile.setSelected(true);
    EXPECT_EQ(textColor(tile.titleTextField()), Colors::selectedLabelColor().resolve());
    EXPECT_NE(tile.imageView()->property("tint").value<QColor>(), tint);
    tile.setSelected(false);
    EXPECT_EQ(textColor(tile.titleTextField()), title);
    EXPECT_EQ(textColor(tile.detailTextField()), detail);
    EXPECT_EQ(tile.imageView()->property("tint").value<QColor>(), tint);

    std::vector<Kind> reported;
    // The click comes before didSelect is assigned, so it must do nothing and must not fail.
    tile.button()->click();
    EXPECT_TRUE(reported.empty()) << "no closure, nothing to call";
    tile.didSelect = [&](Kind kind) { reported.push_back(kind); };
    tile.setOptionEnabled(false);
    tile.button()->click();
    EXPECT_TRUE(reported.empty()) << "a disabled tile ignores clicks";
    tile.setOptionEnabled(true);
    // A tile that is already selected still reports its kind when clicked, so the sheet gets the
    // click again.
    tile.setSelected(true);
    tile.button()->click();
    EXPECT_EQ(reported, std::vector<Kind> { Kind::iOS }) << "a selected tile reports again";
}

TEST(CreateProjectSheetTest, OpensOnWebAndMovesWithClicksAndArrows)
{
    CreateProjectViewController sheet(BarrelSource::personal(), std::nullopt);
    sheet.view()->show();
    EXPECT_EQ(sheet.selectedKind(), Kind::web);
    EXPECT_TRUE(sheet.webView()->isSelected());
    EXPECT_EQ(sheet.view()->findChildren<BarrelKindView*>().size(), 3) << "no Base tile for projects";

    struct Step
    {
        Qt::Key key;
        Kind expected;
    };
    // Right along the row, down to macOS and up back to Web; keys without a move change nothing.
    for (const Step& step : { Step { Qt::Key_Left, Kind::web }, Step { Qt::Key_Right, Kind::iOS },
             Step { Qt::Key_Right, Kind::android }, Step { Qt::Key_Right, Kind::android },
             Step { Qt::Key_Down, Kind::macOS }, Step { Qt::Key_Down, Kind::macOS }, Step { Qt::Key_Left, Kind::macOS },
             Step { Qt::Key_Up, Kind::web }, Step { Qt::Key_Up, Kind::web } }) {
        // Traced against the sequence above: Left on Web stays on Web because projects have no
        // Base; two Rights reach Android and a third stays; Down goes to macOS; Left on macOS
        // stays; Up returns to Web and a second Up stays.
        press(sheet.view(), step.key);
        EXPECT_EQ(sheet.selectedKind(), step.expected) << int(step.key);
    }
    // Clicking a tile's button selects it and clears the previous tile, so exactly one of them is
    // selected.
    sheet.androidView()->button()->click();
    EXPECT_EQ(sheet.selectedKind(), Kind::android);
    EXPECT_TRUE(sheet.androidView()->isSelected());
    EXPECT_FALSE(sheet.webView()->isSelected());
    sheet.macOSView()->button()->click();
    EXPECT_TRUE(sheet.macOSView()->isSelected());
    EXPECT_FALSE(sheet.androidView()->isSelected());
    grabForALook(*sheet.view(), "createsheets-project");
}

class CreateStyleguideSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Sheets reach the styleguides through services, so each test fills barrels and every
        // sheet built from services sees the same data.
        services.barrels = &barrels;
        services.signedInUser = [] { return std::optional(Quendle::Identifier("ben")); };
    }

    NotificationCenter center;
    // barrels takes the address of center, which is declared above it; members are built in
    // declaration order, so center exists first and is destroyed last.
    BarrelController barrels { &center };
    CreateSheetServices services;
    BarrelSource workspace = BarrelSource::organization(Quendle::Identifier("w1"));
};

TEST_F(CreateStyleguideSheetTest, OffersTheSourcesActiveStyleguidesAsParents)
{
    // root is iOS and owned by ben, child is owned by ada under "r", archived has archived status,
    // statusless has its status cleared, and foreign sits in the personal space owned by ada.
    auto root = styleguide("r", "Design System", Kind::iOS);
    auto child = styleguide("c", "Kit", Kind::iOS, Quendle::Barrel::Status::active, "ada", "r");
    auto archived = styleguide("a", "Old", Kind::web, Quendle::Barrel::Status::archived);
    auto statusless = styleguide("n", "Draft", Kind::web);
    statusless->status = std::nullopt;
    auto foreign = styleguide("f", "Theirs", Kind::web, Quendle::Barrel::Status::active, "ada");
    barrels.setStyleguidesBySource({ { workspace, { root, child, archived, statusless } },
        { BarrelSource::personal(), { foreign } } });

    // The personal space offers only the user's own styleguides: none here, so no box.
    CreateStyleguideViewController personal(BarrelSource::personal(), services);
    personal.view()->show();
    // The personal source holds only foreign, which belongs to ada and not to the signed-in ben,
    // so nothing is offered.
    EXPECT_TRUE(personal.candidateParents().empty());
    EXPECT_TRUE(personal.childStyleguidesBox()->isHidden());
    // Nothing loaded for a source: no parent either.
    CreateStyleguideViewController unknown(BarrelSource::organization(Quendle::Identifier("w2")), services);
    unknown.view()->show();
    EXPECT_TRUE(unknown.childStyleguidesBox()->isHidden());

    // A workspace offers every active styleguide, whoever owns it.
    CreateStyleguideViewController sheet(workspace, services);
    sheet.view()->show();
    EXPECT_EQ(sheet.selectedKind(), Kind::base);
    EXPECT_TRUE(sheet.baseView()->isSelected());
    // archived and statusless are dropped, while child stays even though ada owns it; the order is
    // the one loaded.
    EXPECT_EQ(sheet.candidateParents(), (std::vector { root, child }));
    EXPECT_FALSE(sheet.childStyleguidesBox()->isHidden());
    EXPECT_TRUE(sheet.scrollView()->isHidden()) << "the tree waits for the check box";

    // Calling the handler toggles the checkbox and shows or hides the tree's scroll view with it.
    sheet.showChildStyleguidesButtonClicked();
    EXPECT_TRUE(sheet.showChildStyleguidesCheckbox()->isChecked());
    EXPECT_FALSE(sheet.scrollView()->isHidden());
    // The tree nests by parentIdentifier: one top-level cell for root with child as its only
    // child.
    ASSERT_EQ(sheet.cells().size(), 1u);
    ASSERT_EQ(sheet.cells()[0].children.size(), 1u);
    const QModelIndex rootRow = sheet.indexOf(*root);
    ASSERT_TRUE(rootRow.isValid());
    // A row's text is the name, a comma and the platform's display name.
    EXPECT_EQ(rootRow.data().toString(), QStringLiteral("Design System, iOS"));
    EXPECT_TRUE(sheet.outlineView()->isExpanded(rootRow)) << "ticking the box expands everything";

    // Without a selected row there is no parent.
    EXPECT_EQ(sheet.selectedParent(), nullptr);
    // The parent is the outline view's current row.
    sheet.outlineView()->setCurrentIndex(sheet.indexOf(*child));
    EXPECT_EQ(sheet.selectedParent(), child);
    // A second call unticks the box, hides the tree and clears the chosen parent.
    sheet.showChildStyleguidesButtonClicked();
    EXPECT_FALSE(sheet.showChildStyleguidesCheckbox()->isChecked());
    EXPECT_EQ(sheet.selectedParent(), nullptr) << "unticked, the tree chooses nothing";
    EXPECT_TRUE(sheet.scrollView()->isHidden());
    grabForALook(*sheet.view(), "createsheets-styleguide");
}

TEST_F(CreateStyleguideSheetTest, ArrowKeysMoveAmongAllFivePlatforms)
{
    CreateStyleguideViewController sheet(workspace, services);
    sheet.view()->show();
    struct Step
    {
        Qt::Key key;
        Kind expected;
    };
    // Traced: Left on Base stays; Down goes to macOS; Up from macOS goes to Web, not back to Base;
    // Left from macOS goes to Base; Rights run Web, iOS, Android and then stay; Left steps back to
    // iOS.
    for (const Step& step : { Step { Qt::Key_Left, Kind::base }, Step { Qt::Key_Down, Kind::macOS },
             Step { Qt::Key_Up, Kind::web }, Step { Qt::Key_Down, Kind::macOS }, Step { Qt::Key_Left, Kind::base },
             Step { Qt::Key_Right, Kind::web }, Step { Qt::Key_Right, Kind::iOS }, Step { Qt::Key_Right, Kind::android },
             Step { Qt::Key_Right, Kind::android }, Step { Qt::Key_Left, Kind::iOS } }) {
        press(sheet.view(), step.key);
        EXPECT_EQ(sheet.selectedKind(), step.expected) << int(step.key);
    }
    // Each bool adds 0 or 1, so the sum with macOS counts the selected tiles, which must be
    // exactly one.
    int selected = 0;
    for (BarrelKindView* tile : { sheet.baseView(), sheet.webView(), sheet.iOSView(), sheet.androidView() })
        selected += tile->isSelected();
    EXPECT_EQ(selected + sheet.macOSView()->isSelected(), 1);
    EXPECT_TRUE(sheet.iOSView()->isSelected());
}

TEST(CreateProjectSheetTest, ReturnCreatesAndEscapeCloses)
{
    Testing::RecordingPresenter presenter;
    Testing::RecordingDialogs dialogs;
    ViewController presenting;
    auto* sheet = new CreateProjectViewController(BarrelSource::personal(), std::nullopt);
    presenting.presentAsSheet(sheet);
    sheet->view()->show();
    // Focus lets the following key clicks reach the sheet's view.
    sheet->view()->setFocus();

    // Nobody is signed in: nothing can be sent, and the sheet says so instead of waiting. The
    // suite's other programs may have stored a user in the desktop's secret store, so this test
    // keeps its own.
    KeychainController::setStore(std::make_shared<Testing::MemorySecretStore>());
    UserController::shared().setUser(nullptr);
    // With no user, Return shows one "Creating project failed" alert and leaves the sheet idle,
    // with tiles enabled and nothing dismissed.
    QTest::keyClick(sheet->view(), Qt::Key_Return);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].alert.messageText, QStringLiteral("Creating project failed"));
    EXPECT_FALSE(sheet->isSending());
    EXPECT_TRUE(sheet->webView()->isOptionEnabled());
    EXPECT_TRUE(presenter.dismissals.empty());

    // Escape dismisses once, and the recorded dismissal points at this sheet.
    QTest::keyClick(sheet->view(), Qt::Key_Escape);
    ASSERT_EQ(presenter.dismissals.size(), 1u);
    EXPECT_EQ(presenter.dismissals[0].data(), sheet);
    // Clears the memory store set above so it does not carry into later tests.
    KeychainController::setStore(nullptr);
}
