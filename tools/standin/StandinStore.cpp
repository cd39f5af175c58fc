#include "StandinStore.h"

#include "ConstantTime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <SQLiteCpp/SQLiteCpp.h>

namespace Moxary::Standin {

namespace {

// Demo passwords come from the seed; only their salted digests reach the database.
QByteArray passwordDigest(const QString& userId, const QString& password)
{
    // The NUL byte between id and password keeps ("ab", "c") and ("a", "bc") apart; the hex text
    // is what the users table stores and what authenticate compares against.
    return QCryptographicHash::hash(
        userId.toUtf8() + '\0' + password.toUtf8(), QCryptographicHash::Sha256)
        .toHex();
}

std::optional<QJsonArray> readArray(const QString& path, const QString& origin, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    QByteArray text = file.readAll();
    // The placeholder is replaced in the raw text before parsing, so it may appear anywhere a
    // string can, such as inside URLs.
    text.replace("{origin}", origin.toUtf8());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // A valid document whose top level is an object also fails here, and the message then carries
    // the parser's no-error text.
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        *error = QStringLiteral("%1 is not a JSON array: %2").arg(path, parseError.errorString());
        return std::nullopt;
    }
    return document.array();
}

// Compact form keeps stored replies free of indentation and newlines.
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

StandinStore::StandinStore() = default;
StandinStore::~StandinStore() = default;

bool StandinStore::open(const QString& path, QString* error)
{
    try {
        // OPEN_CREATE makes the file when it is missing; if it already exists, createSchema still
        // drops its tables, so every open starts from empty tables.
        m_database = std::make_unique<SQLite::Database>(
            path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        createSchema();
        return true;
    } catch (const std::exception& exception) {
        *error = QStringLiteral("cannot open the database %1: %2")
                     .arg(path, QString::fromUtf8(exception.what()));
        // After a failure no database is held, so no other method may be called until open
        // succeeds.
        m_database.reset();
        return false;
    }
}

void StandinStore::createSchema()
{
    // Dropping first lets both open and loadSeed rebuild the schema any number of times on the
    // same file.
    m_database->exec("DROP TABLE IF EXISTS users; DROP TABLE IF EXISTS records;"
                     "DROP TABLE IF EXISTS members; DROP TABLE IF EXISTS settings;"
                     "DROP TABLE IF EXISTS uploads; DROP TABLE IF EXISTS errorReports;");
    // The (kind, id) key of records is what lets insertRecord report duplicates, and the
    // three-column key of members makes a repeated membership a no-op.
    m_database->exec("CREATE TABLE users (id TEXT PRIMARY KEY, email TEXT, username TEXT,"
                     " password TEXT NOT NULL, json TEXT NOT NULL);"
                     "CREATE TABLE records (kind TEXT NOT NULL, id TEXT NOT NULL, parent TEXT,"
                     " position INTEGER NOT NULL, json TEXT NOT NULL, PRIMARY KEY (kind, id));"
                     "CREATE TABLE members (kind TEXT NOT NULL, id TEXT NOT NULL,"
                     " userId TEXT NOT NULL, PRIMARY KEY (kind, id, userId));"
                     "CREATE TABLE settings (name TEXT PRIMARY KEY, value TEXT NOT NULL);"
                     "CREATE TABLE uploads (key TEXT PRIMARY KEY, contentType TEXT, bytes BLOB);"
                     "CREATE TABLE errorReports (id INTEGER PRIMARY KEY, json TEXT NOT NULL);");
}

bool StandinStore::loadSeed(const QString& seedDirectory, const QString& origin, QString* error)
{
    try {
        // The schema is rebuilt outside the transaction, so its drops and creates stay even when
        // the seed then fails; that is what leaves the store empty on failure.
        createSchema();
        // Nothing is kept unless commit is reached; an early return or an exception destroys the
        // transaction uncommitted and rolls back every insert.
        SQLite::Transaction transaction(*m_database);
        const QDir folder(seedDirectory);

        const auto users = readArray(folder.filePath(QStringLiteral("users.json")), origin, error);
        if (!users)
            return false;
        SQLite::Statement insertUser(*m_database,
            "INSERT INTO users (id, email, username, password, json) VALUES (?, ?, ?, ?, ?)");
        for (const QJsonValue& entry : *users) {
            // Each entry holds the user JSON under "user" and the clear password beside it; only
            // the digest and the JSON are stored.
            const QJsonObject user = entry.toObject().value(QStringLiteral("user")).toObject();
            const QString id = user.value(QStringLiteral("_id")).toString();
            if (id.isEmpty()) {
                *error = QStringLiteral("users.json: a user without \"_id\"");
                return false;
            }
            const QString password = entry.toObject().value(QStringLiteral("password")).toString();
            insertUser.bind(1, id.toStdString());
            // E-mail and user name are stored in lower case so that authenticate, which lowers the
            // handle, matches them case-insensitively.
            insertUser.bind(
                2, user.value(QStringLiteral("email")).toString().toLower().toStdString());
            insertUser.bind(
                3, user.value(QStringLiteral("username")).toString().toLower().toStdString());
            insertUser.bind(4, passwordDigest(id, password).toStdString());
            insertUser.bind(5, compact(user).toStdString());
            insertUser.exec();
            // Resetting lets the same prepared statement be bound and run for the next user.
            insertUser.reset();
            // The user also becomes an ordinary record of kind "user" with no parent, so record
            // lookups can return it.
            insertRecord(QStringLiteral("user"), id, {}, compact(user));
        }

        QFile configuration(folder.filePath(QStringLiteral("config.json")));
        if (!configuration.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("the seed has no config.json");
            return false;
        }
        QByteArray configurationText = configuration.readAll();
        configurationText.replace("{origin}", origin.toUtf8());
        // The configuration is only checked to be an object; its text, with the origin already
        // filled in, is stored unchanged.
        if (!QJsonDocument::fromJson(configurationText).isObject()) {
            *error = QStringLiteral("config.json is not a JSON object");
            return false;
        }
        SQLite::Statement setting(*m_database, "INSERT INTO settings (name, value) VALUES (?, ?)");
        setting.bind(1, "config");
        setting.bind(2, configurationText.toStdString());
        setting.exec();

        SQLite::Statement member(
            *m_database, "INSERT OR IGNORE INTO members (kind, id, userId) VALUES (?, ?, ?)");
        const QStringList files
            = folder.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name);
        for (const QString& fileName : files) {
            if (fileName == QLatin1String("users.json") || fileName == QLatin1String("config.json"))
                continue;
            // "project.json" and "project.dashboard.json" both seed projects: each area keeps its
            // own seed file beside the others.
            const QString kind = QFileInfo(fileName).baseName();
            const auto entries = readArray(folder.filePath(fileName), origin, error);
            if (!entries)
                return false;
            for (const QJsonValue& value : *entries) {
                const QJsonObject entry = value.toObject();
                const QJsonObject object = entry.value(QStringLiteral("record")).toObject();
                const QString id = object.value(QStringLiteral("_id")).toString();
                if (id.isEmpty()) {
                    *error = QStringLiteral("%1: a record without \"_id\"").arg(fileName);
                    return false;
                }
                // insertRecord returns false when the (kind, id) row already existed, either from
                // this file or from an earlier file of the same kind.
                if (!insertRecord(kind, id, entry.value(QStringLiteral("parent")).toString(),
                        compact(object))) {
                    *error = QStringLiteral("%1: \"%2\" appears twice").arg(fileName, id);
                    return false;
                }
                // An entry without "members" yields an empty array and adds nothing; a user listed
                // twice is ignored by INSERT OR IGNORE.
                for (const QJsonValue& userId : entry.value(QStringLiteral("members")).toArray()) {
                    member.bind(1, kind.toStdString());
                    member.bind(2, id.toStdString());
                    member.bind(3, userId.toString().toStdString());
                    member.exec();
                    member.reset();
                }
            }
        }
        transaction.commit();
        return true;
    } catch (const std::exception& exception) {
        *error = QString::fromUtf8(exception.what());
        return false;
    }
}

std::optional<StandinStore::UserEntry> StandinStore::authenticate(
    const QString& handle, const QString& password) const
{
    // The one parameter is tested against both columns, so the handle may be an e-mail address or
    // a user name.
    SQLite::Statement query(
        *m_database, "SELECT id, password, json FROM users WHERE email = ?1 OR username = ?1");
    query.bind(1, handle.toLower().toStdString());
    // Several users can match, for example when one user's e-mail equals another's user name; each
    // is tried and the first whose digest matches wins.
    while (query.executeStep()) {
        const QString id = QString::fromStdString(query.getColumn(0).getString());
        // Digests are compared in constant time.
        if (equalInConstantTime(QByteArray::fromStdString(query.getColumn(1).getString()),
                passwordDigest(id, password)))
            return UserEntry { id, QByteArray::fromStdString(query.getColumn(2).getString()) };
    }
    return std::nullopt;
}

// Returns an empty array when no record of that kind and id exists.
QByteArray StandinStore::record(const QString& kind, const QString& id) const
{
    SQLite::Statement query(*m_database, "SELECT json FROM records WHERE kind = ? AND id = ?");
    query.bind(1, kind.toStdString());
    query.bind(2, id.toStdString());
    if (!query.executeStep())
        return {};
    return QByteArray::fromStdString(query.getColumn(0).getString());
}

// Empty both for a missing record and for one stored without a parent, because loadSeed binds an
// empty string rather than NULL.
QString StandinStore::parent(const QString& kind, const QString& id) const
{
    SQLite::Statement query(*m_database, "SELECT parent FROM records WHERE kind = ? AND id = ?");
    query.bind(1, kind.toStdString());
    query.bind(2, id.toStdString());
    if (!query.executeStep())
        return {};
    return QString::fromStdString(query.getColumn(0).getString());
}

// With an empty parent every record of the kind is returned; otherwise only its children. Both
// lists follow position, which is insertion order.
QList<QByteArray> StandinStore::records(const QString& kind, const QString& parent) const
{
    SQLite::Statement query(*m_database,
        parent.isEmpty()
            ? "SELECT json FROM records WHERE kind = ?1 ORDER BY position"
            : "SELECT json FROM records WHERE kind = ?1 AND parent = ?2 ORDER BY position");
    query.bind(1, kind.toStdString());
    if (!parent.isEmpty())
        query.bind(2, parent.toStdString());
    QList<QByteArray> result;
    while (query.executeStep())
        result.append(QByteArray::fromStdString(query.getColumn(0).getString()));
    return result;
}

// Every record of the kind but one, in position order; an id that does not exist excludes nothing.
QList<QByteArray> StandinStore::recordsExcept(const QString& kind, const QString& id) const
{
    SQLite::Statement query(
        *m_database, "SELECT json FROM records WHERE kind = ? AND id <> ? ORDER BY position");
    query.bind(1, kind.toStdString());
    query.bind(2, id.toStdString());
    QList<QByteArray> result;
    while (query.executeStep())
        result.append(QByteArray::fromStdString(query.getColumn(0).getString()));
    return result;
}

bool StandinStore::updateRecord(const QString& kind, const QString& id, const QByteArray& json)
{
    SQLite::Statement query(*m_database, "UPDATE records SET json = ? WHERE kind = ? AND id = ?");
    query.bind(1, json.toStdString());
    query.bind(2, kind.toStdString());
    query.bind(3, id.toStdString());
    // exec returns the number of changed rows, so true means the record existed.
    return query.exec() == 1;
}

bool StandinStore::insertRecord(
    const QString& kind, const QString& id, const QString& parent, const QByteArray& json)
{
    // The new position is the current count of records of that kind: with three projects stored,
    // the fourth gets 3. A duplicate (kind, id) is ignored and exec returns 0.
    SQLite::Statement query(*m_database,
        "INSERT OR IGNORE INTO records (kind, id, parent, position, json) VALUES (?1, ?2, ?3,"
        " (SELECT COUNT(*) FROM records WHERE kind = ?1), ?4)");
    query.bind(1, kind.toStdString());
    query.bind(2, id.toStdString());
    query.bind(3, parent.toStdString());
    query.bind(4, json.toStdString());
    return query.exec() == 1;
}

bool StandinStore::isMember(const QString& kind, const QString& id, const QString& userId) const
{
    SQLite::Statement query(
        *m_database, "SELECT 1 FROM members WHERE kind = ? AND id = ? AND userId = ?");
    query.bind(1, kind.toStdString());
    query.bind(2, id.toStdString());
    query.bind(3, userId.toStdString());
    // True as soon as one matching row exists.
    return query.executeStep();
}

bool StandinStore::removeRecord(const QString& kind, const QString& id)
{
    // Memberships go first and are deleted even when the record itself is missing; the result
    // tells only whether a record row was removed.
    SQLite::Statement members(*m_database, "DELETE FROM members WHERE kind = ? AND id = ?");
    members.bind(1, kind.toStdString());
    members.bind(2, id.toStdString());
    members.exec();
    SQLite::Statement query(*m_database, "DELETE FROM records WHERE kind = ? AND id = ?");
    query.bind(1, kind.toStdString());
    query.bind(2, id.toStdString());
    return query.exec() == 1;
}

void StandinStore::setMember(const QString& kind, const QString& id, const QString& userId, bool isMember)
{
    // Both directions are idempotent: adding an existing membership or removing an absent one
    // changes nothing.
    SQLite::Statement query(*m_database,
        isMember ? "INSERT OR IGNORE INTO members (kind, id, userId) VALUES (?, ?, ?)"
                 : "DELETE FROM members WHERE kind = ? AND id = ? AND userId = ?");
    query.bind(1, kind.toStdString());
    query.bind(2, id.toStdString());
    query.bind(3, userId.toStdString());
    query.exec();
}

QByteArray StandinStore::configuration() const
{
    // Empty until loadSeed has stored a configuration.
    SQLite::Statement query(*m_database, "SELECT value FROM settings WHERE name = 'config'");
    if (!query.executeStep())
        return {};
    return QByteArray::fromStdString(query.getColumn(0).getString());
}

void StandinStore::putUpload(
    const QString& key, const QByteArray& contentType, const QByteArray& bytes)
{
    // A second upload under the same key replaces the first, type and bytes together.
    SQLite::Statement query(
        *m_database, "INSERT OR REPLACE INTO uploads (key, contentType, bytes) VALUES (?, ?, ?)");
    query.bind(1, key.toStdString());
    query.bind(2, contentType.toStdString());
    // The bytes are bound as a blob with their exact length, so embedded NUL bytes survive.
    query.bind(3, bytes.constData(), static_cast<int>(bytes.size()));
    query.exec();
}

std::optional<QPair<QByteArray, QByteArray>> StandinStore::upload(const QString& key) const
{
    SQLite::Statement query(*m_database, "SELECT contentType, bytes FROM uploads WHERE key = ?");
    query.bind(1, key.toStdString());
    if (!query.executeStep())
        return std::nullopt;
    // The blob is copied into a QByteArray before the statement goes out of scope.
    const SQLite::Column bytes = query.getColumn(1);
    return QPair<QByteArray, QByteArray> { QByteArray::fromStdString(
                                               query.getColumn(0).getString()),
        QByteArray(static_cast<const char*>(bytes.getBlob()), bytes.getBytes()) };
}

void StandinStore::addErrorReport(const QByteArray& json)
{
    // The INTEGER PRIMARY KEY id is assigned by SQLite, so reports are numbered in arrival order.
    SQLite::Statement query(*m_database, "INSERT INTO errorReports (json) VALUES (?)");
    query.bind(1, json.toStdString());
    query.exec();
}

int StandinStore::errorReportCount() const
{
    // COUNT(*) always yields one row, so executeStep is not checked.
    SQLite::Statement query(*m_database, "SELECT COUNT(*) FROM errorReports");
    query.executeStep();
    return query.getColumn(0).getInt();
}

} // namespace Moxary::Standin
