/*
 * Drives one shown SectionHeaderView through its user paths. These cover collapsing and expanding;
 * renaming and describing, with trimming, length limits and Escape; rights that make fields
 * read-only; links opened through LinkPolicy's external opener; the drag image; search highlights;
 * the settings menu with its flow submenu; hover backgrounds; and the list of attached issues. The
 * fixture configures the header with stored() content and makes it the active window, so typed
 * keys and focus changes reach its fields. Each test reconfigures that header and reads results
 * from QSignalSpy records and from the accessors the view offers for its child widgets.
 */
#include <Moxary/Dashboard/Inspector/JiraAttachmentView.h>
#include <Moxary/Project/Sections/SectionHeaderView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Text/ExpandingFocusTextField.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Text/LinkPolicy.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>

#include <Quendle/IntegrationJira.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// A saved section with a name, a short description and one item, so collapsed text uses the
// singular.
SectionHeaderContent stored()
{
    SectionHeaderContent content;
    content.identifier = Quendle::Identifier("s1");
    content.name = QStringLiteral("Onboarding");
    content.description = QStringLiteral("First steps");
    content.numberOfItems = 1;
    content.isBarrelSection = true;
    content.barrelSectionIdentifier = Quendle::Identifier("s1");
    return content;
}

class SectionHeaderViewTest : public ::testing::Test
{
protected:
    // Focus and key clicks reach fields only in the active window. If activation fails, the ASSERT
    // stops SetUp and gtest skips the test body.
    void SetUp() override
    {
        header.resize(700, 110);
        header.configure(stored(), {});
        header.show();
        header.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&header));
    }

    // Gives the field focus as a click would, then selects everything so that the typed text
    // replaces the stored text instead of adding to it.
    void edit(QWidget* field, const QString& text)
    {
        field->setFocus(Qt::MouseFocusReason);
        static_cast<QLineEdit*>(field)->selectAll();
        QTest::keyClicks(field, text);
    }

    SectionHeaderView header;
};

} // namespace

TEST_F(SectionHeaderViewTest, ACollapsedSectionShowsItsCountAndOpensOnClick)
{
    SectionHeaderContent collapsed = stored();
    collapsed.isCollapsed = true;
    header.configure(collapsed);
    // Collapsed: the count shows, in the singular for one item, the description is hidden and the
    // name cannot be edited.
    EXPECT_TRUE(header.numberOfItemsLabel()->isVisible());
    EXPECT_EQ(header.numberOfItemsLabel()->text(), "1 screen collapsed");
    EXPECT_FALSE(header.descriptionTextField()->isVisible());
    EXPECT_TRUE(header.nameTextField()->isReadOnly());

    QSignalSpy expand(&header, &SectionHeaderView::expandRequested);
    // Both the toggle and a click in the header's body ask to expand. The ExpansionSource in the
    // second argument tells the two apart.
    QTest::mouseClick(header.toggleButton(), Qt::LeftButton);
    QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint(300, 100));
    ASSERT_EQ(expand.size(), 2);
    EXPECT_EQ(expand.at(0).at(1).value<SectionHeaderView::ExpansionSource>(), SectionHeaderView::ExpansionSource::toggle);
    EXPECT_EQ(expand.at(1).at(1).value<SectionHeaderView::ExpansionSource>(), SectionHeaderView::ExpansionSource::focus);

    // A provider set later replaces the count text at once, without another configure.
    header.setCollapsedTextProvider([](const SectionHeaderContent&) { return std::optional<QString>(QStringLiteral("3 variants")); });
    EXPECT_EQ(header.numberOfItemsLabel()->text(), "3 variants");
}

TEST_F(SectionHeaderViewTest, RenamingReportsTheTrimmedNameAndEscapeRestoresIt)
{
    QSignalSpy renamed(&header, &SectionHeaderView::renamed);
    QSignalSpy ended(&header, &SectionHeaderView::nameEditingEnded);
    QSignalSpy cancelled(&header, &SectionHeaderView::renameCancelled);
    // The trimmed name is reported as argument 1, and nameEditingEnded fires alongside it.
    edit(header.nameTextField(), QStringLiteral("  Checkout "));
    QTest::keyClick(header.nameTextField(), Qt::Key_Return);
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed.at(0).at(1).toString(), "Checkout");
    EXPECT_EQ(ended.size(), 1);

    // Escape restores the stored name and emits renameCancelled and nameEditingEnded, but no
    // rename.
    edit(header.nameTextField(), QStringLiteral("Typo"));
    QTest::keyClick(header.nameTextField(), Qt::Key_Escape);
    EXPECT_EQ(header.nameTextField()->text(), "Onboarding");
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_EQ(renamed.size(), 1);
    EXPECT_EQ(ended.size(), 2);
}

