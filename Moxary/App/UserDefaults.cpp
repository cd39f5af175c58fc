/*
 * Persists preferences as one JSON object file. The constructor loads it, and setValue and remove
 * change the in-memory object and then rewrite the whole file. value looks in stored values before
 * registered defaults. standard builds the application store lazily unless setStandard has
 * installed a replacement; that replacement is not owned and is returned for as long as it is set.
 */
#include "UserDefaults.h"

#include <Moxary/Foundation/ApplicationIdentity.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>

// The resource initialiser is a global function; its static library would otherwise drop it.
static void initAppResources()
{
    Q_INIT_RESOURCE(AppResources);
}

namespace Moxary {

namespace {

Q_LOGGING_CATEGORY(lcDefaults, "moxary.preferences")

UserDefaults* standardOverride = nullptr;

} // namespace

UserDefaults::UserDefaults(QString filePath)
    : m_filePath(std::move(filePath))
{
    if (m_filePath.isEmpty())
        return;
    QFile file(m_filePath);
    // A missing or unopenable file leaves the store empty and renames nothing.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        m_stored = document.object();
        return;
    }
    // Keep what was there for the user to recover; the next write starts a fresh file.
    qCWarning(lcDefaults) << "Preferences file unreadable, kept aside:" << error.errorString();
    // QFile::rename does not overwrite, so an older ".unreadable" copy is removed first. Both a
    // syntax error and a valid non-object document, such as an array, end up here.
    QFile::remove(m_filePath + QStringLiteral(".unreadable"));
    QFile::rename(m_filePath, m_filePath + QStringLiteral(".unreadable"));
}

QString UserDefaults::standardFilePath()
{
    return ApplicationIdentity::applicationSupportDirectoryPath()
        + QStringLiteral("/UserDefaults.json");
}

UserDefaults& UserDefaults::standard()
{
    if (standardOverride)
        return *standardOverride;
    // Built only the first time standard is reached without an override, so the file is read then.
    static UserDefaults defaults(standardFilePath());
    return defaults;
}

void UserDefaults::setStandard(UserDefaults* defaults)
{
    standardOverride = defaults;
}

void UserDefaults::registerDefaults(const QJsonObject& defaults)
{
    // A key registered twice keeps the later value.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

void UserDefaults::registerResourceDefaults()
{
    initAppResources();
    QFile file(QStringLiteral(":/moxary/app/UserDefaults.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The UserDefaults resource is missing");
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        qFatal("The UserDefaults resource is not a JSON object");
    registerDefaults(document.object());
}

QJsonValue UserDefaults::value(const QString& key) const
{
    // A stored value wins even when it is JSON null. A key absent from both objects gives an
    // undefined value.
    if (const auto it = m_stored.constFind(key); it != m_stored.constEnd())
        return *it;
    return m_registered.value(key);
}

void UserDefaults::setValue(const QString& key, const QJsonValue& value)
{
    if (value.isUndefined()) {
        remove(key);
        return;
    }
    m_stored.insert(key, value);
    // Each call rewrites the entire file. If the save fails, the value still stays in memory.
    save();
}

void UserDefaults::remove(const QString& key)
{
    // Removing an absent key skips the file write.
    if (!m_stored.contains(key))
        return;
    m_stored.remove(key);
    save();
}

void UserDefaults::save() const
{
    if (m_filePath.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file intact.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcDefaults) << "Preferences not saved:" << file.errorString();
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(m_stored).toJson(QJsonDocument::Indented));
    if (!file.commit())
        qCWarning(lcDefaults) << "Preferences not saved:" << file.errorString();
}

} // namespace Moxary
