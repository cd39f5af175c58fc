// What the screens' menu does beyond links and sections: flows and moving to another project.

#include "DashboardViewController.h"

#include "DashboardHintRules.h"
#include "DashboardMenuCommandRules.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Components/Screen+Additions.h>
#include <Moxary/Controllers/Components/Project+VariantGroupActions.h>
#include <Moxary/Controllers/Flows/Project+FlowBoardActions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Dashboard/Common/MenuText.h>
#include <Moxary/Project/MoveScreens/MoveScreensViewController.h>
#include <Moxary/Project/Tags/TagWindowController.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/RenameViewController.h>

#include <Quendle/Flow.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/User.h>
#include <Quendle/VariantGroup.h>
#include <Quendle/VariantGroupScreen.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <map>
#include <unordered_set>

namespace Moxary {

namespace {

// A flow shows a screen in a screen node, or as the default variant of a group's node.
bool flowShowsScreen(const Quendle::Flow& flow, const Quendle::Identifier& screen)
{
    // A flow without a node list shows nothing.
    if (!flow.nodes())
        return false;
    return std::any_of(flow.nodes()->cbegin(), flow.nodes()->cend(), [&](const auto& node) {
        // Each node is tested with dynamic_cast for both node kinds; a node of any other kind
        // never matches.
        if (const auto* screenNode = dynamic_cast<const Quendle::Flow::ScreenNode*>(node.get()))
            return screenNode->screen() && screenNode->screen()->identifier() == screen;
        if (const auto* groupNode = dynamic_cast<const Quendle::Flow::VariantGroupNode*>(node.get()))
            return groupNode->defaultVariantIdentifier() == screen;
        return false;
    });
}

} // namespace

// Widens each selected screen to every screen of its variant group, keeping first-seen order and
// dropping repeats by identifier: selecting A and B from group {A, B, C} yields [A, B, C] once.
std::vector<std::shared_ptr<Quendle::Screen>> DashboardViewController::selectedScreensIncludingVariants() const
{
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    std::unordered_set<Quendle::Identifier> seen;
    for (const auto& screen : selectedScreens()) {
        const auto& group = screen->variantGroup();
        auto members = group ? variantGroupMemberScreens(*group, *screen) : std::vector<std::shared_ptr<Quendle::Screen>> {};
        // When variantGroupMemberScreens finds no members, the screen itself is used, so no
        // selected screen is lost.
        if (members.empty())
            members = { screen };
        for (const auto& member : members) {
            if (member && seen.insert(member->identifier()).second)
                screens.push_back(member);
        }
    }
    return screens;
}

void DashboardViewController::addSelectedScreensToFlow(const std::shared_ptr<Quendle::Flow>& flow)
{
    // Works on previewScreens; with no previewed screen or no project, nothing is sent.
    const auto screens = previewScreens();
    if (screens.empty() || !m_project)
        return;
    sendScreensToFlow(screens, flow);
}

// Groups item identifiers by issue key, skipping null attachments and project-kind ones: two
// attachments keyed K-1 give {K-1: [a, b]}. std::map keeps the keys sorted, and that sets the
// order of the filter menu.
std::map<QString, std::vector<Quendle::Identifier>> DashboardViewController::jiraIssueGroups(const Quendle::Project& project)
{
    std::map<QString, std::vector<Quendle::Identifier>> groups;
    if (!project.integration || !project.integration->jira)
        return groups;
    for (const auto& attachment : project.integration->jira->attachments) {
        if (!attachment || attachment->kind == Quendle::JiraAttachment::Kind::project)
            continue;
        groups[QString::fromStdString(attachment->issueKey)].push_back(attachment->itemIdentifier);
    }
    return groups;
}

DashboardViewController::BackgroundMenu DashboardViewController::jiraFilterMenu()
{
    BackgroundMenu menu;
    if (!m_project)
        return menu;
    for (const auto& [key, identifiers] : jiraIssueGroups(*m_project)) {
        // An item is checked when its key is already in m_selectedJiraIssues.
        menu.items.push_back(MenuItem::item(menuText(key), m_selectedJiraIssues.contains(key)));
        menu.actions.push_back([this, key, identifiers](std::optional<int>) {
            // erase returns 0 when the key was absent, so each click toggles the key: a present
            // key is removed, an absent one is added with the identifiers captured when the menu
            // was built.
            if (!m_selectedJiraIssues.erase(key))
                m_selectedJiraIssues.emplace(key, identifiers);
            updateContent();
            Tracker::track(QStringLiteral("Filtered by Jira issue"));
        });
    }
    return menu;
}

void DashboardViewController::setAsScreenVariants(const std::vector<IndexPath>& selection, const IndexPath& target)
{
    // Fewer than two paths never form a group through this entry; the three-argument form also
    // serves a single screen dropped onto another.
    if (selection.size() < 2)
        return;
    setAsScreenVariants(selection, target, QStringLiteral("Set as screen variants"));
}

void DashboardViewController::setAsScreenVariants(
    const std::vector<IndexPath>& selection, const IndexPath& target, const QString& source)
{
    // The selection may be one screen dropped onto another: the target joins it either way.
    const auto targetScreen = screen(target);
    if (!targetScreen || selection.empty() || !m_project)
        return;
    // Sorting the paths puts the members in grid order, so the group's screens follow their
    // positions.
    auto sorted = selection;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::shared_ptr<Quendle::VariantGroup::Screen>> members;
    std::unordered_set<Quendle::Identifier> seen;
    // record adds a screen once, by identifier, as a new group member entry holding its identifier
    // and name.
    const auto record = [&](const std::shared_ptr<Quendle::Screen>& shown) {
        if (shown && seen.insert(shown->identifier()).second)
            members.push_back(std::make_shared<Quendle::VariantGroup::Screen>(shown->identifier(), shown->name()));
    };
    const auto& group = targetScreen->variantGroup();
    // A target with no group is recorded first, so it heads the new group; a target that has a
    // group is already a member of it.
    if (!group)
        record(targetScreen);
    for (const auto& path : sorted)
        record(screen(path));
    if (group) {
        // Screens already in the target's group are removed, so only newcomers are sent.
        std::erase_if(members, [&](const auto& member) {
            return std::any_of(group->screens.cbegin(), group->screens.cend(),
                [&](const auto& existing) { return existing && existing->identifier == member->identifier; });
        });
    }
    // Adding needs at least one new screen and creating needs two; dropping a screen onto itself
    // leaves one member and stops here.
    if (members.empty() || (!group && members.size() < 2))
        return;
    QPointer<DashboardViewController> guard(this);
    const ModelActionServices services { m_services.sectionClient, nullptr };
    if (group) {
        // The project's own copy of the group is the one its actions change.
        std::shared_ptr<Quendle::VariantGroup> stored;
        // value_or gives an empty list when the project has no groups; if identifiers repeat, the
        // last match wins.
        for (const auto& candidate : m_project->variantGroups().value_or(std::vector<std::shared_ptr<Quendle::VariantGroup>> {}))
            if (candidate && candidate->identifier == group->identifier)
                stored = candidate;
        if (!stored)
            return;
        addVariantGroupScreens(m_project, members, stored, [guard](const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error && guard->viewIfLoaded())
                showErrorAlert(guard->viewIfLoaded()->window(), tr("Adding screens to variant failed"), *error, guard);
            else if (!error)
                Tracker::track(QStringLiteral("Created screen variants"), { { QStringLiteral("Type"), QStringLiteral("Add to") } });
        }, services);
    } else {
        // The new group takes the target screen's name and a local identifier.
        auto made = std::make_shared<Quendle::VariantGroup>(Quendle::Identifier::local(), targetScreen->name(), members);
        // Success is tracked as Type "Create" with the source label passed in, such as "Set as
        // screen variants" from the two-argument form; a failure shows an alert instead.
        createVariantGroup(m_project, made, [guard, source](const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error && guard->viewIfLoaded())
                showErrorAlert(guard->viewIfLoaded()->window(), tr("Creating variant group failed"), *error, guard);
            else if (!error)
                Tracker::track(QStringLiteral("Created screen variants"),
                    { { QStringLiteral("Type"), QStringLiteral("Create") }, { QStringLiteral("Source"), source } });
        }, services);
    }
    // The content is refreshed right away, without waiting for the completion.
    updateContent();
}

