#pragma once

class QLocale;
class QString;

namespace Moxary {

// What every layer of the application needs to know about itself: its reverse-domain identifier
// (the prefix of error domains, folder names and queue labels) and its private folders. The
// global configuration exposes the same values beside its addresses.
struct ApplicationIdentity
{
    static QString bundleIdentifier();
    // "<identifier>.errorDomain", followed by "." and the area when one is given.
    static QString errorDomain(const QString& area = {});

    static QString applicationSupportDirectoryPath();
    static QString cachesDirectoryPath();
    // The user's own folder for files of the moment (PrivateTemporaryFolder's), not the shared one.
    static QString temporaryDirectoryPath();

    // The locale of every fixed-format formatter.
    static const QLocale& posixLocale();

    // The client platform the application reports itself as, to analytics and error reports: the
    // platform it runs on, so that reports from here are not counted as another platform's.
    static QString clientPlatformName();

    // "release" or "debug", fixed when the application is built.
    static QString buildConfiguration();
    static bool isReleaseBuild();
};

} // namespace Moxary
