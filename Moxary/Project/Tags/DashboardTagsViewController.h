#pragma once

#include "DashboardTagMenu.h"
#include "TagButton.h"
#include "TagGroupView.h"

#include <Moxary/Dashboard/Common/TagGroupHintView.h>

#include <Quendle/Identifier.h>

#include <Quendle/TagGroup.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace Quendle {
class BarrelMember;
class Project;
class Tag;
class TagGroup;
} // namespace Quendle

namespace Moxary {

class Box;
class Button;
class ManageTagGroupViewController;
class TagGroupMembersViewController;
class MenuController;
class NetworkClient;
class NotificationCenter;
class NotificationObserverCollection;

// The tags column of a project dashboard: one box per tag group, the onboarding tip and, for
// those who may edit tags, "Add tag group". The dashboard owns it, sets `selectedTags` and calls
// `reloadTagGroups()` whenever it rebuilds its own content; clicks come back as signals.
class DashboardTagsViewController : public QWidget
{
    Q_OBJECT

public:
    // Which hints the user has not dismissed yet, and dismissing one ("EmptyTags",
    // "EmptyTagGroups"); by default kept in the settings.
    struct Hints
    {
        std::function<bool(const QString&)> shouldShow;
        std::function<void(const QString&)> hide;
        static Hints fromSettings();
    };

    // What the column shows, from the editing right, the hints and the project's groups.
    struct Layout
    {
        std::optional<TagGroupHintView::OnboardingKind> tip;
        bool showsTagGroups = true;
        bool showsAddTagGroup = false;
        bool operator==(const Layout&) const = default;
    };
    static Layout layout(bool isEditable, bool showsEmptyTagsHint, bool showsEmptyTagGroupsHint, bool hasGroupedTags,
        std::size_t tagGroupCount);

    // The group value a box shows for a tag group.
    static TagGroupView::Group groupValue(const Quendle::Project& project, const Quendle::TagGroup& tagGroup,
        const std::vector<TagButton::Kind>& selectedTags, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members,
        bool isEditable);

    // `members` are the project's members in their sorted order; the signed-in user may edit tags
    // when its membership's role allows it.
    DashboardTagsViewController(std::shared_ptr<Quendle::Project> project,
        std::vector<std::shared_ptr<Quendle::BarrelMember>> members, std::optional<Quendle::Identifier> signedInUser,
        QWidget* parent = nullptr);
    ~DashboardTagsViewController() override;

    void setHints(Hints hints) { m_hints = std::move(hints); }

    // With a client and a center the column carries out its own requests (tags and groups made,
    // changed, moved and deleted, with the alert naming a failed step) and follows the project's
    // tag changes; without them the owner acts on the signals alone.
    void setActionEnvironment(NetworkClient* client, NotificationCenter* center);

    const std::vector<TagButton::Kind>& selectedTags() const { return m_selectedTags; }
    void setSelectedTags(std::vector<TagButton::Kind> tags) { m_selectedTags = std::move(tags); }
    bool drawsBottomBorder() const { return m_drawsBottomBorder; }
    void setDrawsBottomBorder(bool draws);

    void reloadTagGroups();

    bool isEditable() const;
    const std::vector<TagGroupView*>& tagGroupViews() const { return m_groupViews; }
    TagGroupHintView* tipView() const { return m_tipView; }
    Button* addTagGroupButton() const { return m_addTagGroupButton; }
    QWidget* addTagGroupRow() const { return m_addTagGroupRow; }

    // The screens a pill stands for: those with the tag, or for "Untagged" those with none.
    int screenCount(const TagButton::Kind& kind) const;

    // The filter after a click on a pill: a selected tag leaves it, another joins it and ends
    // "Untagged"; "Untagged" replaces every tag. Other pills change nothing.
    static std::vector<TagButton::Kind> toggledSelection(const std::vector<TagButton::Kind>& selected, const TagButton::Kind& clicked);

    // Where a dragged tag group lands when dropped above or below another: the source and target
    // positions among the groups by order key; none when either is missing or nothing moves.
    static std::optional<std::pair<int, int>> tagGroupDrop(const std::vector<Quendle::Identifier>& orderedGroups,
        const Quendle::Identifier& dragged, const Quendle::Identifier& target, bool below);
    // A dragged group or tag dropped on a box; false when nothing is dragged or nothing moves.
    bool dropTagGroup(const Quendle::Identifier& target, bool below);
    bool dropTag(const Quendle::Identifier& targetGroup, int index);
    void beginDraggingTagGroup(const Quendle::Identifier& group);
    void beginDraggingTag(const std::shared_ptr<Quendle::Tag>& tag, const Quendle::Identifier& group);
    void endDragging();

    // A click on a pill of a group: filters the dashboard, or creates a suggested tag.
    void tagPillClicked(const TagButton::Kind& kind, const TagGroupView::Group& group);
    // "Add tag group": a placeholder box and the editor for the new group.
    void beginTagGroupCreation();
    // The member picker for a new tag of a member group.
    void showMemberPicker(TagGroupView* view);
    TagGroupMembersViewController* membersViewController() const;

