/*
 * Builds one profile action row: a plain button filling the fixed 40-point row, titled by its item
 * with the text aligned left. Each click of the button is re-emitted as clicked carrying the row's
 * item.
 */
#include "ActionItemView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QVBoxLayout>

namespace Moxary {

QString ActionItemView::title(Item item)
{
    switch (item) {
    case Item::notifications:
        return QStringLiteral("Notification Settings");
    case Item::logout:
        return QStringLiteral("Logout");
    }
    // Reached only for a value outside the enum, and then gives an empty title.
    return {};
}

ActionItemView::ActionItemView(Item item, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
{
    setObjectName(QStringLiteral("ActionItemView"));
    m_button = Button::makePlainButton(24, this);
    m_button->setTitle(title(item));
    m_button->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_button->setTitleColor(Colors::labelColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    setFixedHeight(ptInt(40));
    connect(m_button, &Button::clicked, this, [this] { Q_EMIT clicked(m_item); });
}

} // namespace Moxary
