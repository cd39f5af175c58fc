/*
 * Keeps the screen window's onboarding progress and hint dismissals in QSettings, either the one
 * given in the options or a default-constructed one made for each call. Completed and dismissed
 * step lists and the last tooltip time share one map under stepsKey; each change reads the whole
 * map, edits one entry and writes it all back. Hint dismissals live in a separate map under
 * hintsKey, and the older hiddenHintsKey list is still read. The clock, titles and messages come
 * from the option callbacks, with fallbacks when these are empty.
 */
#include "SettingsScreenHints.h"

#include <QSettings>

namespace Moxary {

namespace {

// Runs the action on the given settings, or else on a temporary QSettings that lives only for this
// call. Both branches must return the same deduced type, which is why the setters below return 0.
template <class Action> auto withSettings(QSettings* given, Action action)
{
    if (given)
        return action(*given);
    QSettings settings;
    return action(settings);
}

} // namespace

SettingsScreenHints::SettingsScreenHints()
    : SettingsScreenHints(Options())
{
}

SettingsScreenHints::SettingsScreenHints(Options options)
    : m_options(std::move(options))
{
}

QDateTime SettingsScreenHints::now() const
{
    // canShowScreenTooltip compares the stored time against this same clock, so an injected clock
    // drives both the stored and the compared time.
    return m_options.now ? m_options.now() : QDateTime::currentDateTimeUtc();
}

QVariantMap SettingsScreenHints::steps() const
{
    return withSettings(m_options.settings, [](QSettings& settings) { return settings.value(stepsKey).toMap(); });
}

void SettingsScreenHints::setSteps(const QVariantMap& steps)
{
    withSettings(m_options.settings, [&steps](QSettings& settings) {
        settings.setValue(stepsKey, steps);
        return 0;
    });
}

QStringList SettingsScreenHints::list(const QString& key) const
{
    // A value of another shape (an older or damaged store) counts as empty.
    const QVariant value = steps().value(key);
    return value.canConvert<QStringList>() ? value.toStringList() : QStringList();
}

void SettingsScreenHints::append(const QString& key, const QString& step)
{
    // Read-modify-write of the whole steps map. A step that is already listed returns without
    // writing, so marking it twice leaves the list unchanged. For example, ["a"] plus "b" gives
    // ["a","b"], and then "a" again writes nothing. A value of another shape under the key is
    // replaced by a one-entry list.
    QVariantMap map = steps();
    QStringList entries = list(key);
    if (entries.contains(step))
        return;
    entries << step;
    map.insert(key, entries);
    setSteps(map);
}

bool SettingsScreenHints::isHintDismissed(const QString& name) const
{
    return withSettings(m_options.settings, [&name](QSettings& settings) {
        // A value of another shape counts as no dismissal at all.
        const QVariant stored = settings.value(hintsKey);
        // The hints map is checked first; a name that is missing from it reads as false, and the
        // legacy list is then consulted.
        if (stored.typeId() == QMetaType::QVariantMap && stored.toMap().value(name).toBool())
            return true;
        return settings.value(hiddenHintsKey).toStringList().contains(name);
    });
}

bool SettingsScreenHints::shouldShowHint(const QString& name) const
{
    // Names outside dismissalOnlyHints are never due, whatever the store holds.
    return dismissalOnlyHints.contains(name) && !isHintDismissed(name);
}

void SettingsScreenHints::incrementDisplayCount(const QString& name)
{
    Q_UNUSED(name);
}

void SettingsScreenHints::hideHint(const QString& name)
{
    withSettings(m_options.settings, [&name](QSettings& settings) {
        const QVariant stored = settings.value(hintsKey);
        // A stored value that is not a map is thrown away, leaving a fresh map that holds only
        // this name. The legacy list is never written here, only read.
        QVariantMap hints = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
        hints.insert(name, true);
        settings.setValue(hintsKey, hints);
        return 0;
    });
}

void SettingsScreenHints::markStepCompleted(const QString& step, bool tracksEvent)
{
    Q_UNUSED(tracksEvent);
    append(completedKey, step);
}

void SettingsScreenHints::markStepDismissed(const QString& step)
{
    append(dismissedKey, step);
}

void SettingsScreenHints::markScreenTooltipSeen()
{
    QVariantMap map = steps();
    // The time goes into the same map as the step lists, so it is written back with them.
    map.insert(lastSeenKey, now());
    setSteps(map);
}

QString SettingsScreenHints::stepTitle(const QString& step) const
{
    // With no title callback, the step's own identifier is the title; the message falls back to an
    // empty string.
    return m_options.title ? m_options.title(step) : step;
}

QString SettingsScreenHints::stepMessage(const QString& step) const
{
    return m_options.message ? m_options.message(step) : QString();
}

bool SettingsScreenHints::canShowScreenTooltip() const
{
    const QVariant stored = steps().value(lastSeenKey);
    const QDateTime seen = stored.toDateTime();
    // A missing or unreadable time means no tip has been seen yet, so one may show.
    if (!stored.isValid() || !seen.isValid())
        return true;
    // The gap must be strictly greater than the latency. With 60 seconds, a tip seen 60 s ago
    // blocks the next one and one seen 61 s ago allows it. A time in the future gives a negative
    // gap, which blocks.
    return seen.secsTo(now()) > m_options.latencySeconds;
}

bool SettingsScreenHints::isStepCompleted(const QString& step) const
{
    return list(completedKey).contains(step);
}

bool SettingsScreenHints::isStepDismissed(const QString& step) const
{
    return list(dismissedKey).contains(step);
}

} // namespace Moxary