void DashboardViewController::renameVariantGroupOfSelection()
{
    const auto screens = selectedScreens();
    // The group of the first selected screen is the one renamed, whatever the rest of the
    // selection holds.
    if (screens.empty() || !screens.front()->variantGroup() || !m_project)
        return;
    const auto identifier = screens.front()->variantGroup()->identifier;
    std::shared_ptr<Quendle::VariantGroup> stored;
    // The group is looked up again in the project, and that copy is the one passed to the rename.
    for (const auto& candidate : m_project->variantGroups().value_or(std::vector<std::shared_ptr<Quendle::VariantGroup>> {}))
        if (candidate && candidate->identifier == identifier)
            stored = candidate;
    if (!stored)
        return;
    QPointer<DashboardViewController> guard(this);
    auto* rename = new RenameViewController(QString::fromStdString(stored->name), tr("Enter the new variant group name:"),
        std::nullopt, 0, true, [guard, stored](const RenameViewController::Response& response) {
            if (!guard || response.isCancel || !guard->m_project)
                return;
            const QString name = response.name;
            renameVariantGroup(guard->m_project, stored, name.toStdString(), [guard, name](const std::optional<Error>& error) {
                if (guard && error && guard->viewIfLoaded())
                    showErrorAlert(guard->viewIfLoaded()->window(),
                        tr("Renaming variant group to “%1” failed").arg(name), *error, guard);
            }, ModelActionServices { guard->m_services.sectionClient, nullptr });
        });
    presentAsSheet(rename);
}

