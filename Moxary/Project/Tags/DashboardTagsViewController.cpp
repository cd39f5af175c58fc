/*
 * Shows a project's tag groups as a vertical stack of group views, with a reusable onboarding tip
 * and an add-group row below them, and turns clicks, drags, context menus and popovers into
 * request signals. setActionEnvironment connects those signals to the project's model actions:
 * failures raise an alert, successes are tracked, and the project's tag notifications trigger a
 * rebuild. reloadTagGroups rebuilds every group view from the project, the shared selection in
 * m_selectedTags and the edit rights, so selection changes and notifications end in a full rebuild
 * rather than in edits to existing views. Drag state is held in the dragging members between a
 * drag's start and endDragging. The open tag menu's entries are kept in m_tagMenuEntries so that a
 * chosen index maps back to an entry.
 */
#include "DashboardTagsViewController.h"

#include "ManageTagGroupViewController.h"
#include "TagGroupMembersViewController.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Controllers/Organizations/Project+TagActions.h>
#include <Moxary/Controllers/Organizations/Project+TagGroupActions.h>
#include <Moxary/Controllers/Organizations/Project+TagGroupEvents.h>
#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Controllers/Organizations/TagSuggestions.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Dashboard/Common/ColorTagView.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QHBoxLayout>
#include <QMenu>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

// The QSettings key whose value is the list of hint names the user has dismissed.
const QString dismissedHintsKey = QStringLiteral("DismissedHints");

// Skips null groups and sorts the rest by their order field. The stable sort keeps groups with
// equal order in the project's listing order. The result is empty when the project has no group
// list.
std::vector<std::shared_ptr<Quendle::TagGroup>> sortedTagGroups(const Quendle::Project& project)
{
    std::vector<std::shared_ptr<Quendle::TagGroup>> groups;
    if (const auto& all = project.tagGroups()) {
        for (const auto& group : *all) {
            if (group)
                groups.push_back(group);
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    return groups;
}

// Uses the group's ordered tag list when orderedTags yields one. Otherwise it resolves the group's
// tag identifiers against the project.
std::vector<std::shared_ptr<Quendle::Tag>> tagsOf(const Quendle::Project& project, const Quendle::TagGroup& group)
{
    if (const auto ordered = orderedTags(group))
        return *ordered;
    return tags(project, group.tagIdentifiers);
}

} // namespace

namespace {

// A linear search by identifier. It returns null when there is no project, no group list or no
// matching group. Callers use it to look groups up again at the moment they act.
std::shared_ptr<Quendle::TagGroup> projectTagGroup(const Quendle::Project* project, const Quendle::Identifier& identifier)
{
    if (!project || !project->tagGroups())
        return nullptr;
    for (const auto& group : *project->tagGroups()) {
        if (group && group->identifier == identifier)
            return group;
    }
    return nullptr;
}

} // namespace

// Both closures open QSettings on each call, so a dismissal is seen by the very next check. Hiding
// a name that is already listed leaves the list unchanged instead of adding it twice.
DashboardTagsViewController::Hints DashboardTagsViewController::Hints::fromSettings()
{
    return { [](const QString& name) { return !QSettings().value(dismissedHintsKey).toStringList().contains(name); },
        [](const QString& name) {
            QSettings settings;
            QStringList dismissed = settings.value(dismissedHintsKey).toStringList();
            if (!dismissed.contains(name))
                dismissed.append(name);
            settings.setValue(dismissedHintsKey, dismissed);
        } };
}

// The tags onboarding comes first: an editor with that hint allowed and no tag in any group sees
// only the tip, with no groups and no add row. Example: editable, both hints allowed, one group
// holding a tag and a count of 1 gives the groups onboarding, with groups and the add row. A count
// of 2 gives no tip and shows the groups, with the add row only for editors.
DashboardTagsViewController::Layout DashboardTagsViewController::layout(bool isEditable, bool showsEmptyTagsHint,
    bool showsEmptyTagGroupsHint, bool hasGroupedTags, std::size_t tagGroupCount)
{
    using Kind = TagGroupHintView::OnboardingKind;
    if (isEditable && showsEmptyTagsHint && !hasGroupedTags)
        return { Kind::tagsEmptyOnboarding, false, false };
    if (isEditable && showsEmptyTagGroupsHint && tagGroupCount < 2)
        return { Kind::tagGroupsEmptyOnboarding, true, true };
    return { std::nullopt, true, isEditable };
}

TagGroupView::Group DashboardTagsViewController::groupValue(const Quendle::Project& project, const Quendle::TagGroup& tagGroup,
    const std::vector<TagButton::Kind>& selectedTags, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members,
    bool isEditable)
{
    // Builds the value one group view renders: its tags, the current selection, the members and,
    // for editors, suggestion tags.
    TagGroupView::Group group;
    group.identifier = tagGroup.identifier;
    group.name = QString::fromStdString(tagGroup.name);
    using Kind = TagGroupView::Group::Kind;
    // No kind becomes normal, a member kind becomes assignee, and any other kind becomes status.
    group.kind = !tagGroup.kind ? Kind::normal : *tagGroup.kind == Quendle::TagGroup::Kind::member ? Kind::assignee : Kind::status;
    group.tags = tagsOf(project, tagGroup);
    const auto groups = sortedTagGroups(project);
    // Only the first group in sorted order gets the synthetic untagged pill, and it goes in front
    // of that group's tags.
    if (!groups.empty() && groups.front()->identifier == tagGroup.identifier)
        group.tags.insert(group.tags.begin(), TagButton::untaggedTag());
    // Every view receives the whole selection, whichever group the selected tags belong to. Screen
    // tags without a tag object and other kinds are not passed on.
    for (const auto& kind : selectedTags) {
        if (kind.kind == TagButton::Kind::Case::screenTag && kind.tag)
            group.selectedTags.push_back(kind.tag);
        else if (kind.kind == TagButton::Kind::Case::untagged)
            group.selectedTags.push_back(TagButton::untaggedTag());
    }
    group.members = members;
    // Suggestions are built only for editors and only for status or member groups. Plain groups
    // return here without any.
    if (!isEditable || !tagGroup.kind)
        return group;
    // The group's current tag names, passed to both suggestion helpers.
    QStringList existing;
    for (const auto& tag : tagsOf(project, tagGroup))
        existing.append(QString::fromStdString(tag->name));
    if (*tagGroup.kind == Quendle::TagGroup::Kind::status) {
        for (const auto& preset : TagSuggestions::statusSuggestions(existing)) {
            // Each status preset becomes a local, unsaved tag with its own local colour. A click
            // on it later goes to createTagRequested, either through suggestionClicked or through
            // the local-identifier check in tagPillClicked.
            auto color = std::make_shared<Quendle::Color>(Quendle::Identifier::local(), std::nullopt, std::nullopt,
                preset.color.red(), preset.color.green(), preset.color.blue(), preset.color.alphaF());
            group.suggestionTags.push_back(std::make_shared<Quendle::Tag>(Quendle::Identifier::local(), preset.name.toStdString(), std::nullopt, color));
        }
    } else {
        // For member groups, suggestions come from the members' user identifiers, and members
        // without a user are skipped. The suggested tags carry no colour.
        std::vector<Quendle::Identifier> users;
        for (const auto& member : members) {
            if (member && member->user)
                users.push_back(member->user->identifier);
        }
        for (const QString& name : TagSuggestions::memberSuggestionNames(users, existing))
            group.suggestionTags.push_back(std::make_shared<Quendle::Tag>(Quendle::Identifier::local(), name.toStdString(), std::nullopt, nullptr));
    }
    return group;
}

// Hints are read from QSettings here. Model actions only run after setActionEnvironment attaches a
// client and a notification center. Until then the request signals reach outside listeners only.
DashboardTagsViewController::DashboardTagsViewController(std::shared_ptr<Quendle::Project> project,
    std::vector<std::shared_ptr<Quendle::BarrelMember>> members, std::optional<Quendle::Identifier> signedInUser, QWidget* parent)
    : QWidget(parent)
    , m_project(std::move(project))
    , m_members(std::move(members))
    , m_signedInUser(std::move(signedInUser))
    , m_hints(Hints::fromSettings())
{
    setObjectName(QStringLiteral("dashboardTags"));
    setAutoFillBackground(true);
    // The fill is a fixed value once in the palette: put it in again on every appearance switch.
    const auto fillBackground = [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Colors::backgroundColor().resolve());
        setPalette(palette);
    };
    fillBackground();
    // Connected with this widget as context, so the connection ends when the widget is destroyed.
    connect(&Appearance::shared(), &Appearance::changed, this, fillBackground);

    // The group views, the tip and the add row all go into m_stack. The trailing stretch keeps
    // them packed at the top, and the bottom margin of 12 leaves room under the last row.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 0, 0, 12);
    outer->setSpacing(0);
    m_stack = new QVBoxLayout;
    m_stack->setSpacing(0);
    outer->addLayout(m_stack);
    outer->addStretch(1);
    // The border box is a child placed outside the layouts. Only setDrawsBottomBorder shows it and
    // positions it.
    m_borderBox = makeBox({ Colors::separatorColor(), ColorRef(), false, 0, 0, 1 }, this);
    m_borderBox->setFixedHeight(1);
    m_borderBox->hide();

    // A single tip view is reused. reloadTagGroups sets its kind and moves it in and out of the
    // stack.
    m_tipView = new TagGroupHintView(TagGroupHintView::TagGroupKind::status, this);
    m_tipView->hide();
    connect(m_tipView->hideButton(), &Button::clicked, this, &DashboardTagsViewController::hideTip);
    // tagAddedFromTip is this class's own signal, and its handler is attached in
    // setActionEnvironment.
    connect(m_tipView, &TagGroupHintView::didAddTag, this, &DashboardTagsViewController::tagAddedFromTip);

    m_addTagGroupRow = new QWidget(this);
    m_addTagGroupRow->setObjectName(QStringLiteral("addTagGroupRow"));
    auto* row = new QHBoxLayout(m_addTagGroupRow);
    row->setContentsMargins(10, 6, 0, 6);
    m_addTagGroupButton = new Button(m_addTagGroupRow);
    m_addTagGroupButton->setObjectName(QStringLiteral("addTagGroupButton"));
    m_addTagGroupButton->setImage(QStringLiteral("icAddTag"));
    m_addTagGroupButton->setTitle(tr("Add tag group"));
    m_addTagGroupButton->setTitleMarginLeft(6);
    m_addTagGroupButton->setTitleColor(Colors::secondaryLabelColor());
    m_addTagGroupButton->setDrawsBackground(false);
    m_addTagGroupButton->setFixedHeight(24);
    row->addWidget(m_addTagGroupButton);
    row->addStretch(1);
    m_addTagGroupRow->hide();
    // One click has two connections. The outward signal fires first and creation begins second, in
    // connection order.
    connect(m_addTagGroupButton, &Button::clicked, this, &DashboardTagsViewController::addTagGroupClicked);
    connect(m_addTagGroupButton, &Button::clicked, this, &DashboardTagsViewController::beginTagGroupCreation);
}

