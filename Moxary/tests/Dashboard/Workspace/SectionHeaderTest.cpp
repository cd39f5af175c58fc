/*
 * Drives the workspace section header and its parts through fakes. FakeSection supplies what the
 * header reads. RecordingOwner is its delegate and appends one string per callback, so tests
 * compare the order in owner.calls. Separate tests cover the summary row built from counts and
 * links, the summary view's link opening and folding, the settings menu, collapsing, renaming,
 * drag and drop, the link sheet and the description editor. RecordingDialogs and
 * RecordingPresenter collect alerts and presentations into lists the tests read.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Workspace/SectionDescriptionMarkdownView.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderLinkViewController.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderSummaryView.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderView.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionSummary.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
#include <Moxary/tests/Support/RecordingDialogs.h>
#include <Moxary/tests/Support/RecordingPresenter.h>

#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Link = Quendle::Organization::Section::Link;
using Kind = WorkspaceSectionSummary::Kind;

namespace {

// The identifier is "l-" followed by the name, so links made with the same name share an
// identifier, as the eight "L" links below do.
std::shared_ptr<Link> makeLink(const char* name, const char* url)
{
    return std::make_shared<Link>(Quendle::Identifier(std::string("l-") + name), name, url);
}

// Each override returns the matching public field, so a test changes what the header reads next by
// setting a field.
struct FakeSection final : WorkspaceSectionHeaderViewSectionRepresenting
{
    QString sectionName = QStringLiteral("Mobile");
    Quendle::Identifier sectionIdentifier { "s1" };
    std::optional<QString> sectionDescription;
    bool collapsed = false;
    bool descriptionCollapsed = false;
    bool editingDescription = false;
    std::optional<QString> editedDescription;
    bool newSection = false;
    bool createsProjects = true;
    int cards = 2;
    std::vector<QString> styleguides;
    std::vector<std::shared_ptr<Link>> sectionLinks;

    Quendle::Identifier identifier() const override { return sectionIdentifier; }
    QString name() const override { return sectionName; }
    bool isDraggable() const override { return true; }
    std::optional<QString> description() const override { return sectionDescription; }
    bool isCollapsed() const override { return collapsed; }
    bool isDescriptionCollapsed() const override { return descriptionCollapsed; }
    bool isEditingDescription() const override { return editingDescription; }
    // The two setters store what the header sends, so tests can read the editing state and the
    // edited text back.
    void setEditingDescription(bool editing) override { editingDescription = editing; }
    void setEditedDescription(const std::optional<QString>& text) override
    {
        editedDescription = text;
    }
    bool isNew() const override { return newSection; }
    bool shouldPerformCreateProject() const override { return createsProjects; }
    int barrelItemCount() const override { return cards; }
    std::vector<QString> linkedStyleguideIdentifiers() const override { return styleguides; }
    std::vector<std::shared_ptr<Link>> links() const override { return sectionLinks; }
};

// Rename and submit append their text after a space, so the trimmed name shows up as "rename Web".
// sectionDescriptionDidChange records nothing, so typing adds no entries.
struct RecordingOwner final : WorkspaceSectionHeaderViewDelegate
{
    QStringList calls;
    // While this is null, requestAddLink presents nothing, as LinkSheetsOnlyForALoadedWorkspace
    // checks.
    std::shared_ptr<Quendle::Organization> organization;
    ViewController presenting;
    // Both drop callbacks return this after recording.
    bool dropAnswer = true;

    void expandSection(Section&) override { calls << "expand"; }
    void collapseSection(Section&) override { calls << "collapse"; }
    void expandSectionDescription(Section&) override { calls << "expandDescription"; }
    void collapseSectionDescription(Section&) override { calls << "collapseDescription"; }
    void reloadSection(Section&) override { calls << "reload"; }
    void prepareSectionLinks(Section&) override { calls << "prepareLinks"; }
    void addSectionDescription(Section&) override { calls << "addDescription"; }
    void copySectionWebLink(Section&) override { calls << "copyWebLink"; }
    void copySectionAppURI(Section&) override { calls << "copyAppURI"; }
    void createProjectInSection(Section&) override { calls << "createProject"; }
    void deleteSection(Section&) override { calls << "delete"; }
    void renameSection(Section&, const QString& name) override { calls << "rename " + name; }
    void endRenamingSection(Section&) override { calls << "endRenaming"; }
    void beginEditingSectionDescription(Section&) override { calls << "beginDescription"; }
    void sectionDescriptionDidChange(Section&) override { }
    void submitSectionDescription(Section&, const QString& text) override
    {
        calls << "submit " + text;
    }
    void cancelEditingSectionDescription(Section&) override { calls << "cancelDescription"; }
    void showSectionList(Section&) override { calls << "showList"; }
    bool dropDraggedProjects(Section&) override
    {
        calls << "dropProjects";
        return dropAnswer;
    }
    bool dropDraggedSection(Section&) override
    {
        calls << "dropSection";
        return dropAnswer;
    }
    std::shared_ptr<Quendle::Organization> sourceOrganization() const override
    {
        return organization;
    }
    ViewController* presentingViewController() override { return &presenting; }
};

// Writes each separator as "·" and every other item as its text, so an expected row reads like
// "Figma", "·", "Add link".
QStringList texts(const std::vector<WorkspaceSectionSummary::Item>& items)
{
    QStringList result;
    for (const auto& item : items)
        result << (item.kind == Kind::separator ? QStringLiteral("·") : item.text);
    return result;
}

} // namespace

TEST(WorkspaceSectionSummaryTest, PiecesFollowCountsLinksAndRights)
{
    const auto figma = makeLink("Figma", "https://www.figma.com/file/x");
    const auto slack = makeLink("Chat", "slack://channel?id=1");
    std::vector<std::shared_ptr<Link>> eight;
    for (int index = 0; index < 8; ++index)
        eight.push_back(makeLink("L", "https://example.test/"));
    // From the cases: three cards with styleguides a, b, a give "3 projects" and "2 styleguides",
    // so a repeated identifier counts once. "Add link" shows only when editing is allowed and is
    // gone once eight links fill a limit of 8. A restricted member with one styleguide sees "No
    // linked styleguides", and a limit of 0 behaves like the default.
    const struct
    {
        const char* name;
        WorkspaceSectionSummary::Input input;
        QStringList expected;
    } cases[] = {
        { "empty, may edit", { 0, {}, {}, true, false, 8 }, { "Add link" } },
        { "empty, may not edit", { 0, {}, {}, false, false, 8 }, {} },
        { "cards and repeated styleguides",
            { 3, { "a", "b", "a" }, { figma, slack }, true, false, 8 },
            { "3 projects", "·", "2 styleguides", "·", "Figma", "·", "Chat", "·", "Add link" } },
        { "one card, restricted member", { 1, { "a" }, {}, false, true, 8 },
            { "1 project", "·", "No linked styleguides" } },
        { "links only", { 0, {}, { figma }, true, false, 8 }, { "Figma", "·", "Add link" } },
        { "at the limit", { 0, {}, eight, true, false, 8 },
            { "L", "·", "L", "·", "L", "·", "L", "·", "L", "·", "L", "·", "L", "·", "L" } },
        { "a non-positive limit is the default", { 0, {}, { figma }, true, false, 0 },
            { "Figma", "·", "Add link" } },
    };
    // The case name goes into the failure message, so a mismatch points at its row.
    for (const auto& test : cases)
        EXPECT_EQ(texts(WorkspaceSectionSummary::build(test.input)), test.expected) << test.name;
}

TEST(WorkspaceSectionSummaryViewTest, OnlyWebAndChatLinksOpenAndNarrowWidthsFold)
{
    WorkspaceSectionHeaderSummaryView view;
    QList<QUrl> opened;
    // The opener is replaced, so activating a link records the URL instead of opening it.
    view.setOpener([&opened](const QUrl& url) { opened << url; });
    int reported = 0;
    QObject::connect(
        &view, &WorkspaceSectionHeaderSummaryView::linkOpened, [&reported] { ++reported; });
    view.resize(2000, 20);
    view.show();
    // One javascript: link and one https link. With two separators and the trailing "Add link",
    // the 2000-pixel row shows five pieces.
    view.configure({ 0, {},
        { makeLink("Script", "javascript:alert(1)"),
            makeLink("R&D board", "https://jira.example.test/b") },
        true, false, 8 });
    ASSERT_EQ(view.shownTexts().size(), 5);
    // Index 0 is the script link. Activating it reaches neither the opener nor linkOpened.
    view.activate(0, false);
    EXPECT_TRUE(opened.isEmpty()) << "a script link never opens";
    // Index 2 is the https link. It reaches the opener once and emits linkOpened once.
    view.activate(2, false);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().host(), QStringLiteral("jira.example.test"));
    EXPECT_EQ(reported, 1);

    // At 120 pixels not every piece fits, so the row ends in "Show more" and its menu offers the
    // pieces, including "Add link".
    view.resize(120, 20);
    view.show();
    ASSERT_FALSE(view.shownTexts().isEmpty());
    EXPECT_EQ(view.shownTexts().back(), QStringLiteral("Show more"));
    std::unique_ptr<QMenu> menu(view.makeShowMoreMenu(nullptr));
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << action->text();
    // QAction text treats "&" as a mnemonic marker, so the menu title doubles it: "R&D board"
    // appears as "R&&D board".
    EXPECT_TRUE(titles.contains(QStringLiteral("R&&D board"))) << titles.join(u'|').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Add link")));
}

// dialogs and presenter are declared before header, so they are built before it and destroyed
// after it.
struct SectionHeaderFixture : ::testing::Test
{
    Testing::RecordingDialogs dialogs;
    Testing::RecordingPresenter presenter;
    FakeSection section;
    RecordingOwner owner;
    WorkspaceSectionHeaderView header;

    // Each test starts from an unrestricted header wired to the fake section and the recording
    // owner, with name and description already loaded.
    void SetUp() override
    {
        header.resize(800, 160);
        header.setDelegate(&owner);
        header.setSection(&section);
        header.setRestricted(false);
        header.reload();
        header.reloadDescription();
    }
};

TEST_F(SectionHeaderFixture, SettingsMenuFollowsRightsDescriptionAndCreation)
{
    // Empty strings are separators. Editable, with no description and with project creation
    // allowed: Add Description, the two copy entries, Create Project and Delete. With a
    // description and without creation, Add Description and Create Project drop out. Not editable
    // leaves only the two copy entries.
    const struct
    {
        bool editable;
        std::optional<QString> description;
        bool createsProjects;
        QStringList expected;
    } cases[] = {
        { true, std::nullopt, true,
            { "Add Description", "", "Copy Section Web Link", "Copy Section App URI", "",
                "Create Project in Section", "", "Delete Section" } },
        { true, QStringLiteral("Notes"), false,
            { "Copy Section Web Link", "Copy Section App URI", "", "Delete Section" } },
        { false, std::nullopt, true, { "Copy Section Web Link", "Copy Section App URI" } },
    };
    for (const auto& test : cases) {
        header.setEditable(test.editable);
        section.sectionDescription = test.description;
        section.createsProjects = test.createsProjects;
        EXPECT_EQ(header.settingsMenuTitles(), test.expected);
    }
    // Choosing by title reaches deleteSection on the delegate, even though the last case left the
    // header not editable.
    header.chooseSettingsEntry(QStringLiteral("Delete Section"));
    EXPECT_EQ(owner.calls, QStringList { "delete" });
}

TEST_F(SectionHeaderFixture, ToggleCollapsesALongDescriptionFirst)
{
    // A two-line description collapses only the section. A three-line one is collapsed first, so
    // collapseDescription comes before collapse.
    for (const auto& [text, expected] :
        { std::pair { QStringLiteral("one\ntwo"), QStringList { "collapse" } },
            std::pair { QStringLiteral("one\ntwo\nthree"),
                QStringList { "collapseDescription", "collapse" } } }) {
        owner.calls.clear();
        section.sectionDescription = text;
        header.reloadDescription();
        header.toggleButtonClicked();
        EXPECT_EQ(owner.calls, expected) << text.toStdString();
    }
    owner.calls.clear();
    // With both the section and its description collapsed, show more expands the description and
    // then the section.
    section.collapsed = true;
    section.descriptionCollapsed = true;
    header.showMoreAndLessClicked();
    EXPECT_EQ(owner.calls, (QStringList { "expandDescription", "expand" })) << "no separate reload";
}

TEST_F(SectionHeaderFixture, RenamingTrimsRefusesBlankAndEscapeDeletesOnlyNewSections)
{
    // Blank once trimmed, so the name is refused, the field goes back to "Mobile" and only
    // endRenaming is sent.
    header.nameTextField()->setText(QStringLiteral("   "));
    header.nameEditingDidEnd();
    EXPECT_EQ(owner.calls, QStringList { "endRenaming" });
    EXPECT_EQ(header.nameTextField()->text(), QStringLiteral("Mobile"));

    owner.calls.clear();
    // Surrounding spaces are trimmed before rename, and rename comes before endRenaming.
    header.nameTextField()->setText(QStringLiteral("  Web  "));
    header.nameEditingDidEnd();
    EXPECT_EQ(owner.calls, (QStringList { "rename Web", "endRenaming" }));

    // Escape is reported as handled and restores the shown name in both cases. For a new section
    // it sends delete, for an existing one endRenaming.
    for (bool isNew : { true, false }) {
        owner.calls.clear();
        section.newSection = isNew;
        header.nameTextField()->setText(QStringLiteral("Typed"));
        EXPECT_TRUE(header.handleNameKey(Qt::Key_Escape));
        EXPECT_EQ(header.nameTextField()->text(), QStringLiteral("Mobile"));
        EXPECT_EQ(owner.calls, QStringList { isNew ? "delete" : "endRenaming" });
    }
}

TEST_F(SectionHeaderFixture, DropsAcceptCardsAndOnlyWhenDraggingIsAllowed)
{
    // An empty payload of the barrel item pasteboard type counts as dragged cards. Plain text does
    // not, and nothing counts while dragging is disabled.
    QMimeData cards;
    cards.setData(BarrelItem::pasteboardType(), QByteArray());
    QMimeData other;
    other.setText(QStringLiteral("plain"));
    EXPECT_EQ(header.draggedItem(&cards), WorkspaceSectionHeaderView::DraggedItem::item);
    EXPECT_EQ(header.draggedItem(&other), std::nullopt);
    header.setDraggingEnabled(false);
    EXPECT_EQ(header.draggedItem(&cards), std::nullopt);
    header.setDraggingEnabled(true);

    header.show();
    // Straight to the header's handlers, as the drag manager would deliver them.
    QObject& receiver = header;
    // A move at y 50, inside the 160-high header, is accepted whether or not the header is
    // editable. The bottom insertion line shows only when it is editable, and the top line stays
    // hidden in both cases.
    for (bool editable : { true, false }) {
        header.setEditable(editable);
        QDragMoveEvent move(
            QPoint(100, 50), Qt::MoveAction, &cards, Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so acceptance can only come from the header's handler.
        move.ignore();
        receiver.event(&move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(header.isBottomLineShown(), editable);
        EXPECT_FALSE(header.isTopLineShown());
    }
    // y 500 lies below the header's 160-pixel height, so this move is refused.
    QDragMoveEvent outside(
        QPoint(100, 500), Qt::MoveAction, &cards, Qt::LeftButton, Qt::NoModifier);
    receiver.event(&outside);
    EXPECT_FALSE(outside.isAccepted());
    // The drop calls dropDraggedProjects once and hides the bottom line again.
    QDropEvent drop(QPointF(100, 50), Qt::MoveAction, &cards, Qt::LeftButton, Qt::NoModifier);
    receiver.event(&drop);
    EXPECT_EQ(owner.calls, QStringList { "dropProjects" });
    EXPECT_FALSE(header.isBottomLineShown());
    Testing::grabForALook(header, "workspace-section-header");
}

TEST_F(SectionHeaderFixture, LinkSheetsOnlyForALoadedWorkspace)
{
    // With no source organization nothing is presented. Once the owner returns one, a single link
    // view controller is presented.
    header.requestAddLink();
    EXPECT_TRUE(presenter.presentations.empty()) << "the personal workspace has no links";
    owner.organization = std::make_shared<Quendle::Organization>(Quendle::Identifier("w1"), "Demo");
    header.requestAddLink();
    ASSERT_EQ(presenter.presentations.size(), 1u);
    EXPECT_NE(qobject_cast<WorkspaceSectionHeaderLinkViewController*>(
                  presenter.presentations.back().presented.data()),
        nullptr);
}

TEST(SectionDescriptionViewTest, SubmitAndCancelRules)
{
    Testing::RecordingDialogs dialogs;
    SectionDescriptionMarkdownView view(SectionDescriptionMarkdownView::MarkdownKind::lightweight,
        SectionDescriptionMarkdownView::Kind::shortKind);
    int submitted = 0;
    int cancelled = 0;
    // Counters for the two signals, so each step can check which one fired.
    QObject::connect(
        &view, &SectionDescriptionMarkdownView::submitted, [&submitted] { ++submitted; });
    QObject::connect(
        &view, &SectionDescriptionMarkdownView::cancelled, [&cancelled] { ++cancelled; });
    // With no description set, the view shows the "No description yet" placeholder and the button
    // reads "Add". After setDescriptionText it reads "Update".
    view.setEditing(false, true);
    EXPECT_EQ(view.markdownTextView()->text(), QStringLiteral("No description yet"));
    EXPECT_EQ(view.addButton()->title(), QStringLiteral("Add"));

    view.setEditing(true, false);
    // Whitespace only over no saved description counts as nothing over nothing, so submit emits
    // cancelled and not submitted.
    view.descriptionTextField()->setPlainText(QStringLiteral("   \n  "));
    view.submit();
    EXPECT_EQ(cancelled, 1) << "nothing over nothing cancels";
    EXPECT_EQ(submitted, 0);

    view.setDescriptionText(QStringLiteral("Old"));
    EXPECT_EQ(view.addButton()->title(), QStringLiteral("Update"));
    view.setEditing(true, false);
    // Leading and trailing blank lines and spaces are trimmed on submit, leaving "New text" in the
    // field.
    view.descriptionTextField()->setPlainText(QStringLiteral("\n\n New text \n"));
    view.submit();
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(view.descriptionTextField()->toPlainText(), QStringLiteral("New text"));

    // Escape restores the saved text and sends nothing.
    view.setEditing(true, false);
    view.descriptionTextField()->setPlainText(QStringLiteral("Draft"));
    // Escape puts back "Old", the text last given to setDescriptionText, not the submitted "New
    // text". It also shows no dialog.
    QTest::keyClick(view.descriptionTextField(), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(view.descriptionTextField()->toPlainText(), QStringLiteral("Old"));
    EXPECT_TRUE(dialogs.shown.empty());

    // Clearing an existing description is a submission.
    view.setEditing(true, false);
    // Empty text over a saved description submits, unlike the whitespace-only case where nothing
    // was saved.
    view.descriptionTextField()->setPlainText(QString());
    view.submit();
    EXPECT_EQ(submitted, 2);
}

TEST(SectionLinkSheetTest, ValidatesAndSendsOneRequestAtATime)
{
    Testing::RecordingDialogs dialogs;
    Testing::RecordingPresenter presenter;
    auto analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    Tracker::setClient(analytics);
    Tracker::setSendsEvents(true);
    auto organization = std::make_shared<Quendle::Organization>(Quendle::Identifier("w1"), "Demo");
    auto section = std::make_shared<Quendle::Organization::Section>(Quendle::Identifier("s1"),
        "Mobile", std::nullopt, std::vector<std::shared_ptr<Link>> {},
        std::vector<Quendle::Identifier> {});
    organization->setSections(std::vector { section });

    // create records each URL and keeps its completion unanswered, so the test decides when and
    // how each request ends.
    std::vector<WorkspaceSectionHeaderLinkViewController::Completion> waiting;
    std::vector<std::string> sentURLs;
    WorkspaceSectionHeaderLinkViewController::Requests requests;
    requests.create = [&](const auto&, const auto& link, const auto&, auto completion) {
        sentURLs.push_back(link->url);
        waiting.push_back(std::move(completion));
        return true;
    };
    auto* sheet = new WorkspaceSectionHeaderLinkViewController(
        Quendle::Identifier("s1"), organization, nullptr, requests);
    ViewController presenting;
    presenting.presentAsSheet(sheet);
    sheet->loadViewIfNeeded();
    sheet->nameTextField()->setText(QStringLiteral("Brief"));
    // A name alone does not enable submit while the URL field is empty.
    EXPECT_FALSE(sheet->submitButton()->isEnabled());

    // An address with no scheme, a javascript: one and a file one each raise the same invalid-url
    // alert and send nothing.
    for (const char* refused :
        { "brief.example.test/path", "javascript:alert(1)", "file:///etc/passwd" }) {
        sheet->urlTextField()->setText(QString::fromLatin1(refused));
        sheet->submitButtonClicked();
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().alert.messageText,
            QStringLiteral("Creating workspace section link failed"))
            << refused;
        EXPECT_EQ(dialogs.shown.back().alert.informativeText,
            QStringLiteral("Please enter a valid url."));
    }
    EXPECT_TRUE(sentURLs.empty());

    // The spaces around the URL are trimmed before sending, as the check on sentURLs.front()
    // shows.
    sheet->urlTextField()->setText(QStringLiteral("  https://brief.example.test/a  "));
    EXPECT_TRUE(sheet->submitButton()->isEnabled());
    sheet->submitButtonClicked();
    // The second click comes while the first request still waits, so only one URL goes out.
    sheet->submitButtonClicked();
    ASSERT_EQ(sentURLs.size(), 1u) << "a double click sends one request";
    EXPECT_EQ(sentURLs.front(), "https://brief.example.test/a");

    const auto alerts = dialogs.shown.size();
    // Failing the waiting request adds one alert, worded for a project section link, and lets the
    // sheet send again.
    waiting.front()(Error(QStringLiteral("test"), 1, QStringLiteral("Offline")));
    ASSERT_EQ(dialogs.shown.size(), alerts + 1);
    EXPECT_EQ(dialogs.shown.back().alert.messageText,
        QStringLiteral("Creating project section link failed"));
    sheet->submitButtonClicked();
    ASSERT_EQ(sentURLs.size(), 2u) << "the failed request no longer blocks";
    // Succeeding logs exactly one "Added link to project section" event to the recording client.
    waiting.back()(std::nullopt);
    EXPECT_EQ(analytics->eventNames().count(QStringLiteral("Added link to project section")), 1);
    Tracker::setClient(nullptr);
}
