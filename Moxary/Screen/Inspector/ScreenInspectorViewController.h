#pragma once

#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QPointer>

#include <functional>
#include <memory>

class QAbstractButton;
class QVBoxLayout;

namespace Quendle {
class Barrel;
class Screen;
class Version;
} // namespace Quendle

namespace Moxary {

class Route;

// The screen viewer's inspector column while no layer is selected: for a freshly exported project
// nobody else sees yet, a hint that asks its owner to share it, and under it the screen's
// information. The owner tells it whenever another screen or version is shown.
class ScreenInspectorViewController : public ViewController
{
    Q_OBJECT

public:
    struct Options
    {
        ScreenInformationViewController::Services information;
        // The invitation popover of a barrel, for the screen's route; the members area makes it.
        // Without it "Share" asks nobody.
        std::function<ViewController*(const std::shared_ptr<Quendle::Barrel>& barrel, const std::shared_ptr<Route>& route)>
            makeInviteViewController;
    };

    ScreenInspectorViewController(std::shared_ptr<Quendle::Screen> screen, std::shared_ptr<Quendle::Version> version,
        Options options = {}, QObject* parent = nullptr);
    ~ScreenInspectorViewController() override;

    const std::shared_ptr<Quendle::Screen>& screen() const { return m_screen; }
    const std::shared_ptr<Quendle::Version>& version() const { return m_version; }
    ScreenInformationViewController* informationViewController() const { return m_information; }

    // Another screen or version: a pending description edit goes to the screen it was made on.
    void setScreen(std::shared_ptr<Quendle::Screen> screen, std::shared_ptr<Quendle::Version> version);
    void setScreenComponents(std::vector<ScreenComponent> components);

    // Hidden once the barrel has a second member or belongs to a workspace; shown when the barrel
    // is gone.
    static bool shouldHideInviteHint(const Quendle::Screen& screen);
    QWidget* inviteHintView() const { return m_inviteHint; }
    QAbstractButton* shareButton() const { return m_shareButton; }
    // A second click closes the invitation it opened.
    void shareButtonClicked();

protected:
    QWidget* loadView() override;
    void viewDidDisappear() override;

private:
    void observeVersion();
    void updateInviteHintVisibility();
    void reloadInformation();
    ViewController* presentedInvitation() const;

    std::shared_ptr<Quendle::Screen> m_screen;
    std::shared_ptr<Quendle::Version> m_version;
    Options m_options;
    ScreenInformationViewController* m_information = nullptr;
    QPointer<QWidget> m_inviteHint;
    QAbstractButton* m_shareButton = nullptr;
    QPointer<ViewController> m_invitation;
};

} // namespace Moxary
