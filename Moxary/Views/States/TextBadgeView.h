#pragma once

#include <QWidget>

namespace Moxary {

class Label;

// A small rounded label such as the "New" beside a version. Emphasised it reads white on green;
// otherwise grey on a faint grey. Until setEmphasized() is first called it has no fill.
class TextBadgeView : public QWidget
{
    Q_OBJECT

public:
    explicit TextBadgeView(const QString& text, QWidget* parent = nullptr);

    void setEmphasized(bool emphasized);
    Label* label() const { return m_label; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Label* m_label;
    std::optional<bool> m_emphasized;
};

} // namespace Moxary
