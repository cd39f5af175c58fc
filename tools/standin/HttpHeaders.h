#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

namespace Moxary::Standin {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// The first header of that name, compared without regard to case; none when absent.
std::optional<QByteArray> headerValue(const HttpHeaders& headers, const QByteArray& name);

} // namespace Moxary::Standin
