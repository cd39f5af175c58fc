/*
 * Shows a workspace's barrel names as a summary label over a list widget, driven by the dashboard
 * through the callbacks that hooks returns. setSource and setStatus store their input and rebuild.
 * rebuild asks the Names function for names only when loading succeeded. Change notifications go
 * through scheduleRebuild, which merges them into one rebuild on the next event loop turn.
 * Rebuilds before loadView has made the widgets only raise the count.
 */
#include "WorkspaceBarrelListStandIn.h"

#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>

#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace Moxary {

WorkspaceBarrelListStandIn::WorkspaceBarrelListStandIn(
    QString noun, Names names, QStringList changeNotifications, QObject* parent)
    : ViewController(parent)
    , m_noun(std::move(noun))
    , m_names(std::move(names))
{
    for (const QString& name : std::as_const(changeNotifications)) {
        const auto token = NotificationCenter::defaultCenter().addObserver(
            name, nullptr, this, [this](const Notification&) { scheduleRebuild(); });
        // Each observer token is removed from the default center when this object is destroyed.
        connect(this, &QObject::destroyed,
            [token] { NotificationCenter::defaultCenter().removeObserver(token); });
    }
}

WorkspaceListHooks WorkspaceBarrelListStandIn::hooks()
{
    WorkspaceListHooks hooks;
    hooks.controller = this;
    hooks.setSource = [this](const BarrelSource& source) { setSource(source); };
    hooks.setStatus = [this](WorkspaceLoadStatus status) { setStatus(status); };
    hooks.reload = [this] { rebuild(); };
    hooks.setContentTopInset = [this](int inset) { setContentTopInset(inset); };
    return hooks;
}

void WorkspaceBarrelListStandIn::setSource(const BarrelSource& source)
{
    m_source = source;
    rebuild();
}

void WorkspaceBarrelListStandIn::setStatus(WorkspaceLoadStatus status)
{
    // An unchanged status causes no rebuild.
    if (m_status == status)
        return;
    m_status = status;
    rebuild();
}

void WorkspaceBarrelListStandIn::setContentTopInset(int inset)
{
    m_topInset = inset;
    // Only an already loaded view is updated; loadView applies m_topInset itself.
    if (auto* view = viewIfLoaded())
        view->layout()->setContentsMargins(36, m_topInset + 12, 36, 12);
}

void WorkspaceBarrelListStandIn::scheduleRebuild()
{
    // Further requests while one is pending are dropped.
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // A direct rebuild in the meantime clears the flag, so the timer then does nothing.
        if (m_rebuildScheduled)
            rebuild();
    });
}

void WorkspaceBarrelListStandIn::rebuild()
{
    m_rebuildScheduled = false;
    // Counted even when no view exists yet, so rebuildCount reflects requests, not redraws.
    ++m_rebuildCount;
    if (!m_list)
        return;
    // Names are asked for only on success; every other status shows an empty list.
    const QStringList names
        = m_status == WorkspaceLoadStatus::succeeded && m_names ? m_names(m_source) : QStringList();
    m_list->clear();
    m_list->addItems(names);
    switch (m_status) {
    case WorkspaceLoadStatus::succeeded:
        // Example: with noun "projects" and no names, the summary reads "No projects yet"; with
        // names, it is empty and hidden.
        m_summary->setText(names.isEmpty() ? tr("No %1 yet").arg(m_noun) : QString());
        break;
    case WorkspaceLoadStatus::failed:
        m_summary->setText(tr("The %1 could not be loaded.").arg(m_noun));
        break;
    case WorkspaceLoadStatus::pending:
    case WorkspaceLoadStatus::fetching:
        m_summary->clear();
        break;
    }
    m_summary->setVisible(!m_summary->text().isEmpty());
}

QWidget* WorkspaceBarrelListStandIn::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(36, m_topInset + 12, 36, 12);
    m_summary = new QLabel(view);
    m_summary->setObjectName(QStringLiteral("listSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    layout->addWidget(m_summary);
    m_list = new QListWidget(view);
    m_list->setObjectName(QStringLiteral("barrelNames"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list, 1);
    // Fills the new widgets with whatever source and status were set before the view was loaded.
    rebuild();
    return view;
}

} // namespace Moxary
