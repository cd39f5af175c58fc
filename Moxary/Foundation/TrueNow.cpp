/*
 * Answers the current UTC time from the shared network-time source, and falls back to the system
 * clock when the UseSystemTime setting is on or the source has no reference yet; the source is
 * replaced and read under one mutex.
 */
#include "TrueNow.h"

#include <QSettings>

#include <mutex>

namespace Moxary {

namespace {

std::mutex sourceMutex;
std::shared_ptr<NetworkTimeSource> networkTimeSource;

} // namespace

QDateTime TrueNow::now()
{
    if (QSettings().value(QLatin1String(useSystemTimeKey)).toBool())
        return QDateTime::currentDateTimeUtc();
    std::shared_ptr<NetworkTimeSource> source;
    {
        std::lock_guard lock(sourceMutex);
        // Copying the pointer under the lock keeps the source alive while referenceNow runs, even
        // if another thread replaces it meanwhile.
        source = networkTimeSource;
    }
    if (source) {
        if (auto reference = source->referenceNow())
            return *reference;
    }
    return QDateTime::currentDateTimeUtc();
}

void TrueNow::setNetworkTimeSource(std::shared_ptr<NetworkTimeSource> source)
{
    std::lock_guard lock(sourceMutex);
    networkTimeSource = std::move(source);
}

} // namespace Moxary
