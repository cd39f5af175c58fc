#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace Moxary {

// The application-wide preferences store. Values live in memory and are written through to a JSON
// file, which keeps their types across launches (a Boolean stays a Boolean, a number a number), so
// that a value of the wrong type reads as its fallback rather than as a string that happens to
// convert. Defaults registered at launch (from the "UserDefaults" resource) answer for keys that
// hold no stored value; they are never written to the file.
class UserDefaults
{
public:
    // The store backed by `filePath`; an empty path keeps everything in memory. A file that cannot
    // be read as a JSON object is kept aside as "<file>.unreadable" and the store starts empty.
    explicit UserDefaults(QString filePath = {});

    // The store of the application: "<application support>/UserDefaults.json".
    static UserDefaults& standard();
    // Replaces the standard store (tests point it at a file of their own).
    static void setStandard(UserDefaults* defaults);
    static QString standardFilePath();

    void registerDefaults(const QJsonObject& defaults);
    // Registers the JSON object of the resource ":/moxary/app/UserDefaults.json".
    void registerResourceDefaults();

    // The stored value, else the registered one, else an undefined value.
    QJsonValue value(const QString& key) const;
    bool hasStoredValue(const QString& key) const { return m_stored.contains(key); }
    void setValue(const QString& key, const QJsonValue& value);
    void remove(const QString& key);

    QString filePath() const { return m_filePath; }

private:
    void save() const;

    QString m_filePath;
    QJsonObject m_stored;
    QJsonObject m_registered;
};

} // namespace Moxary
