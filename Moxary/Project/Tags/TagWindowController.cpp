/*
 * Runs the Tags window: a search field above a scrolling list of rows, with a Done button below.
 * reloadCells turns the project, the screens and the trimmed query into cells: either one
 * empty-state cell, or a present-tags cell followed by one cell per group that survives the
 * filter. rebuildRows then swaps the old row widgets for new ones. Clicks, drops of a tag and
 * member picks are queued onto the event loop before they call toggleTag, removeTag or createTag,
 * which pass the work to the project's tag actions. The list reloads on every query change and
 * whenever the project posts a tag or tag-group change, or one of this window's screens changes
 * its tag identifiers.
 */
#include "TagWindowController.h"

#include "PresentTagsCell.h"
#include "TagGroupMembersViewController.h"
#include "TagGroupMembersViewModel.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Organizations/Project+TagActions.h>
#include <Moxary/Controllers/Organizations/Project+TagGroupEvents.h>
#include <Moxary/Controllers/Organizations/ProjectTagNotifications.h>
#include <Moxary/Controllers/Organizations/TagSuggestions.h>
#include <Moxary/Controllers/Screens/ScreenNotifications.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Alerts/ErrorAlert.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QCursor>
#include <QStyle>

#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Moxary {

namespace {

// Makes text comparable without regard to accents or case. NFD splits a letter from its accents,
// the non-spacing marks are dropped, and the rest is case-folded, so "Café" and "CAFE" both give
// "cafe".
QString folded(const QString& text)
{
    QString result;
    for (const QChar character : text.normalized(QString::NormalizationForm_D)) {
        if (character.category() != QChar::Mark_NonSpacing)
            result.append(character);
    }
    return result.toCaseFolded();
}

// The project's non-null groups sorted by their order. The rest of this file takes the first one
// as the default group.
std::vector<std::shared_ptr<Quendle::TagGroup>> groupsByOrder(const Quendle::Project& project)
{
    std::vector<std::shared_ptr<Quendle::TagGroup>> groups;
    if (project.tagGroups()) {
        for (const auto& group : *project.tagGroups()) {
            if (group)
                groups.push_back(group);
        }
    }
    // A stable sort, so groups with the same order keep the order the project lists them in.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    return groups;
}

// A screen with no identifier list carries no tag.
bool carries(const Quendle::Screen& screen, const Quendle::Identifier& tag)
{
    const auto& identifiers = screen.tagIdentifiers();
    return identifiers && std::find(identifiers->begin(), identifiers->end(), tag) != identifiers->end();
}

} // namespace

