#pragma once

#include <QPointer>
#include <QWidget>

namespace Moxary {

class Button;

// One action row of the profile: a borderless button filling the row, its title on the left.
class ActionItemView : public QWidget
{
    Q_OBJECT
public:
    enum class Item { notifications, logout };
    static constexpr Item allItems[] = { Item::notifications, Item::logout };
    static QString title(Item item);

    explicit ActionItemView(Item item, QWidget* parent = nullptr);

    Item item() const { return m_item; }
    Button* button() const { return m_button; }

Q_SIGNALS:
    void clicked(ActionItemView::Item item);

private:
    Item m_item;
    Button* m_button = nullptr;
};

} // namespace Moxary
