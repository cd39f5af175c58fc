#pragma once

#include "DensityTexts.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace Moxary {

class BarrelController;
class Button;
class CancelableTask;
class DensitySelectionViewController;
class Error;
class Toolbar;

// The page an export shows when its project (or styleguide) has no density yet: the choices,
// "Change", which stores the chosen density on the service, and for Android a guide link. Once
// the density is stored the page asks to leave and hands the export back.
class DensityViewController : public QWidget
{
    Q_OBJECT

public:
    DensityViewController(std::shared_ptr<Quendle::Barrel> barrel, std::optional<DensitySourceApplication> source,
        BarrelController& barrels, QWidget* parent = nullptr);
    ~DensityViewController() override;

    const std::shared_ptr<Quendle::Barrel>& barrel() const { return m_barrel; }
    DensitySelectionViewController* densitySelectionViewController() const { return m_selection; }
    Toolbar* toolbar() const { return m_toolbar; }
    // The "Need help?" link; none outside Android.
    Button* guideButton() const { return m_guideButton; }
    bool isUpdating() const { return m_isUpdating; }

    void submit();
    void cancel();
    void openGuide();

Q_SIGNALS:
    // The density is stored: the page leaves the navigation first, then the export goes on.
    void popRequested();
    void densityUpdated(const std::shared_ptr<Quendle::Barrel>& barrel);
    // Cancel: the window showing the page closes.
    void closeRequested();

private:
    void finish(const std::optional<Error>& error);

    std::shared_ptr<Quendle::Barrel> m_barrel;
    BarrelController& m_barrels;
    DensitySelectionViewController* m_selection = nullptr;
    Toolbar* m_toolbar = nullptr;
    Button* m_guideButton = nullptr;
    std::shared_ptr<CancelableTask> m_task;
    QString m_submitTitle;
    bool m_isUpdating = false;
};

} // namespace Moxary