// Builds the widgets and the observers, then fills the list once. The project may be null: the
// list then stays empty and no observer is added.
TagWindowController::TagWindowController(std::shared_ptr<Quendle::Project> project, Screens screens,
    std::vector<std::shared_ptr<Quendle::BarrelMember>> members, NetworkClient& client, NotificationCenter& center, QWidget* parent)
    : QWidget(parent)
    , m_project(std::move(project))
    , m_screens(std::move(screens))
    , m_members(std::move(members))
    , m_client(client)
    , m_center(center)
{
    setObjectName(QStringLiteral("tagWindow"));
    setWindowTitle(tr("Tags"));
    resize(540, 456);
    // Computed only here. Afterwards it decides which groups are listed and whether the default
    // group hides its name.
    m_hasTagInProject = m_project && m_project->tagsByIdentifier() && !m_project->tagsByIdentifier()->empty();

    m_textField = new QLineEdit(this);
    m_textField->setObjectName(QStringLiteral("tagSearch"));
    m_textField->setFont(systemFont(24));
    m_textField->setFrame(false);
    m_textField->setPlaceholderText(tr("Enter a tag"));
    // The filter takes Escape and Return before the field does; see eventFilter.
    m_textField->installEventFilter(this);
    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Colors::tertiaryBackgroundColor().resolve());
    palette.setColor(QPalette::Base, Colors::tertiaryBackgroundColor().resolve());
    header->setPalette(palette);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 12, 12, 12);
    headerLayout->addWidget(m_textField);

    auto* scrollArea = new QScrollArea(this);
    m_scrollArea = scrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    m_rowsLayout = new QVBoxLayout(list);
    m_rowsLayout->setContentsMargins(0, 6, 0, 6);
    m_rowsLayout->setSpacing(6);
    // The stretch stays after the rows, because rows are inserted at indexes 0 to n-1, so a short
    // list sits at the top.
    m_rowsLayout->addStretch(1);
    scrollArea->setWidget(list);
    // The rows' heights are measured at the list's width; a new width measures them again.
    scrollArea->viewport()->installEventFilter(this);

    m_doneButton = new Button(this);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    m_doneButton->setTitle(tr("Done"));
    m_doneButton->setFixedSize(72, 24);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    bar->addStretch(1);
    bar->addWidget(m_doneButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(scrollArea, 1);
    layout->addLayout(bar);

    connect(m_doneButton, &Button::clicked, this, &TagWindowController::dismissRequested);
    connect(m_textField, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The trimmed text is the query, so "  bug " filters the same as "bug", and a field
        // holding only spaces filters nothing.
        m_query = text.trimmed();
        reloadCells();
    });

    // Observers are owned by this widget, so they go away together with it.
    m_observers = std::make_unique<NotificationObserverCollection>(m_center);
    const auto reload = [this](const Notification&) { reloadCells(); };
    if (m_project) {
        m_observers->addObservers({ ProjectTagNotification::tagsDidChange, ProjectTagNotification::tagGroupsDidChange }, m_project.get(), this, reload);
        // Screen notifications are observed from any sender and then narrowed to this window's
        // screens, reloading only when their tag identifiers changed.
        m_observers->addObservers({ ScreenNotification::screenDidChange }, nullptr, this, [this](const Notification& notification) {
            const auto keyPaths = ModelChangeNotification::keyPaths(notification);
            const bool isOurs = std::any_of(m_screens.begin(), m_screens.end(), [&](const auto& screen) { return screen.get() == notification.object; });
            if (isOurs && keyPaths && keyPaths->contains(ScreenTagKeyPath::tagIdentifiers))
                reloadCells();
        });
    }
    reloadCells();
}

TagWindowController::~TagWindowController() = default;

// The tags that every screen carries, in the first screen's order. A null first screen, no screens
// or no tag map gives none.
TagWindowController::Tags TagWindowController::commonTags(const Quendle::Project& project, const Screens& screens)
{
    Tags tags;
    if (screens.empty() || !screens.front() || !project.tagsByIdentifier())
        return tags;
    // The intersection starts from the first screen's list and drops what a later screen lacks.
    // With A [t1, t2, t3], B [t2, t3] and C [t3, t1], B leaves [t2, t3] and C leaves [t3]. A null
    // later screen empties the intersection.
    std::vector<Quendle::Identifier> common = screens.front()->tagIdentifiers().value_or(std::vector<Quendle::Identifier> {});
    for (std::size_t index = 1; index < screens.size(); ++index) {
        std::erase_if(common, [&](const auto& identifier) { return !screens[index] || !carries(*screens[index], identifier); });
    }
    // Identifiers that the project's map lacks, or that map to null, are left out.
    for (const auto& identifier : common) {
        const auto found = project.tagsByIdentifier()->find(identifier);
        if (found != project.tagsByIdentifier()->end() && found->second)
            tags.push_back(found->second);
    }
    return tags;
}

// What a pill reads and what the search matches: for a member group the member's title, otherwise
// the tag's own name.
QString TagWindowController::displayName(
    const Quendle::Tag& tag, const Quendle::TagGroup* group, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members)
{
    if (group && group->kind == Quendle::TagGroup::Kind::member)
        return TagSuggestions::memberTagTitle(QString::fromStdString(tag.name), members);
    return QString::fromStdString(tag.name);
}

