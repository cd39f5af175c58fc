#pragma once

#include "Error.h"

#include <QString>

#include <optional>
#include <variant>

namespace Moxary {

// The application's folder for files of the moment (diagnostics being collected, snapshot copies,
// downloads on their way). Never the shared temporary folder, where another user could make the
// folder first and then read or replace what is put in it: "$XDG_RUNTIME_DIR/<bundle identifier>"
// when the session has a runtime folder of the user's own, else "<the user's cache>/<bundle
// identifier>/temporary"; owner-only in either case.
class PrivateTemporaryFolder
{
public:
    // The path, computed on every call (tests point the standard folders elsewhere); nothing is
    // created.
    static QString defaultPath();

    // Creates the folder at `path` (missing parents too) with owner-only access, or checks the one
    // there: a folder, not a link, owned by `owner` (this process's user unless given), whose
    // access then becomes owner-only. An error says why a folder was refused.
    static std::optional<Error> prepare(
        const QString& path, std::optional<uint> owner = std::nullopt);

    // "<default path>/<name>", with both folders prepared.
    static std::variant<QString, Error> subfolder(const QString& name);
};

} // namespace Moxary
