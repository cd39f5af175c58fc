#pragma once

#include "TagGroupMembersViewModel.h"

#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;

namespace Moxary {

// The member picker of a member tag: the view model's members, one row each, and the empty state.
class TagGroupMembersViewController : public QWidget
{
    Q_OBJECT

public:
    explicit TagGroupMembersViewController(std::unique_ptr<TagGroupMembersViewModel> viewModel, QWidget* parent = nullptr);
    ~TagGroupMembersViewController() override;

    TagGroupMembersViewModel& viewModel() const { return *m_viewModel; }
    QListWidget* list() const { return m_list; }
    QLabel* emptyStateLabel() const { return m_emptyState; }

Q_SIGNALS:
    void memberChosen(const std::shared_ptr<Quendle::User>& user, const std::shared_ptr<Quendle::Tag>& tag,
        const Moxary::TagGroupView::Group& tagGroup);

private:
    void reloadMembers();

    std::unique_ptr<TagGroupMembersViewModel> m_viewModel;
    QListWidget* m_list = nullptr;
    QLabel* m_emptyState = nullptr;
};

} // namespace Moxary
