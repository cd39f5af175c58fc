#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <string>

namespace Moxary::DesignTokenFileName {

// The file name a design-token download suggests, when it is a plain file name: nothing for a
// missing name, "", ".", "..", or one with a path separator or a control character, so that a
// reply can never place the archive outside the folder the user chose.
std::optional<QString> fromContentDisposition(const QByteArray& header);
bool isPlainFileName(const QString& name);

// "<barrel name>_designTokens_<M-dd-yyyy>.zip", with separators and control characters of the
// barrel's name replaced by "_".
QString fallback(const std::string& barrelName, const QDate& date);

} // namespace Moxary::DesignTokenFileName