// The groups to list with their tags, default group last. Without any tag in the project only the
// default group is kept. A query keeps a whole group when the group's name matches, and otherwise
// only the tags that match.
std::vector<std::pair<std::shared_ptr<Quendle::TagGroup>, TagWindowController::Tags>> TagWindowController::filteredTagGroups(
    const Quendle::Project& project, const QString& query, bool hasTagInProject, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members)
{
    std::vector<std::pair<std::shared_ptr<Quendle::TagGroup>, Tags>> result;
    auto groups = groupsByOrder(project);
    if (groups.empty() || !project.tagsByIdentifier())
        return result;
    // The default group is shown last, as "Others".
    std::rotate(groups.begin(), groups.begin() + 1, groups.end());
    // After the rotation the former first group, the default one, is the last element.
    const auto& defaultGroup = groups.back();
    const QString wanted = folded(query);
    for (const auto& group : groups) {
        const bool isDefault = group == defaultGroup;
        // Without tags in the project, only the default group is kept, so the list opens on the
        // empty default group and its create pill.
        if (!hasTagInProject && !isDefault)
            continue;
        Tags tags = Moxary::tags(project, group->tagIdentifiers);
        // Tags with an order come first, ascending, and tags without one follow in their original
        // order. Orders [none, 2, 1] sort to [1, 2, none].
        std::stable_sort(tags.begin(), tags.end(), [](const auto& a, const auto& b) {
            // When either order is missing, a comes first only when a has an order and b does not;
            // two missing orders compare equal, so the stable sort keeps them as they were.
            if (!a->order || !b->order)
                return a->order.has_value() && !b->order;
            return *a->order < *b->order;
        });
        const QString shownName = isDefault ? QStringLiteral("Others") : QString::fromStdString(group->name);
        // A name match keeps every tag. Query "sta" against "Status" keeps all its tags, while
        // query "urg" keeps only "Urgent" from tags "Urgent" and "Done".
        if (!query.isEmpty() && !folded(shownName).contains(wanted)) {
            std::erase_if(tags, [&](const auto& tag) { return !folded(displayName(*tag, group.get(), members)).contains(wanted); });
            // A group left with no tags is dropped unless it is the default group, which stays to
            // offer creating the typed tag.
            if (tags.empty() && !isDefault)
                continue;
        }
        result.emplace_back(group, std::move(tags));
    }
    return result;
}

// Heights are dropped together with the cells, because heights are keyed by row index and the rows
// are about to change.
void TagWindowController::reloadCells()
{
    m_cells.clear();
    m_tagGroupCellHeights.clear();
    if (!m_project) {
        rebuildRows();
        return;
    }
    const auto groups = filteredTagGroups(*m_project, m_query, m_hasTagInProject, m_members);
    const Tags common = commonTags(*m_project, m_screens);
    // The empty state shows only with no query. A query that matches nothing still shows the
    // present-tags row and the default group.
    if (groups.empty() && common.empty() && m_query.isEmpty()) {
        m_cells.push_back({ Cell::Kind::emptyState, nullptr, {} });
    } else {
        m_cells.push_back({ Cell::Kind::presentTags, nullptr, common });
        for (const auto& [group, tags] : groups)
            m_cells.push_back({ Cell::Kind::tagGroup, group, tags });
    }
    rebuildRows();
}

