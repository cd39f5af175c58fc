#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace SQLite {
class Database;
}

namespace Moxary::Standin {

// The stand-in's data: one SQLite file loaded from a hand-written seed folder.
//
// Seed folder:
//   users.json      [{"password": text, "user": {User JSON}}]
//   config.json     the "api/config" reply; "{origin}" is replaced by the server's origin
//   {kind}.json     [{"record": {JSON with "_id"}, "parent": id?, "members": [user id]?}]
//                   for every other kind (project, screen, version, dot, …); the file name
//                   without ".json" is the kind. "members" gives access to the push channel
//                   "private-{kind}@{id}".
//   files/          images and files served under "/files/{name}"
// Every reply text is stored as written, with "{origin}" replaced, so the seed decides the JSON.
class StandinStore
{
public:
    StandinStore();
    ~StandinStore();

    bool open(const QString& path, QString* error);
    // Replaces everything with the seed's content. On failure the store is left empty.
    bool loadSeed(const QString& seedDirectory, const QString& origin, QString* error);

    struct UserEntry
    {
        QString id;
        QByteArray json;
    };
    // By e-mail address or user name (case-insensitive), when the password is right.
    std::optional<UserEntry> authenticate(const QString& handle, const QString& password) const;

    QByteArray record(const QString& kind, const QString& id) const;
    QString parent(const QString& kind, const QString& id) const;
    QList<QByteArray> records(const QString& kind, const QString& parent = {}) const;
    QList<QByteArray> recordsExcept(const QString& kind, const QString& id) const;
    bool updateRecord(const QString& kind, const QString& id, const QByteArray& json);
    bool insertRecord(
        const QString& kind, const QString& id, const QString& parent, const QByteArray& json);
    bool removeRecord(const QString& kind, const QString& id);
    bool isMember(const QString& kind, const QString& id, const QString& userId) const;
    QByteArray configuration() const;

    void putUpload(const QString& key, const QByteArray& contentType, const QByteArray& bytes);
    std::optional<QPair<QByteArray, QByteArray>> upload(const QString& key) const; // type, bytes
    void addErrorReport(const QByteArray& json);
    int errorReportCount() const;

private:
    void createSchema();

    std::unique_ptr<SQLite::Database> m_database;
};

} // namespace Moxary::Standin