TEST_F(SectionHeaderViewTest, TheDescriptionCountsDownAndStopsAtItsLimit)
{
    QSignalSpy changed(&header, &SectionHeaderView::descriptionChanged);
    // 120 characters are typed, but the field stops at sectionDescriptionMaximumLength and the
    // countdown reads 0. Tab then ends the edit, commits the capped text and hides the countdown.
    edit(header.descriptionTextField(), QString(120, QLatin1Char('x')));
    EXPECT_EQ(header.descriptionTextField()->text().size(), sectionDescriptionMaximumLength);
    EXPECT_TRUE(header.descriptionLengthLabel()->isVisible());
    EXPECT_EQ(header.descriptionLengthLabel()->text(), "0");
    QTest::keyClick(header.descriptionTextField(), Qt::Key_Tab);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(1).toString().size(), sectionDescriptionMaximumLength);
    EXPECT_FALSE(header.descriptionLengthLabel()->isVisible());
}

TEST_F(SectionHeaderViewTest, SectionsOutsideTheTreeOrUnsavedAreNotEdited)
{
    // Outside the tree the header shows neither the toggle nor the settings button, and the name
    // is read-only.
    SectionHeaderContent unsectioned = stored();
    unsectioned.isBarrelSection = false;
    unsectioned.barrelSectionIdentifier.reset();
    header.configure(unsectioned);
    EXPECT_FALSE(header.toggleButton()->isVisible());
    EXPECT_FALSE(header.settingsButton()->isVisible());
    EXPECT_TRUE(header.nameTextField()->isReadOnly());

    // A section created here but not yet stored shows its buttons but commits nothing.
    SectionHeaderContent unsaved = stored();
    unsaved.barrelSectionIdentifier.reset();
    header.configure(unsaved);
    EXPECT_TRUE(header.settingsButton()->isVisible());
    QSignalSpy renamed(&header, &SectionHeaderView::renamed);
    QSignalSpy ended(&header, &SectionHeaderView::nameEditingEnded);
    // For an unsaved section, moving focus back to the header ends the edit, yet neither renamed
    // nor nameEditingEnded fires.
    edit(header.nameTextField(), QStringLiteral("Elsewhere"));
    header.setFocus();
    EXPECT_EQ(renamed.size(), 0);
    EXPECT_EQ(ended.size(), 0);
}

TEST_F(SectionHeaderViewTest, LongStoredTextsAreShownWholeAndNotCutByAnEdit)
{
    SectionHeaderContent longer = stored();
    // Stored texts of 130 and 140 characters are shown whole. Return with nothing typed commits
    // nothing, so neither text is cut or reported.
    longer.name = QString(130, QLatin1Char('n'));
    longer.description = QString(140, QLatin1Char('d'));
    header.configure(longer);
    EXPECT_EQ(header.nameTextField()->text().size(), 130);
    EXPECT_EQ(header.descriptionTextField()->text().size(), 140);
    QSignalSpy renamed(&header, &SectionHeaderView::renamed);
    QSignalSpy described(&header, &SectionHeaderView::descriptionChanged);
    header.nameTextField()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(header.nameTextField(), Qt::Key_Return);
    header.descriptionTextField()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(header.descriptionTextField(), Qt::Key_Return);
    EXPECT_EQ(renamed.size(), 0);
    EXPECT_EQ(described.size(), 0);
}

