/*
 * Works out a file name for a design-token archive. It takes the filename parameter from a
 * Content-Disposition header, preferring the extended UTF-8 form, and rejects anything that is not
 * a bare name. Otherwise a dated name is built from the barrel's name. isForbidden is the single
 * character test shared by validation and by the fallback's replacement.
 */
#include "DesignTokenFileName.h"

#include <QUrl>

namespace Moxary::DesignTokenFileName {

namespace {

bool isForbidden(QChar character)
{
    return character == QLatin1Char('/') || character == QLatin1Char('\\') || character.category() == QChar::Other_Control
        || character.category() == QChar::Other_Format || character == QChar::Null;
}

// The value of one parameter of a header such as `attachment; filename="a.zip"`, unquoted.
std::optional<QByteArray> parameter(const QByteArray& header, const QByteArray& key)
{
    for (QByteArray part : header.split(';')) {
        part = part.trimmed();
        const qsizetype equals = part.indexOf('=');
        // Keys are trimmed and compared case-insensitively, and the first matching parameter wins.
        // `key` must therefore be passed in lower case.
        if (equals < 0 || part.left(equals).trimmed().toLower() != key)
            continue;
        QByteArray value = part.mid(equals + 1).trimmed();
        // For example, `"a \"b\".zip"` loses its outer quotes and has its escapes undone, giving
        // `a "b".zip`.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).replace("\\\"", "\"").replace("\\\\", "\\");
        return value;
    }
    return std::nullopt;
}

} // namespace

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar character : name) {
        if (isForbidden(character))
            return false;
    }
    return true;
}

std::optional<QString> fromContentDisposition(const QByteArray& header)
{
    QString name;
    // The extended form (RFC 6266) wins over the plain one: charset''percent-encoded-name.
    if (const auto extended = parameter(header, "filename*")) {
        const qsizetype quotes = extended->indexOf("''");
        // Only a UTF-8 charset is accepted, in any letter case. Any other charset returns nothing
        // even when a plain filename parameter is also present.
        if (quotes < 0 || extended->left(quotes).toLower() != "utf-8")
            return std::nullopt;
        // For example, `UTF-8''my%20tokens.zip` decodes to "my tokens.zip".
        name = QString::fromUtf8(QByteArray::fromPercentEncoding(extended->mid(quotes + 2)));
    } else if (const auto plain = parameter(header, "filename")) {
        name = QString::fromUtf8(*plain);
    } else {
        return std::nullopt;
    }
    // The check runs on the decoded text, so a percent-encoded slash is still rejected.
    if (!isPlainFileName(name))
        return std::nullopt;
    return name;
}

QString fallback(const std::string& barrelName, const QDate& date)
{
    QString name = QString::fromStdString(barrelName);
    for (QChar& character : name) {
        if (isForbidden(character))
            character = QLatin1Char('_');
    }
    // The month is written without padding and the day with two digits.
    return name + QStringLiteral("_designTokens_") + date.toString(QStringLiteral("M-dd-yyyy"))
        + QStringLiteral(".zip");
}

} // namespace Moxary::DesignTokenFileName
