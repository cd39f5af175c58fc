/*
 * Connects one card's view to its list. The constructor routes the view's signals either to the
 * delegate or to the card's own menu. configure stores what the list knows, passes it to the view,
 * then reapplies appearance and hover so the new barrel shows at once. The menu is composed anew
 * from the configuration, the user's role and the delegate's answers each time it is shown or
 * hover needs it. The shown copy is kept so that a later index and path map back to the same
 * entries. Nothing reaches the delegate while no barrel is configured.
 */
#include "BarrelItem.h"

#include "BarrelItemView.h"

#include <Moxary/Foundation/ApplicationIdentity.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Menus/MenuController.h>

#include <Quendle/Barrel.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/User.h>

#include <QMimeData>
#include <QMouseEvent>

namespace Moxary {

BarrelItem::BarrelItem(Kind kind, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
{
    // Project cards get a 12-pixel inset around their face, and presses in that margin fall
    // through; styleguide cards use the whole view.
    m_view = new BarrelItemView(kind == Kind::project ? 12 : 0);
    if (kind == Kind::project)
        m_view->resize(projectSize);
    // The view has no parent here, so its deletion is tied to this item's and deferred to the
    // event loop.
    connect(this, &QObject::destroyed, m_view, &QObject::deleteLater);
    connect(m_view, &FocusView::focusChanged, this, &BarrelItem::setHovered);
    // Only a double click on an active barrel with a delegate sets `handled`; every other press
    // leaves it false, so the view passes the event on to its base class.
    connect(m_view, &BarrelItemView::mousePressed, this, [this](QMouseEvent* event, bool* handled) {
        const auto& barrel = m_configuration.barrel;
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (barrel && barrel->status == Quendle::Barrel::Status::active && m_delegate) {
                m_delegate->openBarrel(this, *barrel);
                *handled = true;
            }
            return;
        }
        // Ctrl+click belongs to selection here; the menu opens by right click, the Menu key or
        // Shift+F10 (context menu events).
    });
    // Context menu events carry the pointer position and fromMouse true, so popovers later point
    // at the pointer.
    connect(m_view, &BarrelItemView::contextMenuRequested, this, [this](QPoint point) { showMenu(point, true); });
    connect(m_view, &BarrelItemView::pinClicked, this, [this] {
        if (m_delegate && barrel())
            m_delegate->togglePin(this, *barrel(), m_view->buttonsStackView());
    });
    connect(m_view, &BarrelItemView::workflowStatusClicked, this, [this] {
        if (m_delegate && barrel())
            m_delegate->showWorkflowStatuses(this, *barrel(), m_view->workflowStatusButtonBox());
    });
    connect(m_view, &BarrelItemView::joinClicked, this, [this] {
        if (m_delegate && barrel())
            m_delegate->join(this, *barrel());
    });
    connect(m_view, &BarrelItemView::settingsClicked, this, [this] {
        // The settings button opens the menu at a spot derived from the card kind and pin status;
        // fromMouse false makes later popovers point at the settings box instead.
        const QPoint location = BarrelCardLooks::settingsMenuLocation(m_kind == Kind::project, m_configuration.pinStatus);
        showMenu(location, false);
    });
}

BarrelItem::~BarrelItem() = default;

QString BarrelItem::pasteboardType()
{
    return QStringLiteral("application/x-") + ApplicationIdentity::bundleIdentifier() + QStringLiteral(".workspace.barrel");
}

void BarrelItem::writeDragData(QMimeData& data, const Quendle::Barrel& barrel)
{
    // The payload is the barrel's name in UTF-8.
    data.setData(pasteboardType(), QString::fromStdString(barrel.name).toUtf8());
}

void BarrelItem::configure(Configuration configuration)
{
    m_configuration = std::move(configuration);
    // Highlight is reset from each configuration, while selection and emphasis carry over to the
    // new barrel.
    m_isHighlighted = m_configuration.isHighlighted;
    m_view->configure(m_configuration.barrel, m_configuration.nameHighlightRanges, m_configuration.highlightsKind,
        m_configuration.signedInUser);
    m_view->setPinStatus(m_configuration.pinStatus);
    applyAppearance();
    // The hover look is recomputed with the view's current focus, since the new barrel may change
    // the role and menu it depends on.
    setHovered(m_view->isFocused());
}

std::optional<Quendle::BarrelMember::Role> BarrelItem::roleInBarrel() const
{
    const auto& barrel = m_configuration.barrel;
    // No barrel or nobody signed in gives no role, which the menu treats as not joined.
    if (!barrel || !m_configuration.signedInUser)
        return std::nullopt;
    // The first member whose user matches the signed-in identifier gives the role; null members
    // and members without a user are skipped.
    for (const auto& member : barrel->members())
        if (member && member->user && member->user->identifier == *m_configuration.signedInUser)
            return member->role;
    return std::nullopt;
}

BarrelCardLooks::AppearanceState BarrelItem::appearanceState() const
{
    return BarrelCardLooks::appearanceState(m_isSelected, m_isHighlighted, m_isEmphasized);
}

void BarrelItem::setSelected(bool selected)
{
    m_isSelected = selected;
    applyAppearance();
}

void BarrelItem::setHighlighted(bool highlighted)
{
    m_isHighlighted = highlighted;
    applyAppearance();
}

void BarrelItem::setEmphasized(bool emphasized)
{
    m_isEmphasized = emphasized;
    applyAppearance();
}

void BarrelItem::applyAppearance()
{
    // Without a barrel there is nothing to tint and nothing to report.
    if (!barrel())
        return;
    m_view->applyAppearanceState(appearanceState());
    if (m_delegate)
        m_delegate->barrelItemDidUpdateAppearance(this, *barrel());
}

BarrelCardMenu BarrelItem::menu() const
{
    // Built fresh on each call, so the menu follows the delegate's current selection and
    // unavailable actions; without a delegate both stay empty and hasDelegate is false.
    BarrelCardMenu::Context context;
    context.barrel = barrel().get();
    context.role = roleInBarrel();
    if (m_delegate) {
        context.selectedIdentifiers = m_delegate->selectedBarrelIdentifiers();
        context.unavailableActions = m_delegate->unavailableMenuActions();
    }
    context.organization = m_configuration.organization.get();
    context.workspaceRole = m_configuration.workspaceRole;
    context.hasDelegate = m_delegate != nullptr;
    context.hasParentCandidates = m_configuration.hasParentCandidates;
    context.hasLoadedParent = m_configuration.hasLoadedParent;
    return BarrelCardMenu::make(context);
}

void BarrelItem::showMenu(QPoint point, bool fromMouse)
{
    if (!barrel())
        return;
    // The delegate is told before the menu is composed, so anything it changes in that call is
    // reflected in the entries.
    if (m_delegate)
        m_delegate->barrelItemWillShowMenu(this, *barrel());
    // Kept until the next menu replaces it: performMenuItem maps the controller's answer through
    // this copy, not through a freshly composed one that might differ.
    m_shownMenu = menu();
    if (m_shownMenu.items.empty())
        return;
    m_menuPoint = point;
    m_menuFromMouse = fromMouse;
    // Assigning a new controller destroys any previous one.
    m_menuController = std::make_unique<MenuController>(m_shownMenu.items);
    m_menuController->popUp(point, m_view, this,
        [this](int index, std::optional<std::vector<int>> path) { performMenuItem(index, path); });
}

void BarrelItem::performMenuItem(int index, const std::optional<std::vector<int>>& path)
{
    // Dismissal or an out-of-range index yields action none, which ends here.
    const BarrelCardMenu::Choice choice = m_shownMenu.choice(index, path);
    if (choice.action == BarrelCardAction::none || !m_delegate || !barrel())
        return;
    // Popovers point at the pointer when the menu came from it, else at the settings button.
    QPoint point = m_menuPoint;
    if (const QWidget* settings = m_view->settingsBox(); !m_menuFromMouse && settings) {
        // The settings box's right edge at half its height, in card coordinates; for a 30-by-30
        // box that is its own point (30, 15), shifted by where the box sits.
        point = settings->mapTo(m_view, QPoint(settings->width(), settings->height() / 2));
    }
    m_delegate->performMenuChoice(this, *barrel(), choice, point);
}

void BarrelItem::setHovered(bool hovered)
{
    // While the list presents a sheet for a barrel, hover changes are ignored, so the card's
    // controls stay as they are.
    if (m_delegate && m_delegate->isPresentingBarrelSheet())
        return;
    const auto& shown = barrel();
    // With no barrel, the pin, settings and status boxes are hidden.
    if (!shown) {
        m_view->hideControls();
        return;
    }
    // Building the menu only matters for a hovered card: the settings button shows only then.
    const bool hasMenu = hovered && !menu().items.empty();
    m_view->applyHoverLook(BarrelCardLooks::hoverLook(*shown, hovered, hasMenu,
        m_configuration.shouldDisplayWorkflowStatusButton, m_configuration.pinStatus, roleInBarrel().has_value()));
}

} // namespace Moxary