    // The editor of an existing group, for those who may change it.
    void openTagGroupSettings(const Quendle::Identifier& tagGroup);
    // The context menu of a tag pill of a box, and what its choice does.
    void showTagMenu(TagGroupView* view, TagButton* button, const QPoint& position);
    // The menu of a group's tags area: how the group sorts its tags. Editors only; member groups
    // and groups the project no longer has get none.
    void showTagGroupMenu(TagGroupView* view, const QPoint& position);
    void handleTagMenuSelection(int index, std::optional<std::vector<int>> path, const TagGroupView::Group& group, const TagButton::Kind& kind);
    MenuController* tagMenuController() const { return m_tagMenu.get(); }
    const std::vector<DashboardTagMenuEntry>& tagMenuEntries() const { return m_tagMenuEntries; }
    ManageTagGroupViewController* tagGroupEditor() const;
    TagGroupView* createdTagGroupView() const { return m_createdTagGroupView; }

Q_SIGNALS:
    void tagClicked(const Moxary::TagButton::Kind& kind, const Quendle::Identifier& tagGroup);
    void suggestionClicked(const std::shared_ptr<Quendle::Tag>& tag, const Quendle::Identifier& tagGroup);
    void addTagClicked(const Quendle::Identifier& tagGroup);
    void addTagGroupClicked();
    // A tag typed into the tip: it goes into the first tag group.
    void tagAddedFromTip(const QString& name);
    // The filter changed: the dashboard rebuilds its content with it.
    void selectedTagsChanged(const std::vector<Moxary::TagButton::Kind>& selectedTags);
    // A suggested tag was clicked: it is made in the group.
    void createTagRequested(const std::shared_ptr<Quendle::Tag>& tag, const Quendle::Identifier& tagGroup);
    // The editor's outcomes, for the dashboard to send.
    void createTagGroupRequested(const QString& name, std::optional<Quendle::TagGroup::Kind> kind, std::optional<bool> shouldShowOnThumbnails);
    void updateTagGroupRequested(const std::shared_ptr<Quendle::TagGroup>& tagGroup, const QString& name, std::optional<bool> shouldShowOnThumbnails);
    void deleteTagGroupRequested(const std::shared_ptr<Quendle::TagGroup>& tagGroup);
    // The tag menu's choices, for the dashboard to carry out.
    void copyLinksRequested(const std::vector<Moxary::TagButton::Kind>& kinds, bool asAppURI);
    void renameTagRequested(const std::shared_ptr<Quendle::Tag>& tag, const Quendle::Identifier& tagGroup);
    void deleteTagRequested(const std::shared_ptr<Quendle::Tag>& tag);
    // A tag's new name typed over its pill.
    void tagRenameCommitted(const std::shared_ptr<Quendle::Tag>& tag, const QString& name);
    void tagsOrderRequested(const std::shared_ptr<Quendle::TagGroup>& tagGroup, Quendle::TagGroup::TagsOrderBy order);
    void tagColorChangeRequested(const std::shared_ptr<Quendle::Tag>& tag, const QColor& color);
    // Drops, for the dashboard to send.
    void reorderTagGroupRequested(const std::shared_ptr<Quendle::TagGroup>& tagGroup, int toIndex);
    void moveTagRequested(const std::shared_ptr<Quendle::Tag>& tag, int toIndex, const std::shared_ptr<Quendle::TagGroup>& tagGroup,
        const std::shared_ptr<Quendle::TagGroup>& fromGroup);

private:
    void hideTip();
    void updateMemberTagTitles(TagGroupView* view, const Quendle::TagGroup& tagGroup);

    std::shared_ptr<Quendle::Project> m_project;
    std::vector<std::shared_ptr<Quendle::BarrelMember>> m_members;
    std::optional<Quendle::Identifier> m_signedInUser;
    std::vector<TagButton::Kind> m_selectedTags;
    bool m_drawsBottomBorder = false;
    bool m_tipHidden = false;
    Hints m_hints;

    QVBoxLayout* m_stack = nullptr;
    Box* m_borderBox = nullptr;
    std::vector<TagGroupView*> m_groupViews;
    TagGroupHintView* m_tipView = nullptr;
    QWidget* m_addTagGroupRow = nullptr;
    Button* m_addTagGroupButton = nullptr;
    TagGroupView* m_createdTagGroupView = nullptr;
    QPointer<QObject> m_tagGroupEditor;
    std::unique_ptr<MenuController> m_tagMenu;
    NetworkClient* m_client = nullptr;
    NotificationCenter* m_center = nullptr;
    std::unique_ptr<NotificationObserverCollection> m_observers;
    std::unique_ptr<QObject> m_actionsContext;
    QPointer<TagGroupMembersViewController> m_membersViewController;
    std::shared_ptr<Quendle::TagGroup> m_draggingTagGroup;
    std::shared_ptr<Quendle::Tag> m_draggingTag;
    std::shared_ptr<Quendle::TagGroup> m_draggingTagParentGroup;
    std::vector<DashboardTagMenuEntry> m_tagMenuEntries;
};

} // namespace Moxary
