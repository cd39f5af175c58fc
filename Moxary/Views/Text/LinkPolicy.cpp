/*
 * Decides which links may open and routes each allowed one through three hooks kept in
 * function-local statics: a rewriter applied first, a handler for the application's scheme, and an
 * external opener that falls back to the desktop. `open` checks the link, rewrites it, checks the
 * result again, then dispatches by scheme.
 */
#include "LinkPolicy.h"

#include <QDesktopServices>

namespace Moxary {

namespace {

LinkPolicy::Opener& appLinkHandler()
{
    static LinkPolicy::Opener handler;
    return handler;
}

LinkPolicy::Opener& externalOpener()
{
    static LinkPolicy::Opener opener;
    return opener;
}

LinkPolicy::Rewriter& rewriter()
{
    static LinkPolicy::Rewriter rewrite;
    return rewrite;
}

} // namespace

// A web address must have a host, so "http:foo" is refused; mailto and the app scheme pass on the
// scheme alone, compared lower-cased.
bool LinkPolicy::canOpen(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return scheme == QLatin1String("mailto") || scheme == QLatin1String(appScheme);
}

bool LinkPolicy::open(const QUrl& link)
{
    if (!canOpen(link))
        return false;
    const QUrl url = rewriter() ? rewriter()(link) : link;
    // The rewritten link is checked again, so a rewriter cannot turn an allowed link into a
    // refused one.
    if (!canOpen(url))
        return false;
    // An app link answers true even when no handler is installed and nothing opens.
    if (url.scheme().toLower() == QLatin1String(appScheme)) {
        if (appLinkHandler())
            appLinkHandler()(url);
        return true;
    }
    if (externalOpener())
        externalOpener()(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

void LinkPolicy::setAppLinkHandler(Opener handler)
{
    appLinkHandler() = std::move(handler);
}

void LinkPolicy::setExternalOpener(Opener opener)
{
    externalOpener() = std::move(opener);
}

void LinkPolicy::setRewriter(Rewriter rewrite)
{
    rewriter() = std::move(rewrite);
}

} // namespace Moxary