DashboardTagsViewController::~DashboardTagsViewController() = default;

// Calling this again replaces the previous wiring. Resetting the observers and replacing the
// context object drops the old handlers, because each was connected with m_actionsContext as its
// context. A null client, a null center or no project leaves nothing wired.
void DashboardTagsViewController::setActionEnvironment(NetworkClient* client, NotificationCenter* center)
{
    m_client = client;
    m_center = center;
    m_observers.reset();
    // The requests are wired through a context of their own, dropped with the environment.
    m_actionsContext = std::make_unique<QObject>();
    if (!client || !center || !m_project) {
        m_actionsContext.reset();
        return;
    }
    m_observers = std::make_unique<NotificationObserverCollection>(*center);
    // Tag or group changes posted for this project rebuild the whole column.
    m_observers->addObservers({ ProjectTagNotification::tagsDidChange, ProjectTagNotification::tagGroupsDidChange }, m_project.get(), this,
        [this](const Notification&) { reloadTagGroups(); });

    // Built each time an action runs, from the client and center stored at that moment.
    const auto environment = [this] { return ModelActionEnvironment { *m_client, *m_center, this }; };
    // The alert for a failed step, and the event for a done one.
    const auto outcome = [this](QString failure, QString event, QVariantMap properties = {}) {
        // The completion keeps copies of the messages and properties, so they are still there when
        // the action reports back.
        return [this, failure = std::move(failure), event = std::move(event), properties = std::move(properties)](const std::optional<Error>& error) {
            if (error) {
                showErrorAlert(window(), failure, *error, this);
                return;
            }
            // An empty event name means a success is not tracked. Colour, sort and group updates
            // pass an empty name.
            if (!event.isEmpty())
                Tracker::track(event, properties,
                    Tracker::GroupSource { Tracker::GroupSource::Kind::project, QString::fromStdString(m_project->identifier.rawValue), std::nullopt, std::nullopt });
        };
    };
    // The analytics label for a group kind: unset gives "default", status gives "status", and
    // anything else gives "member".
    const auto groupType = [](const std::optional<Quendle::TagGroup::Kind>& kind) {
        return !kind ? QStringLiteral("default") : *kind == Quendle::TagGroup::Kind::status ? QStringLiteral("status") : QStringLiteral("member");
    };
    connect(this, &DashboardTagsViewController::createTagRequested, m_actionsContext.get(),
        [this, environment, outcome, groupType](const std::shared_ptr<Quendle::Tag>& tag, const Quendle::Identifier& groupIdentifier) {
            // The group is looked up again by identifier. A group that has gone, or a null tag,
            // turns the request into a no-op.
            const auto group = projectTagGroup(m_project.get(), groupIdentifier);
            if (!group || !tag)
                return;
            createTag(m_project, tag, group, {}, environment(),
                outcome(tr("Creating tag failed"), QStringLiteral("Created tag"),
                    { { QStringLiteral("Tag Name"), QString::fromStdString(tag->name) }, { QStringLiteral("Tag Group Name"), QString::fromStdString(group->name) },
                        { QStringLiteral("Tag Group Type"), groupType(group->kind) }, { QStringLiteral("Source"), QStringLiteral("Tag group") } }));
        });
    // Onboarding adds the typed tag to the first group in sorted order. Input that is blank after
    // trimming, or a project with no group, does nothing.
    connect(this, &DashboardTagsViewController::tagAddedFromTip, m_actionsContext.get(), [this, environment, groupType](const QString& typed) {
        const QString name = typed.trimmed();
        const auto groups = sortedTagGroups(*m_project);
        if (name.isEmpty() || groups.empty())
            return;
        const auto group = groups.front();
        auto tag = std::make_shared<Quendle::Tag>(Quendle::Identifier::local(), name.toStdString(), std::nullopt, nullptr);
        const QVariantMap properties { { QStringLiteral("Tag Name"), name }, { QStringLiteral("Tag Group Name"), QString::fromStdString(group->name) },
            { QStringLiteral("Tag Group Type"), groupType(group->kind) }, { QStringLiteral("Source"), QStringLiteral("Onboarding") } };
        createTag(m_project, tag, group, {}, environment(), [this, properties](const std::optional<Error>& error) {
            if (error) {
                showErrorAlert(window(), tr("Adding tag failed"), *error, this);
                return;
            }
            // This handler also rebuilds the column itself after a successful creation, before
            // tracking it.
            reloadTagGroups();
            Tracker::track(QStringLiteral("Created tag"), properties,
                Tracker::GroupSource { Tracker::GroupSource::Kind::project, QString::fromStdString(m_project->identifier.rawValue), std::nullopt, std::nullopt });
        });
    });
    connect(this, &DashboardTagsViewController::tagRenameCommitted, m_actionsContext.get(),
        [this, environment](const std::shared_ptr<Quendle::Tag>& tag, const QString& name) {
            // The tag is captured as a shared pointer, so the alert reads the tag's name after the
            // action has run, alongside the name that was requested.
            renameTag(m_project, tag, name.toStdString(), environment(), [this, tag, name](const std::optional<Error>& error) {
                if (error) {
                    // The rename is undone by now: the tag's name is the old one again.
                    showErrorAlert(window(), QStringLiteral("Renaming tag “") + QString::fromStdString(tag->name) + QStringLiteral("” to “") + name
                            + QStringLiteral("” failed"), *error, this);
                    return;
                }
                Tracker::track(QStringLiteral("Renamed tag"), {},
                    Tracker::GroupSource { Tracker::GroupSource::Kind::project, QString::fromStdString(m_project->identifier.rawValue), std::nullopt, std::nullopt });
            });
        });
    connect(this, &DashboardTagsViewController::deleteTagRequested, m_actionsContext.get(), [this, environment, outcome](const std::shared_ptr<Quendle::Tag>& tag) {
        // The alert text takes the tag's name when the completion is built, before the deletion
        // runs.
        deleteTag(m_project, tag, environment(),
            outcome(QStringLiteral("Deleting tag “") + QString::fromStdString(tag->name) + QStringLiteral("” failed"), QStringLiteral("Deleted tag")));
    });
    connect(this, &DashboardTagsViewController::tagColorChangeRequested, m_actionsContext.get(),
        [this, environment, outcome](const std::shared_ptr<Quendle::Tag>& tag, const QColor& picked) {
            // The picked colour is scaled from 0–1 to 0–255 and rounded. For example, a redF of
            // 0.5 gives 127.5, which rounds to 128. Alpha stays in the 0–1 range.
            auto color = std::make_shared<Quendle::Color>(Quendle::Identifier::local(), std::nullopt, std::nullopt, std::round(picked.redF() * 255),
                std::round(picked.greenF() * 255), std::round(picked.blueF() * 255), picked.alphaF());
            updateColor(m_project, tag, color, environment(), outcome(tr("Changing tag color failed"), QString()));
        });
    connect(this, &DashboardTagsViewController::tagsOrderRequested, m_actionsContext.get(),
        [this, environment, outcome](const std::shared_ptr<Quendle::TagGroup>& group, Quendle::TagGroup::TagsOrderBy order) {
            updateTagsOrder(m_project, group, order, environment(), outcome(tr("Sorting tags failed"), QString()));
        });
    connect(this, &DashboardTagsViewController::moveTagRequested, m_actionsContext.get(),
        [this, environment, outcome](const std::shared_ptr<Quendle::Tag>& tag, int index, const std::shared_ptr<Quendle::TagGroup>& group,
            const std::shared_ptr<Quendle::TagGroup>& from) {
            // The source group may be null when it could not be found at drag start. The tracked
            // source name is then empty.
            reorderTag(m_project, tag, index, group, environment(),
                outcome(tr("Moving tag failed"), QStringLiteral("Reordered tag"),
                    { { QStringLiteral("From Tag Group Name"), from ? QString::fromStdString(from->name) : QString() },
                        { QStringLiteral("To Tag Group Name"), QString::fromStdString(group->name) }, { QStringLiteral("Tag Name"), QString::fromStdString(tag->name) } }));
        });
    connect(this, &DashboardTagsViewController::reorderTagGroupRequested, m_actionsContext.get(),
        [this, environment, outcome](const std::shared_ptr<Quendle::TagGroup>& group, int to) {
            // to is the target position worked out by tagGroupDrop, counted in the sorted order
            // from before the move.
            reorderTagGroup(m_project, group, to, environment(),
                outcome(tr("Reordering tag group failed"), QStringLiteral("Reordered tag group"),
                    { { QStringLiteral("To"), to }, { QStringLiteral("Tag Group Name"), QString::fromStdString(group->name) } }));
        });
    connect(this, &DashboardTagsViewController::createTagGroupRequested, m_actionsContext.get(),
        [this, environment, outcome, groupType](const QString& name, std::optional<Quendle::TagGroup::Kind> kind, std::optional<bool> flag) {
            // A new group starts with a local identifier, an empty string field, no tags and no
            // sort order.
            auto group = std::make_shared<Quendle::TagGroup>(Quendle::Identifier::local(), name.toStdString(), kind, std::string(), flag,
                std::vector<Quendle::Identifier> {}, Quendle::TagGroup::TagsOrderBy::none);
            createTagGroup(m_project, group, environment(),
                outcome(tr("Creating tag group failed"), QStringLiteral("Created tag group"),
                    { { QStringLiteral("Tag Group Name"), name }, { QStringLiteral("Tag Group Type"), groupType(kind) } }));
        });
    connect(this, &DashboardTagsViewController::updateTagGroupRequested, m_actionsContext.get(),
        [this, environment, outcome](const std::shared_ptr<Quendle::TagGroup>& group, const QString& name, std::optional<bool> flag) {
            updateTagGroup(m_project, group, name.toStdString(), flag, environment(), outcome(tr("Updating tag group failed"), QString()));
        });
    connect(this, &DashboardTagsViewController::deleteTagGroupRequested, m_actionsContext.get(),
        [this, environment, outcome](const std::shared_ptr<Quendle::TagGroup>& group) {
            deleteTagGroup(m_project, group, environment(),
                outcome(tr("Deleting tag group failed"), QStringLiteral("Deleted tag group"), { { QStringLiteral("Tag Group Name"), QString::fromStdString(group->name) } }));
        });
}