TEST_F(SectionHeaderViewTest, AnAddressInTheDescriptionOpensThroughTheLinkGate)
{
    std::vector<QUrl> opened;
    // The opener records the link instead of opening it. It is reset before the ASSERTs so that a
    // failed check cannot leave it installed for later tests.
    LinkPolicy::setExternalOpener([&](const QUrl& url) { opened.push_back(url); });
    SectionHeaderContent linked = stored();
    linked.description = QStringLiteral("Docs at example.com/guide");
    header.configure(linked);
    ASSERT_TRUE(header.descriptionTextField()->isClickable());
    const QList<QRect> links = header.descriptionTextField()->clickableRects();
    ASSERT_EQ(links.size(), 1);
    // A left click at the center of the only link rectangle follows that link.
    QTest::mouseClick(header.descriptionTextField(), Qt::LeftButton, {}, links.front().center());
    LinkPolicy::setExternalOpener({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().host(), "example.com");
    EXPECT_EQ(opened.front().path(), "/guide");
}

TEST_F(SectionHeaderViewTest, TheDragImageIsTheCollapsedHeadersTopOnATintedPlate)
{
    // A tall header: the name sits at its top, nothing is drawn near its bottom.
    SectionHeaderContent tall = stored();
    // Attached issues make the header tall, yet the drag image still covers only its top.
    tall.jiraAttachmentCount = 2;
    header.resize(700, 320);
    header.configure(tall);
    const QPixmap pixmap = header.makeDraggingImage();
    ASSERT_FALSE(pixmap.isNull());
    // The image is scaled to its device-independent size so that the pixel coordinates below hold
    // at any screen scale.
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(704, 81));
    const QImage image = pixmap.toImage().scaled(704, 81);
    QLabel look;
    look.setPixmap(pixmap);
    Testing::grabForALook(look, "section-drag-image");

    // The name's band shows letters: many shades, not the plate's one tint.
    QSet<QRgb> shades;
    // More than four distinct shades in the name's band means glyphs were drawn there.
    for (int y = 2 + 32; y < 2 + 68; ++y) {
        for (int x = 30; x < 200; ++x)
            shades.insert(image.pixel(x, y));
    }
    EXPECT_GT(shades.size(), 4);
    // Collapsed, the header shows no description under the name.
    QSet<QRgb> underName;
    // Two shades at most below the name means no description was drawn.
    for (int y = 2 + 70; y < 2 + 77; ++y) {
        for (int x = 30; x < 200; ++x)
            underName.insert(image.pixel(x, y));
    }
    EXPECT_LE(underName.size(), 2);
    // The outline carries the accent more strongly than the plate inside it.
    const QColor accent = Colors::controlAccent().resolve();
    const QColor edge = image.pixelColor(1, 40);
    const QColor inside = image.pixelColor(650, 78);
    // Sums each colour channel's difference from the accent, plus how far alpha falls short of
    // fully opaque.
    const auto distance = [&](const QColor& color) {
        return std::abs(color.red() - accent.red()) + std::abs(color.green() - accent.green()) + std::abs(color.blue() - accent.blue())
            + std::abs(color.alpha() - 255);
    };
    // The edge pixel must be nearer the accent than a pixel inside the plate, and must not be
    // transparent.
    EXPECT_LT(distance(edge), distance(inside));
    EXPECT_GT(edge.alpha(), 0);
    // Grabbing the image leaves the section as it was.
    EXPECT_FALSE(header.content()->isCollapsed);
    EXPECT_TRUE(header.descriptionTextField()->isVisible());
}

TEST_F(SectionHeaderViewTest, SearchMatchesAreMarkedOnTheNameExceptWhileItIsEdited)
{
    SectionHeaderContent found = stored();
    // The range 2 to 4 given by a search is marked while the name field is not focused.
    found.nameHighlightRanges = QList<TextRange> { { 2, 4 } };
    header.configure(found);
    EXPECT_EQ(header.shownNameHighlightRanges(), (QList<TextRange> { { 2, 4 } }));

    header.nameTextField()->setFocus(Qt::MouseFocusReason);
    // Focusing the name hides the marks. Reconfiguring with content that has no ranges clears
    // them.
    EXPECT_TRUE(header.shownNameHighlightRanges().isEmpty());
    header.setFocus();

    header.configure(stored());
    EXPECT_TRUE(header.shownNameHighlightRanges().isEmpty());
}

TEST_F(SectionHeaderViewTest, TheSettingsMenuReportsTheChosenEntryAndFlow)
{
    SectionHeaderContent flows = stored();
    // One of the flow names holds an &. One of three screens is already in a flow, so the add
    // entry uses the remaining-screens title.
    flows.flowNames = { QStringLiteral("Sign-up"), QStringLiteral("Checkout & pay") };
    flows.numberOfScreensIncludingSubsections = 3;
    flows.numberOfScreensAddedToFlow = 1;
    header.configure(flows);
    QSignalSpy chosen(&header, &SectionHeaderView::menuEntryChosen);
    // Opens the menu, finds a top-level entry by its text and triggers it, or, when a flow is
    // given, the submenu item with that text. ASSERT and return here leave only the lambda, and
    // ADD_FAILURE marks an entry that was not found.
    const auto pick = [&](const QString& title, const QString& flow = {}) {
        header.showSettingsMenu();
        ASSERT_NE(header.menuController(), nullptr);
        QMenu* menu = header.menuController()->menu();
        Testing::grabForALook(*menu, "section-header-menu");
        for (QAction* action : menu->actions()) {
            if (action->text() != title)
                continue;
            if (flow.isEmpty()) {
                action->trigger();
                return;
            }
            ASSERT_NE(action->menu(), nullptr);
            for (QAction* inner : action->menu()->actions()) {
                if (inner->text() == flow)
                    inner->trigger();
            }
            return;
        }
        ADD_FAILURE() << "no entry " << title.toStdString();
    };
    Testing::grabForALook(header, "section-header");

    // An "&" in a flow's name is shown, not taken for a shortcut mark.
    pick(QStringLiteral("Add Remaining Screens to Flow"), QStringLiteral("Checkout && pay"));
    // Qt menu texts show a doubled & as a single one, so the action is matched as "Checkout &&
    // pay". Argument 1 is the entry's kind.
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(1).value<SectionHeaderMenuEntry::Kind>(), SectionHeaderMenuEntry::Kind::addScreensToFlow);
    // Argument 2 is the chosen flow's index: the second flow gives 1.
    EXPECT_EQ(chosen.at(0).at(2).value<std::optional<int>>(), std::optional(1));

    pick(QStringLiteral("Rename Section"));
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(1).at(1).value<SectionHeaderMenuEntry::Kind>(), SectionHeaderMenuEntry::Kind::rename);
    // Argument 3 is the widget the choice came from, here the settings button.
    EXPECT_EQ(chosen.at(1).at(3).value<QWidget*>(), header.settingsButton());
}

