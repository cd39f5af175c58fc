/*
 * Both lookups share headerValue, so header() cannot tell an absent header from an empty one;
 * hasHeader() can.
 */
#include "RequestRecord.h"

#include "HttpHeaders.h"

namespace Moxary::Standin {

QByteArray RequestRecord::header(const QByteArray& name) const
{
    return headerValue(headers, name).value_or(QByteArray());
}

bool RequestRecord::hasHeader(const QByteArray& name) const
{
    return headerValue(headers, name).has_value();
}

} // namespace Moxary::Standin
