/*
 * Keeps routes in the order they were added and answers a method and path with the first route
 * whose segments line up one by one, collecting "{name}" segments as parameters. methods() uses
 * the same segment test without the method check to list every method a path has.
 */
#include "Router.h"

#include "HttpCall.h"

namespace Moxary::Standin {

void Router::add(const QByteArray& method, const QString& pattern, Access access, Handler handler)
{
    // Splitting keeps empty pieces, so "a/b/" has a trailing empty segment that must match.
    m_routes.push_back({ method, pattern.split(QLatin1Char('/')), access, std::move(handler) });
}

bool Router::matches(
    const Route& route, const QStringList& segments, QHash<QString, QString>* parameters)
{
    // Differing counts never match, so "/users" and "/users/" stay distinct.
    if (route.segments.size() != segments.size())
        return false;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& expected = route.segments.at(i);
        // "{id}" binds the name "id"; with `parameters` null only the shape is checked.
        if (expected.startsWith(QLatin1Char('{')) && expected.endsWith(QLatin1Char('}'))) {
            if (segments.at(i).isEmpty())
                return false;
            if (parameters)
                parameters->insert(expected.mid(1, expected.size() - 2), segments.at(i));
        } else if (expected != segments.at(i)) {
            return false;
        }
    }
    return true;
}

std::optional<Router::Match> Router::match(const QByteArray& method, const QString& path) const
{
    const QStringList segments = path.split(QLatin1Char('/'));
    // First added wins: a literal route added after a "{name}" route of the same shape is never
    // reached for that method.
    for (const Route& route : m_routes) {
        if (route.method != method)
            continue;
        // Fresh for each route, so parameters bound by a route that failed further on do not carry
        // over.
        Match result;
        if (matches(route, segments, &result.parameters)) {
            // Points into m_routes; use it before any further add(), which may reallocate the
            // vector.
            result.handler = &route.handler;
            result.access = route.access;
            return result;
        }
    }
    return std::nullopt;
}

QList<QByteArray> Router::methods(const QString& path) const
{
    const QStringList segments = path.split(QLatin1Char('/'));
    QList<QByteArray> result;
    for (const Route& route : m_routes) {
        if (!result.contains(route.method) && matches(route, segments, nullptr))
            result.append(route.method);
    }
    return result;
}

} // namespace Moxary::Standin
