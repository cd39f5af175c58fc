#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QMarginsF>
#include <QWidget>

namespace Moxary {

class Box;

// A row of a list that holds only a thin separator, inset from the row's edges.
class SeparatorCell : public QWidget
{
    Q_OBJECT

public:
    SeparatorCell(const ColorRef& color, const QMarginsF& insets, QWidget* parent = nullptr);

    Box* separatorView() const { return m_separatorView; }

private:
    Box* m_separatorView = nullptr;
};

// A row of a list that holds nothing: a gap between groups of rows.
class SpacerCell : public QWidget
{
    Q_OBJECT

public:
    explicit SpacerCell(QWidget* parent = nullptr);
};

} // namespace Moxary
