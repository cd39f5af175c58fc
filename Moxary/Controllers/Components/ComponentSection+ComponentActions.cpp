/*
 * Component actions on a component section that reach the service: renaming, describing, setting
 * variant property values, reading usage details and uploading new components. Edits change the
 * local model first through the ComponentSections updates, then send the request. On a failure
 * they put back the values they recorded, as long as the section still exists. Request paths join
 * the barrel's kind and encoded identifier with the section's identifier chain. Uploads instead
 * wait for the reply before adding the component, adopting its service identity and possibly
 * setting the barrel's thumbnail.
 */
#include "Barrel+ComponentSectionModelUpdates.h"
#include "ComponentNotifications.h"
#include "ComponentSection+ComponentActions.h"
#include "ComponentSection+ModelUpdates.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Controllers/Screens/ScreenActionSupport.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/NormalComponentUsageDetails.h>
#include <Quendle/Project.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Styleguide.h>
#include <Quendle/Version.h>

#include <QVariantList>

#include <algorithm>
#include <map>
#include <set>

namespace Moxary::ComponentActions {

namespace {

using Quendle::ComponentSection;
using Section = std::shared_ptr<ComponentSection>;
using SectionRef = std::weak_ptr<ComponentSection>;

QString barrelPath(const Quendle::Barrel& barrel)
{
    // The trailing slash lets the section and component paths be appended directly after it.
    return BarrelClassKind::of(barrel).pathSegment() + QLatin1Char('/')
        + NetworkClient::pathSegment(barrel.identifier.rawValue) + QLatin1Char('/');
}

QString chainPath(const ComponentSection& section)
{
    // The section's identifierPathComponent is split at '/' and each identifier is encoded on its
    // own, so separators survive while characters inside an identifier are escaped. A value of the
    // form "A/B" becomes componentSections/ followed by the encoded A, '/', and the encoded B.
    QStringList segments;
    for (const QString& identifier :
        QString::fromStdString(section.identifierPathComponent()).split(QLatin1Char('/')))
        segments << NetworkClient::pathSegment(identifier);
    return QStringLiteral("componentSections/") + segments.join(QLatin1Char('/'));
}

QString componentPath(const ComponentSection& section, const Quendle::Component& component)
{
    return chainPath(section) + QStringLiteral("/components/")
        + NetworkClient::pathSegment(component.identifier().rawValue);
}

std::optional<std::string> valueOf(const Quendle::Component& component, const std::string& property)
{
    // Returns the value of the first variant property with a matching identifier. It returns none
    // when there is no variant or no such property, and callers record that as an absent previous
    // value.
    const auto& variant = component.variant();
    if (!variant)
        return std::nullopt;
    for (const auto& entry : variant->properties()) {
        if (entry && entry->identifier().rawValue == property)
            return entry->value();
    }
    return std::nullopt;
}

using Update
    = bool (*)(ComponentSection&, Quendle::Component&, const std::string&, NotificationCenter&);

// Rename and description: one field, one shape.
ActionTask changeField(const Section& section, const std::shared_ptr<Quendle::Component>& component,
    const std::string& value, std::string old, const QString& key, Update update,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    const auto barrel = section->barrel();
    if (!barrel)
        return nullptr;
    auto& center = environment.center;
    // The local change comes first. When update reports no change, nothing is sent and no task is
    // returned.
    if (!update(*section, *component, value, center))
        return nullptr;
    return sendModelAction(environment,
        actionRequest("PUT", barrelPath(*barrel) + componentPath(*section, *component),
            NetworkClient::Parameters { { key, QString::fromStdString(value) } },
            BarrelClassKind::of(*barrel).logUserInfo()),
        [weak = SectionRef(section), component, old, update, &center,
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
            // Rollback calls the same update with the old value recorded before the edit, and only
            // while the section is still alive. The completion runs either way.
            if (error) {
                if (const auto section = weak.lock())
                    update(*section, *component, old, center);
            }
            if (done)
                done(error);
        });
}

} // namespace

ActionTask renameComponent(const Section& section,
    const std::shared_ptr<Quendle::Component>& component, const std::string& name,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    // component->name() is evaluated as an argument before changeField applies the new name, so it
    // is the value a failure restores.
    return changeField(section, component, name, component->name(), QStringLiteral("name"),
        &ComponentSections::updateComponentName, environment, std::move(block));
}

ActionTask updateComponentDescription(const Section& section,
    const std::shared_ptr<Quendle::Component>& component, const std::string& description,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    return changeField(section, component, description, component->description(),
        QStringLiteral("description"), &ComponentSections::updateComponentDescription, environment,
        std::move(block));
}

ActionTask setVariantPropertyValue(const Section& section,
    const std::vector<std::shared_ptr<Quendle::Component>>& components,
    const std::string& propertyIdentifier, const std::string& value,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    const auto barrel = section->barrel();
    if (!barrel)
        return nullptr;
    auto& center = environment.center;
    // Holds only the components whose value actually changed, each with its value from before the
    // change. Only these are named in the request and restored on failure.
    std::vector<std::pair<std::shared_ptr<Quendle::Component>, std::optional<std::string>>> changed;
    for (const auto& component : components) {
        if (!component)
            continue;
        const auto previous = valueOf(*component, propertyIdentifier);
        if (ComponentSections::updateComponentVariantValue(
                *section, component, propertyIdentifier, value, center))
            changed.push_back({ component, previous });
    }
    if (changed.empty())
        return nullptr;
    // The values still in use keep their order; the new one comes last.
    ComponentSections::VariantProperty property;
    // Without a break, the loop keeps the last matching property. With no variant or no match,
    // property stays empty and so does oldValues.
    if (const auto& variant = section->variant()) {
        for (const auto& each : variant->properties()) {
            if (each && each->identifier().rawValue == propertyIdentifier)
                property = each;
        }
    }
    const std::vector<std::string> oldValues
        = property ? property->values() : std::vector<std::string> {};
    // inUse is collected after the component updates, so it reflects the new values. Example:
    // offered [red, blue, green], new value yellow, and components afterwards using blue and
    // yellow. Red and green are dropped, blue stays and yellow is appended, giving [blue, yellow].
    std::set<std::string> inUse;
    for (const auto& component : ComponentSections::allComponents(*section)) {
        if (const auto used = valueOf(*component, propertyIdentifier))
            inUse.insert(*used);
    }
    std::vector<std::string> values;
    for (const auto& offered : oldValues) {
        if (inUse.contains(offered))
            values.push_back(offered);
    }
    if (std::find(values.cbegin(), values.cend(), value) == values.cend())
        values.push_back(value);
    ComponentSections::updateVariantPropertyValues(*section, property, values, center);

    // The request carries the changed components' identifiers and one value shared by all of them.
    QVariantList identifiers;
    for (const auto& [component, previous] : changed)
        identifiers.append(QString::fromStdString(component->identifier().rawValue));
    return sendModelAction(environment,
        actionRequest("PUT",
            barrelPath(*barrel) + chainPath(*section)
                + QStringLiteral("/components/variant/properties/")
                + NetworkClient::pathSegment(propertyIdentifier),
            NetworkClient::Parameters { { QStringLiteral("components"), identifiers },
                { QStringLiteral("value"), QString::fromStdString(value) } },
            BarrelClassKind::of(*barrel).logUserInfo()),
        [weak = SectionRef(section), changed, propertyIdentifier, property, oldValues, &center,
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
            // A failure first restores each changed component's previous value, then the offered
            // values as they were before the edit.
            if (error) {
                if (const auto section = weak.lock()) {
                    for (const auto& [component, previous] : changed)
                        ComponentSections::updateComponentVariantValue(
                            *section, component, propertyIdentifier, previous, center);
                    ComponentSections::updateVariantPropertyValues(
                        *section, property, oldValues, center);
                }
            }
            if (done)
                done(error);
        });
}

NetworkClient::Headers usageDetailsHeaders(
    const Quendle::Barrel& sectionBarrel, const Quendle::Barrel& viewingBarrel)
{
    // No context headers are sent when the section's barrel is the viewing barrel. A viewing
    // project sends its identifier, plus its linked styleguide's identifier unless that styleguide
    // is the section's barrel. Any other viewer is sent as a styleguide identifier. Example: a
    // project linked to styleguide S, viewing a section of styleguide T, sends both the project
    // and S.
    NetworkClient::Headers headers;
    if (viewingBarrel.identifier == sectionBarrel.identifier)
        return headers;
    const BarrelClassKind kind = BarrelClassKind::of(viewingBarrel);
    if (const auto* project = kind.project()) {
        headers.append(
            { "Moxary-Project-Id", QByteArray::fromStdString(project->identifier.rawValue) });
        if (project->styleguideLink
            && project->styleguideLink->styleguideIdentifier != sectionBarrel.identifier)
            headers.append({ "Moxary-Styleguide-Id",
                QByteArray::fromStdString(
                    project->styleguideLink->styleguideIdentifier.rawValue) });
    } else {
        headers.append({ "Moxary-Styleguide-Id",
            QByteArray::fromStdString(viewingBarrel.identifier.rawValue) });
    }
    return headers;
}

ActionTask fetchUsageDetails(const Section& section,
    const std::shared_ptr<Quendle::Component>& component, const Quendle::Barrel& viewingBarrel,
    NetworkClient& client, QObject* context, UsageDetailsCompletion completion)
{
    // Nothing local changes here. The reply is decoded as NormalComponentUsageDetails and passed
    // to the completion together with the given context object.
    const auto barrel = section->barrel();
    if (!barrel)
        return nullptr;
    NetworkClient::RequestDescription description;
    description.path = barrelPath(*barrel) + componentPath(*section, *component);
    description.headers = usageDetailsHeaders(*barrel, viewingBarrel);
    description.loggerInfo = BarrelClassKind::of(*barrel).logUserInfo();
    auto sent = client.send(description,
        modelResponseDecoder<Quendle::NormalComponentUsageDetails>(
            QStringLiteral("NormalComponentUsageDetails")),
        context, std::move(completion));
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

// Component uploads.

namespace {

// Nothing yet for the upload's snapshot to compete with as the barrel's picture.
bool holdsNothing(const Quendle::Barrel& barrel)
{
    // A project with any screens already has a picture. Otherwise the barrel counts as empty only
    // when its sections hold no components at all, so a styleguide is judged by its components
    // alone.
    if (const auto* project = BarrelClassKind::of(barrel).project()) {
        const auto& screens = project->screensByIdentifier();
        if (screens && !screens->empty())
            return false;
    }
    return BarrelComponentSections::allComponents(barrel).empty();
}

void adoptLatestVersion(Quendle::Component& component, const Quendle::Version& replied)
{
    // Keeps the local latest version object and copies the service's identity onto it: identifier,
    // create date, snapshot URL, and the snapshot identifier only when both sides have a snapshot.
    const auto& latest = component.latestVersion();
    if (!latest)
        return;
    latest->setIdentifier(replied.identifier());
    if (latest->snapshot() && replied.snapshot())
        latest->snapshot()->identifier = replied.snapshot()->identifier;
    latest->setCreateDate(replied.createDate());
    latest->setSnapshotURL(replied.snapshotURL());
}

} // namespace

ActionTask createComponent(const Section& section,
    const std::shared_ptr<Quendle::Component>& component, const ModelActionEnvironment& environment,
    ActionCompletion block, ThumbnailChange updateThumbnail)
{
    const auto barrel = section->barrel();
    if (!barrel)
        return nullptr;
    const auto body = modelParameters(*component);
    if (!body)
        qFatal("Encoding Component model failed.");
    // Measured when the request is sent, before the new component is in the barrel, so the reply
    // can tell whether this upload is the barrel's first content.
    const bool wasEmpty = holdsNothing(*barrel);

    auto description = actionRequest("POST",
        QStringLiteral("v2/") + barrelPath(*barrel) + chainPath(*section)
            + QStringLiteral("/components"),
        *body, BarrelClassKind::of(*barrel).logUserInfo());
    if (const auto& upload = component->requestProperties())
        description.headers.append(
            { "Moxary-Request-Id", QByteArray::fromStdString(upload->identifier) });

    auto& center = environment.center;
    auto sent = environment.client.send(description,
        modelValueDecoder<Quendle::Component::Partial>(QStringLiteral("Component.Partial")),
        nullptr,
        [weak = SectionRef(section), component, wasEmpty, &center,
            updateThumbnail = std::move(updateThumbnail),
            done = boundCompletion(environment, std::move(block))](
            NetworkResult<Quendle::Component::Partial> result) {
            // Each branch below returns through finish or ends with it, so the completion runs
            // once per reply.
            const auto finish = [&done](const std::optional<Error>& error) {
                if (done)
                    done(error);
            };
            if (const auto* error = std::get_if<Error>(&result))
                return finish(*error);
            const auto section = weak.lock();
            // The service has the component, but there is no section left to show it in.
            if (!section)
                return finish(Error::findingFailed(QStringLiteral("component section")));
            const auto& partial = std::get<Quendle::Component::Partial>(result);
            // Without an identifier in the reply, the component is never added to the section.
            if (!partial.identifier)
                return finish(Error::findingFailed(QStringLiteral("partial component identifier")));
            // The identity is set before addComponents announces the component, so observers of
            // that note already see the service's identifier and version.
            component->setIdentifier(*partial.identifier);
            if (partial.latestVersion)
                adoptLatestVersion(*component, *partial.latestVersion);
            ComponentSections::addComponents(*section, { component }, true, center);

            const auto barrel = section->barrel();
            const auto& latest = component->latestVersion();
            // The thumbnail is only set when the barrel was empty at send time, still has no
            // thumbnail, and the latest snapshot has a URL. A caller's updateThumbnail takes the
            // place of the shared BarrelController change.
            if (barrel && wasEmpty && !barrel->thumbnailURL && latest && latest->snapshot()
                && latest->snapshot()->url) {
                const QUrl url(QString::fromStdString(*latest->snapshot()->url));
                if (updateThumbnail)
                    updateThumbnail(barrel, url);
                else
                    BarrelController::shared().changeThumbnail(barrel, url, {});
            }
            finish(std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

} // namespace Moxary::ComponentActions
