#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace Moxary {

// A request an app URI carries besides navigation: sign in with a code, connect Slack, export from
// XD, update the application or the Photoshop plug-in.
struct Action
{
    struct Login
    {
        QString redeemerCode;
        bool operator==(const Login&) const = default;
    };
    struct AddToSlack
    {
        QString code;
        QString state;
        bool operator==(const AddToSlack&) const = default;
    };
    struct ExportXD
    {
        QString path;
        bool operator==(const ExportXD&) const = default;
    };
    struct Update
    {
        bool operator==(const Update&) const = default;
    };
    struct UpdatePhotoshopPlugin
    {
        bool operator==(const UpdatePhotoshopPlugin&) const = default;
    };

    std::variant<Login, AddToSlack, ExportXD, Update, UpdatePhotoshopPlugin> kind;

    // Reads an app URI ("mxr://redeem-token?code=..."). Only the application's own scheme is
    // read: any program can hand the application a URL, and a sign-in code or an export path must
    // not be taken from a link of another scheme that merely uses the same host.
    static std::optional<Action> fromURL(const QString& appURI);
};

} // namespace Moxary
