#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

namespace Moxary {

class Button;

// A 72-point bar of large accent-coloured text tabs laid out from the left, 24 apart, with a thin
// separator along the bottom and a 2-point accent bar under the selected tab. Choosing a tab, by
// click or through `setSelectedIndex`, moves the bar and emits `selectionChanged`; choosing the
// selected one again does nothing. The first tab starts selected, without a signal.
//
//     auto* tabs = new TabView({ tr("Projects"), tr("Styleguides") }, this);
//     connect(tabs, &TabView::selectionChanged, this, &Dashboard::showTab);
class TabView : public QWidget
{
    Q_OBJECT
public:
    explicit TabView(const QStringList& tabs, QWidget* parent = nullptr);

    const QStringList& tabs() const { return m_tabs; }
    const std::vector<Button*>& buttons() const { return m_buttons; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged(int selectedIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateIndicator();
    void layoutTabs();

    QStringList m_tabs;
    std::vector<Button*> m_buttons;
    int m_selectedIndex = 0;
};

} // namespace Moxary
