#include "ProjectsViewController.h"

#include "ProjectCardCell.h"
#include "ProjectsListHintView.h"
#include "ProjectsListHostCell.h"
#include "ProjectsListSectionHeaders.h"
#include "ProjectsViewControllerDelegate.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/Barrel+Actions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/Organization+SectionActions.h>
#include <Moxary/Controllers/Organizations/Organization+WorkflowStatusActions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>
#include <Moxary/Controllers/Preferences/WorkspacePreferencesController.h>
#include <Moxary/Controllers/Session/User+Additions.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Dashboard/Common/BarrelItemView.h>
#include <Moxary/Dashboard/Common/BarrelPlaceholderItem.h>
#include <Moxary/Dashboard/Common/BarrelsSectionHeaderView.h>
#include <Moxary/Dashboard/Common/CollectionViewFooterView.h>
#include <Moxary/Dashboard/Common/MenuText.h>
#include <Moxary/Dashboard/Common/ProjectsEmptyStateView.h>
#include <Moxary/Dashboard/Common/ProjectsListGeometry.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Dashboard/Create/CreateProjectViewController.h>
#include <Moxary/Dashboard/WorkspaceSectionEmptyStateView.h>
#include <Moxary/Dashboard/Workspace/SectionDescriptionMarkdownView.h>
#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderView.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Kit/Toast.h>
#include <Moxary/Views/Collection/CollectionElementKind.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/CollectionViewDataSource.h>
#include <Moxary/Views/Collection/CollectionViewDelegate.h>
#include <Moxary/Views/Collection/OpaqueView.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/CompoundMenuButtonView.h>
#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Views/Controls/DragView.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/Views/Layouts/CollectionViewGridLayout.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Menus/MenuController.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Color.h>
#include <Quendle/User.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <iterator>
#include <set>

namespace Moxary {

namespace {

// Key of the welcome hint for the injected hint services; updateOnboardingHintView asks whether to
// show it and onboardingHintViewHideButtonClicked hides it under the same key.
const QString workspaceOnboardingHint = QStringLiteral("workspaceOnboarding");

// The accent colour laid over a section header that a route pointed at: it stays a second, then
// fades out in one and a half, and goes.
class SectionHeaderFlash : public QWidget
{
public:
    // A child of the header, sized to the header's rect once at construction, so it covers the
    // header as laid out now and is deleted along with it; a later resize of the header is not
    // followed.
    explicit SectionHeaderFlash(QWidget* header)
        : QWidget(header)
    {
        setObjectName(QStringLiteral("sectionHeaderFlash"));
        // Clicks and drags go through the tint to the header underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(header->rect());
        // The animation is parented to the flash, so it is destroyed together with it.
        auto* fade = new QVariantAnimation(this);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        fade->setDuration(1500);
        // Each animation step stores the new opacity and schedules a repaint; paintEvent reads the
        // stored value.
        connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_opacity = value.toReal();
            update();
        });
        // Once the fade reaches zero the flash deletes itself.
        connect(fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
        // The animation is the timer's context object: if the flash, and the animation with it, is
        // destroyed before the second has passed, the start is never called.
        QTimer::singleShot(1000, fade, [fade] { fade->start(); });
        show();
        // Raised above the header's own children so the tint paints over all of them.
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The alpha follows the opacity: 0.15 while the tint holds, 0.075 halfway through the fade
        // and 0 at its end.
        painter.fillRect(rect(), Colors::controlAccent().withAlpha(0.15 * m_opacity).resolve());
    }

private:
    // Full strength until the fade begins.
    qreal m_opacity = 1;
};

void flashSectionHeader(QWidget* header)
{
    // A header scrolled away or not laid out yet has nothing to flash.
    if (header && header->isVisible())
        new SectionHeaderFlash(header);
}

// Fifteen minutes, turned into milliseconds for the timer, of an idle search before resetSearch
// clears it; each search edit and each return from a project restarts the count.
constexpr int searchResetSeconds = 900;
// Reuse identifiers that loadView registers the cells under and the data source dequeues them
// with; the two sides must use the same strings.
const QString cardIdentifier = QStringLiteral("ProjectBarrelItem");
const QString placeholderIdentifier = QStringLiteral("BarrelPlaceholderItem");
const QString loadingIdentifier = QStringLiteral("LoadingBarrelItem");
const QString emptyIdentifier = QStringLiteral("SectionEmptyDescriptionItem");
const QString workspaceSectionHeaderIdentifier = QStringLiteral("WorkspaceSectionHeaderView");
const QString footerIdentifier = QStringLiteral("CollectionViewFooterView");

// Text of the cell that takes the place of the cards in an empty grouped section.
QString emptySectionText()
{
    return QStringLiteral("☝️ No projects yet. Move projects to this section by dragging and dropping.");
}

// The label becomes the content of the empty item's host cell; the item size provider in loadView
// gives it the grid's width less 24 and a height of 30.
QLabel* makeEmptySectionLabel()
{
    auto* label = new QLabel(emptySectionText());
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(8, 12, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    // Black at half alpha (128 of 255) for the muted hint text.
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0, 128));
    label->setPalette(palette);
    return label;
}

// Maps the stored sorting preference to the header's kinds: 0 created, 1 last updated, 2 name;
// every other value, 3 included, means sections. headerViewControllerDidSelectSortingKind writes
// the inverse mapping.
HeaderViewController::SortingKind::Kind sortingKindOf(qint64 type)
{
    using Kind = HeaderViewController::SortingKind::Kind;
    switch (type) {
    case 0:
        return Kind::created;
    case 1:
        return Kind::lastUpdated;
    case 2:
        return Kind::name;
    default:
        return Kind::sections;
    }
}

// Names of the stored sorting values in the section navigation and reorder events, with the same
// numbering and the same fallback to sections as sortingKindOf.
QString sortedByEventName(qint64 type)
{
    switch (type) {
    case 0:
        return QStringLiteral("Created");
    case 1:
        return QStringLiteral("Last Updated");
    case 2:
        return QStringLiteral("A-Z");
    default:
        return QStringLiteral("Sections");
    }
}

// "Name" and "Color" ("#RRGGBB") of a status, as its analytics events carry them.
QVariantMap workflowStatusTrackingProperties(const Quendle::WorkflowStatus& status)
{
    // The name is always present; Color is added only when the status has a colour.
    QVariantMap properties { { QStringLiteral("Name"), QString::fromStdString(status.name) } };
    if (status.color) {
        // Each channel is rounded, clamped to 0…255 and written as two upper-case hex digits:
        // channels of 255.0, 128.4 and 0.0 give "#FF8000".
        const auto component = [](double value) {
            return QStringLiteral("%1").arg(std::clamp(int(qRound(value)), 0, 255), 2, 16, QLatin1Char('0')).toUpper();
        };
        properties.insert(QStringLiteral("Color"),
            QString(QLatin1Char('#') + component(status.color->red()) + component(status.color->green()) + component(status.color->blue())));
    }
    return properties;
}

} // namespace

// Counts, cards and headers of the list, read from its sections.
class ProjectsViewController::DataSource : public CollectionViewDataSource
{
public:
    // Parented to the controller as a QObject; it keeps no copy of the sections and reads the
    // controller's state through m_list on each call.
    explicit DataSource(ProjectsViewController& list)
        : CollectionViewDataSource(&list)
        , m_list(list)
    { }

    // One collection section per list section, the pinned area included; a folded section stays
    // and only reports no items.
    int numberOfSections(const CollectionViewBase&) const override { return int(m_list.m_sections.size()); }
    int numberOfItems(const CollectionViewBase&, int section) const override { return m_list.numberOfItems(section); }

    CollectionViewCell* cellForItem(CollectionViewBase& view, const IndexPath& path) override
    {
        // An index path outside the list and an empty item both get the empty-section label cell.
        const ProjectsListContent::Item* item = m_list.item(path);
        using Kind = ProjectsListContent::Item::Kind;
        if (!item || item->kind == Kind::empty)
            return view.dequeueCell(emptyIdentifier, path);
        if (item->kind == Kind::loading)
            return view.dequeueCell(loadingIdentifier, path);
        // A placeholder marks the place a card left when it was unpinned; its two buttons, wired
        // in loadView, scroll to the card or dismiss the placeholder.
        if (item->kind == Kind::placeholder) {
            auto* cell = static_cast<ProjectsListHostCell*>(view.dequeueCell(placeholderIdentifier, path));
            cell->contentAs<BarrelPlaceholderItem>()->configure(QStringLiteral("Project unpinned."),
                QStringLiteral("Scroll to project"), QStringLiteral("Got it!"));
            return cell;
        }
        // Cells are reused, so every field of the card, its delegate included, is set again on
        // each call.
        auto* cell = static_cast<ProjectCardCell*>(view.dequeueCell(cardIdentifier, path));
        BarrelItem& card = cell->item();
        card.setDelegate(&m_list);
        BarrelItem::Configuration configuration;
        configuration.barrel = item->barrel;
        configuration.signedInUser = m_list.signedInUser();
        const auto workspace = m_list.workspace();
        configuration.organization = workspace;
        // Without a member profile the workspace role stays unset.
        if (const auto profile = m_list.memberProfile())
            configuration.workspaceRole = profile->role;
        const auto* project = dynamic_cast<const Quendle::Project*>(item->barrel.get());
        // Cards show the status button in every workspace, but in the personal space only on the
        // onboarding project.
        configuration.shouldDisplayWorkflowStatusButton = !m_list.m_source.isPersonal()
            || (project && project->projectKind == Quendle::Project::ProjectKind::onboarding);
        configuration.nameHighlightRanges = item->highlightRanges;
        configuration.highlightsKind = item->shouldHighlightType;
        // Highlights are read from m_highlightedIndexPaths, so cards made after
        // setHighlightedIndexPaths show them too; updateHighlightedItems covers the cards already
        // on screen.
        configuration.isHighlighted = std::find(m_list.m_highlightedIndexPaths.begin(),
                                          m_list.m_highlightedIndexPaths.end(), path)
            != m_list.m_highlightedIndexPaths.end();
        configuration.pinStatus = m_list.barrels().pinStatus(*item->barrel);
        card.configure(std::move(configuration));
        card.setSelected(view.isSelected(path));
        card.setEmphasized(view.isEmphasized());
        // Every card handed out gives the list a chance to shift the scroll position once the
        // pinned area has grown; see keepContentOffsetIfNeeded.
        m_list.keepContentOffsetIfNeeded();
        return cell;
    }

    CollectionViewCell* supplementaryView(CollectionViewBase& view, const QString& kind, const IndexPath& path) override
    {
        // Headers and footers asked for outside the list get no view.
        const int section = path.section;
        if (section < 0 || section >= int(m_list.m_sections.size()))
            return nullptr;
        if (kind == CollectionElementKind::sectionFooter) {
            // The pinned area's footer holds the introduction to sections and the welcome.
            if (m_list.m_hasFocusArea && section == 0)
                return nullptr;
            // Every other section gets a footer whose drop handling, line insets and drag
            // permission configureFooter sets.
            auto* footer = static_cast<CollectionViewFooterView*>(view.dequeueCell(footerIdentifier, path));
            m_list.configureFooter(*footer, section);
            return footer;
        }
        if (kind != CollectionElementKind::sectionHeader)
            return nullptr;
        // The pinned area has no header either: the floating header rests above it.
        if (m_list.m_hasFocusArea && section == 0)
            return nullptr;
        // In the personal space the first section after the pinned area, or the first section when
        // there is no pinned area, has no header.
        const bool isFirstAfterFocus = section == (m_list.m_hasFocusArea ? 1 : 0);
        if (isFirstAfterFocus && m_list.m_source.isPersonal())
            return nullptr;
        const ProjectsListSection& listed = m_list.m_sections[std::size_t(section)];
        // Workspace sections get the rich header, set up and served by ProjectsListSectionHeaders;
        // other sections get the plain titled header.
        if (listed.kind == ProjectsListSection::Kind::grouped) {
            auto* cell = static_cast<ProjectsListHostCell*>(view.dequeueCell(workspaceSectionHeaderIdentifier, path));
            m_list.m_sectionHeaders->configure(*cell->contentAs<WorkspaceSectionHeaderView>(), section);
            return cell;
        }
        // Plain headers are registered under the header element kind itself, so they are dequeued
        // by kind.
        auto* cell = static_cast<ProjectsListHostCell*>(view.dequeueCell(kind, path));
        auto* header = cell->contentAs<BarrelsSectionHeaderView>();
        const QString title = listed.title;
        header->setDelegate(&m_list);
        header->setIndex(section);
        header->configure(title, listed.description, BarrelsSectionHeaderView::State::normal);
        // The margin is read from the layout now; updateHeaderMargins keeps the headers already
        // handed out in line when it changes.
        header->setHorizontalMargin(int(m_list.m_layout->calculatedHorizontalMargin()));
        return cell;
    }

private:
    ProjectsViewController& m_list;
};

// The list's answers to the collection view's keys, clicks and drags.
class ProjectsViewController::Delegate : public CollectionViewDelegate
{
public:
    // Like the data source, it holds only a reference to the controller and acts through it.
    explicit Delegate(ProjectsViewController& list)
        : CollectionViewDelegate(&list)
        , m_list(list)
    { }

    // Control+F and Return are taken by the controller; every other key is left to the view.
    bool keyPressed(CollectionViewBase&, QKeyEvent* event) override { return m_list.handleKeyDown(event); }

    // A single click with the Control key alone (Meta here) is a right click: the card or the list
    // under the pointer gets its context menu, as from the mouse's other button.
    void mousePressed(CollectionViewBase& view, QMouseEvent* event) override
    {
        // Only a plain single press of the left button with Meta alone, the keypad flag ignored,
        // becomes a menu event; other presses get no menu event here.
        if (event->type() != QEvent::MouseButtonPress || event->button() != Qt::LeftButton
            || (event->modifiers() & ~Qt::KeypadModifier) != Qt::MetaModifier)
            return;
        QWidget* viewport = view.viewport();
        const QPoint position = event->position().toPoint();
        // The menu event goes to the deepest child under the pointer, in that child's coordinates,
        // or to the viewport when there is none.
        QWidget* target = viewport->childAt(position);
        if (!target)
            target = viewport;
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, target->mapFrom(viewport, position),
            event->globalPosition().toPoint(), event->modifiers());
        QCoreApplication::sendEvent(target, &menuEvent);
    }

    QMimeData* mimeDataForItems(CollectionViewBase&, const std::vector<IndexPath>& paths) override
    {
        // A drag that canDragItems refuses yields no data, so no drag starts.
        if (!m_list.canDragItems(paths))
            return nullptr;
        QStringList identifiers;
        for (const auto& path : paths)
            if (auto barrel = m_list.barrel(path))
                identifiers.append(QString::fromStdString(barrel->identifier.rawValue));
        auto* data = new QMimeData;
        // The payload is the dragged barrels' raw identifiers, one per line, as UTF-8, under the
        // card pasteboard type.
        data->setData(ProjectsViewController::pasteboardType(), identifiers.join(QLatin1Char('\n')).toUtf8());
        // Starting the session records the paths that acceptDrop and moveDraggedBarrels read
        // later.
        m_list.beginDraggingCards(paths);
        return data;
    }

    Qt::DropAction validateDrop(CollectionViewBase&, const QMimeData* data, DropTarget& target) override
    {
        // Only card data dropped between cards, at a "before" position, is looked at; a drop onto
        // a card is ignored.
        if (!data || !data->hasFormat(ProjectsViewController::pasteboardType()) || target.position != DropTarget::Position::before)
            return Qt::IgnoreAction;
        // validateProjectDrop may show a toast when the search, the status filter or the sorting
        // forbid reordering.
        return m_list.validateProjectDrop(target.indexPath) ? Qt::MoveAction : Qt::IgnoreAction;
    }

    bool acceptDrop(CollectionViewBase&, const QMimeData*, const DropTarget& target, Qt::DropAction) override
    {
        // Only drags that started in this list are taken.
        if (!m_list.m_draggingSessionIndexPaths || target.position != DropTarget::Position::before)
            return false;
        // A copy, so the move keeps its paths even after endDraggingCards resets the session
        // member when the drag finishes.
        const auto dragged = *m_list.m_draggingSessionIndexPaths;
        m_list.reorderProjects(dragged, target.indexPath);
        return true;
    }

private:
    ProjectsViewController& m_list;
};

// The list's cards share the pasteboard type of BarrelItem, which the drop check tests for.
QString ProjectsViewController::pasteboardType()
{
    return BarrelItem::pasteboardType();
}

ProjectsViewController::ProjectsViewController(QObject* parent)
    : ProjectsViewController(Services {}, parent)
{ }

// Each member of services left unset falls back to a shared controller or to doing nothing; see
// the accessors below.
ProjectsViewController::ProjectsViewController(Services services, QObject* parent)
    : ViewController(parent)
    , m_services(std::move(services))
    , m_selectedWorkflowStatus(allWorkflowStatus())
    , m_sectionHeaders(std::make_unique<ProjectsListSectionHeaders>(*this))
{
    // Single shot: the query is cleared once, after the search has sat idle for the whole
    // interval.
    m_searchResetTimer.setSingleShot(true);
    m_searchResetTimer.setInterval(searchResetSeconds * 1000);
    connect(&m_searchResetTimer, &QTimer::timeout, this, &ProjectsViewController::resetSearch);
    // The header starts with the sorting kinds of the initial source; sourceDidChange and
    // updateHeader set them again later.
    m_header = new HeaderViewController(sortingKinds(m_source), QStringLiteral("Filter by name"),
        HeaderViewController::Style::normal, true, true, this);
    m_header->setDelegate(this);
    setTitle(QStringLiteral("Projects"));
    // Observers are registered before any view exists; reloadProjects leaves the list empty until
    // m_status has succeeded.
    observeChanges();
}

