/*
 * Registers three gallery pages of account screens: two-step set-up, its recovery codes and
 * success, and the profile card, all built offline. Every screen shares one NetworkClient and one
 * UserController, each created on first use. Each page lays its screens in a row at the login
 * window's size, with a trailing stretch that keeps them packed left.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Session/MFASetupViewModel.h>
#include <Moxary/Controllers/Session/MFASuccessViewModel.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Onboarding/MFASetupView.h>
#include <Moxary/Onboarding/MFASuccessView.h>
#include <Moxary/Onboarding/ProfileViewController.h>
#include <Moxary/Views/Kit/Points.h>
#include <Quendle/SignedInUser.h>

#include <QHBoxLayout>

namespace {

using namespace Moxary;

// The screens are laid out as the login window holds them, without requests: their models are
// only told what a reply would have said.
NetworkClient& offlineClient()
{
    // Heap-allocated and never deleted, so the client outlives every view model that keeps a
    // reference to it.
    static auto* client = new NetworkClient(NetworkClient::Configuration {});
    return *client;
}

UserController& galleryUsers()
{
    static auto* users = new UserController;
    return *users;
}

QWidget* loginSized(QWidget* screen)
{
    // The size the login window gives its screens: 380 wide and 520 − 28 = 492 high, in points.
    screen->setFixedSize(ptSize(380, 520 - 28));
    return screen;
}

QWidget* setUp(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* row = new QHBoxLayout(page);
    const auto step = [&](int which) {
        auto* view = new MFASetupView(
            std::make_unique<MFASetupViewModel>(QStringLiteral("step"), offlineClient()), page);
        // Three stages of the same step: 0 as created, 1 with a QR code shown, and 2 with the
        // secret key shown instead.
        if (which == 1)
            view->showQRCode(QStringLiteral(
                "otpauth://totp/Moxary:ada@moxary.test?secret=JBFHX9CSUMMI2IFV&issuer=Moxary"));
        else if (which == 2)
            view->showSecretKey(QStringLiteral("JBFHX9CSUMMI2IFV"));
        row->addWidget(loginSized(view));
    };
    for (int which = 0; which < 3; ++which)
        step(which);
    row->addStretch();
    return page;
}

QWidget* success(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* row = new QHBoxLayout(page);
    QStringList codes;
    // Ten placeholder recovery codes, a1b2c3d0 to a1b2c3d9.
    for (int i = 0; i < 10; ++i)
        codes.append(QStringLiteral("a1b2c3d") + QString::number(i));
    auto* recovery
        = new MFASuccessView(std::make_unique<MFASuccessViewModel>(
                                 QStringLiteral("token"), codes, offlineClient(), galleryUsers()),
            page);
    auto* message
        = new MFASuccessView(std::make_unique<MFASuccessViewModel>(
                                 QStringLiteral("token"), codes, offlineClient(), galleryUsers()),
            page);
    // A simulated submit moves the second view past its first state, while the first view stays as
    // created, so the two are shown side by side.
    message->viewModel().submitButtonClicked();
    row->addWidget(loginSized(recovery));
    row->addWidget(loginSized(message));
    row->addStretch();
    return page;
}

QWidget* profile(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* row = new QHBoxLayout(page);
    const auto card = [&](std::optional<std::string> fullName, Quendle::User::Status status,
                          std::optional<Quendle::User::Emotar> emotar) {
        // Each card gets a fresh user with the same identifier and address; only the name, status
        // and emotar differ.
        Quendle::User user(Quendle::Identifier("5f1a00000000000000000a01"), "ada@moxary.test");
        user.fullName = std::move(fullName);
        user.status = status;
        user.emotar = emotar;
        // Parented to page, so the controller lives as long as the page whose row shows its view.
        auto* controller
            = new ProfileViewController(std::make_shared<Quendle::SignedInUser>(user, std::nullopt),
                galleryUsers(), OrganizationController::shared(), {}, page);
        row->addWidget(controller->view(), 0, Qt::AlignTop);
    };
    card("Ada Lovelace", Quendle::User::Status::verified, Quendle::User::Emotar::grin);
    // A registered user without a name or emotar, beside the named, verified one.
    card(std::nullopt, Quendle::User::Status::registered, std::nullopt);
    row->addStretch();
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(accountSetUp, "Account: two-step verification set-up", setUp)
MOXARY_GALLERY_SECTION(accountSuccess, "Account: recovery codes and success", success)
MOXARY_GALLERY_SECTION(accountProfile, "Account: profile", profile)
