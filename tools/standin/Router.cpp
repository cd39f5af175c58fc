#include "Router.h"

#include "HttpCall.h"

namespace Moxary::Standin {

void Router::add(const QByteArray& method, const QString& pattern, Access access, Handler handler)
{
    // Splitting keeps empty pieces, so "a/b/" has a trailing empty segment that must match.
    m_routes.push_back({ method, pattern.split(QLatin1Char('/')), access, std::move(handler) });
}

std::optional<Router::Match> Router::match(const QByteArray& method, const QString& path) const
{
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const Route& route : m_routes) {
        if (route.method != method || route.segments.size() != segments.size())
            continue;
        Match result;
        bool matches = true;
        for (qsizetype i = 0; i < segments.size() && matches; ++i) {
            const QString& expected = route.segments.at(i);
            if (expected.startsWith(QLatin1Char('{')) && expected.endsWith(QLatin1Char('}'))) {
                if (segments.at(i).isEmpty())
                    matches = false;
                else
                    result.parameters.insert(expected.mid(1, expected.size() - 2), segments.at(i));
            } else if (expected != segments.at(i)) {
                matches = false;
            }
        }
        if (matches) {
            result.handler = &route.handler;
            result.access = route.access;
            return result;
        }
    }
    return std::nullopt;
}

} // namespace Moxary::Standin