ProjectsViewController::~ProjectsViewController()
{
    m_searchResetTimer.stop();
    if (m_collectionView) {
        // The data source and delegate are detached so the view stops calling into the list.
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
        // The view may outlive this controller; its headers no longer have an owner.
        for (auto* header : m_collectionView->findChildren<WorkspaceSectionHeaderView*>()) {
            header->setDelegate(nullptr);
            header->setSection(nullptr);
        }
    }
}

BarrelController& ProjectsViewController::barrels() const
{
    // The injected controller when given, else the process-wide one; the three accessors below
    // follow the same rule.
    return m_services.barrels ? *m_services.barrels : BarrelController::shared();
}

PerformanceTransactions& ProjectsViewController::performance() const
{
    return m_services.performance ? *m_services.performance : PerformanceTransactions::shared();
}

OrganizationController& ProjectsViewController::organizations() const
{
    return m_services.organizations ? *m_services.organizations : OrganizationController::shared();
}

WorkspacePreferencesController& ProjectsViewController::preferences() const
{
    return m_services.preferences ? *m_services.preferences : WorkspacePreferencesController::shared();
}

// Preferences are kept per workspace under its raw identifier; a source without an organization
// passes none.
std::optional<QString> ProjectsViewController::preferencesKey() const
{
    if (const auto& identifier = m_source.organizationIdentifier())
        return QString::fromStdString(identifier->rawValue);
    return std::nullopt;
}

// Looked up anew on each call, so it reflects the organization controller's current object; none
// for a source without an organization.
std::shared_ptr<Quendle::Organization> ProjectsViewController::workspace() const
{
    const auto& identifier = m_source.organizationIdentifier();
    if (!identifier)
        return nullptr;
    return organizations().organization(*identifier);
}

std::shared_ptr<Quendle::BarrelMember> ProjectsViewController::memberProfile() const
{
    const auto& identifier = m_source.organizationIdentifier();
    if (!identifier)
        return nullptr;
    if (m_services.memberProfile)
        return m_services.memberProfile(*identifier);
    // Without an injected lookup the organization controller's table is searched; a missing entry
    // means no profile, which the permission checks treat as no permission.
    const auto profiles = organizations().memberProfilesByOrganizationIdentifier();
    const auto found = profiles.find(*identifier);
    return found == profiles.end() ? nullptr : found->second;
}

// Without an injected provider there is no signed-in user: openProject then finds no membership,
// and card actions that need the user's project role are refused.
std::optional<Quendle::Identifier> ProjectsViewController::signedInUser() const
{
    return m_services.signedInUser ? m_services.signedInUser() : std::nullopt;
}

// Analytics go to the injected tracker when there is one, else to Tracker.
void ProjectsViewController::track(const QString& event, const QVariantMap& properties) const
{
    if (m_services.track)
        m_services.track(event, properties);
    else
        Tracker::track(event, properties);
}

// The int is a MemberAction. Every workspace action is refused in the personal space and for a
// member with no profile or no known role.
bool ProjectsViewController::isActionPermittedForWorkspaceMember(int action) const
{
    if (m_source.isPersonal())
        return false;
    const auto profile = memberProfile();
    if (!profile || !profile->role)
        return false;
    return isActionPermitted(MemberAction(action), profile->role);
}

bool ProjectsViewController::canCreateProject() const
{
    return isActionPermittedForWorkspaceMember(int(MemberAction::createProject));
}

void ProjectsViewController::createProject(const std::optional<Quendle::Identifier>& section)
{
    // Nothing to create into while the list has not loaded.
    if (m_status != Status::succeeded)
        return;
    // The injected creator covers only the plain "Create Project"; creating into a section always
    // opens the sheet, with that section given.
    if (m_services.createProject && !section) {
        m_services.createProject(m_source);
        return;
    }
    CreateSheetServices services;
    services.barrels = m_services.barrels;
    services.signedInUser = m_services.signedInUser;
    // The sheet's tracker also receives the created barrel; the adapter drops it to fit the list's
    // tracker.
    if (m_services.track)
        services.track = [track = m_services.track](const QString& event, const QVariantMap& properties,
                             const Quendle::Barrel&) { track(event, properties); };
    // The sheet reports a created project through createProjectViewController.
    auto* sheet = new CreateProjectViewController(m_source, section, std::move(services));
    sheet->setDelegate(this);
    presentAsSheet(sheet);
}

void ProjectsViewController::createProjectViewController(
    CreateProjectViewController*, const std::shared_ptr<Quendle::Project>& project)
{
    // Without a project there is nothing to show; without the view there is no card to reveal.
    if (!project || !m_collectionView)
        return;
    // The new project is listed by now unless a filter or search hides it.
    selectAndReveal({ project });
    openProject(project, false);
}

// The route back to this list: its workspace when there is one, and the section to highlight only
// when the service knows it; a local section is left out.
std::shared_ptr<Route> ProjectsViewController::sectionRoute(const Quendle::Identifier& section) const
{
    std::optional<QString> workspace;
    if (const auto& identifier = m_source.organizationIdentifier())
        workspace = QString::fromStdString(identifier->rawValue);
    std::optional<QString> highlighted;
    if (!section.isLocal())
        highlighted = QString::fromStdString(section.rawValue);
    return Route::projectsWithSection(workspace, highlighted);
}

void ProjectsViewController::selectAndReveal(const std::vector<std::shared_ptr<Quendle::Barrel>>& projects)
{
    if (!m_collectionView)
        return;
    // An ordered set, so the first path in list order is the one scrolled to.
    std::set<IndexPath> paths;
    for (const auto& project : projects)
        if (project)
            if (const auto path = indexPath(*project))
                paths.insert(*path);
    // Focus is taken only when the view sits in a window.
    if (m_collectionView->window())
        m_collectionView->setFocus(Qt::OtherFocusReason);
    // The old selection is cleared even when none of the projects is listed, for example when a
    // filter hides them.
    m_collectionView->setSelectedIndexPaths({});
    if (paths.empty())
        return;
    m_collectionView->setSelectedIndexPaths(paths);
    m_collectionView->scrollToItem(*paths.begin());
}

bool ProjectsViewController::canUpdateWorkspaceSections() const
{
    // Changing the workspace's sections takes the same role as reordering its projects.
    return isActionPermittedForWorkspaceMember(int(MemberAction::reorder));
}

qint64 ProjectsViewController::projectsSortingType() const
{
    // The stored sorting resolved by ProjectsListContent for the source's kind; 3 means sections,
    // as elsewhere in this file.
    return ProjectsListContent::effectiveSortingType(preferences().projectsSortingType(preferencesKey()), m_source.isPersonal());
}

std::vector<HeaderViewController::SortingKind> ProjectsViewController::sortingKinds(const BarrelSource& source)
{
    using Kind = HeaderViewController::SortingKind::Kind;
    // The personal space has no workspace sections to sort by; a workspace lists sections first,
    // which updateHeader also uses as its fallback.
    if (source.isPersonal())
        return { Kind::created, Kind::lastUpdated, Kind::name };
    return { Kind::sections, Kind::created, Kind::lastUpdated, Kind::name };
}

// Builds the view tree once: the grid and its cell kinds, the floating header, the elevator and
// the overlays that updateHeaderPosition places. The members keep raw pointers into this tree.
QWidget* ProjectsViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("ProjectsList"));

    auto* rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    m_collectionView = new CollectionViewBase(root);
    rootLayout->addWidget(m_collectionView);
    m_collectionView->setSelectionMode(CollectionViewBase::SelectionMode::multiple);
    // Cards have one fixed size; the insets leave 12 px at either side and 48 px under the last
    // row, and the top margin is set later from contentTopMargin.
    auto layout = std::make_unique<CollectionViewGridLayout>(QSizeF(BarrelItem::projectSize),
        CollectionViewGridLayout::Configuration { .insets = QMarginsF(12, 0, 12, 48), .topMargin = 0,
            .interitemHorizontalMargin = 0, .interitemVerticalMargin = 0, .insetsSupplementaryViews = false, .decorationKinds = {} });
    // The view owns the layout; m_layout only borrows it for as long as the view lives.
    m_layout = layout.get();
    m_layout->setHeaderHeightProvider([this](int section) { return headerHeightForSection(section); });
    m_layout->setFooterHeightProvider([this](int section) { return footerHeightForSection(section); });
    // Empty items span the row, the viewport's content width less the two 12 px insets and 30 px
    // tall; every other item is card sized.
    m_layout->setItemSizeProvider([this](const IndexPath& path) -> QSizeF {
        const auto* listed = item(path);
        if (!listed)
            return {};
        if (listed->kind == ProjectsListContent::Item::Kind::empty)
            return { m_collectionView ? m_collectionView->viewportContentWidth() - 24 : 0, 30 };
        return QSizeF(BarrelItem::projectSize);
    });
    // After each layout pass the footers and headers follow the new horizontal margin; the header
    // position is updated on a later turn of the event loop, and skipped if the controller is gone
    // by then.
    m_layout->setPreparedHandler([this] {
        updateFooterLines();
        updateHeaderMargins();
        QPointer<ProjectsViewController> guard(this);
        QMetaObject::invokeMethod(this, [guard] {
            if (guard)
                guard->updateHeaderPosition();
        }, Qt::QueuedConnection);
    });
    m_collectionView->setCollectionLayout(std::move(layout));

    m_collectionView->registerCell(cardIdentifier, [] { return new ProjectCardCell; });
    m_collectionView->registerCell(loadingIdentifier, [] { return new ProjectsListHostCell(new LoadingBarrelItem); });
    m_collectionView->registerCell(emptyIdentifier, [] { return new ProjectsListHostCell(makeEmptySectionLabel()); });
    // Placeholder cells carry buttons: the guard drops a click whose cell has been destroyed, and
    // the cell's index path is read at click time, since reused cells move.
    m_collectionView->registerCell(placeholderIdentifier, [this] {
        auto* placeholder = new BarrelPlaceholderItem;
        auto* cell = new ProjectsListHostCell(placeholder);
        QPointer<ProjectsListHostCell> guard(cell);
        connect(placeholder, &BarrelPlaceholderItem::actionClicked, this, [this, guard] {
            if (guard)
                scrollToUnpinnedProject(guard->indexPath());
        });
        connect(placeholder, &BarrelPlaceholderItem::dismissClicked, this, [this, guard] {
            if (guard)
                dismissPlaceholder(guard->indexPath());
        });
        return cell;
    });
    // Plain headers are registered under the header element kind, matching how the data source
    // dequeues them.
    m_collectionView->registerCell(CollectionElementKind::sectionHeader,
        [] { return new ProjectsListHostCell(new BarrelsSectionHeaderView); });
    m_collectionView->registerCell(workspaceSectionHeaderIdentifier,
        [] { return new ProjectsListHostCell(new WorkspaceSectionHeaderView); });
    m_collectionView->registerCell(footerIdentifier, [] { return new CollectionViewFooterView; });

    m_dataSource = new DataSource(*this);
    m_collectionDelegate = new Delegate(*this);
    m_collectionView->setDataSource(m_dataSource);
    m_collectionView->setDelegate(m_collectionDelegate);
    // Each scroll moves the floating header and the overlays that follow the content, closes hint
    // popovers and tells the delegate the offset clamped to the viewport's height, 0 to 600 for a
    // 600 px tall viewport.
    connect(m_collectionView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        updateHeaderPosition();
        closeHintPopovers();
        if (m_delegate)
            m_delegate->projectsViewControllerDidScroll(
                this, std::clamp<double>(value, 0, std::max(0, m_collectionView->viewport()->height())));
    });
    // A right click anywhere on the list opens the section menu that menuNeedsUpdate builds.
    m_collectionView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_collectionView, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) { showContextMenu(point); });
    // The end of a drag, dropped or not, ends the card session and turns the cards' hit testing
    // back on.
    connect(m_collectionView, &CollectionViewBase::dragFinished, this, [this] { endDraggingCards(); });
    // Any change of selection ends the route highlights; cards repaint only when some were set.
    connect(m_collectionView, &CollectionViewBase::selectionChanged, this, [this] {
        if (!m_highlightedIndexPaths.empty()) {
            m_highlightedIndexPaths.clear();
            updateHighlightedItems();
        }
    });

    // The status filter button is made here but only placed in the header by updateHeader, when
    // the workspace has workflow statuses.
    m_workflowStatusButton = new DottedButton;
    m_workflowStatusButton->setStyle(DottedButton::Style::medium());
    m_workflowStatusButton->setObjectName(QStringLiteral("WorkflowStatusFilter"));
    connect(m_workflowStatusButton, &QAbstractButton::clicked, this, [this] { showWorkflowStatusMenu(); });
    m_createButton = new CompoundMenuButtonView;
    m_createButton->actionButton()->setTitle(QStringLiteral("Create Project"));
    connect(m_createButton, &CompoundMenuButtonView::actionClicked, this, [this] { createProject(); });
    // The menu is built anew on each click, so its entry reflects the permissions of that moment;
    // m_createMenu holds it while it shows.
    connect(m_createButton, &CompoundMenuButtonView::menuClicked, this, [this] {
        m_createMenu = std::make_unique<MenuController>(
            std::vector<MenuItem> { MenuItem::item(QStringLiteral("Create Section"), false,
                bool(m_services.createSection) || (!m_source.isPersonal() && canUpdateWorkspaceSections())) });
        m_createMenu->popUp(QPoint(0, m_createButton->height()), m_createButton, this, [this](int index, auto) {
            // Only the single entry, index 0, acts.
            if (index != 0)
                return;
            if (m_services.createSection)
                m_services.createSection(m_source);
            else
                m_sectionHeaders->createSection({});
        });
    });
    m_header->setRightAccessoryView(m_createButton);
    m_elevatorButton = new Button;
    m_elevatorButton->setObjectName(QStringLiteral("ElevatorButton"));
    m_elevatorButton->setTitle(QStringLiteral("☰"));
    m_elevatorButton->setToolTip(QStringLiteral("Sections"));
    // The elevator's rows are refreshed before each opening, so it always shows the current list.
    connect(m_elevatorButton, &QAbstractButton::clicked, this, [this] {
        updateElevator();
        if (m_elevator->isOpen())
            m_elevator->hide();
        else
            m_elevator->show();
    });

    // The header floats over the cards. Its own background leaves a strip at the right open; the
    // holder fills that strip so that the whole band is opaque, and the cards scrolling under it
    // are neither painted there nor make the header's controls paint again.
    m_headerHolder = new OpaqueView(Colors::backgroundColor(), root);
    m_headerHolder->setObjectName(QStringLiteral("listHeaderHolder"));
    QWidget* headerView = m_header->view();
    // The header lives inside the holder at the fixed header height; updateHeaderPosition sets
    // both geometries.
    headerView->setParent(m_headerHolder);
    headerView->setFixedHeight(headerHeight);

    // The elevator reads the layout's section frames through this callback whenever it needs them;
    // it gets none before the first layout.
    m_elevator = new ElevatorViewController(m_collectionView,
        [this]() -> std::optional<std::vector<SectionFrames>> {
            if (!m_layout->frames())
                return std::nullopt;
            // The elevator reads only where sections begin and end; the items' frames are left out,
            // as copying them for every scroll step would cost more than the rest of its work.
            const auto& sections = m_layout->frames()->sections();
            std::vector<SectionFrames> frames;
            frames.reserve(sections.size());
            // The pinned area is skipped, so the elevator's first row is the first listed section;
            // elevatorViewControllerMoveSection adds the shift back.
            for (std::size_t index = m_hasFocusArea && !sections.empty() ? 1 : 0; index < sections.size(); ++index)
                frames.push_back({ sections[index].headerFrame, sections[index].footerFrame, {} });
            return frames;
        },
        headerHeight, false, this);
    m_elevator->setDelegate(this);
    m_elevator->attach(root);

    // The workspace empty state lies under the floating header; updateWorkspaceEmptyState fills it
    // and decides whether it shows.
    m_workspaceEmptyHeader = new WorkspaceEmptyStateHeaderView(false, root);
    m_workspaceEmptyHeader->setObjectName(QStringLiteral("WorkspaceEmptyState"));
    // Links in the empty state open only through the injected opener; without one a click does
    // nothing.
    m_workspaceEmptyHeader->setURLOpener([this](const QUrl& url) {
        if (m_services.openURL)
            m_services.openURL(url);
    });
    m_workspaceEmptyHeader->hide();

    // A child of the viewport rather than a cell, so updateHeaderPosition moves it with the scroll
    // offset.
    m_sectionEmptyState = new WorkspaceSectionEmptyStateView(m_collectionView->viewport());
    m_sectionEmptyState->setObjectName(QStringLiteral("SectionEmptyState"));
    m_sectionEmptyState->hide();
    connect(m_sectionEmptyState, &WorkspaceSectionEmptyStateView::didClickCreateSection, this,
        [this] { m_sectionHeaders->createSection({}); });

    // The welcome hint too is a child of the viewport, moved with the scroll offset.
    m_onboardingHintView = new ProjectsListHintView(m_collectionView->viewport());
    m_onboardingHintView->setObjectName(QStringLiteral("WorkspaceOnboardingHint"));
    m_onboardingHintView->hide();
    connect(m_onboardingHintView, &ProjectsListHintView::descriptionClicked, this,
        &ProjectsViewController::onboardingHintViewCreateButtonClicked);
    connect(m_onboardingHintView, &ProjectsListHintView::hideClicked, this,
        &ProjectsViewController::onboardingHintViewHideButtonClicked);

    // The personal empty state covers the root below 72 px, as set in viewDidLayout;
    // reloadProjects shows it instead of the grid and the header.
    m_emptyStateView = new ProjectsEmptyStateView(root);
    m_emptyStateView->setObjectName(QStringLiteral("PersonalEmptyState"));
    m_emptyStateView->headerView()->setURLOpener([this](const QUrl& url) {
        if (m_services.openURL)
            m_services.openURL(url);
    });
    // Asks the delegate for the workspace at the suggested index, or for the last workspace when
    // the index is missing or out of range; nothing happens without a delegate or without
    // workspaces.
    const auto requestWorkspace = [this](std::optional<int> index) {
        const auto& all = organizations().organizations();
        if (!m_delegate || !all || all->empty())
            return;
        const auto& chosen = index && *index >= 0 && std::size_t(*index) < all->size() ? (*all)[std::size_t(*index)] : all->back();
        if (chosen)
            m_delegate->projectsViewControllerDidRequestWorkspace(this, chosen->identifier);
    };
    connect(m_emptyStateView->headerView(), &WorkspaceEmptyStateHeaderView::didSelectSuggestedWorkspace, this,
        [requestWorkspace](int index) { requestWorkspace(index); });
    connect(m_emptyStateView->headerView(), &WorkspaceEmptyStateHeaderView::didClickAction, this, [this] { createProject(); });
    connect(m_emptyStateView->headerView(), &WorkspaceEmptyStateHeaderView::didRequestSwitchWorkspace, this,
        [requestWorkspace] { requestWorkspace(std::nullopt); });
    m_emptyStateView->hide();
    return root;
}

void ProjectsViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The status filter starts again at "All" each time the view is loaded.
    m_selectedWorkflowStatus = allWorkflowStatus();
    reloadProjects(false, false);
}

void ProjectsViewController::viewDidAppear()
{
    ViewController::viewDidAppear();
    if (!m_collectionView)
        return;
    m_collectionView->setFocus(Qt::OtherFocusReason);
    // Back from a project: a search still set gets its full time again from now.
    if (m_didNavigateToProjectDashboard) {
        m_didNavigateToProjectDashboard = false;
        restartSearchResetTimer();
    }
    // The first selected card is scrolled into view after a layout, for example the project the
    // user just came back from.
    const auto selected = m_collectionView->selectedIndexPaths();
    if (!selected.empty()) {
        m_collectionView->layoutIfNeeded();
        m_collectionView->scrollToItem(selected.front());
    }
}

void ProjectsViewController::viewDidLayout()
{
    ViewController::viewDidLayout();
    QWidget* root = viewIfLoaded();
    if (!root)
        return;
    // The personal empty state starts 72 px down, where the header rests in the personal space.
    m_emptyStateView->setGeometry(root->rect().adjusted(0, 72, 0, 0));
    updateHeaderPosition();
}

void ProjectsViewController::sourceDidChange()
{
    // A new source starts afresh: "All" statuses, its own sorting kinds, no search, no workspace
    // empty header; reloadProjects then builds the list for it.
    m_selectedWorkflowStatus = allWorkflowStatus();
    m_header->setSortingKinds(sortingKinds(m_source));
    m_header->resetSortingAndSearch();
    m_query.clear();
    m_searchResetTimer.stop();
    if (m_workspaceEmptyHeader)
        m_workspaceEmptyHeader->hide();
    reloadProjects(false, false);
    updateHeader();
    updateContentInsets();
}

void ProjectsViewController::setSelectedWorkflowStatus(std::shared_ptr<Quendle::WorkflowStatus> status)
{
    // Null means "All", so the filter always holds a status.
    m_selectedWorkflowStatus = status ? std::move(status) : allWorkflowStatus();
    updateWorkflowStatusButton();
    reloadProjects(false, false);
}

// --- Reload ---

void ProjectsViewController::reloadProjects(bool animated, bool restoringSelection)
{
    (void)animated; // the pinned area is rebuilt with the rest: the grid keeps live cards in place
    // Highlights are index paths into the sections this rebuild replaces.
    m_highlightedIndexPaths.clear();
    const auto projectsBySource = barrels().projectsBySource();
    const auto found = projectsBySource.find(m_source);
    // A source not loaded yet, or a list whose load has not succeeded, shows nothing: the sections
    // and their lookup are dropped and the view reloads empty.
    if (found == projectsBySource.end() || m_status != Status::succeeded) {
        m_sections.clear();
        m_indexPathsByIdentifier.clear();
        m_hasFocusArea = false;
        if (m_collectionView)
            m_collectionView->reloadData();
        return;
    }
    // The selection is read as projects before the rebuild, so that restoringSelection finds them
    // at their new paths.
    const auto selected = selectedProjects();

    ProjectsListContent::ListInputs inputs;
    inputs.isPersonal = m_source.isPersonal();
    inputs.projects.assign(found->second.begin(), found->second.end());
    const auto key = preferencesKey();
    inputs.storedSortingType = preferences().projectsSortingType(key);
    inputs.showsArchived = preferences().showsArchivedProjects(key);
    inputs.query = m_query;
    inputs.selectedStatus = m_selectedWorkflowStatus;
    inputs.signedInUser = signedInUser();
    inputs.dateSectionKind = m_services.dateSectionKind;
    // Only a workspace adds pins, remembered unpinned places, folding, archived and restricted
    // lists and the member's permissions; the personal space leaves them at their defaults.
    if (const auto& identifier = m_source.organizationIdentifier()) {
        inputs.organization = workspace();
        const auto pinned = barrels().focusBarrelItemsBySource();
        // Pins without a loaded barrel are skipped.
        if (auto items = pinned.find(m_source); items != pinned.end())
            for (const auto& pinnedItem : items->second)
                if (pinnedItem.barrel)
                    inputs.pinned.push_back(pinnedItem.barrel);
        const auto unpinned = barrels().recentlyUnfocusedBarrelItemsBySource();
        // Each placeholder is keyed by the place in the pinned area that its card left.
        if (auto entries = unpinned.find(m_source); entries != unpinned.end())
            for (const auto& [place, barrel] : entries->second)
                inputs.recentlyUnpinned[place] = barrel;
        inputs.collapsedSectionIdentifiers = preferences().collapsedSectionIdentifiers(key);
        inputs.collapsedDescriptionIdentifiers = preferences().collapsedSectionDescriptionIdentifiers(key);
        const auto archived = organizations().archivedProjectIdentifiersByOrganizationIdentifier();
        if (auto list = archived.find(*identifier); list != archived.end())
            inputs.archivedIdentifiers.insert(list->second.begin(), list->second.end());
        const auto open = organizations().restrictedMemberProjectIdentifiersByOrganizationIdentifier();
        if (auto list = open.find(*identifier); list != open.end())
            inputs.restrictedMemberIdentifiers.insert(list->second.begin(), list->second.end());
        const auto profile = memberProfile();
        // A profile whose restriction is unknown counts as unrestricted.
        inputs.isRestrictedMember = profile && profile->isRestricted.value_or(false);
        inputs.canUpdateWorkspaceSections = canUpdateWorkspaceSections();
        inputs.canCreateProject = canCreateProject();
    }
    // Sorting, grouping, search and filtering all happen in buildList; the rest of this method
    // applies its result.
    ProjectsListContent::ListResult result = ProjectsListContent::buildList(inputs);

    if (m_emptyStateView) {
        // The personal empty state, with the workspaces to suggest, replaces the grid only when
        // the personal space has no projects at all.
        const bool personalEmpty = m_source.isPersonal() && result.personalSpaceHasNoProjects;
        if (personalEmpty) {
            std::optional<QStringList> names;
            // The names stay none when there is no workspace to suggest.
            if (const auto& all = organizations().organizations(); all && !all->empty()) {
                names = QStringList();
                for (const auto& organization : *all)
                    if (organization)
                        names->append(QString::fromStdString(organization->name));
            }
            // The profession comes only from the injected provider.
            m_emptyStateView->update(names, m_services.profession ? m_services.profession() : std::nullopt);
        }
        m_emptyStateView->setVisible(personalEmpty);
        m_collectionView->setVisible(!personalEmpty);
        m_headerHolder->setVisible(!personalEmpty);
    }
    m_sections = std::move(result.sections);
    m_indexPathsByIdentifier = std::move(result.indexPaths);
    m_hasFocusArea = result.hasFocusArea;
    if (m_draggingSectionIndex) {
        // A rebuild during a section drag keeps the dragged section folded, wherever it now is.
        const auto dragged = std::find_if(m_sections.begin(), m_sections.end(),
            [this](const ProjectsListSection& section) { return section.localIdentifier == m_draggedSectionIdentifier; });
        // The dragged section is gone from the rebuilt list, and the drag's folding state goes
        // with it.
        if (dragged == m_sections.end()) {
            m_draggingSectionIndex.reset();
        } else {
            m_draggingSectionIndex = int(dragged - m_sections.begin());
            // The folding that the rebuild read from the preferences is kept, to be restored when
            // the drag ends, before the section is folded for the drag.
            m_draggedSectionWasCollapsed = dragged->isCollapsed;
            dragged->isCollapsed = true;
        }
    }
    // Empty states and hints are settled before the view reloads, since the top margin and the
    // footer heights depend on whether they show.
    updateWorkspaceEmptyState(result);
    updateOnboardingHintView();
    updateSectionEmptyState();
    if (m_collectionView)
        m_collectionView->reloadData();
    // The insets follow, as the top margin depends on the pinned area and on the overlays just
    // shown or hidden.
    updateContentInsets();
    updateHeader();
    // Restored by identity: a project that moved, for example to another section, stays selected;
    // one that is no longer listed drops out.
    if (restoringSelection)
        selectProjects(selected);
}

// Decides whether the introduction to sections shows between the header and the first cards.
void ProjectsViewController::updateSectionEmptyState()
{
    if (!m_sectionEmptyState)
        return;
    const auto organization = workspace();
    const bool mayUpdate = !m_source.isPersonal() && organization && canUpdateWorkspaceSections();
    const auto profile = memberProfile();
    // Only a member known not to be restricted gets the button; the others read how to make one.
    m_sectionEmptyState->update(profile && profile->isRestricted.has_value() && !*profile->isRestricted);
    // Two sections are the default one plus one named section; below that the workspace has no
    // named section yet, so a workspace with only its default section gets the introduction.
    const bool hasNamedSections = organization && organization->sections() && organization->sections()->size() >= 2;
    // It shows only in the sections sorting (3), with no search, no welcome hint and no workspace
    // empty header, and to a member who may change sections.
    const bool shows = mayUpdate && !isOnboardingHintShown() && (!m_workspaceEmptyHeader || m_workspaceEmptyHeader->isHidden())
        && projectsSortingType() == 3 && !hasNamedSections && m_query.isEmpty();
    m_sectionEmptyState->setVisible(shows);
}

// Shows the workspace's "No workspace projects" header when the built list is empty, with wording
// for search, status filter and role.
void ProjectsViewController::updateWorkspaceEmptyState(const ProjectsListContent::ListResult& result)
{
    if (!m_workspaceEmptyHeader)
        return;
    const QString searchSuffix = QStringLiteral(" with this name or type 🤷‍♀️");
    EmptyStateContent::Header header;
    if (m_source.isPersonal()) {
        // Projects that the search leaves out give an empty list, not the "No projects" header.
        m_workspaceEmptyHeader->hide();
        return;
    }
    const auto organization = workspace();
    // A list with cards, a missing workspace or a workspace that is not active hides it.
    if (!result.isEmpty || !organization || organization->status != Quendle::Organization::Status::active) {
        m_workspaceEmptyHeader->hide();
        return;
    }
    header.title = QStringLiteral("No workspace projects");
    const bool isFiltered = !isAllWorkflowStatus(m_selectedWorkflowStatus.get());
    // Search wins over the status filter: with both set, the title speaks of the name.
    if (!m_query.isEmpty())
        header.title += searchSuffix;
    else if (isFiltered)
        header.title += QStringLiteral(" with “") + QString::fromStdString(m_selectedWorkflowStatus->name) + QStringLiteral("” status 🤷‍♀️");
    // The call to action appears only for an unfiltered empty workspace; a member without the
    // create role gets the role explanation instead, linked to the injected article when that is
    // valid.
    if (m_query.isEmpty() && !isFiltered) {
        if (canCreateProject()) {
            header.description = QStringLiteral("Go ahead and create one! ✌️");
        } else {
            header.description = QStringLiteral(
                "Want to create a project? Your current role does not allow you to do that. Learn more…");
            header.descriptionClickableText = QStringLiteral("Learn more…");
            if (m_services.rolesArticle.isValid())
                header.clickURL = m_services.rolesArticle;
        }
    }
    m_workspaceEmptyHeader->apply(header);
    m_workspaceEmptyHeader->show();
}

// Brings the header's accessories in line with the source, the workspace and the member's role,
// then its sorting menu in line with the stored preference.
void ProjectsViewController::updateHeader()
{
    using Kind = HeaderViewController::SortingKind::Kind;
    if (m_createButton) {
        const auto organization = workspace();
        const auto profile = memberProfile();
        // A restricted member keeps the "Create Project" button but not its menu, which holds
        // "Create Section".
        const bool restricted = profile && profile->isRestricted.value_or(false);
        const bool mayCreate = m_source.isPersonal() || canCreateProject();
        m_createButton->setVisible(mayCreate);
        m_createButton->dividerView()->setVisible(!m_source.isPersonal() && !restricted);
        m_createButton->menuButton()->setVisible(!m_source.isPersonal() && !restricted);
        // In a workspace that is not active the button shows but is disabled.
        m_createButton->setEnabled(m_source.isPersonal()
            || (organization && organization->status == Quendle::Organization::Status::active));
        const bool showsStatuses = organization && organization->workflowStatuses.has_value();
        QWidget* wanted = showsStatuses ? m_workflowStatusButton : nullptr;
        // An accessory is swapped only when it changes; a removed button is taken off its parent
        // and kept for when it is wanted again.
        if (m_header->leftAccessoryView() != wanted) {
            if (!wanted && m_workflowStatusButton)
                m_workflowStatusButton->setParent(nullptr);
            m_header->setLeftAccessoryView(wanted);
        }
        updateWorkflowStatusButton();
        // Listed sections leave out the pinned area, and the elevator button needs at least three:
        // four sections with a pinned area count as three.
        const int listed = int(m_sections.size()) - (m_hasFocusArea ? 1 : 0);
        QWidget* edge = organization && listed >= 3 ? m_elevatorButton : nullptr;
        if (m_header->leftEdgeAccessoryView() != edge) {
            if (!edge)
                m_elevatorButton->setParent(nullptr);
            m_header->setLeftEdgeAccessoryView(edge);
        }
    }
    m_header->setSortingKinds(sortingKinds(m_source));
    const auto stored = preferences().projectsSortingType(preferencesKey());
    // A stored value outside 0…3, or sections (3) in the personal space, falls back to the
    // source's default kind.
    const bool valid = stored && *stored >= 0 && *stored <= 3 && !(m_source.isPersonal() && *stored == 3);
    m_header->setSelectedSortingKind(valid ? sortingKindOf(*stored) : (m_source.isPersonal() ? Kind::created : Kind::sections));
    m_header->updateSortingKindButton();
}

void ProjectsViewController::updateContentInsets()
{
    // The layout goes with the collection view.
    if (!m_layout || !m_collectionView)
        return;
    // The top margin changes with the pinned area and the overlays; invalidating the layout moves
    // the frames to it.
    m_layout->setTopMargin(contentTopMargin());
    m_layout->invalidate();
    m_collectionView->setNeedsLayout();
    updateHeaderPosition();
}

// Room above the first section: where the floating header rests, plus, when there is no pinned
// area, the overlays that sit below it. With a pinned area those overlays sit under the pins and
// count in its footer instead.
qreal ProjectsViewController::contentTopMargin() const
{
    if (m_hasFocusArea)
        return m_source.isPersonal() ? 72 : 163;
    // The introduction to sections and the welcome stand between the header and the first cards.
    const bool showsSectionEmptyState = m_sectionEmptyState && !m_sectionEmptyState->isHidden();
    // For example, a workspace without pins that shows a 120 px introduction starts its cards at
    // 235 + 120 = 355.
    return (m_source.isPersonal() ? 72 : 235) + (showsSectionEmptyState ? sectionEmptyStateHeight() : 0)
        + (isOnboardingHintShown() ? onboardingHintSize().height() : 0);
}

QSize ProjectsViewController::onboardingHintSize() const
{
    if (!m_onboardingHintView || !m_collectionView)
        return {};
    // The viewport width less 36 px on each side, at most 560 and at least 1: a 1000 px viewport
    // gives 560, a 400 px one gives 328.
    const int width = std::clamp(m_collectionView->viewport()->width() - 72, 1, 560);
    // The height for that width when the view reports one, else its size hint.
    return { width, m_onboardingHintView->heightForWidth(width) > 0 ? m_onboardingHintView->heightForWidth(width)
                                                                   : m_onboardingHintView->sizeHint().height() };
}

bool ProjectsViewController::isOnboardingHintShown() const
{
    return m_onboardingHintView && !m_onboardingHintView->isHidden();
}

void ProjectsViewController::updateOnboardingHintView()
{
    if (!m_onboardingHintView)
        return;
    // An onboarding project in this source changes the hint's wording and lets it show in the
    // personal space.
    bool hasOnboardingProject = false;
    const auto projectsBySource = barrels().projectsBySource();
    if (const auto found = projectsBySource.find(m_source); found != projectsBySource.end())
        hasOnboardingProject = std::any_of(found->second.begin(), found->second.end(), [](const auto& project) {
            return project && project->projectKind == Quendle::Project::ProjectKind::onboarding;
        });
    const bool isEligible = m_services.isEligibleForOnboarding ? m_services.isEligibleForOnboarding()
                                                               : UserAdditions::isEligibleForOnboarding();
    // Every condition must hold: the injected hint service wants the hint, a user is signed in,
    // the source is a workspace or holds the onboarding project, the user is eligible, and no
    // workspace empty header shows.
    const bool wanted = m_services.shouldShowHint && m_services.shouldShowHint(workspaceOnboardingHint) && signedInUser()
        && (hasOnboardingProject || !m_source.isPersonal()) && isEligible
        && (!m_workspaceEmptyHeader || m_workspaceEmptyHeader->isHidden());
    if (!wanted) {
        m_onboardingHintView->hide();
        return;
    }
    const auto organization = workspace();
    // The create link appears beside the onboarding project, or in an active workspace whose
    // member may create projects.
    const bool canCreate = !m_source.isPersonal() && canCreateProject() && organization
        && organization->status == Quendle::Organization::Status::active;
    ProjectsListHintView::Content content;
    // "team's " is left out when the onboarding project is there.
    content.title = QStringLiteral("Welcome to your ") + (hasOnboardingProject ? QString() : QStringLiteral("team's "))
        + QStringLiteral("workspace! 🌻");
    const QString createText = QStringLiteral("create a new project");
    if (hasOnboardingProject) {
        content.description = QStringLiteral("This is your personal workspace where you can view your projects and styleguides. "
                                             "You can browse through a sample project we created for you earlier or ")
            + createText + QStringLiteral(".");
        content.clickableText = createText;
    } else if (!canCreate) {
        content.description = QStringLiteral("This is your workspace where you can access the team's projects and styleguides. "
                                             "You can join the projects you're working on below.");
    } else {
        content.description = QStringLiteral("This is your workspace where you can access the team's projects and styleguides. "
                                             "You can either join the projects below or ")
            + createText + QStringLiteral(".");
        content.clickableText = createText;
    }
    m_onboardingHintView->update(content);
    m_onboardingHintView->show();
}

