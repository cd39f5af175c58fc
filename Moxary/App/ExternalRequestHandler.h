#pragma once

#include <QString>
#include <QStringList>

namespace Moxary {

class ExternalRequestTarget;

// Turns requests from outside into navigation or actions: app URIs (routes, else actions), web
// links of the web application, and files opened with the application (Sketch directive files
// ".mxr", Photoshop dumps ".moxarydump"). On Linux they all arrive as command-line arguments, of
// the first launch or handed over by a later one.
class ExternalRequestHandler
{
public:
    explicit ExternalRequestHandler(ExternalRequestTarget& target);

    // An app URI. Anything of another scheme is ignored.
    void handleURL(const QString& uri);
    // A web link, as the browser hands it over; answers whether it named a page.
    bool continueWebLink(const QString& link);
    // Answers whether the file was taken.
    bool openFile(const QString& path);
    // Command-line arguments without the program's name: options (starting with "-") are skipped;
    // "mxr:" URIs go to `handleURL`, http(s) links to `continueWebLink`, "file:" URLs and plain
    // paths (relative to `workingDirectory`) to `openFile`; other schemes are ignored.
    void handleArguments(const QStringList& arguments, const QString& workingDirectory);

private:
    void handleSignedOutURL(const QString& uri);

    ExternalRequestTarget& m_target;
};

} // namespace Moxary
