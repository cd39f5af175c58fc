/*
 * Keeps a list of maps in QSettings under one key, each map tagged with a string "Identifier", and
 * reads and writes values by identifier and key. The list is loaded once at construction, and each
 * write stores the whole list back. Elements that aren't maps or lack a string identifier stay in
 * the list but are skipped by lookups.
 */
#include "PreferenceList.h"

#include "PreferenceValues.h"

#include <QSettings>

namespace Moxary {

namespace {

const QString identifierKey = QStringLiteral("Identifier");

bool isEntry(const QVariant& element)
{
    // Both map and hash elements count as entries; toMap converts either one.
    return element.typeId() == QMetaType::QVariantMap
        || element.typeId() == QMetaType::QVariantHash;
}

} // namespace

PreferenceList::PreferenceList(QString settingsKey)
    : m_settingsKey(std::move(settingsKey))
{
    const QVariant stored = QSettings().value(m_settingsKey);
    // Anything else stored under the key is ignored and replaced on the first write.
    if (stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList)
        m_entries = stored.toList();
}

// Linear search where the first match wins, so a later entry with the same identifier is never
// read or written.
qsizetype PreferenceList::indexOf(const QString& identifier) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QVariant& element = m_entries.at(i);
        if (!isEntry(element))
            continue;
        const QVariantMap entry = element.toMap();
        const QVariant id = entry.value(identifierKey);
        if (entry.isEmpty() || id.typeId() != QMetaType::QString)
            continue;
        if (id.toString() == identifier)
            return i;
    }
    return -1;
}

QVariant PreferenceList::value(const QString& key, const QString& identifier) const
{
    const qsizetype index = indexOf(identifier);
    if (index < 0)
        return {};
    return m_entries.at(index).toMap().value(key);
}

void PreferenceList::setValue(const QVariant& value, const QString& key, const QString& identifier)
{
    const qsizetype index = indexOf(identifier);
    if (index >= 0) {
        QVariantMap entry = m_entries.at(index).toMap();
        entry.insert(key, value);
        m_entries[index] = entry;
    } else {
        // A new entry is appended holding the identifier and the one key.
        m_entries.append(QVariantMap { { identifierKey, identifier }, { key, value } });
    }
    // The whole list is written on every change.
    QSettings().setValue(m_settingsKey, m_entries);
}

QStringList PreferenceList::stringList(const QString& key, const QString& identifier) const
{
    return PreferenceValues::stringList(value(key, identifier)).value_or(QStringList {});
}

void PreferenceList::insertUniqued(
    const QStringList& additions, const QString& key, const QString& identifier)
{
    // Appends what the list lacks and leaves the stored elements as they are: deduplicating the
    // stored list and adding in one step could keep the length unchanged and lose an addition.
    const QStringList stored = stringList(key, identifier);
    QStringList updated = stored;
    for (const QString& addition : additions) {
        if (!updated.contains(addition))
            updated << addition;
    }
    // Only missing strings are appended, so a longer list means something was added.
    if (updated.size() != stored.size())
        setValue(updated, key, identifier);
}

void PreferenceList::removeFirstOccurrences(
    const QStringList& removals, const QString& key, const QString& identifier)
{
    QStringList list = stringList(key, identifier);
    const qsizetype before = list.size();
    for (const QString& removal : removals)
        list.removeOne(removal);
    // A write happens only when at least one removal matched.
    if (list.size() != before)
        setValue(list, key, identifier);
}

void PreferenceList::setDictionary(
    const QVariantMap& dictionary, const QString& key, const QString& identifier)
{
    // Missing or non-map values compare as empty, so an empty dictionary with nothing stored
    // writes nothing.
    if (PreferenceValues::dictionary(value(key, identifier)).value_or(QVariantMap {}) == dictionary)
        return;
    setValue(dictionary, key, identifier);
}

} // namespace Moxary
