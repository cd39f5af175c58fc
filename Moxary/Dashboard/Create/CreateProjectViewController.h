#pragma once

#include "CreateSheetServices.h"

#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Quendle/Barrel.h>
#include <Quendle/Identifier.h>

#include <QPointer>

#include <memory>
#include <optional>

class QKeyEvent;

namespace Quendle {
class Project;
}

namespace Moxary {

class BarrelKindView;
class BarrelSecondaryKindView;
class CreateProjectViewControllerDelegate;
class Toolbar;

// The sheet that creates an "Untitled" project in a workspace or the personal space, optionally in
// a workspace section. The user picks Web (preselected), iOS, Android or macOS by click or arrow
// keys; "Create" sends the request, a failure leaves the sheet open with its choice, a success
// tells the delegate and closes the sheet.
class CreateProjectViewController : public ViewController
{
    Q_OBJECT
public:
    CreateProjectViewController(BarrelSource source, std::optional<Quendle::Identifier> organizationSectionIdentifier,
        CreateSheetServices services = {}, QObject* parent = nullptr);
    ~CreateProjectViewController() override;

    void setDelegate(CreateProjectViewControllerDelegate* delegate) { m_delegate = delegate; }
    const BarrelSource& source() const { return m_source; }
    const std::optional<Quendle::Identifier>& organizationSectionIdentifier() const { return m_sectionIdentifier; }
    Quendle::Barrel::Kind selectedKind() const { return m_selectedKind; }
    bool isSending() const { return m_sending; }

    void submitButtonClicked();
    void cancelButtonClicked();
    // The arrow keys move the choice; answers false for a key the sheet leaves to others.
    bool handleKeyDown(QKeyEvent* event);

    Toolbar* toolbar() const { return m_toolbar; }
    BarrelKindView* androidView() const { return m_androidView; }
    BarrelKindView* iOSView() const { return m_iOSView; }
    BarrelKindView* webView() const { return m_webView; }
    BarrelSecondaryKindView* macOSView() const { return m_macOSView; }

protected:
    QWidget* loadView() override;
    void viewDidAppear() override;

private:
    void select(Quendle::Barrel::Kind kind);
    void updateKindViews();
    void setControlsEnabled(bool enabled);
    void finish(const std::shared_ptr<Quendle::Project>& project, const std::optional<Error>& error);
    BarrelController& barrels() const;

    BarrelSource m_source;
    std::optional<Quendle::Identifier> m_sectionIdentifier;
    CreateSheetServices m_services;
    CreateProjectViewControllerDelegate* m_delegate = nullptr;
    Quendle::Barrel::Kind m_selectedKind = Quendle::Barrel::Kind::web;
    std::shared_ptr<CancelableTask> m_task;
    bool m_sending = false;

    Toolbar* m_toolbar = nullptr;
    BarrelKindView* m_androidView = nullptr;
    BarrelKindView* m_iOSView = nullptr;
    BarrelKindView* m_webView = nullptr;
    BarrelSecondaryKindView* m_macOSView = nullptr;
};

} // namespace Moxary
