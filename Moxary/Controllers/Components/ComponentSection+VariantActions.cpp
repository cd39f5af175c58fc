/*
 * Sends the service requests that create, rename, revalue, delete and reorder the properties of a
 * component section's variant, and keeps the loaded section in step with them. Every request path
 * is built from the barrel's class kind, the barrel identifier and the section's slash-separated
 * identifier path. Rename, values, delete and move change the section through the
 * ComponentSections helpers before sending. When the reply is an error, they undo that change, but
 * only if the section, held weakly, is still alive. Create adds the property only after a reply
 * that carries its identifier, and each action returns nullptr without sending when the section
 * has no barrel.
 */
#include "ComponentNotifications.h"
#include "ComponentSection+ModelUpdates.h"
#include "ComponentSection+VariantActions.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>
#include <Quendle/Decoder.h>
#include <Quendle/JsonEncoder.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

#include <algorithm>

namespace Moxary::VariantActions {

namespace {

using Quendle::ComponentSection;
using Section = std::shared_ptr<ComponentSection>;
using SectionRef = std::weak_ptr<ComponentSection>;

// Each part of the identifier path goes through NetworkClient::pathSegment on its own, and the
// parts are joined with '/' again, so the separators are never escaped. For example, the parts "a"
// and "b" give "<kind>/<barrel>/componentSections/a/b/variant/properties".
QString propertiesPath(const Quendle::Barrel& barrel, const ComponentSection& section)
{
    QStringList segments;
    for (const QString& identifier :
        QString::fromStdString(section.identifierPathComponent()).split(QLatin1Char('/')))
        segments << NetworkClient::pathSegment(identifier);
    return BarrelClassKind::of(barrel).pathSegment() + QLatin1Char('/')
        + NetworkClient::pathSegment(barrel.identifier.rawValue)
        + QStringLiteral("/componentSections/") + segments.join(QLatin1Char('/'))
        + QStringLiteral("/variant/properties");
}

// The property's raw identifier ends the path, so callers first refuse properties whose identifier
// is still local.
QString propertyPath(
    const Quendle::Barrel& barrel, const ComponentSection& section, const Property& property)
{
    return propertiesPath(barrel, section) + QLatin1Char('/')
        + NetworkClient::pathSegment(property->identifier().rawValue);
}

// The body is std::nullopt for DELETE. The barrel only supplies the class kind's log information.
NetworkClient::RequestDescription request(const QByteArray& method, const Quendle::Barrel& barrel,
    const QString& path, std::optional<NetworkClient::Parameters> body)
{
    return actionRequest(method, path, std::move(body), BarrelClassKind::of(barrel).logUserInfo());
}

// Takes the properties out of the variant's list, then puts each at its place (clamped), with a
// notice for every step.
void place(ComponentSection& section, const std::vector<std::pair<Property, std::size_t>>& places,
    NotificationCenter& center)
{
    // Only properties the section really held are put back, so a property that was not found is
    // skipped rather than added. All of them are removed before any is inserted, so each target
    // index counts positions in the list without the moved properties.
    std::vector<std::pair<Property, std::size_t>> present;
    for (const auto& entry : places) {
        // The helper's result is false when the section does not hold the property, and that entry
        // is then left out.
        if (ComponentSections::removeVariantProperty(section, entry.first, center))
            present.push_back(entry);
    }
    for (const auto& [property, index] : present)
        ComponentSections::insertVariantProperty(section, property, index, center);
}

// Only "_id" is read from the partial reply. If it is absent, identifier stays empty, and
// createVariantProperty treats that as a failure.
struct PropertyReply
{
    std::optional<Quendle::Identifier> identifier;
    static PropertyReply decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decodeIfPresent<Quendle::Identifier>("_id") };
    }
};

} // namespace