// Removes the old rows from the layout, hides them and unparents them at once, but deletes them
// later, so a row whose signal led here is not destroyed while its code is still running.
void TagWindowController::rebuildRows()
{
    for (QWidget* row : m_rows) {
        m_rowsLayout->removeWidget(row);
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    m_rows.clear();
    m_groupViews.clear();
    // The default group is taken from the full ordered list, not from the cells, because the cells
    // put it last.
    const auto groups = m_project ? groupsByOrder(*m_project) : std::vector<std::shared_ptr<Quendle::TagGroup>> {};
    const Tags common = m_project ? commonTags(*m_project, m_screens) : Tags {};
    int index = 0;
    for (const Cell& cell : m_cells) {
        QWidget* row = nullptr;
        if (cell.kind == Cell::Kind::emptyState) {
            auto* label = makeLabel(systemFont(13), Colors::secondaryLabelColor());
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignCenter);
            label->setPlainText(QStringLiteral("No tag defined yet.\nGo ahead, add your first tag! 🔖"));
            label->setTextColor(Colors::labelColor());
            label->setFixedHeight(120);
            label->setObjectName(QStringLiteral("tagEmptyState"));
            row = label;
        } else if (cell.kind == Cell::Kind::presentTags) {
            auto* present = new PresentTagsCell;
            // Three states: the project has no tags at all, the screens share none (the count goes
            // into the text), or the shared tags themselves.
            const bool projectHasTags = m_project && m_project->tagsByIdentifier() && !m_project->tagsByIdentifier()->empty();
            if (!projectHasTags)
                present->configureWithoutTags();
            else if (cell.tags.empty())
                present->configureWithScreenCount(static_cast<int>(m_screens.size()));
            else
                present->configure(*m_project, cell.tags, m_members);
            connect(present, &PresentTagsCell::removeTagRequested, this, [this](const std::shared_ptr<Quendle::Tag>& tag) {
                // Queued, so the removal runs on a later pass of the event loop, after the pill's
                // signal has returned.
                QMetaObject::invokeMethod(this, [this, tag] { removeTag(tag); }, Qt::QueuedConnection);
            });
            row = present;
        } else {
            // The default group is the lowest-ordered group of the project, as in
            // filteredTagGroups.
            const bool isDefault = !groups.empty() && groups.front() == cell.tagGroup;
            TagGroupView::Group group;
            group.identifier = cell.tagGroup->identifier;
            group.name = isDefault ? QStringLiteral("Others") : QString::fromStdString(cell.tagGroup->name);
            using Kind = TagGroupView::Group::Kind;
            // A group with no kind shows as normal, a member group as assignee, and every other
            // kind as status.
            group.kind = !cell.tagGroup->kind ? Kind::normal : *cell.tagGroup->kind == Quendle::TagGroup::Kind::member ? Kind::assignee : Kind::status;
            group.tags = cell.tags;
            group.selectedTags = common;
            group.members = m_members;
            // The default group offers to create the typed tag, or an empty one; other groups
            // offer "Add tag", on hover once they have tags.
            const bool isMemberGroup = group.kind == Kind::assignee;
            // hasTags counts all of the group's tags, not the filtered ones. A group whose tags
            // are all filtered out by a query still has its "Add tag" on hover.
            const bool hasTags = !cell.tagGroup->tagIdentifiers.empty();
            using Display = TagGroupView::AddTagButtonDisplay;
            Display addDisplay = hasTags ? Display::onHover : Display::always;
            // The default group never shows "Add tag" during a search or while empty. It shows the
            // create pill instead, named after the query or unnamed, and an unnamed pill opens the
            // new tag's field.
            if (isDefault && (!m_query.isEmpty() || !hasTags))
                addDisplay = Display::never;
            auto* view = new TagGroupView(group, true, addDisplay, TagGroupView::Kind::compact);
            if (isDefault && !m_query.isEmpty())
                view->showCreateTagButton(m_query);
            else if (isDefault && !hasTags)
                view->showCreateTagButton({});
            // Hiding the name means the default group, shown alone in a project without tags,
            // starts with its pills at the top.
            if (isDefault && !m_hasTagInProject)
                view->setNameHidden(true);
            connect(view, &TagGroupView::newTagRequested, this, [this](const QString& name) {
                QMetaObject::invokeMethod(this, [this, name] { createTag(name); }, Qt::QueuedConnection);
            });
            if (isMemberGroup) {
                // A member tag names its member: "Add tag" opens the member picker, and what is
                // typed in the new tag's field narrows it; Return picks the highlighted member.
                connect(view, &TagGroupView::addTagClicked, this, [this, view] { showMemberPicker(view); });
                connect(view, &TagGroupView::newTagTextChanged, this, [this](const QString& text) {
                    if (m_membersViewController)
                        m_membersViewController->viewModel().setSearchQuery(text);
                });
                // Return in the field picks the picker's selected member. A negative selected
                // index is raised to 0, the first member.
                connect(view, &TagGroupView::newTagNamed, this, [this](const QString&) {
                    if (m_membersViewController)
                        m_membersViewController->viewModel().selectMember(std::max(0, m_membersViewController->viewModel().selectedIndex()));
                });
            } else {
                // The group is captured with the connection, so createTag can check that the
                // project still has it when the tag is made.
                connect(view, &TagGroupView::newTagNamed, this, [this, tagGroup = cell.tagGroup](const QString& name) {
                    QMetaObject::invokeMethod(this, [this, name, tagGroup] { createTag(name, tagGroup); }, Qt::QueuedConnection);
                });
            }
            // The titles are set after the view is built. The view lists tags by name, and a
            // member tag's name is "@" plus the user's identifier.
            if (cell.tagGroup->kind == Quendle::TagGroup::Kind::member) {
                for (TagButton* button : view->tagButtons()) {
                    if (button->kind().tag)
                        view->setTitle(button, TagSuggestions::memberTagTitle(QString::fromStdString(button->kind().tag->name), m_members));
                }
            }
            // Only pills of the screen-tag kind toggle; clicks on other kinds of pill are ignored
            // here.
            connect(view, &TagGroupView::tagClicked, this, [this](const TagButton::Kind& kind) {
                if (kind.tag && kind.kind == TagButton::Kind::Case::screenTag)
                    QMetaObject::invokeMethod(this, [this, tag = kind.tag] { toggleTag(tag); }, Qt::QueuedConnection);
            });
            if (!m_query.isEmpty())
                view->highlightTags(m_query);
            connect(view, &TagGroupView::focusChanged, this, [this, view](bool focused) { tagGroupFocusChanged(view, focused); });
            m_groupViews.push_back(view);
            row = view;
        }
        // Rows go in by index, ahead of the trailing stretch.
        m_rowsLayout->insertWidget(index, row);
        m_rows.push_back(row);
        measureRow(index);
        applyRowHeights(index);
        // The row that had the focus before the rebuild opens with its "Add tag" shown.
        if (auto* view = qobject_cast<TagGroupView*>(row); view && m_focusedRow == index)
            view->setFocused(true);
        ++index;
    }
}

