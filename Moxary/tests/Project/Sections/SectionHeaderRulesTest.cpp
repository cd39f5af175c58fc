/*
 * Tests the free functions behind section headers. They cover collapsed-count text, reading
 * dashboard records into header content, how ending a name or description edit decides what to
 * report and what to show, which settings-menu and flow entries appear, and how drag formats are
 * sorted and answered with drop feedback. Each function takes a SectionHeaderContent, so every
 * case starts from stored(): a section in the tree whose barrelSectionIdentifier equals its own
 * identifier.
 */
#include <Moxary/Project/Dashboard/DashboardSection.h>
#include <Moxary/Project/Sections/SectionHeaderContent.h>
#include <Moxary/Project/Sections/SectionHeaderDrops.h>
#include <Moxary/Project/Sections/SectionHeaderMenu.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Kind = SectionHeaderMenuEntry::Kind;

namespace {

// A saved section. Tests reset barrelSectionIdentifier to model one that is not yet stored, and
// clear isBarrelSection for one outside the tree.
SectionHeaderContent stored(QString name = QStringLiteral("Onboarding"), QString description = {})
{
    SectionHeaderContent content;
    content.identifier = Quendle::Identifier("s1");
    content.name = std::move(name);
    content.description = std::move(description);
    content.isBarrelSection = true;
    content.barrelSectionIdentifier = Quendle::Identifier("s1");
    return content;
}

// Reduces entries to their kinds so that whole menus compare in one expectation, ignoring titles
// and flow lists.
std::vector<Kind> kinds(const std::vector<SectionHeaderMenuEntry>& entries)
{
    std::vector<Kind> result;
    for (const auto& entry : entries)
        result.push_back(entry.kind);
    return result;
}

} // namespace

TEST(SectionHeaderRules, CollapsedTextCountsItemsInTheSingularOnlyForOne)
{
    const struct {
        int count;
        const char* word;
        const char* expected;
    } cases[] = { { 0, "screen", "0 screens collapsed" }, { 1, "screen", "1 screen collapsed" },
        { 2, "screen", "2 screens collapsed" }, { 12, "component", "12 components collapsed" } };
    // The count is followed by the item type name, with an s added for every count except 1, zero
    // included.
    for (const auto& c : cases) {
        SectionHeaderContent content = stored();
        content.numberOfItems = c.count;
        content.itemTypeName = QString::fromLatin1(c.word);
        EXPECT_EQ(collapsedItemsText(content), QString::fromLatin1(c.expected));
    }
}

TEST(SectionHeaderRules, DashboardRecordsAreReadWithTheirServiceIdentifierOnly)
{
    // A local section is in the tree but has no stored identifier. A default record is outside the
    // tree. The saved record sets only kindIdentifier, and that value becomes
    // barrelSectionIdentifier.
    DashboardSection local;
    local.sectionIdentifier = Quendle::Identifier::local();
    local.kindIdentifier = local.sectionIdentifier;
    DashboardSection unsectioned;
    DashboardSection saved;
    saved.kindIdentifier = Quendle::Identifier("p1");
    saved.description = QStringLiteral("About");

    const auto localContent = sectionHeaderContent(local);
    EXPECT_TRUE(localContent.isBarrelSection);
    EXPECT_FALSE(localContent.barrelSectionIdentifier);
    EXPECT_FALSE(sectionHeaderContent(unsectioned).isBarrelSection);
    EXPECT_EQ(sectionHeaderContent(saved).barrelSectionIdentifier, Quendle::Identifier("p1"));
    EXPECT_EQ(sectionHeaderContent(saved).description, "About");
}

