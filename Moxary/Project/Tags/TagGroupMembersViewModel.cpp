/*
 * Keeps three member lists for the picker and tells the view about changes through the Output
 * callbacks. The first list holds every member that has a user with a username, the second holds
 * those not excluded, and the third holds those matching the current search. Names are compared
 * after accents and case are folded away. Each callback is optional and checked before use, so
 * updates made in the constructor reach no view; the view sets its output and then calls
 * viewDidLoad. Keyboard selection wraps around the filtered list, while selectMember reports a
 * member by row without moving that selection.
 */
#include "TagGroupMembersViewModel.h"

#include <Quendle/BarrelMember.h>
#include <Quendle/Tag.h>
#include <Quendle/User.h>

#include <algorithm>

namespace Moxary {

namespace {

// Decomposes the text, drops the non-spacing marks and case-folds what remains, so "É" becomes "E"
// plus an accent, then "E", then "e".
QString folded(const QString& text)
{
    QString result;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    result.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            result.append(character);
    }
    return result.toCaseFolded();
}

} // namespace

TagGroupMembersViewModel::TagGroupMembersViewModel(std::vector<Quendle::Identifier> excludedMemberIdentifiers,
    std::shared_ptr<Quendle::Tag> tag, TagGroupView::Group tagGroup, const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members)
    : m_tag(std::move(tag))
    , m_tagGroup(std::move(tagGroup))
{
    // Members without a user, or whose user has no username, never enter any list.
    for (const auto& member : members) {
        if (member && member->user && member->user->username)
            m_allMembers.push_back(member->user);
    }
    for (const auto& user : m_allMembers) {
        if (std::find(excludedMemberIdentifiers.begin(), excludedMemberIdentifiers.end(), user->identifier) == excludedMemberIdentifiers.end())
            m_availableMembers.push_back(user);
    }
    // Without a saved tag that has a name there is nothing to filter by, so every available member
    // shows and there is no query.
    if (!m_tag || m_tag->identifier.isLocal() || m_tag->name.empty()) {
        m_filteredMembers = m_availableMembers;
        return;
    }
    // The tag's name without its first character is read as a member identifier. The member found
    // under it supplies the query, its full name first and its e-mail otherwise, so the picker
    // opens filtered to that member. If no member matches, the query stays empty and the filter
    // lets every available member through.
    const Quendle::Identifier named(m_tag->name.substr(1));
    std::optional<QString> query;
    for (const auto& member : members) {
        if (!member || !member->user || member->user->identifier != named)
            continue;
        const auto& user = *member->user;
        query = user.fullName && !user.fullName->empty() ? QString::fromStdString(*user.fullName) : QString::fromStdString(user.email);
        break;
    }
    m_searchQuery = query;
    // Trims the query and filters; the update this triggers reaches no view yet, because no output
    // has been set.
    setSearchQuery(query);
}

bool TagGroupMembersViewModel::matches(const Quendle::User& user, const QString& query)
{
    // The e-mail test uses the query as typed rather than its folded form, so an accent typed in
    // the query has to appear in the address.
    const QString wanted = folded(query);
    if (user.fullName && folded(QString::fromStdString(*user.fullName)).contains(wanted))
        return true;
    if (QString::fromStdString(user.email).contains(query, Qt::CaseInsensitive))
        return true;
    return user.username && folded(QString::fromStdString(*user.username)).contains(wanted);
}

int TagGroupMembersViewModel::popoverHeight(std::size_t rowCount)
{
    // The row count is capped at 1000 before multiplying. The height is 36 per row plus 12, kept
    // between 118 and 582: 0 rows give 118, 10 rows give 372, and 20 rows give 732, which is cut
    // to 582.
    const long long content = static_cast<long long>(std::min<std::size_t>(rowCount, 1000)) * 36 + 12;
    return static_cast<int>(std::max<long long>(118, std::min<long long>(582, content)));
}

void TagGroupMembersViewModel::viewDidLoad() { update(); }

void TagGroupMembersViewModel::setSearchQuery(const std::optional<QString>& query)
{
    m_searchQuery = query ? std::optional<QString>(query->trimmed()) : std::nullopt;
    // A query that is empty after trimming lets every available member through.
    if (m_searchQuery && !m_searchQuery->isEmpty()) {
        m_filteredMembers.clear();
        for (const auto& user : m_availableMembers) {
            if (matches(*user, *m_searchQuery))
                m_filteredMembers.push_back(user);
        }
    } else {
        m_filteredMembers = m_availableMembers;
    }
    update();
}

void TagGroupMembersViewModel::update()
{
    // Rows are reloaded before the empty state is set, so the view's height and rows already match
    // the list that it then shows or hides.
    if (m_output.reloadMembers)
        m_output.reloadMembers();
    if (m_output.setEmptyStateHidden)
        m_output.setEmptyStateHidden(!m_filteredMembers.empty());
}

void TagGroupMembersViewModel::moveSelection(int index)
{
    m_selectedIndex = index;
    if (m_output.selectRow)
        m_output.selectRow(index);
}

// With nothing listed there is nothing to move to: the selection stays.
void TagGroupMembersViewModel::selectPreviousMember()
{
    // The selection wraps around: from index 0 in a list of 5, the previous member is (0 − 1 + 5)
    // % 5 = 4.
    const int count = static_cast<int>(m_filteredMembers.size());
    if (count > 0)
        moveSelection((m_selectedIndex - 1 + count) % count);
}

void TagGroupMembersViewModel::selectNextMember()
{
    // From the last row the selection wraps to 0. An index left over from a longer list comes back
    // into range, e.g. index 7 in a list of 3 moves to 8 % 3 = 2.
    const int count = static_cast<int>(m_filteredMembers.size());
    if (count > 0)
        moveSelection((m_selectedIndex + 1) % count);
}

void TagGroupMembersViewModel::selectFirstMember()
{
    if (!m_filteredMembers.empty())
        moveSelection(0);
}

void TagGroupMembersViewModel::selectLastMember()
{
    if (!m_filteredMembers.empty())
        moveSelection(static_cast<int>(m_filteredMembers.size()) - 1);
}

void TagGroupMembersViewModel::selectMember(int index)
{
    // Out-of-range rows, -1 included, report nothing; the keyboard selection stays where it is in
    // every case.
    if (index < 0 || index >= static_cast<int>(m_filteredMembers.size()))
        return;
    if (m_output.didSelect)
        m_output.didSelect(m_filteredMembers[static_cast<size_t>(index)]);
}

} // namespace Moxary
