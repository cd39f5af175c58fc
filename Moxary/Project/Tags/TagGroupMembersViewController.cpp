/*
 * Shows the view model's filtered members as rows in a fixed-width list, with a centred
 * empty-state label that takes the list's place when nothing matches. The constructor hands the
 * view model its output callbacks and only then calls viewDidLoad, because the model's updates
 * reach no view while no output is set. A clicked row goes back to the model by row number, and
 * the member it reports leaves as memberChosen together with the model's tag and group.
 */
#include "TagGroupMembersViewController.h"

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <Quendle/User.h>

#include <QListWidget>
#include <QVBoxLayout>

namespace Moxary {

TagGroupMembersViewController::TagGroupMembersViewController(std::unique_ptr<TagGroupMembersViewModel> viewModel, QWidget* parent)
    : QWidget(parent)
    , m_viewModel(std::move(viewModel))
{
    setObjectName(QStringLiteral("tagGroupMembers"));
    setFixedWidth(268);
    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFont(systemFont(13));
    auto* emptyState = makeLabel(systemFont(13), Colors::secondaryLabelColor(), this);
    emptyState->setPlainText(QStringLiteral("No member with this name 🤷‍♀️"));
    emptyState->setAlignment(Qt::AlignCenter);
    emptyState->hide();
    m_emptyState = emptyState;
    auto* layout = new QVBoxLayout(this);
    // Rows are 36 points high, the height popoverHeight counts per row, and these margins of 6
    // above and 6 below make up the 12 it adds.
    layout->setContentsMargins(0, 6, 0, 6);
    layout->addWidget(m_list);
    layout->addWidget(m_emptyState);
    // Rows are built in the order of filteredMembers, so a row number is the member's index there;
    // selectMember ignores the -1 of an item that is not in the list.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { m_viewModel->selectMember(m_list->row(item)); });
    m_viewModel->setOutput({ [this] { reloadMembers(); },
        [this](bool hidden) {
            // Hiding the empty state shows the list, and showing it hides the list, so exactly one
            // of the two is visible.
            m_emptyState->setVisible(!hidden);
            m_list->setVisible(hidden);
        },
        [this](int row) {
            m_list->setCurrentRow(row);
            if (QListWidgetItem* item = m_list->item(row))
                m_list->scrollToItem(item);
        },
        [this](const std::shared_ptr<Quendle::User>& user) { Q_EMIT memberChosen(user, m_viewModel->tag(), m_viewModel->tagGroup()); } });
    m_viewModel->viewDidLoad();
}

TagGroupMembersViewController::~TagGroupMembersViewController() = default;

void TagGroupMembersViewController::reloadMembers()
{
    // The height is set from the member count before the rows are rebuilt: for example, 3 members
    // give 3 × 36 + 12 = 120 points.
    setFixedHeight(TagGroupMembersViewModel::popoverHeight(m_viewModel->filteredMembers().size()));
    m_list->clear();
    for (const auto& user : m_viewModel->filteredMembers()) {
        // A member without a full name, or with an empty one, is listed by e-mail address.
        const QString name = user->fullName && !user->fullName->empty() ? QString::fromStdString(*user->fullName) : QString::fromStdString(user->email);
        auto* item = new QListWidgetItem(name, m_list);
        item->setSizeHint(QSize(268, 36));
    }
}

} // namespace Moxary