TEST(SectionHeaderRules, EndingAnEditCommitsOnlyRealChanges)
{
    // Each case ends an edit of a section named Onboarding whose description is Old text. reported
    // is the text to commit (nullopt when nothing changed), and shown is what the field displays
    // afterwards.
    const struct {
        const char* typed;
        bool isName;
        std::optional<QString> reported;
        QString shown;
    } cases[] = {
        { "  Checkout  ", true, QStringLiteral("Checkout"), QStringLiteral("Checkout") },
        { "   ", true, std::nullopt, QStringLiteral("Onboarding") },
        { " Onboarding\n", true, std::nullopt, QStringLiteral("Onboarding") },
        { "", false, QString(), QString() }, // clearing the description is a change
        { " Old text ", false, std::nullopt, QStringLiteral("Old text") },
        { "New text", false, QStringLiteral("New text"), QStringLiteral("New text") },
    };
    // A blank name is refused and the stored name is shown again. Text equal to the stored one
    // after trimming, even with a trailing newline, reports nothing. An emptied description is
    // reported as an empty string, which differs from nullopt.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const SectionHeaderContent content = stored(QStringLiteral("Onboarding"), QStringLiteral("Old text"));
        const QString typed = QString::fromLatin1(c.typed);
        const SectionTextEdit edit = c.isName ? endSectionNameEdit(content, typed) : endSectionDescriptionEdit(content, typed);
        EXPECT_TRUE(edit.isCommitted);
        EXPECT_EQ(edit.newText, c.reported);
        EXPECT_EQ(edit.shownText, c.shown);
    }
    // Without a stored identifier no edit is committed, whatever the text.
    SectionHeaderContent unsaved = stored();
    unsaved.barrelSectionIdentifier.reset();
    EXPECT_FALSE(endSectionNameEdit(unsaved, QStringLiteral("Renamed")).isCommitted);
    EXPECT_FALSE(endSectionDescriptionEdit(unsaved, QStringLiteral("Text")).isCommitted);

    // The sample shown while adding a description is itself a change from the empty one.
    SectionHeaderContent adding = stored();
    // While a description is being added the sample text is shown, so ending the edit with the
    // sample unchanged still reports it. Once the section is collapsed, no description is shown at
    // all.
    adding.isAddingDescription = true;
    ASSERT_EQ(shownSectionDescription(adding), sampleSectionDescription);
    EXPECT_EQ(endSectionDescriptionEdit(adding, sampleSectionDescription).newText, sampleSectionDescription);
    adding.isCollapsed = true;
    EXPECT_FALSE(shownSectionDescription(adding));
}

TEST(SectionHeaderRules, MenuEntriesFollowRightsMovesAndFlows)
{
    // A section with three screens, a description and move rights: the entry reads editDescription
    // rather than addDescription, and moveDown appears because canMoveDown is set.
    SectionHeaderContent content = stored(QStringLiteral("A"), QStringLiteral("About"));
    content.numberOfItems = 3;
    content.numberOfScreensIncludingSubsections = 3;
    content.canMoveDown = true;
    content.canMoveScreenSection = true;
    EXPECT_EQ(kinds(sectionHeaderMenuEntries(content, true, true)),
        (std::vector<Kind> { Kind::addScreensToFlow, Kind::separator, Kind::editDescription, Kind::rename, Kind::moveDown,
            Kind::separator, Kind::createSubsection, Kind::separator, Kind::copyWebLink, Kind::copyAppURI,
            Kind::separator, Kind::moveToProject, Kind::deleteSection }));
    // With false as the second argument only the two copy-link entries remain.
    EXPECT_EQ(kinds(sectionHeaderMenuEntries(content, false, true)), (std::vector<Kind> { Kind::copyWebLink, Kind::copyAppURI }));

    SectionHeaderContent unsectioned = content;
    unsectioned.isBarrelSection = false;
    // A section outside the tree gets no menu entries at all.
    EXPECT_TRUE(sectionHeaderMenuEntries(unsectioned, true, true).empty());

    // An empty component section is never moved to a styleguide.
    SectionHeaderContent components = stored();
    // This component section has no description, so addDescription is offered. With no items it
    // gets no moveToStyleguide entry; one item puts that entry third, after rename.
    components.canMoveComponentSection = true;
    EXPECT_EQ(kinds(sectionHeaderMenuEntries(components, true, false, false)),
        (std::vector<Kind> { Kind::addDescription, Kind::rename, Kind::separator, Kind::copyWebLink, Kind::copyAppURI,
            Kind::separator, Kind::deleteSection }));
    components.numberOfItems = 1;
    EXPECT_EQ(sectionHeaderMenuEntries(components, true, false, false)[2].kind, Kind::moveToStyleguide);
}