// Opens the member picker for a member group and turns the chosen member into a tag request.
void DashboardTagsViewController::showMemberPicker(TagGroupView* view)
{
    const TagGroupView::Group group = view->group();
    std::vector<Quendle::Identifier> assigned;
    for (const auto& tag : group.tags) {
        // Members already in the group are read from the tag names, which take the form '@' plus a
        // user identifier (see below), with the first character stripped. For example, "@u42"
        // gives "u42". One-character names and the untagged pill are skipped.
        if (tag && tag->name.size() > 1 && tag->identifier != TagButton::untaggedTag()->identifier)
            assigned.emplace_back(tag->name.substr(1));
    }
    // A blank local tag that the picker fills in and hands back with the chosen member.
    auto tag = std::make_shared<Quendle::Tag>(Quendle::Identifier::local(), std::string(), std::nullopt, nullptr);
    auto* picker = new TagGroupMembersViewController(std::make_unique<TagGroupMembersViewModel>(assigned, tag, group, m_members));
    // Kept so that typing in the group view can drive the picker's search and Return can pick a
    // member.
    m_membersViewController = picker;
    auto* popover = new Popover(this);
    // The popover deletes itself once it is closed.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(picker);
    const Quendle::Identifier identifier = group.identifier;
    connect(picker, &TagGroupMembersViewController::memberChosen, this,
        [this, popover, identifier](const std::shared_ptr<Quendle::User>& user, const std::shared_ptr<Quendle::Tag>& chosenTag, const TagGroupView::Group&) {
            popover->dismiss();
            if (!user || !chosenTag)
                return;
            // The chosen member becomes a tag named '@' plus the user identifier, the same form
            // read back above.
            chosenTag->name = "@" + user->identifier.rawValue;
            Q_EMIT createTagRequested(chosenTag, identifier);
        });
    // Anchored to the view's add button when it has one, otherwise to the view itself.
    popover->showFor(view->addTagButton() ? static_cast<QWidget*>(view->addTagButton()) : view, Qt::BottomEdge);
}

