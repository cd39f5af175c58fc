#pragma once

#include <QWidget>

#include <memory>

namespace Quendle {
class Barrel;
}

namespace Moxary {

class BarrelController;
class DensitySelectionViewController;
class Toolbar;

// The sheet that changes an existing project's or styleguide's density. "Change" sends the
// chosen scale and closes at once; a failure still shows its alert once the answer comes.
class ChangeDensityViewController : public QWidget
{
    Q_OBJECT

public:
    ChangeDensityViewController(std::shared_ptr<Quendle::Barrel> barrel, BarrelController& barrels, QWidget* parent = nullptr);

    DensitySelectionViewController* densitySelectionViewController() const { return m_selection; }
    Toolbar* toolbar() const { return m_toolbar; }

    void submit();

Q_SIGNALS:
    void dismissRequested();

private:
    std::shared_ptr<Quendle::Barrel> m_barrel;
    BarrelController& m_barrels;
    DensitySelectionViewController* m_selection = nullptr;
    Toolbar* m_toolbar = nullptr;
};

} // namespace Moxary
