/*
 * Helpers for ordering tags. `makeOrderKey` makes a fractional order key between two neighbours
 * and logs and reports any failure. `sortByName` sorts tags by name with a locale collator.
 * `orderKeyPrecedes` compares optional keys.
 */
#include "TagOrderKeys.h"

#include "FractionalIndexer.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>

#include <QCollator>

#include <algorithm>

namespace Moxary {

std::optional<std::string> makeOrderKey(const std::optional<std::string>& lower,
    const std::optional<std::string>& upper, const Quendle::Project& project,
    const QString& failureSentence)
{
    // The result holds either the new key or the indexer's error; the key is moved out on success.
    auto result = FractionalIndexer::orderKey(lower, upper);
    if (auto* key = std::get_if<std::string>(&result))
        return std::move(*key);
    const auto& error = std::get<FractionalIndexer::Error>(result);
    const QString message
        = failureSentence + QStringLiteral(": ") + QString::fromStdString(error.description());
    Logger::log(Logger::Level::error, message);
    // Besides the local log, the failure is reported with the project identifier as user info, so
    // reports can be traced to a project.
    Logger::report(Logger::Level::error, message, std::nullopt,
        { { QLatin1String(Logger::UserInfoKey::projectID),
            QString::fromStdString(project.identifier.rawValue) } });
    return std::nullopt;
}

void sortByName(std::vector<std::shared_ptr<Quendle::Tag>>& tags)
{
    // Tag lists are sorted on the main thread only; one collator serves them all.
    static const QCollator collator = [] {
        // The C locale compares bytes only; names still sort as a file browser shows them.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator made(locale);
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    // Each name is converted once instead of on every comparison. Tags are moved out here and
    // moved back in sorted order, and every tag must be non-null because its name is read.
    std::vector<std::pair<QString, std::shared_ptr<Quendle::Tag>>> named;
    named.reserve(tags.size());
    for (auto& tag : tags)
        named.emplace_back(QString::fromStdString(tag->name), std::move(tag));
    std::stable_sort(named.begin(), named.end(),
        [](const auto& a, const auto& b) { return collator.compare(a.first, b.first) < 0; });
    // `named` has exactly as many entries as `tags`, so each slot is written back once.
    for (std::size_t i = 0; i < named.size(); ++i)
        tags[i] = std::move(named[i].second);
}

bool orderKeyPrecedes(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    // Example: a = "b" and b absent gives true; a absent and b = "b" gives false; both absent
    // gives false, so absent keys tie with each other.
    if (!a || !b)
        return a.has_value() && !b.has_value();
    // This is byte-wise `std::string` order, so "B" sorts before "a".
    return *a < *b;
}

} // namespace Moxary
