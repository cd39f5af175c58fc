#pragma once

#include "TagGroupView.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quendle {
class BarrelMember;
class Project;
class Screen;
class Tag;
class TagGroup;
} // namespace Quendle

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace Moxary {

class Button;
class Label;
class NetworkClient;
class NotificationCenter;
class NotificationObserverCollection;
class TagGroupMembersViewController;

// The window in which the selected screens of a project are tagged: the tags all of them share,
// then one row per tag group with its tags, on where every screen carries them. Typing filters the
// groups and tags, Return makes a tag of what was typed, and a click on a tag puts it on the
// screens that lack it or takes it off all of them.
class TagWindowController : public QWidget
{
    Q_OBJECT

public:
    using Tags = std::vector<std::shared_ptr<Quendle::Tag>>;
    using Screens = std::vector<std::shared_ptr<Quendle::Screen>>;
    struct Cell
    {
        enum class Kind { presentTags, tagGroup, emptyState };
        Kind kind = Kind::emptyState;
        std::shared_ptr<Quendle::TagGroup> tagGroup;
        Tags tags;
    };

    TagWindowController(std::shared_ptr<Quendle::Project> project, Screens screens,
        std::vector<std::shared_ptr<Quendle::BarrelMember>> members, NetworkClient& client, NotificationCenter& center,
        QWidget* parent = nullptr);
    ~TagWindowController() override;

    // The tags every screen carries, in the first screen's order.
    static Tags commonTags(const Quendle::Project& project, const Screens& screens);
    // The groups to list for a query, the default group ("Others") last; with no tag in the
    // project when the window opened, only the default group.
    static std::vector<std::pair<std::shared_ptr<Quendle::TagGroup>, Tags>> filteredTagGroups(const Quendle::Project& project,
        const QString& query, bool hasTagInProject, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members);
    // The name a tag is searched and shown by: a member tag reads as its member.
    static QString displayName(const Quendle::Tag& tag, const Quendle::TagGroup* group, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members);

    const std::vector<Cell>& cells() const { return m_cells; }
    QLineEdit* textField() const { return m_textField; }
    Button* doneButton() const { return m_doneButton; }
    const std::vector<TagGroupView*>& groupViews() const { return m_groupViews; }
    // The member picker a member group's "Add tag" opened, while it is open.
    TagGroupMembersViewController* membersViewController() const;

    // A group row's heights at the window's width, without and with its "Add tag": the row that has
    // the pointer's focus takes the second.
    struct RowHeights
    {
        int height = 0;
        int heightWithAddTagButton = 0;
    };
    const std::map<int, RowHeights>& tagGroupCellHeights() const { return m_tagGroupCellHeights; }
    const std::optional<int>& focusedRow() const { return m_focusedRow; }
    // The width the group rows are measured at: the list's own once it is laid out, else the
    // window's less a scroll bar.
    int rowWidth() const;

    void reloadCells();
    void toggleTag(const std::shared_ptr<Quendle::Tag>& tag);
    void removeTag(const std::shared_ptr<Quendle::Tag>& tag);
    // A new tag in the group, the default one unless given; the search field is cleared.
    void createTag(const QString& name, std::shared_ptr<Quendle::TagGroup> group = nullptr);

Q_SIGNALS:
    void dismissRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildRows();
    void tagGroupFocusChanged(TagGroupView* view, bool focused);
    // Sizes a group row from the remembered heights and sets its focus delay.
    void applyRowHeights(int row);
    void reloadRowsIfHeightsChanged();
    void measureRow(int row);
    void showMemberPicker(TagGroupView* view);
    void track(const QString& event, const QVariantMap& properties);

    std::shared_ptr<Quendle::Project> m_project;
    Screens m_screens;
    std::vector<std::shared_ptr<Quendle::BarrelMember>> m_members;
    NetworkClient& m_client;
    NotificationCenter& m_center;
    bool m_hasTagInProject = false;
    QString m_query;
    std::vector<Cell> m_cells;
    std::map<int, RowHeights> m_tagGroupCellHeights;
    std::optional<int> m_focusedRow;
    std::unique_ptr<NotificationObserverCollection> m_observers;

    QLineEdit* m_textField = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    std::vector<QWidget*> m_rows;
    std::vector<TagGroupView*> m_groupViews;
    Button* m_doneButton = nullptr;
    QPointer<TagGroupMembersViewController> m_membersViewController;
};

} // namespace Moxary