// The width the rows are measured at. Before the viewport is shown, the window's initial width of
// 540 less a scroll bar is used; with a 16-pixel scroll bar that is 524.
int TagWindowController::rowWidth() const
{
    if (m_scrollArea && m_scrollArea->isVisible() && m_scrollArea->viewport()->width() > 0)
        return m_scrollArea->viewport()->width();
    return 540 - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// Rows that are not group views (the empty state and the present tags) get no stored heights.
void TagWindowController::measureRow(int row)
{
    auto* view = row < int(m_rows.size()) ? qobject_cast<TagGroupView*>(m_rows[std::size_t(row)]) : nullptr;
    if (!view)
        return;
    const int width = rowWidth();
    const bool addAlwaysShown = view->addTagButtonDisplay() == TagGroupView::AddTagButtonDisplay::always;
    // Two heights for each row: the resting height, which includes "Add tag" only when it always
    // shows, and the height with "Add tag". An onHover group whose add pill would wrap onto a new
    // line gets two different values.
    m_tagGroupCellHeights[row] = { view->heightForWidth(width, addAlwaysShown), view->heightForWidth(width, true) };
}

// Sets a row's fixed height from its stored heights and the focus. A row with no stored heights,
// or one that is not a group view, is left alone.
void TagWindowController::applyRowHeights(int row)
{
    const auto heights = m_tagGroupCellHeights.find(row);
    auto* view = row < int(m_rows.size()) ? qobject_cast<TagGroupView*>(m_rows[std::size_t(row)]) : nullptr;
    if (heights == m_tagGroupCellHeights.end() || !view)
        return;
    const bool isFocused = m_focusedRow == row;
    view->setFixedHeight(isFocused ? heights->second.heightWithAddTagButton : heights->second.height);
    // A row that would grow on hover waits a second before it does, so passing over the list
    // does not make the rows below jump.
    const bool grows = heights->second.height != heights->second.heightWithAddTagButton;
    // Only a row that would grow and is not focused waits 1000 ms. A focused row, or one whose two
    // heights match, takes the focus at once.
    view->setFocusDelay(grows && !isFocused ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(0));
}

// Keeps the single focused row: gaining focus makes a row the focused one, and losing focus clears
// it only for that same row.
void TagWindowController::tagGroupFocusChanged(TagGroupView* view, bool focused)
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), view);
    if (found == m_rows.end())
        return;
    const int row = int(found - m_rows.begin());
    if (focused) {
        if (m_focusedRow == row)
            return;
        m_focusedRow = row;
    } else {
        // A focus loss while the pointer is still inside the view is ignored, so the row keeps its
        // height with "Add tag".
        if (m_focusedRow != row || view->rect().contains(view->mapFromGlobal(QCursor::pos())))
            return;
        m_focusedRow.reset();
    }
    reloadRowsIfHeightsChanged();
}

