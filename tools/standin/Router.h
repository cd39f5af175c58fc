#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace Moxary::Standin {

struct HttpCall;
struct HttpReply;

// Exact method and path patterns: "{name}" matches one non-empty segment, everything else must
// match literally, letter case and a trailing "/" included. No prefix matching and no
// normalisation, so a client that builds a path wrongly gets a 404 rather than a lucky answer.
class Router
{
public:
    enum class Access {
        Public, // no session needed
        Session, // a valid "Moxary-Token" is required
        Control, // the control API: the control key, when one is set
    };

    using Handler = std::function<HttpReply(HttpCall&)>;

    struct Match
    {
        const Handler* handler = nullptr;
        Access access = Access::Public;
        QHash<QString, QString> parameters;
    };

    void add(const QByteArray& method, const QString& pattern, Access access, Handler handler);
    std::optional<Match> match(const QByteArray& method, const QString& path) const;
    // The methods that some route takes for this path, in the order the routes were added;
    // empty when no route has the path at all.
    QList<QByteArray> methods(const QString& path) const;

private:
    struct Route
    {
        QByteArray method;
        QStringList segments;
        Access access;
        Handler handler;
    };

    static bool matches(
        const Route& route, const QStringList& segments, QHash<QString, QString>* parameters);
    std::vector<Route> m_routes;
};

} // namespace Moxary::Standin
