#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace Moxary {

// Which image content was already uploaded into which project or styleguide, by hash, so that the
// same image is not uploaded twice. Rows are only added and counted.
class ImageURLTable
{
public:
    struct Row
    {
        std::int64_t identifier = 0;
        QString barrelIdentifier;
        QString hash;
        QString urlString;
        std::int64_t hitCount = 0;
        QDateTime hitDate;
        QDateTime createDate;
    };

    // Raised only by createTable().
    struct Failure
    {
        bool connect = false;
    };

    // Creates the table and its indexes when missing; returns the failure kind (connect or
    // create) when the table could not be made.
    static std::optional<Failure> createTable();
    static void createIndexes();
    static void insert(const QString& url, const QString& hash, const QString& barrelIdentifier);
    // Counts the use of a row it finds; the row returned carries the count before this use.
    static std::optional<Row> find(const QString& hash, const QString& barrelIdentifier);
    static void hit(std::int64_t identifier);

    static constexpr const char* dateFormat = "yyyy-MM-dd'T'HH:mm:ss.zzz";
};

} // namespace Moxary