// The whole property model is encoded to JSON and sent as the request body. The property joins the
// variant only in the reply handler.
ActionTask createVariantProperty(const Section& section, const Property& property,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    const auto barrel = section->barrel();
    if (!barrel)
        return nullptr;
    const QJsonDocument encoded
        = QJsonDocument::fromJson(QByteArray::fromStdString(Quendle::encodeJson(*property)));
    // An encoding that is not a JSON object ends the process through qFatal.
    if (!encoded.isObject())
        qFatal("Encoding Property model failed.");
    auto& center = environment.center;
    // The section is captured as a shared_ptr, so it stays alive until the reply arrives. center
    // is captured by reference, so environment.center must outlive the request.
    auto sent = environment.client.send(request("POST", *barrel, propertiesPath(*barrel, *section),
                                            encoded.object().toVariantMap()),
        modelValueDecoder<PropertyReply>(
            QStringLiteral("ComponentSection.Variant.Property.Partial")),
        nullptr,
        [section, property, &center, done = boundCompletion(environment, std::move(block))](
            NetworkResult<PropertyReply> result) {
            std::optional<Error> error;
            if (auto* failure = std::get_if<Error>(&result))
                error = *failure;
            else if (!std::get<PropertyReply>(result).identifier)
                error = Error::findingFailed(
                    QStringLiteral("partial component variant property identifier"));
            // On success the property takes the service identifier and is appended at the end of
            // the variant. If the section has no variant by then, the identifier is still set but
            // nothing is inserted.
            if (!error) {
                property->setIdentifier(*std::get<PropertyReply>(result).identifier);
                if (const auto& variant = section->variant())
                    ComponentSections::insertVariantProperty(
                        *section, property, variant->properties().size(), center);
            }
            // The completion runs after the model update, with the error or with nullopt.
            if (done)
                done(error);
        });
    // The pending request is returned as a shared ActionTask that the caller can hold.
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

// The old name is read before the local update, so a refusal can restore it. When the helper
// reports no change, nothing is sent.
ActionTask renameVariantProperty(const Section& section, const Property& property,
    const std::string& name, const ModelActionEnvironment& environment, ActionCompletion block)
{
    const auto barrel = section->barrel();
    if (!barrel || property->identifier().isLocal())
        return nullptr;
    const std::string old = property->name();
    auto& center = environment.center;
    if (!ComponentSections::updateVariantPropertyName(*section, property, name, center))
        return nullptr;
    return sendModelAction(environment,
        request("PUT", *barrel, propertyPath(*barrel, *section, property),
            NetworkClient::Parameters { { QStringLiteral("name"), QString::fromStdString(name) } }),
        [weak = SectionRef(section), property, old, &center,
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
            if (error) {
                if (const auto section = weak.lock())
                    ComponentSections::updateVariantPropertyName(*section, property, old, center);
            }
            if (done)
                done(error);
        });
}

ActionTask setVariantPropertyValues(const Section& section, const Property& property,
    const std::vector<std::string>& values, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    const auto barrel = section->barrel();
    if (!barrel || property->identifier().isLocal())
        return nullptr;
    const std::vector<std::string> old = property->values();
    auto& center = environment.center;
    if (!ComponentSections::updateVariantPropertyValues(*section, property, values, center))
        return nullptr;
    // The values are sent as a JSON list of strings in the given order. For example, {"a","b"}
    // becomes {"values": ["a","b"]}.
    QVariantList listed;
    for (const auto& value : values)
        listed.append(QString::fromStdString(value));
    return sendModelAction(environment,
        request("PUT", *barrel, propertyPath(*barrel, *section, property),
            NetworkClient::Parameters { { QStringLiteral("values"), listed } }),
        [weak = SectionRef(section), property, old, &center,
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
            if (error) {
                if (const auto section = weak.lock())
                    ComponentSections::updateVariantPropertyValues(*section, property, old, center);
            }
            if (done)
                done(error);
        });
}

ActionTask deleteVariantProperty(const Section& section, const Property& property,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    const auto barrel = section->barrel();
    if (!barrel || property->identifier().isLocal())
        return nullptr;
    auto& center = environment.center;
    // The removed index is captured, so a refusal reinserts the property where it stood.
    const auto index = ComponentSections::removeVariantProperty(*section, property, center);
    if (!index)
        return nullptr;
    return sendModelAction(environment,
        request("DELETE", *barrel, propertyPath(*barrel, *section, property), std::nullopt),
        [weak = SectionRef(section), property, index = *index, &center,
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
            if (error) {
                if (const auto section = weak.lock())
                    ComponentSections::insertVariantProperty(*section, property, index, center);
            }
            if (done)
                done(error);
        });
}

ActionTask moveVariantProperties(const Section& section, const std::vector<Property>& properties,
    std::size_t index, const ModelActionEnvironment& environment, ActionCompletion block)
{
    const auto barrel = section->barrel();
    const auto& variant = section->variant();
    if (!barrel || !variant)
        return nullptr;
    // Each given property is matched by identifier, not by pointer, and is recorded as the
    // variant's own entry together with its current index, in the order given. Null or unmatched
    // properties are dropped.
    std::vector<std::pair<Property, std::size_t>> former;
    const auto& list = variant->properties();
    for (const auto& property : properties) {
        const auto found = std::find_if(list.cbegin(), list.cend(), [&property](const auto& each) {
            return each && property && each->identifier() == property->identifier();
        });
        if (found != list.cend())
            former.push_back({ *found, std::size_t(found - list.cbegin()) });
    }
    std::vector<std::pair<Property, std::size_t>> targets;
    QVariantList items;
    for (std::size_t k = 0; k < former.size(); ++k) {
        targets.push_back({ former[k].first, index + k });
        // A property with a local identifier is moved locally but is not listed in the request. If
        // no stored property remains, nothing moves and nullptr is returned.
        if (!former[k].first->identifier().isLocal())
            items.append(
                QVariantMap { { QStringLiteral("_id"),
                                  QString::fromStdString(former[k].first->identifier().rawValue) },
                    { QStringLiteral("to"), qint64(index + k) } });
    }
    if (items.isEmpty())
        return nullptr;
    auto& center = environment.center;
    // Example: the list [A,B,C,D] and the properties [D,A] with index 1. Removing them leaves
    // [B,C], D goes in at 1 to give [B,D,C], and A goes in at 2 to give [B,D,A,C].
    place(*section, targets, center);
    return sendModelAction(environment,
        request("POST", *barrel, propertiesPath(*barrel, *section) + QStringLiteral("/order"),
            NetworkClient::Parameters { { QStringLiteral("properties"), items } }),
        [weak = SectionRef(section), former, &center,
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
            // Undo places each property back at its former index, taken in the given order. From
            // [B,D,A,C], removal leaves [B,C], D at 3 is clamped to the end to give [B,C,D], and A
            // at 0 gives [A,B,C,D].
            if (error) {
                const auto section = weak.lock();
                if (section && section->variant())
                    place(*section, former, center);
            }
            if (done)
                done(error);
        });
}

} // namespace Moxary::VariantActions