TagGroupMembersViewController* DashboardTagsViewController::membersViewController() const { return m_membersViewController; }

ManageTagGroupViewController* DashboardTagsViewController::tagGroupEditor() const
{
    // The held editor cast to its type, or null when none is held.
    return qobject_cast<ManageTagGroupViewController*>(m_tagGroupEditor.data());
}

void DashboardTagsViewController::setDrawsBottomBorder(bool draws)
{
    m_drawsBottomBorder = draws;
    m_borderBox->setVisible(draws);
    // Draws the line on the bottom pixel row, across the widget's full width at the time of the
    // call.
    m_borderBox->setGeometry(0, height() - 1, width(), 1);
}

bool DashboardTagsViewController::isEditable() const
{
    // Editing needs a signed-in user who appears among the members. The first member matching that
    // user decides, through its role's right to manage screens. No user, or no matching member,
    // means read-only.
    if (!m_signedInUser)
        return false;
    for (const auto& member : m_members) {
        if (member && member->user && member->user->identifier == *m_signedInUser)
            return isActionPermitted(MemberAction::manageScreens, member->role);
    }
    return false;
}

// The count shown while a pill is hovered: screens carrying the tag, or screens with no tag for
// the untagged pill. Any other kind, or a missing project, gives 0.
int DashboardTagsViewController::screenCount(const TagButton::Kind& kind) const
{
    if (!m_project)
        return 0;
    if (kind.kind == TagButton::Kind::Case::screenTag && kind.tag)
        return TagSuggestions::screenCount(m_project->screensByIdentifier(), kind.tag->identifier);
    if (kind.kind == TagButton::Kind::Case::untagged)
        return TagSuggestions::screenCount(m_project->screensByIdentifier(), std::nullopt);
    return 0;
}

