#include "ComponentNotifications.h"
#include "ComponentSection+ComponentActions.h"
#include "ComponentSection+ModelUpdates.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Component.h>
#include <Quendle/ComponentSection.h>
#include <Quendle/NormalComponentUsageDetails.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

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
    return BarrelClassKind::of(barrel).pathSegment() + QLatin1Char('/')
        + NetworkClient::pathSegment(barrel.identifier.rawValue) + QLatin1Char('/');
}

QString chainPath(const ComponentSection& section)
{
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
    if (!update(*section, *component, value, center))
        return nullptr;
    return sendModelAction(environment,
        actionRequest("PUT", barrelPath(*barrel) + componentPath(*section, *component),
            NetworkClient::Parameters { { key, QString::fromStdString(value) } },
            BarrelClassKind::of(*barrel).logUserInfo()),
        [weak = SectionRef(section), component, old, update, &center,
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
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
    if (const auto& variant = section->variant()) {
        for (const auto& each : variant->properties()) {
            if (each && each->identifier().rawValue == propertyIdentifier)
                property = each;
        }
    }
    const std::vector<std::string> oldValues
        = property ? property->values() : std::vector<std::string> {};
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

} // namespace Moxary::ComponentActions
