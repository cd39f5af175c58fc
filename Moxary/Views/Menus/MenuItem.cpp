/*
 * Turns the MenuItem variant into Qt actions and compares two items as values. The factories wrap
 * each kind of entry into the variant. makeAction visits it to build one QAction per entry, and
 * builds submenu entries recursively with the new QMenu as their parent. operator== first requires
 * the same alternative, then compares field by field. Icons are compared through sameImage, and
 * submenu lists are compared element by element through this same operator.
 */
#include "MenuItem.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QWidgetAction>

namespace Moxary {

namespace {

// Images are equal as objects: the same icon data, not merely the same pixels.
bool sameImage(const std::optional<QIcon>& a, const std::optional<QIcon>& b)
{
    // When either side is absent, the two are equal only if both are absent; two empty optionals
    // count as the same image.
    if (!a || !b)
        return !a && !b;
    // Copies of one QIcon share its data and so share the cache key.
    return a->cacheKey() == b->cacheKey();
}

} // namespace

MenuItem MenuItem::item(QString title, bool isSelected, bool isEnabled, std::optional<QIcon> image,
    std::optional<QIcon> offStateImage, std::optional<QString> tooltip)
{
    return MenuItem(Item { std::move(title), isSelected, isEnabled, std::move(image),
        std::move(offStateImage), std::move(tooltip) });
}

MenuItem MenuItem::hintItem(QString text)
{
    return MenuItem(Hint { std::move(text) });
}

MenuItem MenuItem::menu(QString title, std::vector<MenuItem> menuItems, bool isEnabled)
{
    return MenuItem(Menu { std::move(title), std::move(menuItems), isEnabled });
}

MenuItem MenuItem::view(QWidget* view, QObject* target)
{
    return MenuItem(View { view, target });
}

MenuItem MenuItem::separator()
{
    return MenuItem(Separator {});
}

QAction* MenuItem::makeAction(QObject* parent) const
{
    return std::visit(
        [parent](const auto& value) -> QAction* {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Item>) {
                auto* action = new QAction(value.title, parent);
                // An unselected entry is not made checkable at all, so it draws no check
                // indicator; both checkability and check state follow isSelected.
                action->setCheckable(value.isSelected);
                action->setChecked(value.isSelected);
                action->setEnabled(value.isEnabled);
                // Qt has one icon per action: the off-state image stands when the entry is off.
                if (value.isSelected && value.image)
                    action->setIcon(*value.image);
                else if (!value.isSelected && (value.offStateImage || value.image))
                    action->setIcon(value.offStateImage ? *value.offStateImage : *value.image);
                if (value.tooltip)
                    action->setToolTip(*value.tooltip);
                return action;
            } else if constexpr (std::is_same_v<T, Hint>) {
                // A hint is a disabled action, so it cannot be triggered. Its 11-pixel,
                // normal-weight font sets it apart from the real entries.
                auto* action = new QAction(value.text, parent);
                QFont font = action->font();
                font.setPixelSize(11);
                font.setWeight(QFont::Normal);
                action->setFont(font);
                action->setEnabled(false);
                return action;
            } else if constexpr (std::is_same_v<T, Menu>) {
                // qobject_cast yields null when parent is not a widget, and the submenu then
                // starts without a parent.
                auto* submenu = new QMenu(value.title, qobject_cast<QWidget*>(parent));
                // Each child gets the submenu as its parent, so nested submenus become QMenu
                // children of the menu above them.
                for (const MenuItem& entry : value.menuItems)
                    submenu->addAction(entry.makeAction(submenu));
                // The returned action is the submenu's own menuAction, so its lifetime follows the
                // submenu rather than parent.
                QAction* action = submenu->menuAction();
                action->setEnabled(value.isEnabled);
                // A parentless submenu is tied to the parent's destruction through deleteLater, so
                // it does not outlive the object that asked for it.
                if (!qobject_cast<QWidget*>(parent))
                    QObject::connect(parent, &QObject::destroyed, submenu, &QObject::deleteLater);
                return action;
            } else if constexpr (std::is_same_v<T, View>) {
                // setDefaultWidget transfers ownership of the widget to the action. The target is
                // not used when building.
                auto* action = new QWidgetAction(parent);
                action->setDefaultWidget(value.view);
                return action;
            } else {
                auto* action = new QAction(parent);
                action->setSeparator(true);
                return action;
            }
        },
        m_value);
}

bool operator==(const MenuItem& a, const MenuItem& b)
{
    // Comparing the alternative index first means the std::get on b below always finds the same
    // type that was visited on a.
    if (a.m_value.index() != b.m_value.index())
        return false;
    return std::visit(
        [&b](const auto& left) {
            using T = std::decay_t<decltype(left)>;
            const T& right = std::get<T>(b.m_value);
            if constexpr (std::is_same_v<T, MenuItem::Item>) {
                return left.title == right.title && left.isSelected == right.isSelected
                    && left.isEnabled == right.isEnabled && sameImage(left.image, right.image)
                    && sameImage(left.offStateImage, right.offStateImage)
                    && left.tooltip == right.tooltip;
            } else if constexpr (std::is_same_v<T, MenuItem::Hint>) {
                return left.text == right.text;
            } else if constexpr (std::is_same_v<T, MenuItem::Menu>) {
                // Vector equality calls this operator on each pair in order, so the same children
                // in a different order compare unequal.
                return left.title == right.title && left.menuItems == right.menuItems
                    && left.isEnabled == right.isEnabled;
            } else if constexpr (std::is_same_v<T, MenuItem::View>) {
                // Views compare by widget identity only: two items equal only when they hold the
                // same widget object.
                return left.view == right.view;
            } else {
                // Separators carry no data, so any two are equal.
                return true;
            }
        },
        a.m_value);
}

} // namespace Moxary