// Reapplies every row's height, and with it every focus delay, once any row shows a height that no
// longer fits the focus. The last focused row shrinks and gets its delay back, and the new one
// grows.
void TagWindowController::reloadRowsIfHeightsChanged()
{
    for (const auto& [row, heights] : m_tagGroupCellHeights) {
        if (row >= int(m_rows.size()))
            continue;
        const int expected = m_focusedRow == row ? heights.heightWithAddTagButton : heights.height;
        // setFixedHeight sets the maximum height too, so the maximum shows which height was
        // applied last.
        if (m_rows[std::size_t(row)]->maximumHeight() != expected) {
            for (const auto& entry : m_tagGroupCellHeights)
                applyRowHeights(entry.first);
            return;
        }
    }
}

// Opens the member picker under the group's add pill, or under the whole view when there is no add
// pill. A chosen member becomes a tag named "@" plus the user's identifier in that group.
void TagWindowController::showMemberPicker(TagGroupView* view)
{
    const TagGroupView::Group group = view->group();
    std::vector<Quendle::Identifier> assigned;
    // Members already assigned are read back from tag names by dropping the first character:
    // "@xyz" gives "xyz". Names of one character or less are skipped.
    for (const auto& tag : group.tags) {
        if (tag && tag->name.size() > 1)
            assigned.emplace_back(tag->name.substr(1));
    }
    // A local tag with an empty name, handed to the view model.
    auto tag = std::make_shared<Quendle::Tag>(Quendle::Identifier::local(), std::string(), std::nullopt, nullptr);
    auto* picker = new TagGroupMembersViewController(std::make_unique<TagGroupMembersViewModel>(assigned, tag, group, m_members));
    // Kept so that text typed in the group's new-tag field, and Return, can reach the open picker.
    m_membersViewController = picker;
    auto* popover = new Popover(this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(picker);
    // The project's group is looked up when the picker opens. If several match, the last one wins;
    // with no match the pick creates nothing.
    std::shared_ptr<Quendle::TagGroup> tagGroup;
    if (m_project && m_project->tagGroups()) {
        for (const auto& candidate : *m_project->tagGroups()) {
            if (candidate && candidate->identifier == group.identifier)
                tagGroup = candidate;
        }
    }
    connect(picker, &TagGroupMembersViewController::memberChosen, this,
        [this, popover, tagGroup](const std::shared_ptr<Quendle::User>& user, const std::shared_ptr<Quendle::Tag>&, const TagGroupView::Group&) {
            popover->dismiss();
            // A group gone meanwhile gets nothing.
            if (!user || !tagGroup)
                return;
            const QString name = QStringLiteral("@") + QString::fromStdString(user->identifier.rawValue);
            QMetaObject::invokeMethod(this, [this, name, tagGroup] { createTag(name, tagGroup); }, Qt::QueuedConnection);
        });
    // The popover deletes itself when closed.
    popover->showFor(view->addTagButton() ? static_cast<QWidget*>(view->addTagButton()) : view, Qt::BottomEdge);
}

TagGroupMembersViewController* TagWindowController::membersViewController() const { return m_membersViewController; }

// Every event from this window carries the project as its group source when there is a project.
void TagWindowController::track(const QString& event, const QVariantMap& properties)
{
    Tracker::track(event, properties,
        m_project ? std::optional(Tracker::GroupSource { Tracker::GroupSource::Kind::project, QString::fromStdString(m_project->identifier.rawValue), std::nullopt, std::nullopt })
                  : std::nullopt);
}

// A tag all screens carry is removed from each of them. Otherwise the tag is added to the screens
// that lack it.
void TagWindowController::toggleTag(const std::shared_ptr<Quendle::Tag>& tag)
{
    if (!tag || !m_project)
        return;
    const Tags common = commonTags(*m_project, m_screens);
    // Comparison is by identifier, so another instance of the same tag still counts as shared.
    if (std::any_of(common.begin(), common.end(), [&](const auto& shared) { return shared->identifier == tag->identifier; })) {
        removeTag(tag);
        return;
    }
    // A tag whose identifier is local is not added to screens.
    if (tag->identifier.isLocal())
        return;
    Screens lacking;
    for (const auto& screen : m_screens) {
        if (screen && !carries(*screen, tag->identifier))
            lacking.push_back(screen);
    }
    QPointer<TagWindowController> self(this);
    // The count sent with the event is of all screens, including those that already had the tag.
    const int count = static_cast<int>(m_screens.size());
    addTagToScreens(m_project, tag, lacking, { m_client, m_center, this }, [self, count](const std::optional<Error>& error) {
        if (!self)
            return;
        if (error)
            showErrorAlert(self->window(), tr("Adding tag failed"), *error, self);
        else
            self->track(QStringLiteral("Tagged screen"), { { QStringLiteral("Screen count"), count } });
    });
}

// Removes the tag from only the screens that carry it.
void TagWindowController::removeTag(const std::shared_ptr<Quendle::Tag>& tag)
{
    if (!tag || !m_project)
        return;
    Screens carrying;
    for (const auto& screen : m_screens) {
        if (screen && carries(*screen, tag->identifier))
            carrying.push_back(screen);
    }
    QPointer<TagWindowController> self(this);
    removeTagFromScreens(m_project, tag, carrying, { m_client, m_center, nullptr }, [self](const std::optional<Error>& error) {
        // The error is shown even after the window is gone; it then has no parent window.
        if (error) {
            showErrorAlert(self ? self->window() : nullptr, tr("Removing tag failed"), *error, self);
            return;
        }
        // Without the window, the event goes out without the project's group source.
        if (self)
            self->track(QStringLiteral("Removed tag"), {});
        else
            Tracker::track(QStringLiteral("Removed tag"));
    });
}

// Makes a tag of the trimmed name in the given group, or in the default group when none is given.
// It then empties the search and rebuilds the list at once, without waiting for the result.
void TagWindowController::createTag(const QString& name, std::shared_ptr<Quendle::TagGroup> group)
{
    const QString trimmed = name.trimmed();
    if (!m_project || trimmed.isEmpty())
        return;
    const auto groups = groupsByOrder(*m_project);
    if (groups.empty())
        return;
    // A group the project no longer has gets nothing.
    if (group && std::find(groups.begin(), groups.end(), group) == groups.end())
        return;
    // No group means the default group, the lowest-ordered one, as for Return in the search field
    // and the create pill.
    if (!group)
        group = groups.front();
    // The new tag starts with a local identifier.
    auto tag = std::make_shared<Quendle::Tag>(Quendle::Identifier::local(), trimmed.toStdString(), std::nullopt, nullptr);
    QPointer<TagWindowController> self(this);
    // The group type is "default" for a group with no kind, "status" for a status group, and
    // "member" for any other kind.
    const QVariantMap properties { { QStringLiteral("Tag Name"), trimmed }, { QStringLiteral("Tag Group Name"), QString::fromStdString(group->name) },
        { QStringLiteral("Tag Group Type"), !group->kind ? QStringLiteral("default") : *group->kind == Quendle::TagGroup::Kind::status ? QStringLiteral("status") : QStringLiteral("member") },
        { QStringLiteral("Source"), QStringLiteral("Manage tags") } };
    Moxary::createTag(m_project, tag, group, {}, { m_client, m_center, this }, [self, properties](const std::optional<Error>& error) {
        if (!self)
            return;
        if (error)
            showErrorAlert(self->window(), tr("Creating tag failed"), *error, self);
        else
            self->track(QStringLiteral("Created tag"), properties);
    });
    // The signal blocker keeps clear() from firing textChanged, which would reload a second time;
    // the single reload below uses the emptied query.
    const QSignalBlocker blocker(m_textField);
    m_textField->clear();
    m_query.clear();
    reloadCells();
}

// Two watched objects: the viewport, whose resize measures every row again, and the search field,
// whose keys can dismiss the window or create a tag.
bool TagWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // A resize is not consumed, so the viewport still gets its own handling.
    if (m_scrollArea && watched == m_scrollArea->viewport() && event->type() == QEvent::Resize) {
        for (int row = 0; row < int(m_rows.size()); ++row) {
            measureRow(row);
            applyRowHeights(row);
        }
    }
    if (watched == m_textField && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            Q_EMIT dismissRequested();
            return true;
        }
        // Return in a field holding only spaces is left to the field; a name is trimmed before it
        // becomes a tag.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_textField->text().trimmed().isEmpty()) {
            createTag(m_textField->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Moxary