void ProjectsViewController::onboardingHintViewCreateButtonClicked()
{
    // Nothing to create into while the projects load, or after they failed to.
    if (m_status == Status::succeeded)
        createProject();
}

void ProjectsViewController::onboardingHintViewHideButtonClicked()
{
    // Without the injected service nothing is remembered and the hint comes back; the reload
    // decides again whether it shows and sets the insets.
    if (m_services.hideHint)
        m_services.hideHint(workspaceOnboardingHint);
    reloadProjects(false, false);
}

// Takes ownership of content: it becomes the popover's content, or is deleted when the anchor has
// no visible window. The popover is deleted once it closes.
Popover* ProjectsViewController::showHintPopover(ProjectsListHintView* content, QWidget* anchor)
{
    if (!anchor || !anchor->window() || !anchor->window()->isVisible()) {
        delete content;
        return nullptr;
    }
    // Hints are 240 px wide; the height follows the text.
    content->setFixedWidth(240);
    auto* popover = new Popover(anchor->window());
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(content);
    popover->showFor(anchor, Qt::BottomEdge);
    return popover;
}

// Closes whichever hint popovers are open; each scroll step calls it.
void ProjectsViewController::closeHintPopovers()
{
    if (m_workflowStatusHintPopover)
        m_workflowStatusHintPopover->close();
    if (m_hintPopover)
        m_hintPopover->close();
}

// Offers to pin past the limit; pinAnyway does the pinning when the user accepts.
void ProjectsViewController::showPinLimitHint(QWidget* anchor, std::function<void()> pinAnyway)
{
    // Only one hint popover at a time: an open one closes first.
    if (m_hintPopover)
        m_hintPopover->close();
    auto* hint = new ProjectsListHintView;
    hint->setObjectName(QStringLiteral("PinLimitHint"));
    ProjectsListHintView::Content content;
    content.description = QStringLiteral("You can only pin %1 projects at once. Pinning this project will unpin the oldest.")
                              .arg(BarrelController::focusItemLimit());
    content.actionTitle = QStringLiteral("Pin anyway");
    hint->update(content);
    // Reset before showing, so this hint's report starts out as declined.
    m_hintPopoverWillPin = false;
    m_hintPopover = showHintPopover(hint, anchor);
    if (!m_hintPopover)
        return;
    Popover* popover = m_hintPopover;
    connect(hint, &ProjectsListHintView::hideClicked, popover, &QWidget::close);
    connect(hint, &ProjectsListHintView::actionClicked, popover, [this, popover, pinAnyway = std::move(pinAnyway)] {
        // The controller drops the oldest pin to make room.
        pinAnyway();
        m_hintPopoverWillPin = true;
        popover->close();
    });
    // However the hint goes (either button, a click elsewhere, a scroll), its closing reports
    // the limit with the user's choice.
    connect(popover, &QObject::destroyed, this, [this] {
        track(QStringLiteral("Hit pin limit"),
            { { QStringLiteral("pinnedAnyway"), m_hintPopoverWillPin }, { QStringLiteral("pinLimit"), BarrelController::focusItemLimit() } });
        m_hintPopoverWillPin = false;
    });
}

int ProjectsViewController::sectionEmptyStateHeight() const
{
    if (!m_sectionEmptyState || !m_collectionView)
        return 0;
    // The width rule of its geometry in updateHeaderPosition: the viewport less 36 px on each
    // side, at least 1.
    const int width = std::max(1, m_collectionView->viewport()->width() - 72);
    return m_sectionEmptyState->hasHeightForWidth() ? m_sectionEmptyState->heightForWidth(width)
                                                    : m_sectionEmptyState->sizeHint().height();
}

int ProjectsViewController::headerTop() const
{
    return m_headerHolder ? m_headerHolder->y() : 0;
}

// Places the floating header and the overlays that follow the scroll; scrolling, layout and
// reloads all call it.
void ProjectsViewController::updateHeaderPosition()
{
    QWidget* root = viewIfLoaded();
    if (!root)
        return;
    // In the personal space the header rests at 72 px and does not move.
    int top = 72;
    if (!m_source.isPersonal()) {
        const double offset = m_collectionView->verticalScrollBar()->value();
        std::optional<double> bottom;
        if (m_hasFocusArea && !m_sections.empty() && numberOfItems(0) > 0)
            if (const auto last = m_layout->attributesForItem(IndexPath { 0, numberOfItems(0) - 1 }))
                bottom = last->frame.bottom();
        // With pinned cards the header rests 24 px under the last one and scrolls up with it;
        // otherwise it starts at 163 px and scrolls up to the top, so a scroll of 100 gives 63 and
        // one of 200 gives 0.
        top = int(bottom ? *bottom + 24 - offset : std::clamp(163.0 - offset, 0.0, 163.0));
        top = std::max(top, 0);
    }
    // The holder leaves the vertical scroll bar uncovered; the header inside keeps the full width,
    // so that its controls stay where they are whether the scroll bar shows or not.
    const QWidget* viewport = m_collectionView->viewport();
    const int contentRight = viewport->mapTo(root, QPoint(viewport->width(), 0)).x();
    // As wide as the distance to the viewport's right edge in root coordinates, clamped to the
    // root.
    m_headerHolder->setGeometry(0, top, std::clamp(contentRight, 0, root->width()), headerHeight);
    m_header->view()->setGeometry(0, 0, root->width(), headerHeight);
    // Above the cards and the overlays.
    m_headerHolder->raise();
    if (m_sectionEmptyState && !m_sectionEmptyState->isHidden() && m_collectionView) {
        // It scrolls with the cards: its place is fixed in the content, below where the header rests.
        std::optional<double> bottom;
        if (m_hasFocusArea && !m_sections.empty() && numberOfItems(0) > 0)
            if (const auto last = m_layout->attributesForItem(IndexPath { 0, numberOfItems(0) - 1 }))
                bottom = last->frame.bottom();
        // Its top in content terms, under the resting header (24 px below the last pinned card, or
        // at 163), less the scroll offset to get viewport coordinates.
        const double place = bottom ? *bottom + headerHeight + 24 : 163 + headerHeight;
        const int offset = m_collectionView->verticalScrollBar()->value();
        // At 36 px from the left, with the same width rule as sectionEmptyStateHeight.
        m_sectionEmptyState->setGeometry(36, int(place) - offset, std::max(1, m_collectionView->viewport()->width() - 72),
            sectionEmptyStateHeight());
    }
    if (isOnboardingHintShown() && m_collectionView) {
        // Like the introduction to sections, fixed in the content below where the header rests.
        std::optional<double> bottom;
        if (!m_source.isPersonal() && m_hasFocusArea && !m_sections.empty() && numberOfItems(0) > 0)
            if (const auto last = m_layout->attributesForItem(IndexPath { 0, numberOfItems(0) - 1 }))
                bottom = last->frame.bottom();
        // In the personal space it rests under the header at 72 px; in a workspace it follows the
        // same rule as the introduction to sections.
        const double place = m_source.isPersonal() ? 72 + headerHeight : bottom ? *bottom + headerHeight + 24 : 163 + headerHeight;
        const QSize size = onboardingHintSize();
        const int offset = m_collectionView->verticalScrollBar()->value();
        // Centred across the viewport.
        m_onboardingHintView->setGeometry(
            (m_collectionView->viewport()->width() - size.width()) / 2, int(place) - offset, size.width(), size.height());
    }
    if (m_workspaceEmptyHeader) {
        // At least 160 px tall, right under the header wherever the header is.
        const int height = std::max(m_workspaceEmptyHeader->sizeHint().height(), 160);
        m_workspaceEmptyHeader->setGeometry(0, top + headerHeight, root->width(), height);
        // Raising a hidden view would still reorder the siblings and make the header rise, and
        // repaint, again on the next scroll step.
        if (!m_workspaceEmptyHeader->isHidden())
            m_workspaceEmptyHeader->raise();
    }
}

// The height the layout gives a section's header; ProjectsListGeometry holds the rules, and this
// method measures what they need.
qreal ProjectsViewController::headerHeightForSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    const ProjectsListSection& listed = m_sections[std::size_t(section)];
    using Kind = ProjectsListGeometry::SectionKind;
    const bool isFocus = m_hasFocusArea && section == 0;
    // The same first-after-pins rule as the data source, which leaves that header out in the
    // personal space.
    const bool isFirstAfterFocus = section == (m_hasFocusArea ? 1 : 0);
    std::optional<ProjectsListGeometry::GroupedHeader> grouped;
    Kind kind = isFocus ? Kind::focus : (listed.kind == ProjectsListSection::Kind::grouped ? Kind::grouped : Kind::individual);
    if (kind == Kind::grouped) {
        ProjectsListGeometry::GroupedHeader header;
        header.hasBarrelItems = !listed.barrels().empty();
        header.linkCount = int(listed.links.size());
        header.mayEditSections = listed.shouldPerformUpdateWorkspaceSections;
        header.hasDescription = !listed.description.isEmpty();
        header.isDescriptionCollapsed = listed.isDescriptionCollapsed;
        // A header never configured has no record yet, and then it is not being edited.
        const auto* record = m_sectionHeaders->existingRecord(listed.localIdentifier);
        header.isEditingDescription = record && record->isEditingDescription();
        // The text width starts from the content width less both grid margins; 800 is used as the
        // width before the view exists.
        const double width = ProjectsListGeometry::groupedHeaderTextWidth(
            (m_collectionView ? m_collectionView->viewportContentWidth() : 800) - 2 * m_layout->calculatedHorizontalMargin());
        // The description is measured in the application font at 13 px, wrapped at the text width
        // less 51 px; an edited text wraps at the full width.
        QFont font = QApplication::font();
        font.setPixelSize(13);
        const QFontMetricsF metrics(font);
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1.0, width - 51), 1e6), Qt::TextWordWrap, listed.description);
        header.markdownHeight = bounds.height();
        if (header.isEditingDescription) {
            const QString edited = record->editedDescription().value_or(listed.description);
            header.editedTextHeight = metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, edited).height();
        }
        // A folded description shows two lines at most: 5 lines at 16 px spacing measure 80 px
        // unfolded and 32 px folded.
        header.markdownTwoLineHeight = std::min(bounds.height(), 2 * metrics.lineSpacing());
        grouped = header;
    }
    return ProjectsListGeometry::sectionHeaderHeight(kind, m_hasFocusArea, isFirstAfterFocus, m_source.isPersonal(), grouped);
}

// The pinned area's footer holds the introduction to sections and the welcome hint, so their
// heights add to it; any other footer depends on being last, folded and having items.
qreal ProjectsViewController::footerHeightForSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    if (m_hasFocusArea && section == 0) {
        ProjectsListGeometry::FocusFooter footer;
        if (const auto stored = preferences().projectsSortingType(preferencesKey()))
            footer.storedSortingType = int(*stored);
        footer.isPersonal = m_source.isPersonal();
        if (m_sectionEmptyState && !m_sectionEmptyState->isHidden())
            footer.visibleEmptyStateHeight = sectionEmptyStateHeight();
        if (isOnboardingHintShown())
            footer.visibleHintHeight = onboardingHintSize().height();
        return ProjectsListGeometry::focusFooterHeight(footer);
    }
    const ProjectsListSection& listed = m_sections[std::size_t(section)];
    return ProjectsListGeometry::sectionFooterHeight(
        section == int(m_sections.size()) - 1, listed.isCollapsed, !listed.items.empty());
}

// Keeps the cards on screen still when the pinned area grows above them, by moving the scroll
// value by the growth: with 2000 px remembered, a new height of 2250 moves a value of 600 to 850.
// Until the height grows, the remembered height stays for a later call.
void ProjectsViewController::keepContentOffsetIfNeeded()
{
    if (!m_contentHeightToKeepContentOffset || !m_layout)
        return;
    const qreal height = m_layout->contentSize().height();
    if (height <= *m_contentHeightToKeepContentOffset)
        return;
    QScrollBar* bar = m_collectionView->verticalScrollBar();
    bar->setValue(int(bar->value() + height - *m_contentHeightToKeepContentOffset));
    m_contentHeightToKeepContentOffset.reset();
}

// --- The elevator ---

void ProjectsViewController::updateElevator()
{
    if (!m_elevator)
        return;
    // One row for each listed section after the pinned area.
    std::vector<const SectionRepresenting*> listed;
    for (std::size_t i = m_hasFocusArea ? 1 : 0; i < m_sections.size(); ++i)
        listed.push_back(&m_sections[i]);
    // The elevator also learns the sorting kind and whether its rows may be dragged to reorder.
    m_elevator->update(std::move(listed), m_header->selectedSortingKind(), canUpdateWorkspaceSections());
}

// Scrolls so the section's header lies just under the floating header, unfolding the section
// first; indexes outside the list do nothing.
void ProjectsViewController::scrollToSection(int index)
{
    if (index < 0 || index >= int(m_sections.size()) || !m_collectionView)
        return;
    track(QStringLiteral("Navigated to project section"), { { QStringLiteral("Sorted By"), sortedByEventName(projectsSortingType()) } });
    if (m_sections[std::size_t(index)].isCollapsed)
        expandSections({ index });
    // Laid out first, so the header's frame accounts for the unfolded section.
    m_collectionView->layoutIfNeeded();
    if (const auto header = m_layout->attributesForSupplementary(CollectionElementKind::sectionHeader, IndexPath { index, 0 }))
        m_collectionView->verticalScrollBar()->setValue(int(header->frame.y() - headerHeight));
}

void ProjectsViewController::elevatorViewControllerDidSelectSection(const SectionRepresenting& section)
{
    // Rows are matched by address, or by identifier for sections known to the service, since a row
    // may come from an earlier build of the list.
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        if (&m_sections[i] == &section || (!section.identifier().isLocal() && m_sections[i].localIdentifier == section.identifier())) {
            scrollToSection(int(i));
            return;
        }
}

bool ProjectsViewController::elevatorViewControllerMoveSection(int from, int to)
{
    // Elevator rows skip the pinned area, so their indexes shift by one into the list's when there
    // is one.
    const int shift = m_hasFocusArea ? 1 : 0;
    return reorderSection(from + shift, to + shift, QStringLiteral("Section elevator"));
}

// Moves a named workspace section to another list place through moveSections; the result tells
// whether the move was started or put to the user.
bool ProjectsViewController::reorderSection(int from, int to, const std::optional<QString>& source)
{
    // Only named workspace sections move; "Individual Projects" stands for the workspace's default
    // section, which keeps its place.
    if (from == to || from < 0 || from >= int(m_sections.size()) || m_sections[std::size_t(from)].localIdentifier.isLocal()
        || m_sections[std::size_t(from)].kind != ProjectsListSection::Kind::grouped)
        return false;
    const auto organization = workspace();
    if (!organization || !organization->sections())
        return false;
    // The workspace's own object for the listed section; none means the workspace no longer has
    // it.
    std::shared_ptr<Quendle::Organization::Section> moved;
    for (const auto& section : *organization->sections())
        if (section && section->identifier == m_sections[std::size_t(from)].localIdentifier)
            moved = section;
    const auto profile = memberProfile();
    if (!moved || !profile)
        return false;
    // The list leaves the workspace's first (default) section out of its places, or shows the
    // pinned area in its stead.
    // A place past the workspace's last section (the list's last place is "Individual Projects",
    // which the workspace keeps first) is its end.
    const qsizetype position = std::min<qsizetype>(to + (m_hasFocusArea ? 0 : 1), qsizetype(organization->sections()->size()) - 1);
    const QString from_ = source.value_or(QStringLiteral("Workspace dashboard"));
    QPointer<ProjectsViewController> guard(this);
    // The move runs now or after the confirmation; its guard makes an answer given after the list
    // is gone do nothing.
    const auto move = [guard, organization, moved, position, from_] {
        if (!guard)
            return;
        const WorkspaceSectionContext context { guard->barrels().notificationCenter(), &guard->organizations(), &guard->barrels(),
            guard->m_services.client, guard };
        Moxary::moveSections(organization, { moved }, position, context, [guard, from_](const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error) {
                showErrorAlert(guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr,
                    QStringLiteral("Reordering project section failed"), *error, guard);
                return;
            }
            guard->track(QStringLiteral("Reordered project section"),
                { { QStringLiteral("Sorted By"), sortedByEventName(guard->projectsSortingType()) }, { QStringLiteral("Source"), from_ } });
        });
        // The list is rebuilt right after the move is sent, not in its completion; a failure comes
        // back as an alert.
        guard->reloadProjects(false, false);
        guard->updateElevator();
    };
    // A restricted member is asked first, unless they have turned the question off for this
    // workspace.
    if (profile->isRestricted.value_or(false) && preferences().warnsBeforeReorderingSection(preferencesKey())) {
        Dialogs::Alert alert;
        alert.messageText = QStringLiteral("Reorder section?");
        alert.informativeText = QStringLiteral("Reordering this section will affect other sections in the ")
            + QString::fromStdString(organization->name)
            + QStringLiteral(" Workspace that may not be visible to you.\n\nAre you sure you want to change the order of this section?");
        alert.buttonTitles = { QStringLiteral("Reorder Section"), QStringLiteral("Cancel") };
        askSuppressibly(alert, warnBeforeReorderingSectionKey(), move);
        // True even though the user may still cancel.
        return true;
    }
    move();
    return true;
}

