#include "DashboardViewController.h"

#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>

#include <Quendle/Project.h>
#include <Quendle/Screen.h>

#include <QMimeData>

namespace Moxary {

namespace {

QString text(const Quendle::Identifier& identifier)
{
    return QString::fromStdString(identifier.rawValue);
}

} // namespace

bool DashboardViewController::canDropOnItem(const IndexPath& path) const
{
    if (!canArrange() || !m_collectionView)
        return false;
    const auto screen = this->screen(path);
    return screen && !m_collectionView->isSelected(path);
}

bool DashboardViewController::canDragScreens() const
{
    const auto request = contentRequest();
    return canArrange() && keepsCustomOrder() && request.selectedTagIdentifiers.empty() && !request.untaggedSelected
        && request.selectedJiraIdentifiersByIssueKeys.empty() && m_query.isEmpty();
}

QMimeData* DashboardViewController::screenDragData(const std::vector<IndexPath>& paths)
{
    if (!canDragScreens())
        return nullptr;
    QStringList identifiers;
    QList<QUrl> links;
    for (const auto& path : paths) {
        if (const auto screen = this->screen(path)) {
            identifiers << text(screen->identifier());
            if (m_project)
                links << Route::screen(text(m_project->identifier), text(screen->identifier()))->webURL(false);
        }
    }
    if (identifiers.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(screenPasteboardType(), identifiers.join(u'\n').toUtf8());
    data->setUrls(links);
    return data;
}

Qt::DropAction DashboardViewController::validateScreenDrop(
    const QMimeData* data, CollectionViewDelegate::DropTarget& target)
{
    if (!data || !data->hasFormat(screenPasteboardType()) || !canDragScreens())
        return Qt::IgnoreAction;
    // Landing on a screen would make a variant group, which is not offered here.
    if (target.position == CollectionViewDelegate::DropTarget::Position::on)
        target.position = CollectionViewDelegate::DropTarget::Position::before;
    return Qt::MoveAction;
}

bool DashboardViewController::acceptScreenDrop(const QMimeData* data, const CollectionViewDelegate::DropTarget& target)
{
    if (!data || !data->hasFormat(screenPasteboardType()))
        return false;
    std::vector<std::shared_ptr<Quendle::Screen>> screens;
    const auto& all = m_project ? m_project->screensByIdentifier() : std::nullopt;
    for (const auto& identifier : QString::fromUtf8(data->data(screenPasteboardType())).split(u'\n', Qt::SkipEmptyParts)) {
        if (!all)
            break;
        const auto found = all->find(Quendle::Identifier(identifier.toStdString()));
        if (found != all->end() && found->second)
            screens.push_back(found->second);
    }
    return !screens.empty() && moveScreens(screens, target.indexPath);
}

} // namespace Moxary