void DashboardTagsViewController::hideTip()
{
    // Records the tip's current kind as dismissed, then rebuilds so that the layout can move on to
    // the next case.
    if (m_hints.hide)
        m_hints.hide(TagGroupHintView::hintName(m_tipView->kind()));
    reloadTagGroups();
}

// Rebuilds from scratch. Old group views are taken out and deleted, and the tip and add row are
// taken out of the stack. Then everything is added back in order: groups first, then the tip, then
// the add row.
void DashboardTagsViewController::reloadTagGroups()
{
    for (TagGroupView* view : m_groupViews) {
        m_stack->removeWidget(view);
        // Out of the layout it would still paint where it was, under its replacement, until the
        // deferred deletion runs.
        view->hide();
        view->deleteLater();
    }
    m_groupViews.clear();
    // These two are removed so they can be added again after the new group views, which keeps them
    // at the bottom.
    m_stack->removeWidget(m_tipView);
    m_stack->removeWidget(m_addTagGroupRow);
    // Without a project nothing is added back.
    if (!m_project)
        return;

    const bool editable = isEditable();
    const auto groups = sortedTagGroups(*m_project);
    bool hasGroupedTags = false;
    // True as soon as any group has at least one tag that resolves in the project.
    for (const auto& group : groups)
        hasGroupedTags = hasGroupedTags || !tags(*m_project, group->tagIdentifiers).empty();
    // Without a shouldShow callback every hint is allowed.
    const auto allowed = [this](TagGroupHintView::OnboardingKind kind) {
        return !m_hints.shouldShow || m_hints.shouldShow(TagGroupHintView::hintName(kind));
    };
    const Layout shown = layout(editable, allowed(TagGroupHintView::OnboardingKind::tagsEmptyOnboarding),
        allowed(TagGroupHintView::OnboardingKind::tagGroupsEmptyOnboarding), hasGroupedTags, groups.size());

    if (shown.showsTagGroups) {
        for (const auto& tagGroup : groups) {
            auto* view = new TagGroupView(groupValue(*m_project, *tagGroup, m_selectedTags, m_members, editable), editable,
                TagGroupView::AddTagButtonDisplay::onHover, this);
            // The first group is the default one: a group dropped next to it would take its place.
            view->setRefusesGroupDrops(tagGroup == groups.front());
            const Quendle::Identifier identifier = tagGroup->identifier;
            connect(view, &TagGroupView::tagClicked, this, [this, identifier, view](const TagButton::Kind& kind) {
                Q_EMIT tagClicked(kind, identifier);
                // The group value is copied now, because the rebuild triggered by this click may
                // delete the view before the queued call runs.
                const TagGroupView::Group group = view->group();
                // The boxes are rebuilt by the click: it is handled once the event is done.
                QMetaObject::invokeMethod(this, [this, kind, group] { tagPillClicked(kind, group); }, Qt::QueuedConnection);
            });
            // A suggestion is announced first and then requested as a real tag in the same group.
            connect(view, &TagGroupView::suggestionClicked, this, [this, identifier](const std::shared_ptr<Quendle::Tag>& tag) {
                Q_EMIT suggestionClicked(tag, identifier);
                Q_EMIT createTagRequested(tag, identifier);
            });
            connect(view, &TagGroupView::addTagClicked, this, [this, identifier] { Q_EMIT addTagClicked(identifier); });
            // Renames go straight to the rename request wired in setActionEnvironment.
            connect(view, &TagGroupView::tagRenamed, this, &DashboardTagsViewController::tagRenameCommitted);
            // A typed name becomes a tag of the group; a member group names its member instead.
            if (tagGroup->kind == Quendle::TagGroup::Kind::member) {
                // Member groups keep the generic addTagClicked connection made above and also open
                // the picker.
                connect(view, &TagGroupView::addTagClicked, this, [this, view] { showMemberPicker(view); });
                connect(view, &TagGroupView::newTagTextChanged, this, [this](const QString& text) {
                    if (m_membersViewController)
                        m_membersViewController->viewModel().setSearchQuery(text);
                });
                // Return in a member group picks the picker's highlighted member. When none is
                // highlighted, a negative index becomes 0, the first row.
                connect(view, &TagGroupView::newTagNamed, this, [this](const QString&) {
                    if (m_membersViewController)
                        m_membersViewController->viewModel().selectMember(std::max(0, m_membersViewController->viewModel().selectedIndex()));
                });
            } else {
                // In other groups, a typed name becomes a new local tag requested in this group.
                connect(view, &TagGroupView::newTagNamed, this, [this, identifier](const QString& name) {
                    Q_EMIT createTagRequested(
                        std::make_shared<Quendle::Tag>(Quendle::Identifier::local(), name.toStdString(), std::nullopt, nullptr), identifier);
                });
            }
            connect(view, &TagGroupView::tagGroupDragStarted, this, [this, identifier] { beginDraggingTagGroup(identifier); });
            connect(view, &TagGroupView::tagDragStarted, this,
                [this, identifier](const std::shared_ptr<Quendle::Tag>& tag) { beginDraggingTag(tag, identifier); });
            connect(view, &TagGroupView::dragEnded, this, &DashboardTagsViewController::endDragging);
            // Drops are routed back here with this group's identifier. Each handler returns
            // whether it emitted a request.
            view->setDropHandlers([this, identifier](bool below) { return dropTagGroup(identifier, below); },
                [this, identifier](int index) { return dropTag(identifier, index); });
            connect(view, &TagGroupView::tagMenuRequested, this,
                [this, view](TagButton* button, const QPoint& position) { showTagMenu(view, button, position); });
            connect(view, &TagGroupView::groupMenuRequested, this, [this, view](const QPoint& position) { showTagGroupMenu(view, position); });
            connect(view, &TagGroupView::settingsRequested, this, [this, identifier] {
                // Queued, so the settings popover opens only after the current event has been
                // handled.
                QMetaObject::invokeMethod(this, [this, identifier] { openTagGroupSettings(identifier); }, Qt::QueuedConnection);
            });
            // The count sits over the pill's end, so neither the pill nor its neighbours move.
            connect(view, &TagGroupView::tagHovered, this,
                [this](TagButton* button, bool hovered) { button->updateCount(hovered ? screenCount(button->kind()) : 0, !hovered); });
            // Member tags get a title built from the members in place of their raw name.
            updateMemberTagTitles(view, *tagGroup);
            m_stack->addWidget(view);
            m_groupViews.push_back(view);
        }
    }
    if (shown.tip) {
        // The shared tip view is set to the chosen kind and added after the groups.
        m_tipView->setKind(*shown.tip);
        m_tipView->applyKind();
        m_stack->addWidget(m_tipView);
        m_tipView->show();
    } else {
        m_tipView->hide();
    }
    if (shown.showsAddTagGroup)
        m_stack->addWidget(m_addTagGroupRow);
    m_addTagGroupRow->setVisible(shown.showsAddTagGroup);
}

