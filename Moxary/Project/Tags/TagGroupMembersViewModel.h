#pragma once

#include "TagGroupView.h"

#include <Quendle/Identifier.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class BarrelMember;
class Tag;
class User;
} // namespace Quendle

namespace Moxary {

// What the member picker of a member tag shows: the project's registered members that have no
// tag in the group yet, filtered by what is typed into the tag, with a selection the arrow keys
// move. A tag that already names a member opens filtered down to that member.
class TagGroupMembersViewModel
{
public:
    struct Output
    {
        std::function<void()> reloadMembers; // then the empty state
        std::function<void(bool hidden)> setEmptyStateHidden;
        std::function<void(int row)> selectRow;
        std::function<void(const std::shared_ptr<Quendle::User>& user)> didSelect;
    };

    TagGroupMembersViewModel(std::vector<Quendle::Identifier> excludedMemberIdentifiers, std::shared_ptr<Quendle::Tag> tag,
        TagGroupView::Group tagGroup, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members);

    void setOutput(Output output) { m_output = std::move(output); }

    const std::vector<std::shared_ptr<Quendle::User>>& filteredMembers() const { return m_filteredMembers; }
    const std::optional<QString>& searchQuery() const { return m_searchQuery; }
    int selectedIndex() const { return m_selectedIndex; }
    const std::shared_ptr<Quendle::Tag>& tag() const { return m_tag; }
    const TagGroupView::Group& tagGroup() const { return m_tagGroup; }

    void viewDidLoad();
    void setSearchQuery(const std::optional<QString>& query);
    void selectPreviousMember();
    void selectNextMember();
    void selectFirstMember();
    void selectLastMember();
    void selectMember(int index);

    // Case and accents never matter in names; in e-mail addresses only case does not.
    static bool matches(const Quendle::User& user, const QString& query);
    // The picker's height for n rows.
    static int popoverHeight(std::size_t rowCount);

private:
    void update();
    void moveSelection(int index);

    std::vector<std::shared_ptr<Quendle::User>> m_allMembers;
    std::vector<std::shared_ptr<Quendle::User>> m_availableMembers;
    std::vector<std::shared_ptr<Quendle::User>> m_filteredMembers;
    std::optional<QString> m_searchQuery;
    int m_selectedIndex = 0;
    std::shared_ptr<Quendle::Tag> m_tag;
    TagGroupView::Group m_tagGroup;
    Output m_output;
};

} // namespace Moxary