// --- Workflow statuses ---

void ProjectsViewController::updateWorkflowStatusButton()
{
    if (!m_workflowStatusButton)
        return;
    const auto& status = m_selectedWorkflowStatus;
    // No status shows as "All".
    m_workflowStatusButton->setTitle(QString::fromStdString(status ? status->name : std::string("All")));
    if (status && status->color)
        m_workflowStatusButton->setColor(ColorRef(QColor::fromRgbF(float(status->color->red() / 255), float(status->color->green() / 255),
            float(status->color->blue() / 255), float(status->color->alpha()))));
    else
        m_workflowStatusButton->setColor(std::nullopt);
}

std::vector<std::shared_ptr<Quendle::WorkflowStatus>> ProjectsViewController::workflowStatusChoices() const
{
    // "All" and "No status" lead; the workspace's statuses follow in its order, null ones skipped.
    std::vector<std::shared_ptr<Quendle::WorkflowStatus>> choices { allWorkflowStatus(), noWorkflowStatus() };
    if (const auto organization = workspace(); organization && organization->workflowStatuses)
        for (const auto& status : *organization->workflowStatuses)
            if (status)
                choices.push_back(status);
    return choices;
}

// Counts the source's projects per status identifier: projects without status count under the "No
// status" pseudo status, and archived ones only while archived projects show.
std::unordered_map<Quendle::Identifier, int> ProjectsViewController::projectCountsByWorkflowStatus() const
{
    std::unordered_map<Quendle::Identifier, int> counts;
    const auto bySource = barrels().projectsBySource();
    const auto found = bySource.find(m_source);
    if (found == bySource.end())
        return counts;
    const bool showsArchived = preferences().showsArchivedProjects(preferencesKey());
    for (const auto& project : found->second) {
        if (!project || (!showsArchived && project->status != Quendle::Barrel::Status::active))
            continue;
        ++counts[project->workflowStatus ? project->workflowStatus->identifier : noWorkflowStatus()->identifier];
    }
    return counts;
}

// The same counts keyed by raw identifier, as the injected status picker takes them.
std::map<std::string, int> ProjectsViewController::workflowStatusCounts() const
{
    std::map<std::string, int> counts;
    for (const auto& [identifier, count] : projectCountsByWorkflowStatus())
        counts[identifier.rawValue] = count;
    return counts;
}

void ProjectsViewController::showWorkflowStatusMenu()
{
    // An injected picker replaces the menu; the status it reports becomes the filter and, in a
    // workspace, is tracked.
    if (m_services.showWorkflowStatuses) {
        const auto organization = workspace();
        if (!organization || !organization->workflowStatuses)
            return;
        QPointer<ProjectsViewController> guard(this);
        WorkflowStatusRequest request { organization, nullptr, m_selectedWorkflowStatus, workflowStatusCounts(),
            m_workflowStatusButton, [guard](const std::shared_ptr<Quendle::WorkflowStatus>& status) {
                if (!guard || !status)
                    return;
                guard->setSelectedWorkflowStatus(status);
                guard->updateWorkflowStatusButton();
                if (guard->workspace())
                    guard->track(QStringLiteral("Filtered by status"), workflowStatusTrackingProperties(*status));
            } };
        m_services.showWorkflowStatuses(std::move(request));
        return;
    }
    const auto choices = workflowStatusChoices();
    const auto counts = projectCountsByWorkflowStatus();
    std::vector<MenuItem> items;
    for (const auto& status : choices) {
        QString title = menuText(QString::fromStdString(status->name));
        // Every entry but "All" shows its count, 0 when no project has that status.
        if (!isAllWorkflowStatus(status.get())) {
            const auto count = counts.find(status->identifier);
            title += QStringLiteral(" (%1)").arg(count == counts.end() ? 0 : count->second);
        }
        // Checked by pointer, or by identifier when the filter holds another object for the same
        // status.
        items.push_back(MenuItem::item(title, status == m_selectedWorkflowStatus
                || (status && m_selectedWorkflowStatus && status->identifier == m_selectedWorkflowStatus->identifier)));
    }
    m_statusMenu = std::make_unique<MenuController>(items);
    m_statusMenu->popUp(QPoint(0, m_workflowStatusButton->height()), m_workflowStatusButton, this, [this, choices](int index, auto) {
        // The menu's indexes match choices, which the lambda keeps by value.
        if (index >= 0 && std::size_t(index) < choices.size()) {
            setSelectedWorkflowStatus(choices[std::size_t(index)]);
            updateWorkflowStatusButton();
        }
    });
}

// --- Lookups ---

int ProjectsViewController::numberOfItems(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    const ProjectsListSection& listed = m_sections[std::size_t(section)];
    // A folded section reports no items, though it keeps them.
    return listed.isCollapsed ? 0 : listed.numberOfItems();
}

const ProjectsListContent::Item* ProjectsViewController::item(const IndexPath& path) const
{
    if (path.section < 0 || path.section >= int(m_sections.size()))
        return nullptr;
    const auto& items = m_sections[std::size_t(path.section)].items;
    if (path.item < 0 || path.item >= int(items.size()))
        return nullptr;
    return &items[std::size_t(path.item)];
}

std::shared_ptr<Quendle::Barrel> ProjectsViewController::barrel(const IndexPath& path) const
{
    const auto* listed = item(path);
    if (!listed)
        return nullptr;
    using Kind = ProjectsListContent::Item::Kind;
    // Only real cards and placeholders carry a barrel; loading and empty items give none.
    return listed->kind == Kind::normal || listed->kind == Kind::placeholder ? listed->barrel : nullptr;
}

bool ProjectsViewController::isEmptyItem(const IndexPath& path) const
{
    const auto* listed = item(path);
    return listed && listed->kind == ProjectsListContent::Item::Kind::empty;
}

std::optional<IndexPath> ProjectsViewController::indexPath(const Quendle::Barrel& barrel) const
{
    // A workspace list uses the lookup built together with the sections.
    if (!m_source.isPersonal()) {
        const auto found = m_indexPathsByIdentifier.find(barrel.identifier);
        if (found == m_indexPathsByIdentifier.end())
            return std::nullopt;
        return found->second;
    }
    // The personal space records no positions: its one section is searched.
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const auto& items = m_sections[s].items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].barrel && items[i].kind == ProjectsListContent::Item::Kind::normal
                && items[i].barrel->identifier == barrel.identifier)
                return IndexPath { int(s), int(i) };
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<Quendle::Barrel>> ProjectsViewController::selectedProjects() const
{
    std::vector<std::shared_ptr<Quendle::Barrel>> found;
    if (!m_collectionView)
        return found;
    auto paths = m_collectionView->selectedIndexPaths();
    // Sorted, so the first project is the topmost selected card in list order.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths)
        if (auto selected = barrel(path))
            found.push_back(std::move(selected));
    return found;
}

std::vector<std::shared_ptr<Quendle::Project>> ProjectsViewController::displayedProjects() const
{
    std::vector<std::shared_ptr<Quendle::Project>> projects;
    // The pinned area is left out, and any barrel that is not a project makes the whole result
    // empty.
    for (std::size_t s = m_hasFocusArea ? 1 : 0; s < m_sections.size(); ++s)
        for (const auto& listed : m_sections[s].barrels()) {
            auto project = std::dynamic_pointer_cast<Quendle::Project>(listed);
            if (!project)
                return {};
            projects.push_back(std::move(project));
        }
    return projects;
}

std::optional<IndexPath> ProjectsViewController::indexPathInPinnedArea(const Quendle::Barrel& barrel) const
{
    if (!m_hasFocusArea || m_sections.empty())
        return std::nullopt;
    const auto listed = m_sections[0].barrels();
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (listed[i].get() == &barrel || listed[i]->identifier == barrel.identifier)
            return IndexPath { 0, int(i) };
    return std::nullopt;
}

std::vector<Quendle::Identifier> ProjectsViewController::selectedBarrelIdentifiers() const
{
    std::vector<Quendle::Identifier> identifiers;
    for (const auto& selected : selectedProjects())
        identifiers.push_back(selected->identifier);
    return identifiers;
}

void ProjectsViewController::selectProjects(const std::vector<std::shared_ptr<Quendle::Barrel>>& projects)
{
    if (!m_collectionView)
        return;
    std::set<IndexPath> paths;
    for (const auto& project : projects)
        if (project)
            if (auto path = indexPath(*project))
                paths.insert(*path);
    m_collectionView->setSelectedIndexPaths(paths);
}

// --- Highlights and the pinned area ---

void ProjectsViewController::updateHighlightedItems()
{
    if (!m_collectionView)
        return;
    // Only the cards on screen are updated; others read the paths when they are configured.
    for (CollectionViewCell* cell : m_collectionView->visibleCells())
        if (auto* card = qobject_cast<ProjectCardCell*>(cell))
            card->item().setHighlighted(std::find(m_highlightedIndexPaths.begin(), m_highlightedIndexPaths.end(),
                                            cell->indexPath())
                != m_highlightedIndexPaths.end());
}

void ProjectsViewController::setHighlightedIndexPaths(std::vector<IndexPath> paths, bool scrollsToVisible)
{
    m_highlightedIndexPaths = std::move(paths);
    // Sections holding highlighted cards unfold first so the cards exist; the first path is then
    // scrolled to.
    if (scrollsToVisible) {
        std::set<int> sections;
        for (const auto& path : m_highlightedIndexPaths)
            sections.insert(path.section);
        expandSections(sections);
        if (m_collectionView && !m_highlightedIndexPaths.empty()) {
            m_collectionView->layoutIfNeeded();
            m_collectionView->scrollToItem(m_highlightedIndexPaths.front());
        }
    }
    updateHighlightedItems();
}

// Follows a change of this source's pins, with the changed barrel when it could be found.
void ProjectsViewController::focusBarrelsDidChange(int changeType, const std::shared_ptr<Quendle::Barrel>& child)
{
    // An unpin from the pinned area remembers the card's place there, which the rebuild turns into
    // a placeholder; any other removal forgets every placeholder of this source.
    if (changeType == int(ChangeType::remove) && child) {
        if (const auto place = indexPathInPinnedArea(*child))
            barrels().rememberRecentlyUnfocusedBarrel(child, place->item, m_source);
        else
            barrels().modifyRecentlyUnfocusedBarrelItemsBySource([&](auto& bySource) { bySource.erase(m_source); });
    } else {
        // A new pin grows the pinned area; the content height before the rebuild is kept so
        // keepContentOffsetIfNeeded can hold the scroll.
        if (changeType == int(ChangeType::insert) && m_layout)
            m_contentHeightToKeepContentOffset = m_layout->contentSize().height();
        barrels().modifyRecentlyUnfocusedBarrelItemsBySource([&](auto& bySource) { bySource.erase(m_source); });
    }
    reloadProjects(true, false);
    // The new pin's card in the pinned area is highlighted, without scrolling.
    if (changeType == int(ChangeType::insert) && child)
        if (const auto place = indexPathInPinnedArea(*child))
            setHighlightedIndexPaths({ *place }, false);
}

void ProjectsViewController::scrollToUnpinnedProject(const IndexPath& placeholder)
{
    const auto unpinned = barrels().recentlyUnfocusedBarrelItemsBySource();
    const auto entries = unpinned.find(m_source);
    if (entries == unpinned.end())
        return;
    // The placeholder's item index is the place key it was remembered under.
    const auto stored = entries->second.find(placeholder.item);
    if (stored == entries->second.end() || !stored->second)
        return;
    if (const auto card = indexPath(*stored->second))
        setHighlightedIndexPaths({ *card }, true);
}

void ProjectsViewController::dismissPlaceholder(const IndexPath& placeholder)
{
    if (!item(placeholder) || item(placeholder)->kind != ProjectsListContent::Item::Kind::placeholder)
        return;
    // The place is forgotten, and the rebuild drops the placeholder.
    barrels().forgetRecentlyUnfocusedBarrel(placeholder.item, m_source);
    reloadProjects(true, false);
}

void ProjectsViewController::togglePin(BarrelItem*, const Quendle::Barrel& barrel, QWidget* sourceView)
{
    const auto lookup = barrels().barrel(barrel.identifier);
    const auto card = indexPath(barrel);
    // The card must be known to the barrel controller and listed here.
    if (!lookup || !lookup->barrel || !card)
        return;
    auto target = lookup->barrel;
    // The card being pinned or unpinned becomes the selection.
    if (m_collectionView)
        m_collectionView->setSelectedIndexPaths({ *card });
    QPointer<ProjectsViewController> guard(this);
    const QString name = QString::fromStdString(target->name);
    const QString kind = std::dynamic_pointer_cast<Quendle::Project>(target) ? QStringLiteral("Project") : QStringLiteral("Styleguide");
    // Makes the completion for pinning or unpinning: an error alert, or a toast such as "Project
    // pinned"; nothing once the list is gone.
    const auto completion = [guard, name, kind](bool pins) {
        return [guard, name, kind, pins](const std::optional<Error>& error) {
            if (!guard)
                return;
            if (error) {
                showErrorAlert(guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr,
                    (pins ? QStringLiteral("Pinning “%1” failed") : QStringLiteral("Unpinning “%1” failed")).arg(name), *error,
                    guard);
                return;
            }
            Toast::showFrom(*guard, kind + (pins ? QStringLiteral(" pinned") : QStringLiteral(" unpinned")));
        };
    };
    const auto pinned = barrels().focusBarrelItemsBySource();
    const auto items = pinned.find(m_source);
    const bool isPinned = items != pinned.end() && std::any_of(items->second.begin(), items->second.end(), [&](const auto& item) {
        return item.barrel && item.barrel->identifier == barrel.identifier;
    });
    if (isPinned) {
        // The flag tells whether the unpin came from the pinned area, that is from section 0 while
        // there is one.
        barrels().unpinBarrel(target, m_hasFocusArea && card->section == 0, completion(false));
        return;
    }
    // Never fetched pins count as a full pinned area: pinning would drop one the list never saw.
    if (items == pinned.end() || int(items->second.size()) >= BarrelController::focusItemLimit()) {
        showPinLimitHint(sourceView ? sourceView : (m_collectionView ? m_collectionView->cellForItem(*card) : nullptr),
            [guard, target, completion] {
                if (guard)
                    guard->barrels().pinBarrel(target, completion(true));
            });
        return;
    }
    barrels().pinBarrel(target, completion(true));
}

// --- Sections ---

void ProjectsViewController::reloadSectionsOrAll(const std::set<int>& sections)
{
    // Reloads only the given sections; without a view nothing happens.
    if (m_collectionView)
        m_collectionView->reloadSections(sections);
}

void ProjectsViewController::expandSections(const std::set<int>& indexes)
{
    setSectionsCollapsed(indexes, false);
}

void ProjectsViewController::collapseSections(const std::set<int>& indexes)
{
    setSectionsCollapsed(indexes, true);
}

void ProjectsViewController::setSectionsCollapsed(const std::set<int>& indexes, bool collapsed)
{
    // Only grouped sections of the service fold; the remembered list follows.
    std::set<int> changed;
    QStringList identifiers;
    for (int index : indexes) {
        if (index < 0 || index >= int(m_sections.size()))
            continue;
        auto& section = m_sections[std::size_t(index)];
        // Local sections, other kinds and sections already in the wanted state are skipped, so
        // nothing is written for them.
        if (section.kind != ProjectsListSection::Kind::grouped || section.localIdentifier.isLocal()
            || section.isCollapsed == collapsed)
            continue;
        section.isCollapsed = collapsed;
        changed.insert(index);
        identifiers.append(QString::fromStdString(section.localIdentifier.rawValue));
    }
    if (changed.empty())
        return;
    // Remembered per workspace, so the next rebuild reads the same folding.
    if (collapsed)
        preferences().insertCollapsedSectionIdentifiers(identifiers, preferencesKey());
    else
        preferences().removeCollapsedSectionIdentifiers(identifiers, preferencesKey());
    // Only the sections whose state changed reload.
    reloadSectionsOrAll(changed);
}

// Folds the descriptions in the list and remembers them, without a reload; in collapseAllSections
// the collapseSections that follows reloads the same sections.
void ProjectsViewController::collapseSectionDescriptions(const std::set<int>& indexes)
{
    QStringList identifiers;
    for (int index : indexes) {
        if (index < 0 || index >= int(m_sections.size()))
            continue;
        auto& section = m_sections[std::size_t(index)];
        // Local sections have no identifier to remember and are skipped.
        if (section.localIdentifier.isLocal() || section.isDescriptionCollapsed)
            continue;
        section.isDescriptionCollapsed = true;
        identifiers.append(QString::fromStdString(section.localIdentifier.rawValue));
    }
    if (!identifiers.isEmpty())
        preferences().insertCollapsedSectionDescriptionIdentifiers(identifiers, preferencesKey());
}

void ProjectsViewController::expandSectionDescriptions(const std::set<int>& indexes)
{
    QStringList identifiers;
    for (int index : indexes) {
        if (index < 0 || index >= int(m_sections.size()))
            continue;
        auto& section = m_sections[std::size_t(index)];
        if (section.localIdentifier.isLocal() || !section.isDescriptionCollapsed)
            continue;
        section.isDescriptionCollapsed = false;
        identifiers.append(QString::fromStdString(section.localIdentifier.rawValue));
    }
    if (!identifiers.isEmpty())
        preferences().removeCollapsedSectionDescriptionIdentifiers(identifiers, preferencesKey());
}

namespace {

// Indexes of the grouped sections known to the service that pass test, in order.
template <class Sections, class Test> std::set<int> serviceSections(const Sections& sections, Test test)
{
    std::set<int> indexes;
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i].kind == ProjectsListSection::Kind::grouped && !sections[i].localIdentifier.isLocal()
            && test(sections[i]))
            indexes.insert(int(i));
    return indexes;
}

} // namespace

