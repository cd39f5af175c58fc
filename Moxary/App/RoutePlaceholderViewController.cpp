/*
 * Accepts any route, keeps the latest one as its current route, and shows that route's destination
 * title and URL in a centred plain-text label that can be selected.
 */
#include "RoutePlaceholderViewController.h"

#include <Moxary/Foundation/Routing/Route.h>

#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

RoutePlaceholderViewController::RoutePlaceholderViewController(QObject* parent)
    : ViewController(parent)
{ }

bool RoutePlaceholderViewController::canRoute(const Route&) const
{
    return true;
}

void RoutePlaceholderViewController::route(const std::shared_ptr<Route>& route)
{
    m_route = route;
    // A null route clears both the title and the label.
    setTitle(route ? Route::title(route->destination()) : QString());
    update();
}

QWidget* RoutePlaceholderViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    m_label = new QLabel(view);
    m_label->setObjectName(QStringLiteral("routeDescription"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_label);
    // A route may arrive before the view loads; update skips until the label exists, and this call
    // fills the label once it does.
    update();
    return view;
}

void RoutePlaceholderViewController::update()
{
    if (!m_label)
        return;
    m_label->setText(
        m_route ? Route::title(m_route->destination()) + u'\n' + m_route->url() : QString());
}

} // namespace Moxary
