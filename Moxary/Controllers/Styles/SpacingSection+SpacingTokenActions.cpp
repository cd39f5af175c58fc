/*
 * Sends spacing-token and base-token edits to the service after first applying them to the model,
 * so a change shows before the response arrives. Each action builds its path from the section's
 * barrel, stores the old value, applies the edit through the model-update functions, and hands the
 * request and a take-back closure to sendChange. Closures hold the section weakly and the
 * notification centre by raw pointer, so a section released in the meantime is left alone, and the
 * environment's centre has to outlive the request. An action that would change nothing, or whose
 * path or body cannot be built, returns no request and changes nothing.
 */
#include "Barrel+SpacingSectionActions.h"
#include "SpacingSection+ModelUpdates.h"
#include "SpacingSection+SpacingTokenActions.h"

#include <Quendle/Barrel.h>
#include <Quendle/Color.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>

#include <cmath>

namespace Moxary {

namespace {

// The section's path, or nothing when its barrel is gone.
std::optional<QString> sectionPath(const Quendle::SpacingSection& section)
{
    // section.barrel() may come back empty, and without a barrel no path can be built.
    const auto barrel = section.barrel();
    if (!barrel)
        return std::nullopt;
    return spacingSectionPath(*barrel, section);
}

QString tokenPath(const QString& sectionPath, const Quendle::SpacingToken& token)
{
    // The result has the form <section path>/spacingtokens/<segment of the identifier>.
    return sectionPath + QStringLiteral("/spacingtokens/") + segment(token.identifier().rawValue);
}

// The token's path, or nothing without a section, a token or the section's barrel.
std::optional<QString> tokenPathIn(
    const Quendle::SpacingSection* section, const Quendle::SpacingToken* token)
{
    if (!section || !token)
        return std::nullopt;
    const auto path = sectionPath(*section);
    if (!path)
        return std::nullopt;
    return tokenPath(*path, *token);
}

NetworkClient::RequestDescription put(
    const QString& path, const QString& key, const QVariant& value)
{
    // Every update sends a single key and value as its PUT parameters.
    return { .method = "PUT", .path = path, .parameters = QVariantMap { { key, value } } };
}

} // namespace

ActionRequest createSpacingToken(const std::shared_ptr<Quendle::SpacingSection>& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, ActionCallback completion,
    const ActionEnvironment& environment)
{
    if (!section || !token)
        return std::nullopt;
    const auto path = sectionPath(*section);
    if (!path)
        return std::nullopt;
    // Encoded before the local append, so a token that cannot be encoded is never shown.
    auto body = encodedParameters(*token);
    if (!body)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // The token appears at the end of the section under its local identifier; if the section was
    // empty, it also becomes the base token.
    appendSpacingToken(*section, token, *center);
    // Held weakly so the pending request does not keep the section alive.
    std::weak_ptr<Quendle::SpacingSection> weakSection = section;
    return environment.network().send<Quendle::SpacingToken::Partial>(
        { .method = "POST",
            .path = *path + QStringLiteral("/spacingtokens"),
            .parameters = std::move(*body) },
        modelValueDecoder<Quendle::SpacingToken::Partial>(QStringLiteral("SpacingToken.Partial")),
        environment.context,
        [weakSection, token, center, completion = std::move(completion)](
            NetworkResult<Quendle::SpacingToken::Partial> result) {
            // `created` holds either the service's identifier or an Error.
            const auto created = createdIdentifier(result, "partial spacing token identifier");
            const auto* error = std::get_if<Error>(&created);
            const auto stillLoaded = weakSection.lock();
            if (!error) {
                // The base refers to the token by identifier, so a base that points at the local
                // identifier moves to the service's identifier; the token already carries the new
                // one, which lets setBaseToken find it.
                const auto local = token->identifier();
                token->setIdentifier(std::get<Quendle::Identifier>(created));
                if (stillLoaded && stillLoaded->baseTokenIdentifier() == local)
                    setBaseToken(*stillLoaded, token->identifier(), *center);
                if (completion)
                    completion(std::nullopt);
                return;
            }
            // A refused creation takes the token back out, matched by equal values, only while the
            // section is loaded; the error still reaches the completion and the log.
            if (stillLoaded)
                removeSpacingToken(*stillLoaded, token, *center);
            if (completion)
                completion(*error);
            logCreationFailure(*error);
        });
}

ActionRequest updateSpacingTokenName(const std::shared_ptr<Quendle::SpacingSection>& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, const std::string& name,
    ActionCallback completion, const ActionEnvironment& environment)
{
    // tokenPathIn also rejects a null section or token, so the dereferences below are reached only
    // when both are present.
    const auto path = tokenPathIn(section.get(), token.get());
    if (!path)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    const std::string old = token->name();
    // An unchanged name sends nothing; the name is set and announced before the request goes out.
    if (!setName(*token, name, *center))
        return std::nullopt;
    std::weak_ptr<Quendle::SpacingSection> weakSection = section;
    return sendChange(
        environment, put(*path, QStringLiteral("token"), QString::fromStdString(name)),
        [weakSection, token, old, center] {
            if (weakSection.lock())
                setName(*token, old, *center);
        },
        std::move(completion));
}

ActionRequest updateSpacingTokenValue(const std::shared_ptr<Quendle::SpacingSection>& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, double value, ActionCallback completion,
    const ActionEnvironment& environment)
{
    // Checked here because setValue counts NaN as a change; infinities are rejected too, and an
    // equal value sends nothing.
    if (!token || !std::isfinite(value) || token->value() == value)
        return std::nullopt;
    const auto path = tokenPathIn(section.get(), token.get());
    if (!path)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    const double old = token->value();
    // The return value is ignored because the equality test above has already passed.
    setValue(*token, value, *center);
    std::weak_ptr<Quendle::SpacingSection> weakSection = section;
    return sendChange(
        environment, put(*path, QStringLiteral("value"), value),
        [weakSection, token, old, center] {
            if (weakSection.lock())
                setValue(*token, old, *center);
        },
        std::move(completion));
}

ActionRequest updateSpacingTokenColor(const std::shared_ptr<Quendle::SpacingSection>& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, std::shared_ptr<Quendle::Color> color,
    ActionCallback completion, const ActionEnvironment& environment)
{
    if (!color)
        return std::nullopt;
    const auto path = tokenPathIn(section.get(), token.get());
    if (!path)
        return std::nullopt;
    // Encoded before the local change, so a colour that cannot be encoded leaves the token
    // untouched.
    auto encoded = encodedParameters(*color);
    if (!encoded)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    const auto old = token->color();
    // Equal components send nothing, even for a different colour object.
    if (!setColor(*token, color, *center))
        return std::nullopt;
    std::weak_ptr<Quendle::SpacingSection> weakSection = section;
    return sendChange(
        environment, put(*path, QStringLiteral("color"), *encoded),
        [weakSection, token, old, center] {
            if (weakSection.lock())
                setColor(*token, old, *center);
        },
        std::move(completion));
}

ActionRequest updateBaseToken(const std::shared_ptr<Quendle::SpacingSection>& section,
    const Quendle::Identifier& identifier, ActionCallback completion,
    const ActionEnvironment& environment)
{
    if (!section)
        return std::nullopt;
    const auto path = sectionPath(*section);
    if (!path)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    const auto old = section->baseTokenIdentifier();
    // setBaseToken refuses an identifier that no token has, so an unknown identifier sends
    // nothing.
    if (!setBaseToken(*section, identifier, *center))
        return std::nullopt;
    std::weak_ptr<Quendle::SpacingSection> weakSection = section;
    return sendChange(
        environment,
        put(*path, QStringLiteral("baseTokenId"), QString::fromStdString(identifier.rawValue)),
        [weakSection, old, center] {
            const auto stillLoaded = weakSection.lock();
            if (stillLoaded && old)
                setBaseToken(*stillLoaded, *old, *center);
        },
        std::move(completion));
}

ActionRequest deleteSpacingToken(const std::shared_ptr<Quendle::SpacingSection>& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, ActionCallback completion,
    const ActionEnvironment& environment)
{
    const auto path = tokenPathIn(section.get(), token.get());
    if (!path)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // Matching is by equal values and yields the index, plus the identifier when the token was the
    // base; when no token matches, nothing is sent.
    const auto removed = removeSpacingToken(*section, token, *center);
    if (!removed)
        return std::nullopt;
    std::weak_ptr<Quendle::SpacingSection> weakSection = section;
    return sendChange(
        environment, { .method = "DELETE", .path = *path },
        [weakSection, token, removed = *removed, center] {
            const auto stillLoaded = weakSection.lock();
            if (!stillLoaded)
                return;
            // Reinserting must come first, because setBaseToken accepts only an identifier present
            // in the list. The token returns to its old index, clamped to the current length, and
            // into an empty section it becomes the base again on its own.
            insertSpacingTokens(*stillLoaded, { { token, removed.index } }, *center);
            if (removed.removedBaseIdentifier)
                setBaseToken(*stillLoaded, *removed.removedBaseIdentifier, *center);
        },
        std::move(completion));
}

} // namespace Moxary