// A pure toggle. Clicking a selected tag removes it. Clicking an unselected tag adds it and drops
// untagged, so untagged never sits alongside a tag. Clicking untagged removes it, or replaces the
// whole selection with it. Example: {A, B} then a click on untagged gives {untagged}, and a click
// on A after that gives {A}. Any other kind leaves the selection as it was.
std::vector<TagButton::Kind> DashboardTagsViewController::toggledSelection(
    const std::vector<TagButton::Kind>& selected, const TagButton::Kind& clicked)
{
    using Case = TagButton::Kind::Case;
    std::vector<TagButton::Kind> result = selected;
    if (clicked.kind == Case::screenTag) {
        const auto found = std::find(result.begin(), result.end(), clicked);
        if (found != result.end()) {
            result.erase(found);
            return result;
        }
        result.push_back(clicked);
        const auto untagged = std::find(result.begin(), result.end(), TagButton::Kind::untagged());
        if (untagged != result.end())
            result.erase(untagged);
        return result;
    }
    if (clicked.kind == Case::untagged) {
        const auto found = std::find(result.begin(), result.end(), clicked);
        if (found != result.end()) {
            result.erase(found);
            return result;
        }
        return { TagButton::Kind::untagged() };
    }
    return result;
}

void DashboardTagsViewController::tagPillClicked(const TagButton::Kind& kind, const TagGroupView::Group& group)
{
    // A local tag is an unsaved suggestion. Clicking it creates it in the group instead of
    // filtering by it.
    if (kind.kind == TagButton::Kind::Case::screenTag && kind.tag && kind.tag->identifier.isLocal()) {
        Q_EMIT createTagRequested(kind.tag, group.identifier);
        return;
    }
    const auto before = m_selectedTags;
    m_selectedTags = toggledSelection(m_selectedTags, kind);
    // An unchanged selection, as from a click on another kind, neither rebuilds nor tracks.
    if (m_selectedTags.size() == before.size() && std::equal(before.begin(), before.end(), m_selectedTags.begin()))
        return;
    reloadTagGroups();
    Q_EMIT selectedTagsChanged(m_selectedTags);
    QVariantMap properties;
    const bool hasUntagged = std::find(m_selectedTags.begin(), m_selectedTags.end(), TagButton::Kind::untagged()) != m_selectedTags.end();
    // Properties are added only for an untagged filter or for two or more tags. A single-tag
    // filter is tracked without them.
    if (hasUntagged || m_selectedTags.size() >= 2) {
        using GroupKind = TagGroupView::Group::Kind;
        properties.insert(QStringLiteral("Type"), hasUntagged ? QStringLiteral("Untagged") : QStringLiteral("Multiple"));
        properties.insert(QStringLiteral("Tag Group Type"), group.kind == GroupKind::individual ? QStringLiteral("individual")
                : group.kind == GroupKind::assignee                                          ? QStringLiteral("member")
                : group.kind == GroupKind::status                                            ? QStringLiteral("status")
                                                                                             : QStringLiteral("default"));
    }
    // Tracked with the project as the group source when there is a project, and with none
    // otherwise.
    Tracker::track(QStringLiteral("Filtered by tag"), properties,
        m_project ? std::optional(Tracker::GroupSource { Tracker::GroupSource::Kind::project, QString::fromStdString(m_project->identifier.rawValue), std::nullopt, std::nullopt })
                  : std::nullopt);
}

