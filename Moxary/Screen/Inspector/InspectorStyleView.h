#pragma once

#include <QString>
#include <QWidget>

namespace Moxary {

class Label;

// A row naming the shared layer style of a layer, next to the layer-style icon.
class InspectorStyleView : public QWidget
{
    Q_OBJECT

public:
    explicit InspectorStyleView(const QString& name, QWidget* parent = nullptr);

    Label* nameLabel() const { return m_nameLabel; }

private:
    Label* m_nameLabel;
};

} // namespace Moxary
