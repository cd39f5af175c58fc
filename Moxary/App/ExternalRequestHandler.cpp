/*
 * Routes requests that arrive from outside the application to the target: app URIs, web links,
 * opened files and command-line arguments. handleURL first checks sign-in and the window's
 * attached sheet. It then tries the URI as a route and, failing that, as an action dispatched by
 * its variant kind. While signed out, or behind the expired-session sheet, only sign-in links are
 * redeemed. handleArguments sorts each argument by scheme into handleURL, continueWebLink or
 * openFile.
 */
#include "ExternalRequestHandler.h"

#include "ExternalRequestTarget.h"

#include <Moxary/Foundation/Routing/Action.h>
#include <Moxary/Foundation/Routing/Route.h>

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

namespace Moxary {

namespace {

Q_LOGGING_CATEGORY(lcRequests, "moxary.requests")

} // namespace

ExternalRequestHandler::ExternalRequestHandler(ExternalRequestTarget& target)
    : m_target(target)
{ }

void ExternalRequestHandler::handleURL(const QString& uri)
{
    if (!m_target.isSignedIn()) {
        handleSignedOutURL(uri);
        return;
    }
    switch (m_target.attachedSheet()) {
    case ExternalRequestTarget::Sheet::none:
        break;
    case ExternalRequestTarget::Sheet::sessionExpired:
        handleSignedOutURL(uri);
        return;
    // The sheet is closed and the link then proceeds as usual.
    case ExternalRequestTarget::Sheet::disposable:
        m_target.dismissSheet();
        break;
    case ExternalRequestTarget::Sheet::holdsInput:
        // Closing it would throw away what the user typed; the link waits for them to finish.
        qCInfo(lcRequests) << "Link ignored while a sheet with the user's input is open";
        return;
    }

    // A route takes precedence over an action parsed from the same URI; it is tagged with its
    // source before it is opened.
    if (auto route = Route::fromURL(uri, true)) {
        route->userInfo
            = QHash<QString, std::any> { { Route::sourceKey, QStringLiteral("App URI") } };
        m_target.openRoute(route);
        return;
    }
    const auto action = Action::fromURL(uri);
    if (!action)
        return;
    std::visit(
        [this](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, Action::AddToSlack>)
                m_target.addToSlack(kind.code, kind.state);
            else if constexpr (std::is_same_v<Kind, Action::ExportXD>)
                m_target.exportFromXDPlugin(kind.path);
            else if constexpr (std::is_same_v<Kind, Action::Update>)
                m_target.checkForUpdates();
            else if constexpr (std::is_same_v<Kind, Action::UpdatePhotoshopPlugin>)
                m_target.installPhotoshopPlugin();
            // A sign-in link while signed in does nothing.
        },
        action->kind);
}

void ExternalRequestHandler::handleSignedOutURL(const QString& uri)
{
    const auto action = Action::fromURL(uri);
    if (!action)
        return;
    // Every other action is dropped while signed out.
    if (const auto* login = std::get_if<Action::Login>(&action->kind))
        m_target.redeemLoginCode(login->redeemerCode);
}

bool ExternalRequestHandler::continueWebLink(const QString& link)
{
    auto route = Route::fromWebURL(link, true);
    if (!route)
        return false;
    m_target.openRoute(route);
    return true;
}

bool ExternalRequestHandler::openFile(const QString& path)
{
    // Files are refused while signed out, answering false.
    if (!m_target.isSignedIn())
        return false;
    const QString suffix = QFileInfo(path).suffix();
    // The suffix is what follows the last dot, compared case-sensitively: "plan.v2.mxr" matches,
    // "plan.MXR" does not.
    if (suffix == u"mxr")
        return m_target.openSketchDirectiveFile(path);
    // The dump counts as taken once handed over, so true comes back whatever openPhotoshopDump
    // does.
    if (suffix == u"moxarydump") {
        m_target.openPhotoshopDump(path);
        return true;
    }
    return false;
}

void ExternalRequestHandler::handleArguments(
    const QStringList& arguments, const QString& workingDirectory)
{
    for (const QString& argument : arguments) {
        if (argument.startsWith(u'-'))
            continue;
        const QUrl url(argument);
        const QString scheme = url.scheme();
        // A single letter before ":" is no scheme worth the name; read it as a path.
        if (scheme.size() > 1) {
            if (scheme == Route::scheme())
                handleURL(argument);
            else if (scheme == u"https" || scheme == u"http")
                continueWebLink(argument);
            else if (scheme == u"file")
                openFile(url.toLocalFile());
            else
                qCInfo(lcRequests) << "Ignored an argument of scheme" << scheme;
            continue;
        }
        // A relative path is resolved against the working directory of the launch that passed it;
        // an absolute path is kept as is.
        openFile(QDir(workingDirectory).absoluteFilePath(argument));
    }
}

} // namespace Moxary