void DashboardViewController::detachVariantGroupOfSelection()
{
    const auto screens = selectedScreens();
    if (screens.empty() || !screens.front()->variantGroup() || !m_project)
        return;
    const auto identifier = screens.front()->variantGroup()->identifier;
    std::shared_ptr<Quendle::VariantGroup> stored;
    for (const auto& candidate : m_project->variantGroups().value_or(std::vector<std::shared_ptr<Quendle::VariantGroup>> {}))
        if (candidate && candidate->identifier == identifier)
            stored = candidate;
    if (!stored)
        return;
    QPointer<DashboardViewController> guard(this);
    // Detaching deletes the group record found in the project; the content is refreshed without
    // waiting for the reply.
    deleteVariantGroup(m_project, stored, [guard](const std::optional<Error>& error) {
        if (guard && error && guard->viewIfLoaded())
            showErrorAlert(guard->viewIfLoaded()->window(), tr("Detaching variant group failed"), *error, guard);
    }, ModelActionServices { m_services.sectionClient, nullptr });
    updateContent();
}

int DashboardViewController::downloadSelectedScreenImages()
{
    auto* view = viewIfLoaded();
    if (!view || !m_collectionView)
        return 0;
    QList<QUrl> files;
    // The selected paths are sorted so files are gathered in grid order; screens without an export
    // image URL are skipped.
    auto paths = m_collectionView->selectedIndexPaths();
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        const auto shown = screen(path);
        if (const auto file = shown ? exportImageURL(*shown) : std::nullopt)
            files << *file;
    }
    if (files.isEmpty()) {
        Logger::log(Logger::Level::error, QStringLiteral("Preparing export image urls for selected screens failed."));
        // With nothing to export the method returns 0, as it also does when no folder is chosen.
        return 0;
    }
    std::optional<QString> folder;
    // An injected chooseDownloadFolder replaces the modal Qt dialog; its nullopt result cancels
    // the download.
    if (m_services.chooseDownloadFolder) {
        folder = m_services.chooseDownloadFolder(view->window());
    } else {
        QFileDialog dialog(view->window(),
            tr("Pick the directory where you want to download the images to (Will override if a file with the same "
               "name already exists)."));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, tr("Download"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            folder = dialog.selectedFiles().front();
    }
    if (!folder)
        return 0;
    int copied = 0;
    for (const auto& file : files) {
        const QString source = file.toLocalFile();
        // The target keeps the source's file name, so two sources with the same name end up as one
        // file, the later copy replacing the earlier one.
        const QString target = QDir(*folder).filePath(QFileInfo(source).fileName());
        // A file of the same name is replaced; a failed copy leaves the others going.
        if (QFileInfo::exists(target))
            QFile::remove(target);
        if (QFile::copy(source, target))
            ++copied;
        else
            Logger::log(Logger::Level::error, QStringLiteral("Copying screen image failed ") + source);
    }
    // The count of files actually copied, which can be lower than the number gathered.
    return copied;
}

