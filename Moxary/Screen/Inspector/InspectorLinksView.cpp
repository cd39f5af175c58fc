/*
 * Owns a RouteURLController for the route. It builds a row for the web link and, in multiple
 * style, a second row for the app link, and forwards each row's didCopy together with that row's
 * link. With hover copy buttons, the rows sit inside a FocusView whose focus changes show or hide
 * the buttons; otherwise they go straight into this widget's layout. In single style, the row's
 * button opens a two-item copy menu. The short-URL fetch starts last; when it completes, the web
 * rows are reconfigured.
 */
#include "InspectorLinksView.h"

#include <Moxary/Foundation/Routing/Route.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Menus/MenuController.h>

#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace Moxary {

InspectorLinksView::InspectorLinksView(
    std::shared_ptr<Route> route, const Style& style, bool showsCopyButtonsOnHover, QWidget* parent)
    : QWidget(parent)
    , m_routeURLController(new RouteURLController(std::move(route), this))
    , m_style(style)
{
    setObjectName(QStringLiteral("inspectorLinks"));
    // The web row always comes first; copyMenuItemChosen and the single-style menu use front().
    m_linkViews.push_back(new InspectorLinkView(m_routeURLController->webLink(), style, showsCopyButtonsOnHover));
    if (style.kind == Style::Kind::multiple)
        m_linkViews.push_back(new InspectorLinkView(m_routeURLController->appLink(), style, showsCopyButtonsOnHover));
    for (auto* row : m_linkViews)
        connect(row, &InspectorLinkView::didCopy, this,
            [this](InspectorLinkView* from) { Q_EMIT didCopy(from->link(), from); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The rows go into the FocusView's own layout, or into the outer layout when there is no
    // FocusView.
    QWidget* host = this;
    if (showsCopyButtonsOnHover) {
        m_focusView = new FocusView;
        outer->addWidget(m_focusView);
        host = m_focusView;
        connect(m_focusView, &FocusView::focusChanged, this, &InspectorLinksView::updateCopyButtons);
    }
    auto* stack = host == this ? outer : new QVBoxLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (auto* row : m_linkViews)
        stack->addWidget(row);
    stack->addStretch(1);
    // The buttons start hidden until the focus view reports focus.
    if (showsCopyButtonsOnHover)
        updateCopyButtons(false);

    if (style.kind == Style::Kind::single)
        connect(m_linkViews.front(), &InspectorLinkView::didClick, this,
            [this](Button* button) { showCopyMenu(button, m_style.articleName); });

    // The controller runs its completion even once it is gone, so the view is checked here.
    m_routeURLController->fetchShortURL([self = QPointer<InspectorLinksView>(this)] {
        if (self)
            self->shortURLFetched();
    });
}

InspectorLinksView::~InspectorLinksView() = default;

void InspectorLinksView::updateCopyButtons(bool isFocused)
{
    for (auto* row : m_linkViews)
        row->updateCopyButton(isFocused);
}

void InspectorLinksView::showCopyMenu(Button* button, const QString& articleName)
{
    // Each call builds a new menu, and assigning it destroys the previous controller.
    m_copyMenu = std::make_unique<MenuController>(std::vector<MenuItem> {
        MenuItem::item(tr("Copy %1 Web Link").arg(articleName)),
        MenuItem::item(tr("Copy %1 App URI").arg(articleName)),
    });
    const int menuWidth = m_copyMenu->menu()->sizeHint().width();
    // The menu's right edge lines up with the button's right edge, 8 points below the button.
    m_copyMenu->popUp(QPoint(button->width() - menuWidth, button->height() + ptInt(8)), button, this,
        [this](int index, auto) { copyMenuItemChosen(index); });
}

void InspectorLinksView::copyMenuItemChosen(int index)
{
    // Only indices 0 and 1 act. A dismissal (-1) is ignored, and so is any view that does not have
    // exactly one row, which leaves out multiple style.
    if (index < 0 || index > 1 || m_linkViews.size() != 1)
        return;
    const auto link = index == 0 ? m_routeURLController->webLink() : m_routeURLController->appLink();
    Q_EMIT didCopy(link, m_linkViews.front());
}

void InspectorLinksView::shortURLFetched()
{
    // Web rows take the controller's current web link; app rows are left as they are.
    for (auto* row : m_linkViews) {
        if (row->link().kind == RouteURLController::LinkKind::web)
            row->configure(m_routeURLController->webLink());
    }
}

} // namespace Moxary
