#pragma once

#include "Error.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class QObject;

namespace Moxary {

// File-management steps that features share: clearing a folder, copying with and without
// replacing, and listing a folder filtered by file name or extension. Failures come back as error
// values of the file-manager domain naming the step and the path; what was done before a failure
// stays done.
struct FileOperations
{
    // Removes everything inside the folder and keeps the folder; a folder that does not exist is
    // already clear. Symbolic links are removed, never followed.
    static std::optional<Error> removeContentsOfDirectory(const QString& path);

    // Replaces whatever is at the destination (or creates its parent folders) and copies a file or
    // a folder there.
    static std::optional<Error> copyItemReplacingExisting(const QString& source, const QString& destination);

    // Copies on the thread pool, after creating the destination's parent folders; an existing
    // destination makes the copy fail. The completion runs on the GUI thread while `guard` lives.
    static void copyItem(const QString& source, const QString& destination, QObject* guard,
        std::function<void(std::optional<Error>)> completion);

    using Listing = std::variant<QStringList, Error>;
    // Relative paths at any depth, sorted, whose last component (or extension, without the dot,
    // case-sensitive) equals the text.
    static Listing subpathsOfDirectory(const QString& path, const QString& lastPathComponent);
    static Listing subpathsOfDirectoryWithExtension(const QString& path, const QString& pathExtension);
    // Names of the folder's direct entries with the extension.
    static Listing contentsOfDirectoryWithExtension(const QString& path, const QString& pathExtension);

    // The paths, in order, whose last component (respectively extension) equals the text exactly.
    static QStringList pathsMatchingLastPathComponent(const QStringList& paths, const QString& name);
    static QStringList pathsMatchingExtension(const QStringList& paths, const QString& extension);
};

} // namespace Moxary
