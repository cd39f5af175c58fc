#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <variant>
#include <vector>

class QAction;
class QObject;

namespace Moxary {

// One entry of a context or options menu, described as a plain value. Callers build a list of
// them, show it with a MenuController and compare the chosen value with the ones they built:
//
//     const std::vector<MenuItem> items = { MenuItem::item(tr("Rename")),
//         MenuItem::separator(), MenuItem::item(tr("Delete"), false, canDelete) };
class MenuItem
{
public:
    struct Item
    {
        QString title;
        bool isSelected = false;
        bool isEnabled = true;
        std::optional<QIcon> image;
        std::optional<QIcon> offStateImage;
        std::optional<QString> tooltip;
    };
    // A small disabled line above the entries it introduces.
    struct Hint
    {
        QString text;
    };
    struct Menu
    {
        QString title;
        std::vector<MenuItem> menuItems;
        bool isEnabled = true;
    };
    // A custom view; the menu built from it takes the view over. The target is not compared.
    struct View
    {
        QWidget* view = nullptr;
        QPointer<QObject> target;
    };
    struct Separator
    {
    };

    static MenuItem item(QString title, bool isSelected = false, bool isEnabled = true,
        std::optional<QIcon> image = std::nullopt, std::optional<QIcon> offStateImage = std::nullopt,
        std::optional<QString> tooltip = std::nullopt);
    static MenuItem hintItem(QString text);
    static MenuItem menu(QString title, std::vector<MenuItem> menuItems, bool isEnabled = true);
    static MenuItem view(QWidget* view, QObject* target = nullptr);
    static MenuItem separator();

    using Value = std::variant<Item, Hint, Menu, View, Separator>;
    const Value& value() const { return m_value; }

    // Builds the entry, with submenus built the same way (owned by `parent`'s menu as parent).
    QAction* makeAction(QObject* parent) const;

    friend bool operator==(const MenuItem& a, const MenuItem& b);

private:
    explicit MenuItem(Value value)
        : m_value(std::move(value))
    { }

    Value m_value;
};

} // namespace Moxary
