/*
 * Builds two filler rows for lists: a separator box held by a horizontal layout whose margins are
 * the given insets, and an empty widget that carries only an object name.
 */
#include "FillerCells.h"

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>

#include <QHBoxLayout>

namespace Moxary {

SeparatorCell::SeparatorCell(const ColorRef& color, const QMarginsF& insets, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SeparatorCell"));
    m_separatorView = makeBox({ Colors::separatorColor(), Qt::transparent, false, 0, 0.5, 1 }, this);
    m_separatorView->setFillColor(color);
    auto* layout = new QHBoxLayout(this);
    // ptInsets takes top, left, bottom, right, so the QMarginsF parts are passed in that order.
    layout->setContentsMargins(ptInsets(insets.top(), insets.left(), insets.bottom(), insets.right()));
    layout->addWidget(m_separatorView);
}

SpacerCell::SpacerCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SpacerCell"));
}

} // namespace Moxary
