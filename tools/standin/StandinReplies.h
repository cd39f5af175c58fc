#pragma once

#include "HttpCall.h"

namespace Moxary::Standin::Replies {

// The service's answers to a missing object and to a body of the wrong shape.
inline HttpReply notFound(const QString& what)
{
    return HttpReply::error(
        404, QStringLiteral("Not found"), QStringLiteral("The %1 does not exist.").arg(what));
}

inline HttpReply badRequest(const QString& expected)
{
    return HttpReply::error(
        400, QStringLiteral("Bad request"), QStringLiteral("Expected %1.").arg(expected));
}

} // namespace Moxary::Standin::Replies