void ProjectsViewController::expandAllSections()
{
    expandSections(serviceSections(m_sections, [](const auto& section) { return section.isCollapsed; }));
}

void ProjectsViewController::collapseAllSections()
{
    // The descriptions fold before the sections, so a single reload per section shows both.
    const auto expanded = serviceSections(m_sections, [](const auto& section) { return !section.isCollapsed; });
    // Long descriptions shown now fold to two lines too; a header out of sight cannot count its
    // lines, so its description stays as it is.
    std::set<int> longDescriptions;
    if (m_collectionView)
        for (auto* header : m_collectionView->findChildren<WorkspaceSectionHeaderView*>()) {
            if (!header->isVisible() || !header->section() || header->descriptionView()->laidOutLineCount() <= 2)
                continue;
            for (int index : expanded)
                if (m_sections[std::size_t(index)].localIdentifier == header->section()->identifier())
                    longDescriptions.insert(index);
        }
    collapseSectionDescriptions(longDescriptions);
    collapseSections(expanded);
    // Back to the top, where the folded sections now begin.
    if (m_collectionView)
        m_collectionView->verticalScrollBar()->setValue(0);
}

bool ProjectsViewController::canExpandAllSections() const
{
    return !serviceSections(m_sections, [](const auto& section) { return section.isCollapsed; }).empty();
}

bool ProjectsViewController::canCollapseAllSections() const
{
    return !serviceSections(m_sections, [](const auto& section) { return !section.isCollapsed; }).empty();
}

// Scrolls to the listed section with this service identifier, unfolding it first, and tracks the
// navigation; an identifier not listed does nothing.
void ProjectsViewController::jumpToSection(const Quendle::Identifier& workspaceSection)
{
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const auto& section = m_sections[i];
        if (section.localIdentifier.isLocal() || section.localIdentifier != workspaceSection)
            continue;
        if (section.isCollapsed)
            expandSections({ int(i) });
        if (!m_collectionView)
            return;
        m_collectionView->layoutIfNeeded();
        // The header ends up just under the floating header.
        if (const auto header = m_layout->attributesForSupplementary(CollectionElementKind::sectionHeader, IndexPath { int(i), 0 }))
            m_collectionView->verticalScrollBar()->setValue(int(header->frame.y() - headerHeight));
        track(QStringLiteral("Navigated to project section"),
            { { QStringLiteral("Sorted By"), sortedByEventName(projectsSortingType()) } });
        return;
    }
}

// --- Dragging ---

bool ProjectsViewController::canDragItems(const std::vector<IndexPath>& paths) const
{
    // Cards move only where the member may change sections, and a drag is refused whole when any
    // card is pinned, empty or without a barrel.
    if (paths.empty() || !canUpdateWorkspaceSections())
        return false;
    return std::none_of(paths.begin(), paths.end(), [this](const IndexPath& path) {
        return (m_hasFocusArea && path.section == 0) || isEmptyItem(path) || !barrel(path);
    });
}

// Whether cards may be reordered now; a refusal caused by search, filter or sorting also shows a
// toast under the header.
bool ProjectsViewController::canStartReorder() const
{
    if (m_source.isPersonal() || !canUpdateWorkspaceSections())
        return false;
    QString reason;
    // The first reason found wins: search, then the status filter, then any sorting other than
    // sections.
    if (!m_query.isEmpty())
        reason = QStringLiteral("Reset search to reorder");
    else if (!isAllWorkflowStatus(m_selectedWorkflowStatus.get()))
        reason = QStringLiteral("Reset status filter to reorder");
    else if (projectsSortingType() != 3)
        reason = QStringLiteral("Unselect sort option to reorder");
    if (reason.isEmpty())
        return true;
    // The drag goes on over the cards while the toast explains the refusal; it only restarts its
    // time while the pointer keeps moving.
    Toast::showFrom(const_cast<ProjectsViewController&>(*this), reason, m_headerHolder);
    return false;
}

bool ProjectsViewController::validateProjectDrop(const IndexPath& proposed) const
{
    if (!canStartReorder() || m_source.isPersonal())
        return false;
    const auto organization = workspace();
    if (!organization || !organization->sections() || proposed.section < 0 || proposed.section >= int(m_sections.size()))
        return false;
    const auto& identifier = m_sections[std::size_t(proposed.section)].localIdentifier;
    if (identifier.isLocal())
        return false;
    const auto& all = *organization->sections();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& section) { return section && section->identifier == identifier; });
    // The drop section must be a workspace section other than its first, the default one.
    return found != all.end() && found != all.begin();
}

bool ProjectsViewController::moveDraggedBarrels(int toSection)
{
    // Only a card drag started in this list can be dropped on a header.
    if (!m_draggingSessionIndexPaths || !validateProjectDrop(IndexPath { toSection, 0 }))
        return false;
    const auto dragged = *m_draggingSessionIndexPaths;
    // Cards dropped on a header go to the end of its section.
    reorderProjects(dragged, IndexPath { toSection, m_sections[std::size_t(toSection)].numberOfContentItems() });
    return true;
}

void ProjectsViewController::beginDraggingSection(int index)
{
    // A drag still marked gives its section back its folding first.
    clearDraggingSectionIndex();
    if (index < 0 || index >= int(m_sections.size()) || !canUpdateWorkspaceSections())
        return;
    auto& dragged = m_sections[std::size_t(index)];
    if (dragged.kind != ProjectsListSection::Kind::grouped || dragged.localIdentifier.isLocal())
        return;
    m_draggingSectionIndex = index;
    m_draggedSectionIdentifier = dragged.localIdentifier;
    m_draggedSectionWasCollapsed = dragged.isCollapsed;
    // Folded for the drag; its own state is kept in m_draggedSectionWasCollapsed and restored by
    // clearDraggingSectionIndex.
    dragged.isCollapsed = true;
    reloadSectionsOrAll({ index });
    // The floating list opens with the dragged section's row beside its header; a header out of
    // sight leaves it at its usual place.
    updateElevator();
    QWidget* root = viewIfLoaded();
    if (m_collectionView)
        m_collectionView->layoutIfNeeded();
    // The header's cell after the fold, used to place the elevator.
    CollectionViewCell* cell = m_collectionView ? m_collectionView->supplementaryView(CollectionElementKind::sectionHeader, IndexPath { index, 0 }) : nullptr;
    auto* host = qobject_cast<ProjectsListHostCell*>(cell);
    auto* header = host ? host->contentAs<WorkspaceSectionHeaderView>() : nullptr;
    if (!root || !header || !header->isVisible()) {
        m_elevator->show();
        return;
    }
    const int row = index - (m_hasFocusArea ? 1 : 0);
    // Elevator rows are 30 px apart, and it opens so that the dragged section's row lies 16 px
    // below the header's top: row 2 with the header at 400 px opens it at 356.
    const int top = header->mapTo(root, QPoint(0, 0)).y() + 16 - 30 * row;
    // 6 px left of the header's drag handle.
    const int left = header->dragView()->mapTo(root, QPoint(0, 0)).x() - 6;
    m_elevator->show(top, left);
}

void ProjectsViewController::restoreCollapseStateOfDraggedSection()
{
    // The folding is restored only for a marked index still inside the list.
    if (!m_draggingSectionIndex || *m_draggingSectionIndex >= int(m_sections.size()))
        return;
    m_sections[std::size_t(*m_draggingSectionIndex)].isCollapsed = m_draggedSectionWasCollapsed;
    reloadSectionsOrAll({ *m_draggingSectionIndex });
}

void ProjectsViewController::clearDraggingSectionIndex()
{
    if (!m_draggingSectionIndex)
        return;
    restoreCollapseStateOfDraggedSection();
    m_draggingSectionIndex.reset();
}

void ProjectsViewController::reloadSection(int index)
{
    reloadSectionsOrAll({ index });
}

bool ProjectsViewController::moveSection(int from, int to)
{
    return reorderSection(from, to, std::nullopt);
}

// Sets a footer up as a drop target for sections, for the current margin and permissions.
void ProjectsViewController::configureFooter(CollectionViewFooterView& footer, int section)
{
    footer.setIndex(section);
    // Only the last section's footer takes a dragged section: dropped there it goes last.
    footer.setAcceptsDraggingSection(section == int(m_sections.size()) - 1);
    footer.setDraggingEnabled(canUpdateWorkspaceSections());
    // The line is inset 12 px beyond the grid margin at both ends, as in updateFooterLines.
    const qreal inset = m_layout->calculatedHorizontalMargin() + 12;
    footer.setLineInsets(inset, inset);
    QPointer<ProjectsViewController> guard(this);
    // The guard refuses a section dropped after the list is gone.
    footer.setDropHandler([guard](CollectionViewFooterView::DraggedItem item, int index) {
        // Component groups belong to the styleguides; the list takes none.
        return guard && item == CollectionViewFooterView::DraggedItem::section && guard->moveDraggedSection(index);
    });
}

void ProjectsViewController::updateFooterLines()
{
    if (!m_collectionView)
        return;
    const qreal inset = m_layout->calculatedHorizontalMargin() + 12;
    // Only footers the view has made are updated; new ones get their insets in configureFooter.
    for (int section = 0; section < int(m_sections.size()); ++section)
        if (auto* footer = qobject_cast<CollectionViewFooterView*>(
                m_collectionView->supplementaryView(CollectionElementKind::sectionFooter, IndexPath { section, 0 })))
            footer->setLineInsets(inset, inset);
}

// The grid's margin changes with the list's width; headers handed out earlier follow it here, so
// that their titles stay in line with the cards and with each other.
void ProjectsViewController::updateHeaderMargins()
{
    if (!m_collectionView)
        return;
    const qreal margin = m_layout->calculatedHorizontalMargin();
    // A header handed out is of either kind, and each takes the margin in its own way.
    for (int section = 0; section < int(m_sections.size()); ++section) {
        auto* cell = qobject_cast<ProjectsListHostCell*>(
            m_collectionView->supplementaryView(CollectionElementKind::sectionHeader, IndexPath { section, 0 }));
        if (!cell)
            continue;
        if (auto* header = cell->contentAs<WorkspaceSectionHeaderView>())
            header->updateHorizontalMargin(margin);
        else if (auto* header = cell->contentAs<BarrelsSectionHeaderView>())
            header->setHorizontalMargin(int(margin));
    }
}

// Places the dragged section after the section whose footer took the drop.
bool ProjectsViewController::moveDraggedSection(int footerIndex)
{
    if (!m_draggingSectionIndex)
        return false;
    const int from = *m_draggingSectionIndex;
    // The dragged section takes back its own folding before it moves.
    clearDraggingSectionIndex();
    reloadSectionsOrAll({ from });
    // The footer index names the section to follow: moving down, the removal shifts places, so the
    // target is the footer's own index; moving up it is one past it. From 1 onto footer 2 goes to
    // 2, from 5 onto footer 2 goes to 3.
    return reorderSection(from, from >= footerIndex ? footerIndex + 1 : footerIndex, std::nullopt);
}

// Records the dragged paths and stops hit testing on the cards on screen for the drag;
// endDraggingCards undoes both.
void ProjectsViewController::beginDraggingCards(const std::vector<IndexPath>& paths)
{
    if (paths.empty())
        return;
    m_draggingSessionIndexPaths = paths;
    for (CollectionViewCell* cell : m_collectionView->visibleCells())
        if (auto* card = qobject_cast<ProjectCardCell*>(cell))
            card->item().view()->setPerformsHitTest(false);
}

void ProjectsViewController::endDraggingCards()
{
    m_draggingSessionIndexPaths.reset();
    if (!m_collectionView)
        return;
    for (CollectionViewCell* cell : m_collectionView->visibleCells())
        if (auto* card = qobject_cast<ProjectCardCell*>(cell))
            card->item().view()->setPerformsHitTest(true);
}

// Moves dragged cards to a destination, asking a restricted member first when the move touches
// cards or sections they cannot see.
void ProjectsViewController::reorderProjects(
    const std::vector<IndexPath>& dragged, const IndexPath& destination, const QString& failureTitle)
{
    // Local sections take no cards.
    if (destination.section < 0 || destination.section >= int(m_sections.size())
        || m_sections[std::size_t(destination.section)].localIdentifier.isLocal())
        return;
    const auto profile = memberProfile();
    if (!profile)
        return;
    // Unrestricted members, and members whose restriction is unknown, move at once.
    if (!profile->isRestricted.value_or(false)) {
        moveProjects(dragged, destination, failureTitle);
        return;
    }
    // A reorder within one section warns about unseen cards; a move across sections warns only
    // about the sections it would empty.
    const bool inOneSection = std::all_of(dragged.begin(), dragged.end(),
        [&](const IndexPath& path) { return path.section == destination.section; });
    QPointer<ProjectsViewController> guard(this);
    // The paths are copied into the lambda, so the move uses them whenever the confirmation comes.
    const auto move = [guard, dragged, destination, failureTitle] {
        if (guard)
            guard->moveProjects(dragged, destination, failureTitle);
    };
    const auto key = preferencesKey();
    if (inOneSection && preferences().warnsBeforeReorderingProject(key)) {
        // A restricted member sees only part of the section: the order they set moves cards they
        // cannot see too.
        const bool several = dragged.size() > 1;
        Dialogs::Alert alert;
        alert.messageText = several ? QStringLiteral("Reorder Projects?") : QStringLiteral("Reorder Project?");
        alert.informativeText = QStringLiteral("Reordering ") + (several ? QStringLiteral("these projects") : QStringLiteral("this project"))
            + QStringLiteral(" will affect other projects in the section that may not be visible to you.\n\n"
                             "Are you sure you want to change the order in this section?");
        alert.buttonTitles = { several ? QStringLiteral("Reorder Projects") : QStringLiteral("Reorder Project"), QStringLiteral("Cancel") };
        askSuppressibly(alert, warnBeforeReorderingProjectKey(), move);
        return;
    }
    if (!inOneSection && preferences().warnsBeforeMovingProject(key)) {
        // Cards that stay in their own section do not leave it.
        std::vector<IndexPath> leaving;
        std::copy_if(dragged.begin(), dragged.end(), std::back_inserter(leaving),
            [&](const IndexPath& path) { return path.section != destination.section; });
        confirmMovingProjectsOutOfSections(leaving, move);
        return;
    }
    // No warning applies, or the member has turned it off for this workspace.
    move();
}

// Preference names of the suppressible questions; askSuppressibly reads and writes them per
// workspace.
QString ProjectsViewController::warnBeforeReorderingProjectKey()
{
    return QStringLiteral("WarnBeforeReorderingProject");
}

QString ProjectsViewController::warnBeforeMovingProjectKey()
{
    return QStringLiteral("WarnBeforeMovingProject");
}

QString ProjectsViewController::warnBeforeReorderingSectionKey()
{
    return QStringLiteral("WarnBeforeReorderingSection");
}

// Shows alert with a box to stop asking; confirmed runs only for the first button.
void ProjectsViewController::askSuppressibly(Dialogs::Alert alert, const QString& preference, std::function<void()> confirmed)
{
    alert.showsSuppressionButton = true;
    QPointer<ProjectsViewController> guard(this);
    // The workspace key is taken now, so a later change of source does not redirect the stored
    // choice.
    const auto workspace = preferencesKey();
    Dialogs::shared().showSuppressibleAlert(viewIfLoaded() ? viewIfLoaded()->window() : nullptr, alert, this,
        [guard, preference, workspace, confirmed = std::move(confirmed)](int button, bool suppresses) {
            if (!guard || button != 0)
                return;
            // The choice belongs to the workspace the question was asked for, and is written only
            // when it changes what is stored (nothing stored asks).
            auto& preferences = guard->preferences();
            // Nothing stored counts as warning: ticking the box then stores false, leaving it
            // unticked writes nothing. Cancel stores nothing even with the box ticked.
            const bool warns = preferences.value(preference, workspace).isValid()
                ? preferences.value(preference, workspace).toBool()
                : true;
            if (warns == suppresses)
                preferences.setValue(!suppresses, preference, workspace);
            confirmed();
        });
}

// The section's index when the move takes every card out of a named workspace section, else none.
std::optional<int> ProjectsViewController::sectionEmptiedByMove(int sectionIndex, const std::vector<IndexPath>& paths) const
{
    const auto organization = workspace();
    if (sectionIndex < 0 || sectionIndex >= int(m_sections.size()) || !organization || !organization->sections())
        return std::nullopt;
    const ProjectsListSection& listed = m_sections[std::size_t(sectionIndex)];
    const auto& all = *organization->sections();
    const auto found = std::find_if(all.begin(), all.end(),
        [&](const auto& section) { return section && section->identifier == listed.localIdentifier; });
    // The default section ("Individual Projects") is no named section to lose.
    if (listed.localIdentifier.isLocal() || found == all.end() || found == all.begin())
        return std::nullopt;
    std::set<int> items;
    for (const IndexPath& path : paths)
        if (path.section == sectionIndex && item(path) && item(path)->kind == ProjectsListContent::Item::Kind::normal)
            items.insert(path.item);
    // Every normal card of the section must be among the paths: with 3 cards and paths to items 0,
    // 1 and 2 the section is emptied, with items 0 and 1 it is not.
    if (items.empty() || int(items.size()) < listed.numberOfContentItems())
        return std::nullopt;
    return sectionIndex;
}