TEST(SectionHeaderRules, FlowEntriesDependOnScreensAlreadyInAFlow)
{
    // Each case runs against five screens in all, two of them in the section itself. With none in
    // a flow there is the add entry, listing the flow names for its submenu. With some in a flow
    // there is the remaining-screens title plus View in Flow. With all five in flows only View in
    // Flow is left. Passing false yields no entries.
    const struct {
        int added;
        QStringList flows;
        std::vector<SectionHeaderMenuEntry> expected;
    } cases[] = {
        { 0, {}, { { Kind::addScreensToFlow, QStringLiteral("Add Screens to Flow"), {} } } },
        { 0, { QStringLiteral("F1"), QStringLiteral("F2") },
            { { Kind::addScreensToFlow, QStringLiteral("Add Screens to Flow"), { QStringLiteral("F1"), QStringLiteral("F2") } } } },
        { 2, { QStringLiteral("F1") },
            { { Kind::addScreensToFlow, QStringLiteral("Add Remaining Screens to Flow"), {} },
                { Kind::viewInFlow, QStringLiteral("View in Flow"), {} } } },
        // Every screen, subsections included, is in a flow already.
        { 5, {}, { { Kind::viewInFlow, QStringLiteral("View in Flow"), {} } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        SectionHeaderContent content = stored();
        content.numberOfItems = 2;
        content.numberOfScreensIncludingSubsections = 5;
        content.numberOfScreensAddedToFlow = c.added;
        content.flowNames = c.flows;
        EXPECT_EQ(sectionHeaderFlowEntries(content, true), c.expected);
        EXPECT_TRUE(sectionHeaderFlowEntries(content, false).empty());
    }
}

TEST(SectionHeaderRules, DragsAreSortedByKindAndAnsweredByTheHeader)
{
    using Item = SectionHeaderDraggedItem;
    // Each pasteboard type maps to its kind: section, group, or item for styleguide components and
    // dashboard screens.
    EXPECT_EQ(sectionHeaderDraggedItem({ sectionPasteboardType() }, true), Item::section);
    EXPECT_EQ(sectionHeaderDraggedItem({ componentGroupPasteboardType() }, true), Item::group);
    EXPECT_EQ(sectionHeaderDraggedItem({ styleguideComponentPasteboardType() }, true), Item::item);
    // A drag carrying a screen and a section counts as the later kind.
    EXPECT_EQ(sectionHeaderDraggedItem({ dashboardScreenPasteboardType(), sectionPasteboardType() }, true), Item::item);
    // Passing false, or a format the header does not know, yields no kind.
    EXPECT_FALSE(sectionHeaderDraggedItem({ sectionPasteboardType() }, false));
    EXPECT_FALSE(sectionHeaderDraggedItem({ QStringLiteral("text/plain") }, true));

    const SectionHeaderContent content = stored();
    const struct {
        std::optional<Item> item;
        bool editable;
        bool accepts, top, bottom;
    } cases[] = {
        { Item::section, true, true, true, false },
        { Item::item, true, true, false, true },
        { Item::item, false, true, false, false },
        { Item::group, true, false, false, false }, // groups only where the section takes them
        { std::nullopt, true, false, false, false },
    };
    // A section drag is accepted with a top line. An item is accepted either way but shows a
    // bottom line only when editable. Groups and unknown drags are refused.
    for (const auto& c : cases) {
        const auto feedback = sectionHeaderDropFeedback(&content, c.item, c.editable);
        EXPECT_EQ(feedback.acceptsMove, c.accepts);
        EXPECT_EQ(feedback.showsTopLine, c.top);
        EXPECT_EQ(feedback.showsBottomLine, c.bottom);
    }
    // Without content, not even a section drag is accepted.
    EXPECT_FALSE(sectionHeaderDropFeedback(nullptr, Item::section, true).acceptsMove);
}