TEST_F(SectionHeaderViewTest, HoveringAFieldShowsItsBackgroundOnlyWhereItCanBeEdited)
{
    // Enter and Leave events are sent straight to the field rather than moving the pointer.
    const auto hover = [&](QWidget* field, bool entering) {
        if (entering) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), field->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(field, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(field, &leave);
        }
    };
    const struct {
        bool isEditable;
        bool isBarrelSection;
        bool invites;
    } cases[] = { { true, true, true }, { false, true, false }, { true, false, false } };
    // isFocused turns on the hover background only when the header is editable and the section is
    // in the tree. Leaving always clears it.
    for (const auto& c : cases) {
        SectionHeaderContent content = stored();
        content.isBarrelSection = c.isBarrelSection;
        SectionHeaderView::Options options;
        options.isEditable = c.isEditable;
        header.configure(content, options);
        for (ExpandingFocusTextField* field : { header.nameTextField(), header.descriptionTextField() }) {
            hover(field, true);
            EXPECT_EQ(field->isFocused(), c.invites) << field->objectName().toStdString();
            hover(field, false);
            EXPECT_FALSE(field->isFocused());
        }
    }
}

TEST_F(SectionHeaderViewTest, AttachedIssuesAreListedUnderTheNameAndTheRestCounted)
{
    // Builds an attachment whose key and address are both made from the given number.
    const auto issue = [](int number) {
        auto attachment = std::make_shared<Quendle::JiraAttachment>();
        attachment->issueKey = "MX-" + std::to_string(number);
        attachment->issueURL = "https://jira.example.com/browse/MX-" + std::to_string(number);
        return attachment;
    };
    const struct {
        int attached;
        int rows;
        QString more; // empty: no line counting the others
    } cases[] = {
        { 1, 1, {} },
        { 3, 3, {} },
        { 4, 2, QStringLiteral("2 more issues") },
        { 9, 2, QStringLiteral("7 more issues") },
    };
    for (const auto& c : cases) {
        SectionHeaderContent content = stored();
        for (int number = 1; number <= c.attached; ++number)
            content.jiraAttachments.push_back(issue(number));
        header.configure(content);
        QWidget* rows = header.jiraAttachmentRows();
        ASSERT_NE(rows, nullptr);
        const auto* list = rows->findChild<JiraAttachmentView*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), c.rows) << c.attached;
        EXPECT_EQ(list->rowText(0), "MX-1");
        auto* more = rows->findChild<Button*>(QStringLiteral("moreJiraAttachments"));
        EXPECT_EQ(more != nullptr, !c.more.isEmpty());
        if (more) {
            EXPECT_EQ(more->title(), c.more);
        }
        // Three lines at most, 24 points each, as the grid keeps room for.
        EXPECT_LE(rows->sizeHint().height(), 3 * 24);
        if (c.attached == 4) {
            // The header is resized to its size hint so that the grab shows every row.
            header.resize(700, header.sizeHint().height());
            Testing::grabForALook(header, "section-header-jira");
        }
    }

    // The loop's last configure, with nine issues, left the more button in place for this click.
    QSignalSpy more(&header, &SectionHeaderView::moreJiraAttachmentsClicked);
    QTest::mouseClick(header.jiraAttachmentRows()->findChild<Button*>(QStringLiteral("moreJiraAttachments")), Qt::LeftButton);
    EXPECT_EQ(more.size(), 1);

    // A collapsed section lists none.
    SectionHeaderContent collapsed = stored();
    collapsed.isCollapsed = true;
    collapsed.jiraAttachments.push_back(issue(1));
    header.configure(collapsed);
    // A collapsed section has no rows widget at all.
    EXPECT_EQ(header.jiraAttachmentRows(), nullptr);
}