void ProjectsViewController::confirmMovingProjectsOutOfSections(const std::vector<IndexPath>& paths, std::function<void()> confirmed)
{
    // Each section the cards come from, once.
    std::set<int> groups;
    for (const IndexPath& path : paths)
        groups.insert(path.section);
    QStringList emptied;
    for (int group : groups)
        if (const auto index = sectionEmptiedByMove(group, paths))
            emptied.append(QStringLiteral("“") + m_sections[std::size_t(*index)].title + QStringLiteral("”"));
    // Only a move that takes away the last card of a section the member sees takes away their way
    // into it.
    if (emptied.isEmpty()) {
        confirmed();
        return;
    }
    // Singular or plural by the current selection, not by the paths.
    const bool several = selectedProjects().size() >= 2;
    // One emptied section is named, such as “Design”; more than one are called "sections".
    const QString place = emptied.size() == 1 ? emptied.front() : QStringLiteral("sections");
    const QString sectionPhrase = emptied.size() == 1 ? QStringLiteral("this section") : QStringLiteral("these sections");
    Dialogs::Alert alert;
    alert.messageText = several ? QStringLiteral("Move Projects?") : QStringLiteral("Move Project?");
    alert.informativeText = QStringLiteral("Moving ") + (several ? QStringLiteral("these projects") : QStringLiteral("this project"))
        + QStringLiteral(" out of ") + place + QStringLiteral(" will cause you to lose access to ") + sectionPhrase
        + QStringLiteral(".\n\nAre you sure you want to move the ") + (several ? QStringLiteral("projects") : QStringLiteral("project"))
        + QStringLiteral(" out of ") + sectionPhrase + QStringLiteral("?");
    alert.buttonTitles = { several ? QStringLiteral("Move Projects") : QStringLiteral("Move Project"), QStringLiteral("Cancel") };
    askSuppressibly(alert, warnBeforeMovingProjectKey(), std::move(confirmed));
}

// Sends the move of the dragged projects into a workspace section and rebuilds the list at once,
// keeping the selection.
void ProjectsViewController::moveProjects(
    const std::vector<IndexPath>& dragged, const IndexPath& destination, const QString& failureTitle)
{
    const auto organization = workspace();
    if (!organization || !organization->sections() || destination.section < 0 || destination.section >= int(m_sections.size()))
        return;
    const auto& identifier = m_sections[std::size_t(destination.section)].localIdentifier;
    std::shared_ptr<Quendle::Organization::Section> target;
    for (const auto& section : *organization->sections())
        if (section && section->identifier == identifier)
            target = section;
    if (!target)
        return;
    // Sorted, so the projects are sent in list order; ProjectsListContent::projectDropIndex turns
    // them and the destination into the index passed to the move.
    auto sorted = dragged;
    std::sort(sorted.begin(), sorted.end());
    std::vector<Quendle::Identifier> projects;
    for (const auto& path : sorted)
        if (const auto moved = barrel(path))
            projects.push_back(moved->identifier);
    if (projects.empty())
        return;
    const int index = ProjectsListContent::projectDropIndex(sorted, destination);
    // A move into the workspace's first section is tracked as a removal from sections.
    const bool isDefault = !organization->sections()->empty() && organization->sections()->front() == target;
    const qsizetype count = qsizetype(projects.size());
    QPointer<ProjectsViewController> guard(this);
    const WorkspaceSectionContext context { barrels().notificationCenter(), &organizations(), &barrels(), m_services.client, this };
    Moxary::moveProjects(organization, projects, index, target, context,
        [guard, isDefault, count, failureTitle](const std::optional<Error>& error) {
        if (!guard)
            return;
        if (error) {
            showErrorAlert(guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr, failureTitle, *error, guard);
            return;
        }
        guard->track(isDefault ? QStringLiteral("Removed project from section") : QStringLiteral("Moved project from section"),
            { { QStringLiteral("Project Count"), count } });
    });
    // Rebuilt right after the request is sent, with the selection restored by identity.
    reloadProjects(false, true);
}

// --- Opening ---

bool ProjectsViewController::openProject(
    const std::shared_ptr<Quendle::Project>& project, bool hasRecentlyJoined, const std::shared_ptr<Route>& route)
{
    // Only active projects open.
    if (!project || project->status != Quendle::Barrel::Status::active)
        return false;
    // The onboarding project opens on the web through the injected opener, never in the app, and
    // reports false.
    if (project->projectKind == Quendle::Project::ProjectKind::onboarding) {
        if (m_services.openURL)
            m_services.openURL(Route::project(QString::fromStdString(project->identifier.rawValue))->webURL(true));
        return false;
    }
    const auto user = signedInUser();
    // A member is one whose user is the signed-in user; without a signed-in user nobody is.
    const bool isMember = user && std::any_of(project->members().begin(), project->members().end(), [&](const auto& member) {
        return member && member->user && member->user->identifier == *user;
    });
    // A non-member gets the join preview; route keeps its route in m_postponedRoute for join to
    // use.
    if (!isMember) {
        if (m_services.showJoinPreview)
            m_services.showJoinPreview(project);
        return false;
    }
    // The first workspace section listing the project goes to the opener; none when no section
    // lists it.
    std::shared_ptr<Quendle::Organization::Section> section;
    if (const auto organization = workspace(); organization && organization->sections())
        for (const auto& candidate : *organization->sections())
            if (candidate
                && std::find(candidate->projectIdentifiers.begin(), candidate->projectIdentifiers.end(), project->identifier)
                    != candidate->projectIdentifiers.end()) {
                section = candidate;
                break;
            }
    // Without the injected opener nothing opens and the list stays as it is.
    if (!m_services.openProject)
        return false;
    performance().startProjectNavigationTransaction(QString::fromStdString(project->identifier.rawValue));
    m_services.openProject(project, section, hasRecentlyJoined, route);
    // Marks the trip, so viewDidAppear restarts the search timer on return; the restart here only
    // refreshes a search already running.
    m_didNavigateToProjectDashboard = true;
    restartSearchResetTimer();
    return true;
}

// The list takes its own route and every route into a project; the styleguide-like destinations
// only when they name a project.
bool ProjectsViewController::canRoute(const Route& route)
{
    using Destination = Route::Destination;
    switch (route.destination()) {
    case Destination::projects:
    case Destination::project:
    case Destination::screen:
    case Destination::annotation:
    case Destination::dot:
    case Destination::flow:
    case Destination::flowGroup:
    case Destination::flowDot:
        return true;
    case Destination::colors:
    case Destination::textStyles:
    case Destination::spacing:
    case Destination::extensions:
    case Destination::extensionOptions:
    case Destination::components:
        return route.barrelIdentifier && route.barrelIdentifier->isProject();
    default:
        return false;
    }
}

void ProjectsViewController::route(const std::shared_ptr<Route>& route)
{
    if (!route || !canRoute(*route))
        return;
    // A route into a project reveals its card, then opens it; one that cannot open now, for
    // example a project to join first, is kept for join.
    if (route->destination() != Route::Destination::projects) {
        if (!route->barrelIdentifier || !route->barrelIdentifier->isProject())
            return;
        const auto lookup = barrels().barrel(Quendle::Identifier(route->barrelIdentifier->identifier.toStdString()));
        auto project = lookup ? std::dynamic_pointer_cast<Quendle::Project>(lookup->barrel) : nullptr;
        if (!project)
            return;
        if (const auto card = indexPath(*project); card && m_collectionView) {
            // The card's section unfolds before the card is selected and scrolled to.
            expandSections({ card->section });
            m_collectionView->setFocus(Qt::OtherFocusReason);
            m_collectionView->setSelectedIndexPaths({ *card });
            m_collectionView->layoutIfNeeded();
            m_collectionView->scrollToItem(*card);
        }
        if (!openProject(project, false, route))
            m_postponedRoute = route;
        return;
    }
    // A link into the list is followed once the list shows what it named, however that ended;
    // a route still waiting for its project leaves the link open for that project to end.
    const auto finishDeepLink = qScopeGuard([this] {
        if (!m_postponedRoute)
            performance().finishDeepLinkTransaction();
    });
    if (const auto& sectionIdentifier = route->highlightedSectionIdentifier) {
        // A section route needs the plain list, with no search, the sections sorting and "All"
        // statuses; anything else is reset and stored before the section is looked up.
        const bool isPlain = m_query.isEmpty() && projectsSortingType() == 3 && isAllWorkflowStatus(m_selectedWorkflowStatus.get());
        if (!isPlain) {
            m_searchResetTimer.stop();
            m_header->resetSortingAndSearch();
            m_query.clear();
            if (preferences().projectsSortingType(preferencesKey()) != 3)
                preferences().setValue(qint64(3), QStringLiteral("ProjectsSortingType"), preferencesKey());
            m_selectedWorkflowStatus = allWorkflowStatus();
            reloadProjects(false, false);
        }
        if (m_collectionView)
            m_collectionView->deselectAll();
        const Quendle::Identifier wanted(sectionIdentifier->toStdString());
        const auto listed = std::find_if(m_sections.begin(), m_sections.end(), [&](const ProjectsListSection& section) {
            return !section.localIdentifier.isLocal() && section.localIdentifier == wanted;
        });
        if (listed == m_sections.end()) {
            // A section of the workspace this member cannot see is explained; an unknown one is not.
            const auto organization = workspace();
            const auto known = organization ? organization->sectionIdentifiers : std::nullopt;
            if (known && std::find(known->begin(), known->end(), wanted) != known->end()) {
                Dialogs::Alert alert;
                alert.messageText = QStringLiteral("Section not available");
                alert.informativeText = QStringLiteral("You don't have access to this section, please contact the owner.");
                Dialogs::shared().showAlert(viewIfLoaded() ? viewIfLoaded()->window() : nullptr, alert, this, {});
            }
            return;
        }
        // Taken before jumpToSection, which does not rebuild the sections, so the index still
        // names this section when the flash runs.
        const int index = int(listed - m_sections.begin());
        jumpToSection(wanted);
        // The header flashes once the scroll has placed it.
        QPointer<ProjectsViewController> guard(this);
        // Deferred to the event loop, so that the jump's scroll and layout have placed the header;
        // a header not on screen is not flashed.
        QMetaObject::invokeMethod(this, [guard, index] {
            if (guard && guard->m_collectionView)
                flashSectionHeader(guard->m_collectionView->supplementaryView(CollectionElementKind::sectionHeader, IndexPath { index, 0 }));
        }, Qt::QueuedConnection);
    } else if (const auto& highlighted = route->highlightedProjectIdentifiers) {
        // The listed projects the route names, compared by raw identifier.
        std::vector<IndexPath> paths;
        for (const auto& project : displayedProjects())
            if (highlighted->contains(QString::fromStdString(project->identifier.rawValue)))
                if (const auto path = indexPath(*project))
                    paths.push_back(*path);
        const bool isVisible = m_collectionView && m_collectionView->isAnyItemFullyVisible(paths);
        // Scrolls only when none of them is fully visible already.
        setHighlightedIndexPaths(std::move(paths), !isVisible);
    }
}

void ProjectsViewController::menuNeedsUpdate()
{
    // Outside the sections sorting the menu keeps what it last offered: its entries only act on
    // workspace sections the list shows, so they change nothing there.
    if (projectsSortingType() != 3)
        return;
    // The three lists are rebuilt together: entries share positions with the top-level items, and
    // jump targets with the submenu's items.
    m_contextMenuItems.clear();
    m_contextMenuEntries.clear();
    m_contextMenuJumpTargets.clear();
    if (canExpandAllSections()) {
        m_contextMenuItems.push_back(MenuItem::item(QStringLiteral("Expand All Sections")));
        m_contextMenuEntries.push_back(ContextMenuEntry::expandAll);
    }
    if (canCollapseAllSections()) {
        m_contextMenuItems.push_back(MenuItem::item(QStringLiteral("Collapse All Sections")));
        m_contextMenuEntries.push_back(ContextMenuEntry::collapseAll);
    }
    // Every section of the workspace but its first, the bucket "Individual Projects" stands for.
    const auto organization = m_source.isPersonal() ? nullptr : workspace();
    std::vector<MenuItem> jumps;
    if (organization && organization->sections())
        for (std::size_t p = 1; p < organization->sections()->size(); ++p)
            if (const auto& section = (*organization->sections())[p]) {
                jumps.push_back(MenuItem::item(menuText(QString::fromStdString(section->name))));
                m_contextMenuJumpTargets.push_back(section->identifier);
            }
    if (!jumps.empty()) {
        m_contextMenuItems.push_back(MenuItem::menu(QStringLiteral("Jump To"), std::move(jumps)));
        m_contextMenuEntries.push_back(ContextMenuEntry::jumpTo);
    }
}

QString ProjectsViewController::jumpMenuTitle()
{
    return QStringLiteral("Jump contextual menu");
}

void ProjectsViewController::showContextMenu(const QPoint& point)
{
    menuNeedsUpdate();
    if (m_contextMenuItems.empty() || !m_collectionView)
        return;
    m_contextMenu = std::make_unique<MenuController>(m_contextMenuItems);
    // The "Jump To" submenu gets its window title.
    for (std::size_t i = 0; i < m_contextMenuEntries.size() && i < std::size_t(m_contextMenu->items().size()); ++i)
        if (m_contextMenuEntries[i] == ContextMenuEntry::jumpTo && m_contextMenu->items()[qsizetype(i)]->menu())
            m_contextMenu->items()[qsizetype(i)]->menu()->setWindowTitle(jumpMenuTitle());
    m_contextMenu->popUp(point, m_collectionView, this,
        [this](int index, std::optional<std::vector<int>> path) { performContextMenuItem(index, path); });
}

void ProjectsViewController::performContextMenuItem(int index, const std::optional<std::vector<int>>& path)
{
    // A choice in a submenu comes with a path whose first index is the top-level entry, and index
    // is then the position inside the submenu; a plain entry comes with index alone.
    const int top = path && !path->empty() ? path->front() : index;
    if (top < 0 || top >= int(m_contextMenuEntries.size()))
        return;
    switch (m_contextMenuEntries[std::size_t(top)]) {
    case ContextMenuEntry::expandAll:
        expandAllSections();
        break;
    case ContextMenuEntry::collapseAll:
        collapseAllSections();
        break;
    case ContextMenuEntry::jumpTo:
        if (path && !path->empty() && index >= 0 && index < int(m_contextMenuJumpTargets.size()))
            jumpToSection(m_contextMenuJumpTargets[std::size_t(index)]);
        break;
    }
}

void ProjectsViewController::openBarrel(BarrelItem*, const Quendle::Barrel& barrel)
{
    const auto lookup = barrels().barrel(barrel.identifier);
    auto project = lookup ? std::dynamic_pointer_cast<Quendle::Project>(lookup->barrel) : nullptr;
    if (!project)
        return;
    // The selection's first path tells whether the card was opened from the pinned area, which the
    // event reports as "Pinned".
    const bool fromPinned = [&] {
        if (!m_collectionView || !m_hasFocusArea)
            return false;
        const auto selection = m_collectionView->selectedIndexPaths();
        return !selection.empty() && selection.front().section == 0;
    }();
    // Tracked even when openProject declines, for example for a project to join.
    openProject(project, false, nullptr);
    QVariantMap properties;
    if (fromPinned)
        properties.insert(QStringLiteral("from"), QStringLiteral("Pinned"));
    track(QStringLiteral("Navigated to project"), properties);
}

void ProjectsViewController::performMenuChoice(BarrelItem*, const Quendle::Barrel& barrel, const BarrelCardMenu::Choice& choice, QPoint)
{
    switch (choice.action) {
    case BarrelCardAction::copyWebLink:
    case BarrelCardAction::copyAppURI:
        copyCardLink(barrel, choice.action == BarrelCardAction::copyAppURI);
        break;
    case BarrelCardAction::leave:
        leaveProject(barrel);
        break;
    case BarrelCardAction::activate:
    case BarrelCardAction::archive:
        changeArchiveState(barrel, choice.action == BarrelCardAction::archive);
        break;
    case BarrelCardAction::moveToSection:
        moveSelectedProjects(barrel, choice.section);
        break;
    case BarrelCardAction::removeFromSection:
        moveSelectedProjects(barrel, std::nullopt);
        break;
    case BarrelCardAction::newSectionFromSelection: {
        // The selected cards, or the clicked one when it is not among them.
        auto projects = selectedProjects();
        if (std::none_of(projects.begin(), projects.end(), [&](const auto& selected) { return selected && selected->identifier == barrel.identifier; }))
            if (const auto lookup = barrels().barrel(barrel.identifier); lookup && lookup->barrel)
                projects = { lookup->barrel };
        m_sectionHeaders->createSection(projects);
        break;
    }
    case BarrelCardAction::join: {
        join(nullptr, barrel);
        break;
    }
    default:
        break;
    }
}

// The invitation, copy, transfer and delete sheets belong to other windows that this list does
// not have yet: their entries are left out rather than offered and ignored.
std::vector<BarrelCardAction> ProjectsViewController::unavailableMenuActions() const
{
    return { BarrelCardAction::invite, BarrelCardAction::makeCopy, BarrelCardAction::transferOwnership,
        BarrelCardAction::changeParentStyleguide, BarrelCardAction::deleteBarrel };
}

// The project a card action works on (the first selected one; the clicked card's when nothing is
// selected), when the user's own role in it permits the action (not the workspace role).
std::shared_ptr<Quendle::Barrel> ProjectsViewController::permittedCardTarget(
    const Quendle::Barrel& clicked, MemberAction action) const
{
    const auto selected = selectedProjects();
    const auto lookup = barrels().barrel(selected.empty() ? clicked.identifier : selected.front()->identifier);
    const auto user = signedInUser();
    if (!lookup || !lookup->barrel || !user)
        return nullptr;
    const Quendle::User signedIn(*user);
    // The check uses the user's own role in the barrel; the user object is built from the
    // identifier alone.
    return isActionPermitted(action, &signedIn, *lookup->barrel) ? lookup->barrel : nullptr;
}

// Asks before leaving, then rebuilds the list whatever the outcome.
void ProjectsViewController::leaveProject(const Quendle::Barrel& clicked)
{
    const auto target = permittedCardTarget(clicked, MemberAction::leave);
    if (!target)
        return;
    const QString name = QString::fromStdString(target->name);
    QPointer<ProjectsViewController> guard(this);
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = QStringLiteral("Leave “%1”?").arg(name);
    alert.buttonTitles = { QStringLiteral("Leave"), QStringLiteral("Cancel") };
    Dialogs::shared().showAlert(viewIfLoaded() ? viewIfLoaded()->window() : nullptr, alert, this,
        [guard, target, name](int button) {
            if (!guard || button != 0)
                return;
            guard->barrels().leaveBarrel(target, [guard, name](const std::optional<Error>& error) {
                if (!guard)
                    return;
                if (error)
                    showErrorAlert(guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr,
                        QStringLiteral("Leaving “%1” failed").arg(name), *error, guard);
                else
                    Toast::showFrom(*guard, QStringLiteral("You've left this project"));
                // Rebuilt after success and failure alike.
                guard->reloadProjects(false, false);
            });
        });
}