void DashboardViewController::manageSelectedScreensTags()
{
    const auto screens = previewScreens();
    if (screens.empty() || !m_project)
        return;
    // Only one tag window stays open; a new request closes the previous one, and WA_DeleteOnClose
    // makes a closed window delete itself.
    if (m_tagWindow)
        m_tagWindow->close();
    // The network client is the injected sectionClient when present, otherwise the shared one.
    auto* window = new TagWindowController(m_project, screens, BarrelController::shared().sortedMembers(*m_project),
        m_services.sectionClient ? *m_services.sectionClient : NetworkClient::shared(), NotificationCenter::defaultCenter(),
        viewIfLoaded() ? viewIfLoaded()->window() : nullptr);
    window->setWindowFlag(Qt::Tool);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &TagWindowController::dismissRequested, window, &QWidget::close);
    m_tagWindow = window;
    window->show();
}

void DashboardViewController::moveScreensToProject(
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, QWidget* anchor,
    const std::shared_ptr<Quendle::Section>& section)
{
    // A section can be moved with no screens; with neither screens nor a section, or with no
    // project, nothing happens.
    if ((screens.empty() && !section) || !m_project)
        return;
    // An injected moveScreensToProject service takes over the whole move.
    if (m_services.moveScreensToProject) {
        m_services.moveScreensToProject(screens, anchor);
        return;
    }
    // The targets are the projects loaded now, by the space they belong to.
    auto& barrels = BarrelController::shared();
    MoveScreensCandidates candidates;
    candidates.sourceOfProject = source(*m_project);
    if (const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr)
        candidates.signedInUser = user->identifier;
    MoveScreensProjects personal;
    std::map<Quendle::Identifier, MoveScreensProjects> byWorkspace;
    for (const auto& project : barrels.allProjects().value_or(MoveScreensProjects {})) {
        // Projects whose source can't be determined are left out of every list.
        const auto from = project ? source(*project) : std::nullopt;
        if (!from)
            continue;
        if (from->isPersonal())
            personal.push_back(project);
        else
            byWorkspace[*from->organizationIdentifier()].push_back(project);
    }
    candidates.personalProjects = std::move(personal);
    std::vector<MoveScreensCandidates::Workspace> workspaces;
    for (auto& [identifier, projects] : byWorkspace) {
        const auto organization = OrganizationController::shared().organization(identifier);
        // An organization the controller does not know still gets a workspace, with an empty name.
        workspaces.push_back({ identifier,
            organization ? QString::fromStdString(organization->name) : QString(), std::nullopt, std::move(projects) });
    }
    candidates.workspaces = std::move(workspaces);

    auto* popover = new Popover(viewIfLoaded() ? viewIfLoaded()->window() : nullptr);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* move = new MoveScreensViewController(m_project, screens, candidates, barrels);
    move->setSection(section);
    if (m_services.sectionClient)
        move->setActionContext(ModelActionContext { m_services.sectionClient.data() });
    popover->setContent(move);
    connect(move, &MoveScreensViewController::dismissRequested, popover, &QWidget::close);
    // After a move, the destination project is opened through openRoute with the moved screens'
    // identifiers; without that service nothing opens.
    connect(move, &MoveScreensViewController::routeRequested, this,
        [this](const Quendle::Identifier& project, const std::vector<Quendle::Identifier>& highlighted) {
            if (!m_services.openRoute)
                return;
            QStringList identifiers;
            for (const auto& identifier : highlighted)
                identifiers << QString::fromStdString(identifier.rawValue);
            m_services.openRoute(Route::project(QString::fromStdString(project.rawValue), identifiers));
        });
    // The popover is anchored at the given widget, or at the grid when none is given.
    popover->showFor(anchor ? anchor : m_collectionView, Qt::LeftEdge);
}

