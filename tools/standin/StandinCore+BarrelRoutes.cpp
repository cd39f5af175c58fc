#include "StandinCore.h"
#include "StandinStore.h"

namespace Moxary::Standin {

namespace {

HttpReply notFound(const QString& kind)
{
    return HttpReply::error(404, QStringLiteral("Not found"),
        QStringLiteral("The %1 does not exist or you are not one of its members.").arg(kind));
}

} // namespace

void StandinCore::installBarrelRoutes()
{
    using Access = Router::Access;

    // One barrel's full record, for its members only. The service answers a stranger as it does
    // a missing barrel, so the reply tells nothing of what exists.
    const auto detail = [this](const QString& kind) {
        return [this, kind](HttpCall& call) {
            const QString id = call.parameters.value(QStringLiteral("id"));
            const QByteArray json = m_store->record(kind, id);
            if (json.isEmpty() || !m_store->isMember(kind, id, call.userId))
                return notFound(kind);
            return HttpReply::jsonText(json);
        };
    };
    m_router.add("GET", QStringLiteral("api/v6/projects/{id}"), Access::Session,
        detail(QStringLiteral("project")));
    m_router.add("GET", QStringLiteral("api/styleguides/{id}"), Access::Session,
        detail(QStringLiteral("styleguide")));
}

} // namespace Moxary::Standin
