#pragma once

#include <QString>

#include <memory>

namespace Moxary {

class Route;

// What the outside-request handler acts on: the signed-in state, the active main window and its
// sheet, and the parts of the application that carry out actions. The application delegate is the
// real one; tests record.
class ExternalRequestTarget
{
public:
    enum class Sheet {
        none,
        // The expired-session sheet: while it is up only a sign-in link is acted on.
        sessionExpired,
        // A sheet that shows something and holds nothing of the user's.
        disposable,
        // A sheet with the user's typing in it (a form, a comment being written).
        holdsInput,
    };

    virtual ~ExternalRequestTarget() = default;

    virtual bool isSignedIn() const = 0;
    virtual Sheet attachedSheet() const = 0;
    virtual void dismissSheet() = 0;
    // Shows the route in the active main window, creating one when there is none.
    virtual void openRoute(const std::shared_ptr<Route>& route) = 0;
    // Signs in with a code from the browser sign-in (only when this application started it).
    virtual void redeemLoginCode(const QString& code) = 0;
    virtual void addToSlack(const QString& code, const QString& state) = 0;
    // Opens (or reuses) the export window for an XD plug-in export, a Sketch directive file or
    // XD's own request.
    virtual void exportFromXDPlugin(const QString& path) = 0;
    virtual bool openSketchDirectiveFile(const QString& path) = 0;
    virtual void openPhotoshopDump(const QString& path) = 0;
    virtual void checkForUpdates() = 0;
    virtual void installPhotoshopPlugin() = 0;
};

} // namespace Moxary