DashboardViewController::BackgroundMenu DashboardViewController::screenMenu(
    const std::shared_ptr<Quendle::Screen>& clicked)
{
    BackgroundMenu menu;
    if (!clicked || !m_project)
        return menu;
    const auto selected = selectedScreens();
    // Right-clicking outside the selection selects just the clicked screen through its index
    // paths; right-clicking inside keeps the whole selection.
    if (std::find(selected.cbegin(), selected.cend(), clicked) == selected.cend()) {
        std::set<IndexPath> paths;
        for (const auto& path : indexPaths({ clicked }))
            paths.insert(path);
        m_collectionView->setSelectedIndexPaths(paths);
    }
    const auto user = m_services.signedInUser ? m_services.signedInUser() : nullptr;
    // The selection is read again after that change; when signed out or with nothing selected, the
    // menu stays empty.
    const auto items = selectedScreens();
    if (!user || items.empty())
        return menu;

    const bool several = items.size() > 1;
    // items and actions stay index-aligned: each add pushes one of each, and separators push a
    // null action.
    const auto add = [&](MenuItem item, std::function<void(std::optional<int>)> action) {
        menu.items.push_back(std::move(item));
        menu.actions.push_back(std::move(action));
    };
    const auto separator = [&] { add(MenuItem::separator(), nullptr); };
    add(MenuItem::item(several ? tr("Copy Screen Web Links") : tr("Copy Screen Web Link")),
        [this](std::optional<int>) { copySelectedScreenLinks(false); });
    add(MenuItem::item(several ? tr("Copy Screen App URIs") : tr("Copy Screen App URI")),
        [this](std::optional<int>) { copySelectedScreenLinks(true); });
    // canEdit gates tags, variants, section commands, flows, moves between sections, renaming and
    // deleting.
    const bool canEdit = isActionPermitted(MemberAction::manageScreens, user.get(), *m_project);
    if (canEdit) {
        separator();
        add(MenuItem::item(tr("Manage Tags…")), [this](std::optional<int>) { manageSelectedScreensTags(); });
        const auto previewed = previewScreens();
        // Offered only when no previewed screen already belongs to a variant group.
        if (std::none_of(previewed.cbegin(), previewed.cend(), [](const auto& screen) { return screen->variantGroup(); })) {
            add(MenuItem::item(tr("Set as Screen Variants")), [this](std::optional<int>) {
                // A selection of fewer than two opens the hint card instead.
                if (m_collectionView->selectedIndexPaths().size() < 2) {
                    showScreenVariantHint();
                    return;
                }
                // The target is taken from the unfiltered grid.
                resetFilters();
                updateContent();
                // The paths are read again because updateContent after resetFilters can change
                // them; the first path in sorted order becomes the target and heads the group.
                auto selection = m_collectionView->selectedIndexPaths();
                if (selection.size() < 2)
                    return;
                std::sort(selection.begin(), selection.end());
                const auto target = selection.front();
                setAsScreenVariants(selection, target);
                m_collectionView->scrollToItem(target);
            });
        }
        // The clicked screen heads a group whose screens are exactly the selection.
        const auto& group = clicked->variantGroup();
        if (group && isFirstScreenOfVariantGroup(*clicked) && group->screens.size() == previewed.size()) {
            add(MenuItem::item(tr("Rename Variant Group")), [this](std::optional<int>) { renameVariantGroupOfSelection(); });
            add(MenuItem::item(tr("Detach Variant Group")), [this](std::optional<int>) { detachVariantGroupOfSelection(); });
        }
        separator();
        DashboardMenuCommandRules::State state;
        state.isSignedIn = true;
        state.role = DashboardHintRules::membership(*m_project, user.get()).role;
        // The count includes every member of the selected groups: one selected screen from a
        // three-screen group counts 3.
        state.selectedScreenCount = int(selectedScreensIncludingVariants().size());
        // Create Section is always listed; the rules only decide whether it is enabled.
        add(MenuItem::item(tr("Create Section"), false,
                DashboardMenuCommandRules::isEnabled(DashboardMenuCommandRules::Command::createSection, state)),
            [this](std::optional<int>) {
                createSection(selectedScreensIncludingVariants(), false, SectionCreationSource::rightClickMenu);
            });
        // A subsection only under the one section holding the selection, and not below two levels.
        std::vector<std::shared_ptr<Quendle::Section>> holding;
        const auto& roots = m_project->rootSectionIdentifiers;
        for (const auto& [section, depth] : sectionsWithDepth(*m_project)) {
            // The first root section, which the move submenu below also leaves out as "No
            // Section", is skipped, so screens listed there do not count as held.
            if (roots && !roots->empty() && section->identifier == roots->front())
                continue;
            const auto& ids = section->screenIdentifiers;
            if (std::any_of(items.cbegin(), items.cend(), [&](const auto& screen) {
                    return std::find(ids.cbegin(), ids.cend(), screen->identifier()) != ids.cend();
                }))
                holding.push_back(section);
        }
        // A holder at depth 0 or 1 qualifies; one at depth 2 gets no subsection entry.
        if (holding.size() == 1 && sectionDepth(*m_project, *holding.front()) <= 1) {
            add(MenuItem::item(tr("Create Subsection")), [this](std::optional<int>) {
                createSection(selectedScreensIncludingVariants(), true, SectionCreationSource::rightClickMenu);
            });
        }
        std::vector<std::shared_ptr<Quendle::Flow>> flows;
        // Null flows are dropped so that submenu indexes line up with the flows vector.
        if (m_project->flows()) {
            for (const auto& flow : *m_project->flows()) {
                if (flow)
                    flows.push_back(flow);
            }
        }
        separator();
        if (flows.size() > 1) {
            std::vector<MenuItem> entries;
            for (const auto& flow : flows)
                entries.push_back(MenuItem::item(menuText(QString::fromStdString(flow->name()))));
            // The submenu index picks the flow; a missing or out-of-range index does nothing.
            add(MenuItem::menu(tr("Add to Flow"), std::move(entries)), [this, flows](std::optional<int> subitem) {
                if (subitem && *subitem >= 0 && *subitem < int(flows.size()))
                    addSelectedScreensToFlow(flows[*subitem]);
            });
        } else {
            // With no flows, null is passed on as the flow.
            const auto flow = flows.empty() ? nullptr : flows.front();
            // The one flow already shows the one clicked screen: adding puts a second copy there.
            const bool shownAlready = !several && flow && flowShowsScreen(*flow, clicked->identifier());
            add(MenuItem::item(shownAlready ? tr("Add Another Copy to Flow") : tr("Add to Flow")),
                [this, flow](std::optional<int>) { addSelectedScreensToFlow(flow); });
        }
    }
    if (!several) {
        separator();
        // Stage mode opens by replaying the grid's handling of the slash key.
        add(MenuItem::item(tr("View in Stage Mode")),
            [this](std::optional<int>) { handleGridKey(Qt::Key_Slash, Qt::NoModifier); });
    }
    if (canEdit) {
        // Sections of the project in outline order, "No Section" left out; the one holding the
        // whole selection is checked.
        auto outline = sectionsWithDepth(*m_project);
        const auto& roots = m_project->rootSectionIdentifiers;
        if (roots && !roots->empty())
            std::erase_if(outline, [&](const auto& entry) { return entry.first->identifier == roots->front(); });
        std::vector<std::shared_ptr<Quendle::Section>> containing;
        for (const auto& [section, depth] : outline) {
            const auto& ids = section->screenIdentifiers;
            if (std::any_of(items.cbegin(), items.cend(), [&](const auto& screen) {
                    return std::find(ids.cbegin(), ids.cend(), screen->identifier()) != ids.cend();
                }))
                containing.push_back(section);
        }
        if (!outline.empty()) {
            std::vector<MenuItem> entries;
            std::vector<std::shared_ptr<Quendle::Section>> targets;
            for (const auto& [section, depth] : outline) {
                // A check needs exactly one section holding any selected screen. Names are
                // indented two spaces per depth level, so depth 2 gives four spaces and a negative
                // depth none.
                const bool checked = containing.size() == 1 && containing.front() == section;
                entries.push_back(MenuItem::item(
                    QString(2 * std::max(0, depth), u' ') + menuText(QString::fromStdString(section->name)), checked));
                targets.push_back(section);
            }
            separator();
            const auto previewed = previewScreens();
            add(MenuItem::menu(previewed.size() > 1 ? tr("Move Screens to Section…") : tr("Move Screen to Section…"),
                    std::move(entries)),
                [this, targets, checked = containing.size() == 1 ? containing.front() : nullptr](
                    std::optional<int> subitem) {
                    // The checked section already holds the whole selection: nothing to move.
                    if (subitem && *subitem >= 0 && *subitem < int(targets.size()) && targets[*subitem] != checked)
                        moveSelectedScreens(targets[*subitem]);
                });
        }
    }
    // Moving to another project also needs a content request that groups screen variants.
    if (isActionPermitted(MemberAction::moveScreens, user.get(), *m_project) && contentRequest().groupsScreenVariants()) {
        const auto screens = previewScreens();
        separator();
        add(MenuItem::item(screens.size() > 1 ? tr("Move Screens to Project…") : tr("Move Screen to Project…")),
            [this](std::optional<int>) { moveScreensToProject(previewScreens(), m_collectionView); });
    }
    separator();
    add(MenuItem::item(several ? tr("Download Screen Images") : tr("Download Screen Image")),
        [this](std::optional<int>) { downloadSelectedScreenImages(); });
    // The project's thumbnail from the one item (a variant group's first screen standing for it),
    // unless that snapshot is the thumbnail already.
    if (isActionPermitted(MemberAction::editBarrelSettings, user.get(), *m_project) && canSetSelectedScreenAsThumbnail())
        add(MenuItem::item(tr("Set as Thumbnail")), [this](std::optional<int>) { setSelectedScreenAsThumbnail(); });
    if (canEdit) {
        separator();
        // Rename appears only for a single previewed item; Delete appears for any count.
        if (previewScreens().size() == 1)
            add(MenuItem::item(tr("Rename Screen…")), [this](std::optional<int>) { renameSelectedScreen(); });
        add(MenuItem::item(tr("Delete Screen")), [this](std::optional<int>) { deleteSelectedScreens(); });
    }
    return menu;
}

} // namespace Moxary
