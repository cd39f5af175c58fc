/*
 * Finds a header by a linear scan; repeated headers yield only their earliest value.
 */
#include "HttpHeaders.h"

namespace Moxary::Standin {

std::optional<QByteArray> headerValue(const HttpHeaders& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace Moxary::Standin