void ProjectsViewController::changeArchiveState(const Quendle::Barrel& clicked, bool archives)
{
    const auto target = permittedCardTarget(clicked, MemberAction::archive);
    if (!target)
        return;
    const QString name = QString::fromStdString(target->name);
    QPointer<ProjectsViewController> guard(this);
    const auto finished = [guard, name, archives](const std::optional<Error>& error) {
        if (!guard)
            return;
        if (error)
            showErrorAlert(guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr,
                (archives ? QStringLiteral("Archiving “%1” failed") : QStringLiteral("Activating “%1” failed")).arg(name),
                *error, guard);
        else
            guard->track(archives ? QStringLiteral("Archived project") : QStringLiteral("Activated project"));
        guard->reloadProjects(false, false);
    };
    // Activating goes through at once; archiving asks first.
    if (!archives) {
        barrels().activateBarrel(target, finished);
        return;
    }
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = QStringLiteral("Archive “%1”?").arg(name);
    alert.buttonTitles = { QStringLiteral("Archive"), QStringLiteral("Cancel") };
    Dialogs::shared().showAlert(viewIfLoaded() ? viewIfLoaded()->window() : nullptr, alert, this,
        [guard, target, finished](int button) {
            if (guard && button == 0)
                guard->barrels().archiveBarrel(target, finished);
        });
}

// Moves the selection, or the clicked card when it is not selected, to a workspace section; no
// section means the workspace's first, default one.
void ProjectsViewController::moveSelectedProjects(const Quendle::Barrel& clicked, const std::optional<Quendle::Identifier>& section)
{
    const auto organization = workspace();
    if (!organization || !organization->sections() || organization->sections()->empty())
        return;
    std::vector<IndexPath> dragged = m_collectionView ? m_collectionView->selectedIndexPaths() : std::vector<IndexPath> {};
    const auto clickedPath = indexPath(clicked);
    if (clickedPath && std::find(dragged.begin(), dragged.end(), *clickedPath) == dragged.end())
        dragged = { *clickedPath };
    // Pinned cards and items without a barrel are left out.
    std::erase_if(dragged, [this](const IndexPath& path) { return !barrel(path) || (m_hasFocusArea && path.section == 0); });
    if (dragged.empty())
        return;
    const auto& target = section ? *section : organization->sections()->front()->identifier;
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        if (!m_sections[i].localIdentifier.isLocal() && m_sections[i].localIdentifier == target) {
            // The cards go to the end of the target section.
            const IndexPath destination { int(i), m_sections[i].numberOfItems() };
            QPointer<ProjectsViewController> guard(this);
            const auto move = [guard, dragged, destination] {
                if (guard)
                    guard->moveProjects(dragged, destination, QStringLiteral("Moving project to workspace section failed"));
            };
            const auto profile = memberProfile();
            if (!profile)
                return;
            // A restricted member is asked only when the move would empty a section they see,
            // which confirmMovingProjectsOutOfSections checks.
            if (profile->isRestricted.value_or(false) && preferences().warnsBeforeMovingProject(preferencesKey()))
                confirmMovingProjectsOutOfSections(dragged, move);
            else
                move();
            return;
        }
}

void ProjectsViewController::join(BarrelItem*, const Quendle::Barrel& barrel)
{
    const auto lookup = barrels().barrel(barrel.identifier);
    auto project = lookup ? std::dynamic_pointer_cast<Quendle::Project>(lookup->barrel) : nullptr;
    if (!project)
        return;
    QPointer<ProjectsViewController> guard(this);
    const QString name = QString::fromStdString(project->name);
    addMember(barrels(), project, MemberInvitation {}, [guard, project, name](const auto&, const std::optional<Error>& error) {
        if (error) {
            showErrorAlert(guard && guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr,
                QStringLiteral("Joining “%1” failed").arg(name), *error, guard);
            return;
        }
        if (!guard)
            return;
        guard->track(QStringLiteral("Joined project"));
        guard->reloadProjects(false, false);
        // The route a non-member's open postponed is taken and cleared; the project opens as
        // recently joined.
        guard->openProject(project, true, std::exchange(guard->m_postponedRoute, nullptr));
    });
}

std::vector<std::shared_ptr<Quendle::WorkflowStatus>> ProjectsViewController::assignableWorkflowStatuses() const
{
    auto choices = workflowStatusChoices();
    choices.erase(choices.begin()); // "All" filters; it is no status of a project
    return choices;
}

void ProjectsViewController::showWorkflowStatuses(BarrelItem*, const Quendle::Barrel& barrel, QWidget* sourceView)
{
    const auto organization = workspace();
    const auto lookup = barrels().barrel(barrel.identifier);
    if (!organization || !organization->workflowStatuses || !lookup || !lookup->barrel || !sourceView)
        return;
    const auto choices = assignableWorkflowStatuses();
    std::vector<MenuItem> items;
    for (const auto& status : choices) {
        // "No status" is current for a project without status; other entries match by identifier.
        const bool isCurrent = isNoWorkflowStatus(status.get()) ? !barrel.workflowStatus
                                                                : barrel.workflowStatus && barrel.workflowStatus->identifier == status->identifier;
        items.push_back(MenuItem::item(menuText(QString::fromStdString(status->name)), isCurrent));
    }
    auto target = lookup->barrel;
    const auto user = signedInUser();
    const std::optional<Quendle::User> signedIn = user ? std::optional<Quendle::User>(Quendle::User(*user)) : std::nullopt;
    // Permission comes from the user's role in the project itself.
    if (!signedIn || !isActionPermitted(MemberAction::manageWorkflowStatuses, &*signedIn, *target)) {
        // The project role does not allow it: the workspace role explains why, when there is one.
        const auto profile = memberProfile();
        const auto message = profile && profile->role
            ? roleRestrictionMessage(MemberAction::manageWorkflowStatuses, *profile->role)
            : std::nullopt;
        if (!message)
            return;
        auto* hint = new ProjectsListHintView;
        ProjectsListHintView::Content content;
        // The role message carries a %@ slot, filled with the action.
        content.description = QString(*message).replace(QStringLiteral("%@"), QStringLiteral("change project status."));
        hint->update(content);
        m_workflowStatusHintPopover = showHintPopover(hint, sourceView);
        if (m_workflowStatusHintPopover)
            connect(hint, &ProjectsListHintView::hideClicked, m_workflowStatusHintPopover.data(), &QWidget::close);
        return;
    }
    // An injected picker replaces the menu, with this project as its target.
    if (m_services.showWorkflowStatuses) {
        QPointer<ProjectsViewController> guard(this);
        WorkflowStatusRequest request { organization, target, nullptr, workflowStatusCounts(), sourceView,
            [guard, target](const std::shared_ptr<Quendle::WorkflowStatus>& status) {
                if (guard && status)
                    guard->changeWorkflowStatus(target, status);
            } };
        m_services.showWorkflowStatuses(std::move(request));
        return;
    }
    m_statusMenu = std::make_unique<MenuController>(items);
    m_statusMenu->popUp(QPoint(0, sourceView->height()), sourceView, this, [this, choices, target](int index, auto) {
        if (index >= 0 && std::size_t(index) < choices.size())
            changeWorkflowStatus(target, choices[std::size_t(index)]);
    });
}

void ProjectsViewController::changeWorkflowStatus(
    const std::shared_ptr<Quendle::Barrel>& barrel, const std::shared_ptr<Quendle::WorkflowStatus>& status)
{
    if (!barrel || !status)
        return;
    // The status it has already; "No status" is compared as the pseudo status it is, so that
    // picking it for a project without status still sends the removal.
    if (barrel->workflowStatus && barrel->workflowStatus->identifier == status->identifier)
        return;
    // "No status" is sent as null, which the completion reports as a removal.
    const bool removes = isNoWorkflowStatus(status.get());
    QPointer<ProjectsViewController> guard(this);
    barrels().changeWorkflowStatus(barrel, removes ? nullptr : status,
        [guard, removes, status](const std::optional<Error>& error) {
            if (error) {
                showErrorAlert(guard && guard->viewIfLoaded() ? guard->viewIfLoaded()->window() : nullptr,
                    removes ? QStringLiteral("Removing project status failed") : QStringLiteral("Setting project status failed"),
                    *error, guard);
                return;
            }
            // Tracked only in a workspace, with the status and a count of one.
            if (!guard || !guard->workspace())
                return;
            auto properties = workflowStatusTrackingProperties(*status);
            properties.insert(QStringLiteral("Project Count"), 1);
            guard->track(removes ? QStringLiteral("Remove project status") : QStringLiteral("Set project status"), properties);
        });
}

// Restarts the full interval, but only while a search is running.
void ProjectsViewController::restartSearchResetTimer()
{
    if (m_searchResetTimer.isActive())
        m_searchResetTimer.start();
}

// --- Header, search and keys ---

void ProjectsViewController::headerViewControllerDidSelectSortingKind(HeaderViewController*, const HeaderViewController::SortingKind& kind)
{
    using Kind = HeaderViewController::SortingKind::Kind;
    // The inverse of sortingKindOf: created and any unlisted kind store 0.
    qint64 value = 0;
    switch (kind.kind()) {
    case Kind::lastUpdated:
        value = 1;
        break;
    case Kind::name:
        value = 2;
        break;
    case Kind::sections:
        value = 3;
        break;
    default:
        value = 0;
        break;
    }
    const auto key = preferencesKey();
    // Written only when it changes.
    if (preferences().projectsSortingType(key) != value)
        preferences().setValue(value, QStringLiteral("ProjectsSortingType"), key);
    reloadProjects(false, false);
}

void ProjectsViewController::headerViewControllerDidSearch(HeaderViewController*, const QString& text)
{
    // Each edit restarts the idle timer; a search is tracked once per new non-empty text.
    if (!text.isEmpty()) {
        m_searchResetTimer.start();
        m_shouldTrackSearchEvent = text != m_query;
    } else {
        m_searchResetTimer.stop();
        m_shouldTrackSearchEvent = false;
    }
    m_query = text;
    reloadProjects(false, false);
    if (m_shouldTrackSearchEvent) {
        m_shouldTrackSearchEvent = false;
        // hasResult reads the rebuilt list, so it reflects this query.
        track(QStringLiteral("Filtered by search term"),
            { { QStringLiteral("source"), QStringLiteral("Workspace - Projects") }, { QStringLiteral("searchTerm"), m_query },
                { QStringLiteral("hasResult"), !displayedProjects().empty() },
                { QStringLiteral("sortedBy"),
                    ProjectsListContent::sortingEventName(preferences().projectsSortingType(preferencesKey()), m_source.isPersonal()) } });
    }
}

std::vector<MenuItem> ProjectsViewController::headerViewControllerAdditionalSortingMenuItems(HeaderViewController*)
{
    // One extra sorting menu entry, checked while archived projects show.
    return { MenuItem::item(QStringLiteral("Show Archived Projects"), preferences().showsArchivedProjects(preferencesKey())) };
}

void ProjectsViewController::headerViewControllerDidSelectAdditionalMenuItem(HeaderViewController*, const MenuItem&, int index)
{
    if (index != 0)
        return;
    const auto key = preferencesKey();
    // Flips the stored choice for this workspace.
    preferences().setValue(!preferences().showsArchivedProjects(key), QStringLiteral("ShowArchivedProjects"), key);
    reloadProjects(false, false);
}

void ProjectsViewController::headerViewControllerDidCancelSearch(HeaderViewController*)
{
    if (m_collectionView)
        m_collectionView->setFocus(Qt::OtherFocusReason);
}

void ProjectsViewController::headerViewControllerDidMoveDown(HeaderViewController*)
{
    if (!m_collectionView)
        return;
    // Laid out first, so the visible cells match the current list before the first is selected.
    m_collectionView->layoutIfNeeded();
    const auto cells = m_collectionView->visibleCells();
    if (cells.empty())
        return;
    m_collectionView->setFocus(Qt::OtherFocusReason);
    m_collectionView->setSelectedIndexPaths({ cells.front()->indexPath() });
}

// Runs when the idle timer fires: clears the search field and, when a query was set, rebuilds the
// list.
void ProjectsViewController::resetSearch()
{
    m_searchResetTimer.stop();
    m_header->resetSearch();
    if (!m_query.isEmpty()) {
        m_query.clear();
        reloadProjects(false, false);
    }
}

bool ProjectsViewController::handleKeyDown(QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+F, which Qt reports for Command on macOS, moves focus to the search field.
    if (event->key() == Qt::Key_F && modifiers == Qt::ControlModifier) {
        m_header->searchTextField()->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    // Return or Enter opens the first selected project when it is active.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        const auto selected = selectedProjects();
        if (selected.empty())
            return false;
        auto project = std::dynamic_pointer_cast<Quendle::Project>(selected.front());
        if (!project || project->status != Quendle::Barrel::Status::active)
            return false;
        openBarrel(nullptr, *project);
        return true;
    }
    return false;
}

// --- Change notifications ---

void ProjectsViewController::observeChanges()
{
    // Observations use the barrel controller's notification center, whether shared or injected.
    NotificationCenter& center = barrels().notificationCenter();
    setNotificationCenter(center);
    auto& observers = notificationObservers();
    QPointer<ProjectsViewController> guard(this);
    observers.observe({ BarrelController::projectsDidChangeNotification }, nullptr, this, [this](const Notification& notification) {
        // Only changes posted for this source rebuild the list, compared with
        // BarrelSource::interned of it.
        if (notification.object == BarrelSource::interned(m_source)) {
            reloadProjects(false, true);
        }
    });
    observers.observe({ BarrelController::focusBarrelsDidChangeNotification }, nullptr, this, [this](const Notification& notification) {
        if (notification.object != BarrelSource::interned(m_source))
            return;
        // A change without a type counts as a reload.
        const int type = int(ModelChangeNotification::changeType(notification).value_or(ChangeType::reload));
        const QVariant child = notification.userInfo.value(QLatin1String(ModelChangeNotification::childKey));
        std::shared_ptr<Quendle::Barrel> barrel;
        // The child arrives as an address: it is matched against the pinned cards shown, then
        // against the controller's current pins, so a removed pin is still found.
        if (child.isValid()) {
            const void* address = child.value<const void*>();
            // The pinned card as it was before the change, else the loaded barrel of that address.
            if (m_hasFocusArea && !m_sections.empty())
                for (const auto& pinned : m_sections[0].barrels())
                    if (pinned.get() == address)
                        barrel = pinned;
            if (!barrel) {
                const auto pinnedBySource = barrels().focusBarrelItemsBySource();
                if (auto items = pinnedBySource.find(m_source); items != pinnedBySource.end())
                    for (const auto& pinned : items->second)
                        if (pinned.barrel.get() == address)
                            barrel = pinned.barrel;
            }
        }
        focusBarrelsDidChange(type, barrel);
    });
    observers.observe({ workflowStatusesDidChangeNotification }, nullptr, this, [this](const Notification& notification) {
        const auto organization = workspace();
        if (!organization || notification.object != organization.get())
            return;
        const auto type = ModelChangeNotification::changeType(notification);
        const QVariant child = notification.userInfo.value(QLatin1String(ModelChangeNotification::childKey));
        // The status the list filters by went away: the filter falls back to "All".
        if (type == ChangeType::remove && child.isValid() && child.value<const void*>() == m_selectedWorkflowStatus.get()) {
            setSelectedWorkflowStatus(allWorkflowStatus());
            return;
        }
        // A reload of the statuses refreshes the header's status button.
        if (type == ChangeType::reload)
            updateHeader();
    });
    observers.observe({ QStringLiteral("BarrelDidChangeNotification"), QStringLiteral("BarrelMembersDidChangeNotification"),
                          QStringLiteral("WorkflowStatusDidChangeNotification"),
                          OrganizationController::sectionsDidChangeNotification,
                          OrganizationController::sectionIdentifiersDidChangeNotification,
                          OrganizationController::organizationDidChangeNotification,
                          OrganizationController::organizationUserRoleDidChangeNotification,
                          QStringLiteral("OrganizationSectionDidChangeNotification") },
        nullptr, this, [this](const Notification&) {
            // Wider model changes rebuild the list and the elevator once loading has succeeded.
            if (m_status == Status::succeeded) {
                reloadProjects(false, true);
                updateElevator();
            }
        });
    // What the cards and headers show of the signed-in user, a project's styleguide link and a
    // section's links; other changes of these objects leave the list as it is.
    const QString userDidChange = QString::fromLatin1(UserController::userDidChangeNotification);
    observers.observe({ userDidChange, BarrelController::projectDidChangeNotification, organizationSectionLinkDidChangeNotification },
        nullptr, this, [this, userDidChange](const Notification& notification) {
            if (m_status != Status::succeeded)
                return;
            const QStringList paths = ModelChangeNotification::keyPaths(notification).value_or(QStringList());
            // True when the notification's key paths name any of these.
            const auto changes = [&paths](std::initializer_list<const char*> names) {
                return std::any_of(names.begin(), names.end(), [&paths](const char* name) { return paths.contains(QLatin1String(name)); });
            };
            // User changes count for the profile fields shown, project changes for styleguideLink,
            // and section link changes for name and url.
            const bool shown = notification.name == userDidChange
                ? changes({ "email", "username", "fullName", "emotar", "avatarURL", "profession" })
                : notification.name == BarrelController::projectDidChangeNotification ? changes({ "styleguideLink" })
                                                                                      : changes({ "name", "url" });
            if (shown)
                reloadProjects(false, true);
        });
}

} // namespace Moxary
