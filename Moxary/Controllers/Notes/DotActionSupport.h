/*
 * Function templates for the dot actions that screens and flows share. Each one checks its inputs
 * and changes the local model first through the owner's `Updates` functions, and only then sends
 * the request. The owner is captured weakly in every callback, so an owner released before the
 * reply is neither kept alive nor touched; the dot is captured strongly. Each returns no request
 * when an input is missing, the dot is still local where that matters, or the local change makes
 * no difference, so a no-op sends nothing.
 */
#pragma once

// What the screen and flow dot actions share; the owner's updates come in as `Updates`, a type
// with the static functions of `ScreenDots` or `FlowDots`.

#include "Dot+ModelUpdates.h"
#include "ActionEnvironment.h"

#include <Quendle/Color.h>
#include <Quendle/Comment.h>
#include <Quendle/Dot.h>

#include <cmath>

namespace Moxary::DotActionSupport {

// The wire value of a dot's status, as the status update sends it in its `status` parameter.
inline QString statusText(bool resolved)
{
    return resolved ? QStringLiteral("resolved") : QStringLiteral("open");
}

// Sends the new dot with its first comment; the reply names both. The dot is listed at once and
// taken out again when the creation fails in any way.
template <class Updates, class Owner>
ActionRequest create(const std::shared_ptr<Owner>& owner, const std::shared_ptr<Quendle::Dot>& dot,
    const QString& path, ActionCallback completion, const ActionEnvironment& environment)
{
    // No owner or dot means no request, and a dot whose parameters can't be encoded is neither
    // sent nor listed.
    if (!owner || !dot)
        return std::nullopt;
    auto body = encodedParameters(*dot);
    if (!body)
        return std::nullopt;
    // Captured as a raw pointer, so the environment's notification centre must outlive the reply.
    NotificationCenter* center = &environment.notifications();
    // Appended only when the owner's list was loaded; for a list of three dots it goes in at index
    // 3.
    if (owner->dots())
        Updates::insert(*owner, dot, owner->dots()->size(), *center);
    std::weak_ptr<Owner> weakOwner = owner;
    return environment.network().send<Quendle::Dot::Partial>(
        { .method = "POST", .path = path, .parameters = std::move(*body) },
        modelValueDecoder<Quendle::Dot::Partial>(QStringLiteral("Dot.Partial")), environment.context,
        [weakOwner, dot, center, completion = std::move(completion)](
            NetworkResult<Quendle::Dot::Partial> result) {
            // Every failure path takes the dot out of a still-loaded owner's list, then reports
            // the error, then logs it.
            const auto fail = [&](const Error& error) {
                if (const auto stillLoaded = weakOwner.lock())
                    Updates::remove(*stillLoaded, dot, *center);
                if (completion)
                    completion(error);
                logCreationFailure(error);
            };
            if (const auto* error = std::get_if<Error>(&result))
                return fail(*error);
            const auto& partial = std::get<Quendle::Dot::Partial>(result);
            // A dot sent without a comment can't be paired with the reply's first comment, so it
            // counts as a failure as well.
            if (dot->comments().empty())
                return fail(missingItem("comment"));
            if (!partial.comments || partial.comments->empty())
                return fail(missingItem("created comment"));
            if (!partial.identifier)
                return fail(missingItem("partial dot identifier"));
            // The dot's identifier is set before the comment identifier is checked, so the order
            // of these checks decides what the dot holds when the last one fails.
            dot->setIdentifier(*partial.identifier);
            if (!partial.comments->front().identifier)
                return fail(missingItem("partial comment identifier"));
            // Only the first comment on each side is paired; any later local comments keep the
            // identifiers they had.
            dot->comments().front()->setIdentifier(*partial.comments->front().identifier);
            if (completion)
                completion(std::nullopt);
        });
}

// Recolours the dot locally and sends the colour, handing sendChange a closure that sets the
// previous colour back on a still-loaded owner. A local dot, a missing or unencodable colour, or a
// colour equal by channels to the current one sends nothing.
template <class Updates, class Owner>
ActionRequest updateColor(const std::shared_ptr<Owner>& owner,
    const std::shared_ptr<Quendle::Dot>& dot, std::shared_ptr<Quendle::Color> color,
    const QString& path, ActionCallback completion, const ActionEnvironment& environment)
{
    if (!owner || !dot || !color || dot->identifier().isLocal())
        return std::nullopt;
    auto encoded = encodedParameters(*color);
    if (!encoded)
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // Read before the update so the restore closure holds the colour the dot had.
    const auto previous = dot->color();
    if (!Updates::updateColor(*owner, *dot, color, *center))
        return std::nullopt;
    std::weak_ptr<Owner> weakOwner = owner;
    return sendChange(
        environment,
        { .method = "PUT",
            .path = path,
            .parameters = QVariantMap { { QStringLiteral("color"), *encoded } } },
        [weakOwner, dot, previous, center] {
            if (const auto stillLoaded = weakOwner.lock())
                Updates::updateColor(*stillLoaded, *dot, previous, *center);
        },
        std::move(completion));
}

// The same pattern for the open or resolved status; the restore closure uses the boolean read
// before the change.
template <class Updates, class Owner>
ActionRequest updateStatus(const std::shared_ptr<Owner>& owner,
    const std::shared_ptr<Quendle::Dot>& dot, bool resolved, const QString& path,
    ActionCallback completion, const ActionEnvironment& environment)
{
    // A dot with no status has no earlier value to go back to, so it is refused.
    if (!owner || !dot || dot->identifier().isLocal() || !dot->status())
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    // Only two states exist on the wire, so any status other than resolved is restored as open.
    const bool wasResolved = *dot->status() == Quendle::Dot::Status::resolved;
    if (!Updates::updateStatus(*owner, *dot, resolved, *center))
        return std::nullopt;
    std::weak_ptr<Owner> weakOwner = owner;
    return sendChange(
        environment,
        { .method = "PUT",
            .path = path,
            .parameters = QVariantMap { { QStringLiteral("status"), statusText(resolved) } } },
        [weakOwner, dot, wasResolved, center] {
            if (const auto stillLoaded = weakOwner.lock())
                Updates::updateStatus(*stillLoaded, *dot, wasResolved, *center);
        },
        std::move(completion));
}

// Takes the dot out of the list before sending; the restore closure puts it back at the index it
// had, which insert clamps if the list has shrunk meanwhile.
template <class Updates, class Owner>
ActionRequest remove(const std::shared_ptr<Owner>& owner, const std::shared_ptr<Quendle::Dot>& dot,
    const QString& path, ActionCallback completion, const ActionEnvironment& environment)
{
    if (!owner || !dot || dot->identifier().isLocal())
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    const auto index = Updates::remove(*owner, dot, *center);
    // A dot that wasn't listed, or an owner whose list was never loaded, sends no request.
    if (!index)
        return std::nullopt;
    std::weak_ptr<Owner> weakOwner = owner;
    return sendChange(
        environment, { .method = "DELETE", .path = path },
        [weakOwner, dot, index = *index, center] {
            if (const auto stillLoaded = weakOwner.lock())
                Updates::insert(*stillLoaded, dot, index, *center);
        },
        std::move(completion));
}

} // namespace Moxary::DotActionSupport