void DashboardTagsViewController::beginTagGroupCreation()
{
    // Only one editor is held at a time: a held editor blocks another creation, and so does a lack
    // of edit rights.
    if (!isEditable() || m_tagGroupEditor)
        return;
    m_addTagGroupRow->hide();
    TagGroupView::Group placeholder;
    placeholder.identifier = Quendle::Identifier::local();
    placeholder.name = QStringLiteral("Tag Group");
    // A read-only placeholder view stands in for the new group while the editor is open. Its name
    // follows the typed text in capitals.
    m_createdTagGroupView = new TagGroupView(placeholder, false, TagGroupView::AddTagButtonDisplay::onHover, this);
    m_createdTagGroupView->setObjectName(QStringLiteral("createdTagGroupView"));
    // Inserted before the stack's last item, which is the add row when that row is in the stack.
    // An empty stack inserts at index 0.
    m_stack->insertWidget(std::max(0, m_stack->count() - 1), m_createdTagGroupView);

    auto* editor = new ManageTagGroupViewController;
    m_tagGroupEditor = editor;
    auto* popover = new Popover(this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(editor);
    // Cleanup shared by creation and dismissal. It removes the placeholder and shows the add row
    // again to editors. Setting the pointer to null makes a second call skip the removal.
    const auto finish = [this] {
        if (m_createdTagGroupView) {
            m_stack->removeWidget(m_createdTagGroupView);
            m_createdTagGroupView->hide();
            m_createdTagGroupView->deleteLater();
            m_createdTagGroupView = nullptr;
        }
        m_addTagGroupRow->setVisible(isEditable());
    };
    connect(editor, &ManageTagGroupViewController::didChangeName, this, [this](const QString& name, const ManageTagGroupViewController::Kind&) {
        if (m_createdTagGroupView)
            m_createdTagGroupView->nameLabel()->setPlainText(name.toUpper());
    });
    connect(editor, &ManageTagGroupViewController::didCreateTagGroup, this,
        [this, finish](const QString& name, const ManageTagGroupViewController::Kind& kind, std::optional<bool> flag) {
            // The placeholder is removed before the creation is requested.
            finish();
            Q_EMIT createTagGroupRequested(name, kind, flag);
        });
    connect(editor, &ManageTagGroupViewController::willDismissWithoutAction, this, finish);
    connect(editor, &ManageTagGroupViewController::dismissRequested, popover, &Popover::dismiss);
    // A close made by the user reaches the editor's closing slot.
    connect(popover, &Popover::closedByUser, editor, &ManageTagGroupViewController::closing);
    popover->showFor(m_addTagGroupButton, Qt::BottomEdge);
}

void DashboardTagsViewController::openTagGroupSettings(const Quendle::Identifier& identifier)
{
    // Edits an existing group in a popover. As with creation, it is skipped when there is no
    // project, no edit right or an editor already held.
    if (!m_project || !isEditable() || m_tagGroupEditor)
        return;
    std::shared_ptr<Quendle::TagGroup> tagGroup;
    if (const auto& groups = m_project->tagGroups()) {
        // If more than one group has the identifier, the last one found is used.
        for (const auto& group : *groups) {
            if (group && group->identifier == identifier)
                tagGroup = group;
        }
    }
    if (!tagGroup)
        return;
    auto* editor = new ManageTagGroupViewController(tagGroup);
    m_tagGroupEditor = editor;
    auto* popover = new Popover(this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(editor);
    // The editor's results go out unchanged as the update and delete requests wired in
    // setActionEnvironment.
    connect(editor, &ManageTagGroupViewController::didUpdateTagGroup, this, &DashboardTagsViewController::updateTagGroupRequested);
    connect(editor, &ManageTagGroupViewController::didDeleteTagGroup, this, &DashboardTagsViewController::deleteTagGroupRequested);
    connect(editor, &ManageTagGroupViewController::dismissRequested, popover, &Popover::dismiss);
    QWidget* anchor = this;
    // The popover is anchored to the matching group's name label, or to the whole column when no
    // view matches.
    for (TagGroupView* view : m_groupViews) {
        if (view->group().identifier == identifier)
            anchor = view->nameLabel();
    }
    popover->showFor(anchor, Qt::BottomEdge);
}



// Maps a drop onto a group to (from, to) positions in the sorted order. to is the target's
// position, plus one for a drop below it. With [A, B, C]: dragging A below B gives (0, 2),
// dragging A above B gives (0, 1), and dragging B below A gives (1, 1), which returns none. An
// unknown identifier also returns none.
std::optional<std::pair<int, int>> DashboardTagsViewController::tagGroupDrop(const std::vector<Quendle::Identifier>& orderedGroups,
    const Quendle::Identifier& dragged, const Quendle::Identifier& target, bool below)
{
    const auto source = std::find(orderedGroups.begin(), orderedGroups.end(), dragged);
    const auto onto = std::find(orderedGroups.begin(), orderedGroups.end(), target);
    if (source == orderedGroups.end() || onto == orderedGroups.end())
        return std::nullopt;
    const int from = static_cast<int>(source - orderedGroups.begin());
    const int to = static_cast<int>(onto - orderedGroups.begin()) + (below ? 1 : 0);
    if (from == to)
        return std::nullopt;
    return std::pair(from, to);
}

void DashboardTagsViewController::beginDraggingTagGroup(const Quendle::Identifier& group)
{
    // The dragged group is looked up at drag start and held until endDragging. It stays null if
    // the group was not found.
    m_draggingTagGroup = projectTagGroup(m_project.get(), group);
}

void DashboardTagsViewController::beginDraggingTag(const std::shared_ptr<Quendle::Tag>& tag, const Quendle::Identifier& group)
{
    m_draggingTag = tag;
    // The parent group may be null if it cannot be found. The move then reports no source group.
    m_draggingTagParentGroup = projectTagGroup(m_project.get(), group);
}

void DashboardTagsViewController::endDragging()
{
    m_draggingTagGroup.reset();
    m_draggingTag.reset();
    m_draggingTagParentGroup.reset();
}

// Only the target index goes out. from is used only to reject a drop that would leave the group
// where it is.
bool DashboardTagsViewController::dropTagGroup(const Quendle::Identifier& target, bool below)
{
    if (!m_draggingTagGroup || !m_project)
        return false;
    std::vector<Quendle::Identifier> ordered;
    for (const auto& group : sortedTagGroups(*m_project))
        ordered.push_back(group->identifier);
    const auto move = tagGroupDrop(ordered, m_draggingTagGroup->identifier, target, below);
    if (!move)
        return false;
    Q_EMIT reorderTagGroupRequested(m_draggingTagGroup, move->second);
    return true;
}

// Any drop of a dragged tag onto a group that can be found emits a move, including a drop within
// the same group. The index is passed on as the view gave it.
bool DashboardTagsViewController::dropTag(const Quendle::Identifier& targetGroup, int index)
{
    if (!m_draggingTag || !m_project)
        return false;
    const auto group = projectTagGroup(m_project.get(), targetGroup);
    if (!group)
        return false;
    Q_EMIT moveTagRequested(m_draggingTag, index, group, m_draggingTagParentGroup);
    return true;
}

void DashboardTagsViewController::showTagMenu(TagGroupView* view, TagButton* button, const QPoint& position)
{
    const TagGroupView::Group group = view->group();
    const TagButton::Kind kind = button->kind();
    const auto tagGroup = projectTagGroup(m_project.get(), group.identifier);
    // The menu depends on edit rights, whether the clicked pill is on, the size of the selection,
    // whether this is a status group, and the kind of the group if it was found.
    const auto entries = dashboardTagMenuEntries(isEditable(), button->isOn(), m_selectedTags.size(),
        group.kind == TagGroupView::Group::Kind::status, tagGroup ? std::optional(tagGroup->kind) : std::nullopt);
    // One entry per menu item, in the menu's order (the colour row is an item of its own).
    m_tagMenuEntries.clear();
    std::vector<MenuItem> items;
    for (const auto& entry : entries) {
        using Entry = DashboardTagMenuEntry::Kind;
        m_tagMenuEntries.push_back(entry);
        switch (entry.kind) {
        case Entry::separator:
            items.push_back(MenuItem::separator());
            break;
        case Entry::sortTags: {
            // The sort submenu ticks the group's current order: "None" unless the order is
            // ascending.
            const bool sorted = tagGroup && tagGroup->tagsOrderBy == Quendle::TagGroup::TagsOrderBy::ascendingAlphaNumeric;
            items.push_back(MenuItem::menu(entry.title,
                { MenuItem::item(QStringLiteral("None"), !sorted), MenuItem::separator(), MenuItem::item(QStringLiteral("A-Z"), sorted) }));
            break;
        }
        case Entry::changeColorCaption: {
            // The caption is added as a disabled item, followed by the colour picker as a view
            // item.
            items.push_back(MenuItem::item(entry.title, false, false));
            auto* colors = new ColorTagView(kind.tag ? kind.tag->color.get() : nullptr);
            const auto tag = kind.tag;
            // Choosing a colour requests the change for the clicked tag and then closes the open
            // menu.
            colors->didSelect = [this, tag](const QColor& color) {
                if (tag)
                    Q_EMIT tagColorChangeRequested(tag, color);
                if (m_tagMenu && m_tagMenu->menu())
                    m_tagMenu->menu()->close();
            };
            items.push_back(MenuItem::view(colors, this));
            // The colour view is a menu item with no entry of its own, so a filler entry keeps
            // m_tagMenuEntries aligned with the menu's indices. For an editable status group with
            // the pill off, the entries are copy 0, copy 1, separator 2, caption 3, filler 4 for
            // the view, separator 5, sort 6, separator 7, rename 8 and delete 9.
            m_tagMenuEntries.push_back(DashboardTagMenuEntry { Entry::separator, {}, false });
            break;
        }
        default:
            items.push_back(MenuItem::item(entry.title, false, entry.isEnabled));
            break;
        }
    }
    // Stored in a member so the menu outlives this call and the colour view can close it.
    m_tagMenu = std::make_unique<MenuController>(items);
    // group and kind are captured by value for when the choice arrives.
    m_tagMenu->popUp(position, button, this, [this, group, kind](int index, std::optional<std::vector<int>> path) {
        handleTagMenuSelection(index, std::move(path), group, kind);
    });
}

void DashboardTagsViewController::showTagGroupMenu(TagGroupView* view, const QPoint& position)
{
    const TagGroupView::Group group = view->group();
    const auto tagGroup = projectTagGroup(m_project.get(), group.identifier);
    // The group menu is for editors only, and only for groups that can be found and are not member
    // groups. It holds nothing but the sort submenu.
    if (!isEditable() || !tagGroup || tagGroup->kind == Quendle::TagGroup::Kind::member)
        return;
    // The entry list is built as it would be for a tag, only to reuse the sort entry and its
    // title.
    const auto entries = dashboardTagMenuEntries(true, false, 0, false, std::optional(tagGroup->kind));
    const auto sort = std::find_if(entries.begin(), entries.end(), [](const auto& entry) { return entry.kind == DashboardTagMenuEntry::Kind::sortTags; });
    if (sort == entries.end())
        return;
    // With a single entry, a submenu path whose first element is 0 maps to sortTags.
    m_tagMenuEntries = { *sort };
    const bool sorted = tagGroup->tagsOrderBy == Quendle::TagGroup::TagsOrderBy::ascendingAlphaNumeric;
    m_tagMenu = std::make_unique<MenuController>(std::vector<MenuItem> { MenuItem::menu(sort->title,
        { MenuItem::item(QStringLiteral("None"), !sorted), MenuItem::separator(), MenuItem::item(QStringLiteral("A-Z"), sorted) }) });
    m_tagMenu->popUp(position, view, this, [this, group](int index, std::optional<std::vector<int>> path) {
        // The kind passed here carries no tag, so only sorting can act.
        handleTagMenuSelection(index, std::move(path), group, TagButton::Kind::normal({}));
    });
}

void DashboardTagsViewController::handleTagMenuSelection(
    int index, std::optional<std::vector<int>> path, const TagGroupView::Group& group, const TagButton::Kind& kind)
{
    // When a path is given, its first element picks the entry and index is read as the row inside
    // the submenu. For example, path {6} with index 2 reads entry 6, sortTags, and row 2, which
    // maps to ascending. Without a path, index picks the entry directly.
    const int position = path && !path->empty() ? path->front() : index;
    // Positions outside the stored entries are ignored.
    if (position < 0 || position >= static_cast<int>(m_tagMenuEntries.size()))
        return;
    using Entry = DashboardTagMenuEntry::Kind;
    switch (m_tagMenuEntries[static_cast<size_t>(position)].kind) {
    case Entry::sortTags:
        if (const auto tagGroup = projectTagGroup(m_project.get(), group.identifier))
            Q_EMIT tagsOrderRequested(tagGroup, tagsOrderForSortRow(index));
        break;
    case Entry::rename:
        // The rename is announced first. Then every button in that group's view whose kind matches
        // the clicked one starts inline editing.
        if (kind.tag) {
            Q_EMIT renameTagRequested(kind.tag, group.identifier);
            for (TagGroupView* view : m_groupViews) {
                if (view->group().identifier != group.identifier)
                    continue;
                for (TagButton* button : view->tagButtons()) {
                    if (button->kind() == kind)
                        view->beginRenaming(button);
                }
            }
        }
        break;
    case Entry::deleteTag:
        // Only real screen tags can be deleted. The untagged pill is ignored.
        if (kind.tag && kind.kind == TagButton::Kind::Case::screenTag)
            Q_EMIT deleteTagRequested(kind.tag);
        break;
    case Entry::copyWebLink:
    case Entry::copyAppURI:
        // A single-tag copy sends just the clicked kind, and the flag chooses app URIs over web
        // links.
        Q_EMIT copyLinksRequested({ kind }, m_tagMenuEntries[static_cast<size_t>(position)].kind == Entry::copyAppURI);
        break;
    case Entry::copyWebLinksOfSelection:
    case Entry::copyAppURIsOfSelection:
        // A selection copy sends the whole current selection with the same flag.
        Q_EMIT copyLinksRequested(m_selectedTags, m_tagMenuEntries[static_cast<size_t>(position)].kind == Entry::copyAppURIsOfSelection);
        break;
    default:
        break;
    }
}

void DashboardTagsViewController::updateMemberTagTitles(TagGroupView* view, const Quendle::TagGroup& tagGroup)
{
    // Titles change only in member groups. Every other group keeps its tags' own names.
    if (tagGroup.kind != Quendle::TagGroup::Kind::member)
        return;
    for (TagButton* button : view->tagButtons()) {
        const auto& kind = button->kind();
        // "Untagged" names no member: it keeps its own title rather than reading "Anonymous".
        if (kind.kind == TagButton::Kind::Case::screenTag && kind.tag)
            view->setTitle(button, TagSuggestions::memberTagTitle(QString::fromStdString(kind.tag->name), m_members));
    }
}

} // namespace Moxary
