/*
 * Sends component-section edits for a barrel to the service and keeps the local model in step.
 * Most actions change the model first, through `BarrelComponentSections` or `ComponentSections`,
 * which post on the notification center. They then send a request whose reply either undoes the
 * change from state captured beforehand or merges what the service returned, such as recomputed
 * variant sections or a partial section. Replies hold the barrel weakly, so model steps that need
 * it are skipped once it is gone, while the completion still runs. When a local step refuses, an
 * action returns a null task and never calls its completion. Sections are addressed by their
 * identifier chain.
 */
#include "Barrel+ComponentSectionActions.h"
#include "Barrel+ComponentSectionModelUpdates.h"
#include "ComponentNotifications.h"
#include "ComponentSection+ModelUpdates.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>
#include <Quendle/Component.h>
#include <Quendle/Decoder.h>
#include <Quendle/JsonEncoder.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

#include <algorithm>
#include <map>

namespace Moxary::ComponentSectionActions {

namespace {

using Quendle::ComponentSection;
using Quendle::Identifier;
using Section = std::shared_ptr<ComponentSection>;
using BarrelRef = std::weak_ptr<Quendle::Barrel>;
using Placed = ComponentSections::PlacedComponent;

// "projects/<id>" or "styleguides/<id>", then the rest.
QString barrelPath(const Quendle::Barrel& barrel, const QString& rest)
{
    return BarrelClassKind::of(barrel).pathSegment() + QLatin1Char('/')
        + NetworkClient::pathSegment(barrel.identifier.rawValue) + rest;
}

// The chain of section identifiers from the top level down, each encoded as a path segment.
QString sectionPath(const ComponentSection& section)
{
    // Each identifier in the chain is encoded on its own, so the slashes between them stay
    // separators. For example, "a/b" becomes the encoded "a", a slash, then the encoded "b".
    QStringList segments;
    for (const QString& identifier :
        QString::fromStdString(section.identifierPathComponent()).split(QLatin1Char('/')))
        segments << NetworkClient::pathSegment(identifier);
    return segments.join(QLatin1Char('/'));
}

// The same chain as a body value, unencoded.
QString sectionChain(const ComponentSection& section)
{
    return QString::fromStdString(section.identifierPathComponent());
}

NetworkClient::RequestDescription request(const QByteArray& method, const Quendle::Barrel& barrel,
    const QString& rest, std::optional<NetworkClient::Parameters> body)
{
    // The rest is appended after the barrel's own path, and the log user info comes from the
    // barrel's kind.
    return actionRequest(method, barrelPath(barrel, rest), std::move(body),
        BarrelClassKind::of(barrel).logUserInfo());
}

ActionTask sendDecoding(const ModelActionEnvironment& environment,
    const NetworkClient::RequestDescription& description,
    std::function<void(NetworkResult<VariantSectionsResponse>)> reply)
{
    auto sent = environment.client.send(description,
        modelValueDecoder<VariantSectionsResponse>(QStringLiteral("VariantSectionsResponse")),
        nullptr, std::move(reply));
    // The sent request is wrapped in a shared pointer, which is what callers receive as the task.
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

// The list a section is kept in: its parent's groups, or the top level.
std::optional<ComponentSection::Sections> containerOf(
    const Quendle::Barrel& barrel, const ComponentSection& section)
{
    const Section parent = section.parent();
    // A group lives in its parent's `sections()`, and a top-level section lives in the barrel's
    // own list. Either may hold no value, which `indexIn` treats as not found.
    return parent ? parent->sections() : barrel.componentSections();
}

std::optional<std::size_t> indexIn(
    const std::optional<ComponentSection::Sections>& list, const Identifier& identifier)
{
    if (!list)
        return std::nullopt;
    // Null entries are passed over; a missing list or an unknown identifier gives no index.
    const auto found = std::find_if(list->cbegin(), list->cend(),
        [&identifier](const Section& each) { return each && each->identifier() == identifier; });
    if (found == list->cend())
        return std::nullopt;
    return std::size_t(found - list->cbegin());
}

bool holds(const Quendle::Barrel& barrel, const Identifier& identifier)
{
    // The match is by identifier over whatever `allComponentSections` gathers for the barrel.
    const auto all = BarrelComponentSections::allComponentSections(barrel);
    return std::any_of(all.cbegin(), all.cend(),
        [&identifier](const Section& each) { return each->identifier() == identifier; });
}

// A section's variant root: its parent when it is a group, else itself.
Identifier variantRoot(const ComponentSection& section)
{
    const Section parent = section.parent();
    return parent ? parent->identifier() : section.identifier();
}

} // namespace

VariantSectionsResponse VariantSectionsResponse::decode(const Quendle::Decoder& decoder)
{
    VariantSectionsResponse response;
    // All three keys are optional, and an absent variant becomes null. `createComponentSection` is
    // the caller that treats a missing identifier as a failure.
    response.identifier = decoder.decodeIfPresent<Identifier>("_id");
    response.variant
        = decoder.decodeIfPresent<std::shared_ptr<ComponentSection::Variant>>("variant").value_or(
            nullptr);
    response.sections
        = decoder.decodeIfPresent<std::vector<ComponentSection::Partial>>("variantSections");
    return response;
}

void applyVariantSections(
    Quendle::Barrel& barrel, const VariantSectionsResponse& response, NotificationCenter& center)
{
    if (!response.sections)
        return;
    for (const auto& record : *response.sections) {
        // Only top-level sections are matched: records without an identifier, or naming a section
        // below the top level, are ignored.
        if (!record.identifier)
            continue;
        // The top list is read again for each record, so a merge that changes it is seen by the
        // next record. A barrel with no top list ends the whole merge.
        const auto& top = barrel.componentSections();
        if (!top)
            return;
        const auto found = std::find_if(top->cbegin(), top->cend(), [&record](const Section& each) {
            return each && each->identifier() == *record.identifier;
        });
        if (found != top->cend())
            BarrelComponentSections::mergeComponentSection(barrel, **found, record, center);
    }
}

namespace {

// The reply of a section change that names the sections whose variants were worked out again: a
// refusal puts the change back while the barrel is loaded, an answer merges those sections.
std::function<void(NetworkResult<VariantSectionsResponse>)> variantSectionsReply(
    const std::shared_ptr<Quendle::Barrel>& barrel, NotificationCenter& center,
    ActionCompletion done, std::function<void(Quendle::Barrel&)> undo)
{
    // The barrel is held weakly so a pending reply does not keep it loaded. The center is captured
    // by reference and must outlive the request.
    return [weak = BarrelRef(barrel), &center, done = std::move(done), undo = std::move(undo)](
               NetworkResult<VariantSectionsResponse> result) {
        const auto barrel = weak.lock();
        std::optional<Error> error;
        if (auto* failure = std::get_if<Error>(&result)) {
            error = *failure;
            if (barrel)
                undo(*barrel);
        } else if (barrel) {
            applyVariantSections(*barrel, std::get<VariantSectionsResponse>(result), center);
        }
        if (done)
            done(error);
    };
}

} // namespace

ActionTask createComponentSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const Section& section, const Components& components, const Section& parent, std::size_t index,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    // A section that does not encode to a JSON object ends the program with `qFatal`.
    const QJsonDocument encoded
        = QJsonDocument::fromJson(QByteArray::fromStdString(Quendle::encodeJson(*section)));
    if (!encoded.isObject())
        qFatal("Encoding ComponentSection model failed.");
    NetworkClient::Parameters body = encoded.object().toVariantMap();

    // Where each component was, to put it back after a refusal.
    std::map<Section, std::vector<Placed>> former;
    QVariantList listed;
    for (const auto& component : components) {
        // Components with no section are neither recorded nor sent. A component missing from its
        // section's list is not recorded for undo, but it is still sent when its identifier is not
        // local.
        const Section from = component ? component->section() : nullptr;
        if (!from)
            continue;
        if (const auto& own = from->components()) {
            const auto found = std::find(own->cbegin(), own->cend(), component);
            if (found != own->cend())
                former[from].push_back({ component, std::size_t(found - own->cbegin()) });
        }
        // Local identifiers are not sent. Each sent component is named by its current section's
        // chain (`csid`) and its own identifier (`coid`).
        if (!component->identifier().isLocal())
            listed.append(QVariantMap { { QStringLiteral("csid"), sectionChain(*from) },
                { QStringLiteral("coid"),
                    QString::fromStdString(component->identifier().rawValue) } });
    }
    body.insert(QStringLiteral("components"), listed);
    body.insert(QStringLiteral("index"), qint64(index));
    // Under a parent, the new section is posted to that parent's nested collection; otherwise it
    // goes to the top-level collection.
    const QString rest = parent ? QStringLiteral("/componentSections/") + sectionPath(*parent)
            + QStringLiteral("/componentSections")
                                : QStringLiteral("/componentSections");

    auto& center = environment.center;
    // The model changes before the request: the section takes the components and is inserted at
    // `index` under `parent`, so the UI shows it at once.
    section->setComponents(components);
    BarrelComponentSections::insertComponentSections(
        *barrel, { { section, index } }, parent, center);

    return sendDecoding(environment, request("POST", *barrel, rest, body),
        [weak = BarrelRef(barrel), section, former, &center,
            done = boundCompletion(environment, std::move(block))](
            NetworkResult<VariantSectionsResponse> result) {
            const auto barrel = weak.lock();
            std::optional<Error> error;
            if (auto* failure = std::get_if<Error>(&result))
                error = *failure;
            else if (!std::get<VariantSectionsResponse>(result).identifier)
                error
                    = Error::findingFailed(QStringLiteral("partial component section identifier"));
            // A refusal and a reply without an identifier are both failures. The new section is
            // removed (only while the barrel is loaded), then each component goes back to its
            // former section and index, and the error is passed on and logged.
            if (error) {
                if (barrel)
                    BarrelComponentSections::removeComponentSection(
                        *barrel, *section, true, nullptr, false, center);
                for (const auto& [from, placed] : former)
                    ComponentSections::insertComponents(*from, placed, true, center);
                if (done)
                    done(error);
                Logger::log(Logger::Level::error, error->description());
                return;
            }
            const auto& response = std::get<VariantSectionsResponse>(result);
            // On success the section takes the service's identifier and an empty, set list of
            // groups, before the returned variant sections and variant are merged in.
            section->setIdentifier(*response.identifier);
            section->setSections(ComponentSection::Sections {});
            if (barrel) {
                applyVariantSections(*barrel, response, center);
                if (response.variant)
                    BarrelComponentSections::updateVariant(
                        *barrel, *section, response.variant, center);
            }
            if (done)
                done(std::nullopt);
        });
}

ActionTask renameComponentSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const Section& section, const std::string& name, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    // The old name is kept so a refusal can restore it. If `updateName` refuses locally, no
    // request is sent and the completion is never called.
    const std::string oldName = section->name();
    auto& center = environment.center;
    if (!BarrelComponentSections::updateName(*barrel, *section, name, center))
        return nullptr;
    return sendModelAction(environment,
        request("PUT", *barrel, QStringLiteral("/componentSections/") + sectionPath(*section),
            NetworkClient::Parameters { { QStringLiteral("name"), QString::fromStdString(name) } }),
        [weak = BarrelRef(barrel), section, oldName, &center,
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
            if (error) {
                if (const auto barrel = weak.lock())
                    BarrelComponentSections::updateName(*barrel, *section, oldName, center);
            }
            if (done)
                done(error);
        });
}

ActionTask editComponentSectionDescription(const std::shared_ptr<Quendle::Barrel>& barrel,
    const Section& section, const std::string& description,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    // The previous description, which may be absent, is what a refusal puts back.
    const std::optional<std::string> old = section->description();
    auto& center = environment.center;
    if (!BarrelComponentSections::updateDescription(*barrel, *section, description, center))
        return nullptr;
    return sendModelAction(environment,
        request("PUT", *barrel, QStringLiteral("/componentSections/") + sectionPath(*section),
            NetworkClient::Parameters {
                { QStringLiteral("description"), QString::fromStdString(description) } }),
        [weak = BarrelRef(barrel), section, old, &center,
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
            if (error) {
                if (const auto barrel = weak.lock())
                    BarrelComponentSections::updateDescription(*barrel, *section, old, center);
            }
            if (done)
                done(error);
        });
}

ActionTask deleteComponentSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const Section& section, const ModelActionEnvironment& environment, ActionCompletion block)
{
    const auto container = containerOf(*barrel, *section);
    // A section not found in its own container cannot be deleted; null is returned without
    // sending.
    const auto oldIndex = indexIn(container, section->identifier());
    if (!oldIndex)
        return nullptr;
    const Section oldParent = section->parent();
    const auto& top = barrel->componentSections();
    // The merge target is the parent for a group, or else the first top-level section. With no
    // top-level sections there is no target and nothing is sent.
    const Section target = oldParent ? oldParent : (top && !top->empty() ? top->front() : nullptr);
    if (!target)
        return nullptr;
    // Deleting the first top-level section would merge it into itself: it goes into the next one.
    Section into = target;
    if (!oldParent && target->identifier() == section->identifier()) {
        // The only top-level section has nowhere to merge into, so it is not deleted.
        if (top->size() < 2)
            return nullptr;
        into = (*top)[1];
    }
    // A top-level section's content is flattened into what is the first section after it goes;
    // a group's only when its parent is the first section.
    const bool flatten = !oldParent || into->identifier() == top->front()->identifier();
    // `csid` is the deleted section's chain, `tcsid` the target's chain, and `flatten` the same
    // flag used for the local removal.
    const NetworkClient::Parameters body { { QStringLiteral("componentSections"),
        QVariantList { QVariantMap { { QStringLiteral("csid"), sectionChain(*section) },
            { QStringLiteral("tcsid"), sectionChain(*into) },
            { QStringLiteral("flatten"), flatten } } } } };
    auto& center = environment.center;
    // The local removal merges into the same target. If it refuses, nothing is sent, and a later
    // refusal from the service reinserts the section at its old index under its old parent.
    if (!BarrelComponentSections::removeComponentSection(
            *barrel, *section, true, into, flatten, center))
        return nullptr;
    return sendDecoding(environment,
        request("PUT", *barrel, QStringLiteral("/componentSections/merge"), body),
        variantSectionsReply(barrel, center, boundCompletion(environment, std::move(block)),
            [section, oldParent, index = *oldIndex, &center](Quendle::Barrel& barrel) {
                BarrelComponentSections::insertComponentSections(
                    barrel, { { section, index } }, oldParent, center);
            }));
}

ActionTask moveComponents(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::vector<MoveComponentsOperation>& operations,
    const std::set<Identifier>& keepingVariantsOf, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    using Variant = std::shared_ptr<Quendle::Component::Variant>;
    // What a refusal needs to put a component back: the component, its variant before the move,
    // and its index in its former section.
    struct Former
    {
        std::shared_ptr<Quendle::Component> component;
        Variant variant;
        std::size_t index;
    };
    std::map<Section, std::vector<Former>> undo;
    QVariantList listed;
    auto& center = environment.center;
    for (const auto& operation : operations) {
        const Section& target = operation.toComponentSection;
        // Targets that are null or not in the barrel skip their whole operation, so none of its
        // components move.
        if (!target || !holds(*barrel, target->identifier()))
            continue;
        const QString targetChain = sectionChain(*target);
        std::vector<Placed> moving;
        // Component p goes to `operation.index + p`, so a run of three at index 3 lands at 3, 4
        // and 5. A skipped component still uses up its position.
        for (std::size_t p = 0; p < operation.components.size(); ++p) {
            const auto& component = operation.components[p];
            // Local components, components with no section or section list, and components not
            // found in that list are neither moved nor sent.
            if (!component || component->identifier().isLocal())
                continue;
            const Section from = component->section();
            if (!from || !from->components())
                continue;
            const auto& own = *from->components();
            const auto found = std::find(own.cbegin(), own.cend(), component);
            if (found == own.cend())
                continue;
            moving.push_back({ component, operation.index + p });
            undo[from].push_back(
                { component, component->variant(), std::size_t(found - own.cbegin()) });
            listed.append(
                QVariantMap { { QStringLiteral("coid"),
                                  QString::fromStdString(component->identifier().rawValue) },
                    { QStringLiteral("csid"), sectionChain(*from) },
                    { QStringLiteral("tcsid"), targetChain },
                    { QStringLiteral("to"), qint64(operation.index + p) },
                    { QStringLiteral("recalculateSourceVariant"),
                        !keepingVariantsOf.contains(variantRoot(*from)) },
                    { QStringLiteral("recalculateTargetVariant"),
                        !keepingVariantsOf.contains(variantRoot(*target)) } });
        }
        if (!moving.empty())
            BarrelComponentSections::moveComponents(*barrel, moving, *target, center);
    }
    // When no component qualified, nothing moved, no request is sent, and the completion is not
    // called.
    if (undo.empty())
        return nullptr;
    return sendDecoding(environment,
        request("PUT", *barrel, QStringLiteral("/componentsections/components/order"),
            NetworkClient::Parameters { { QStringLiteral("components"), listed } }),
        [weak = BarrelRef(barrel), operations, undo, &center,
            done = boundCompletion(environment, std::move(block))](
            NetworkResult<VariantSectionsResponse> result) {
            // A refusal takes the operations' components out of their targets, reinserts each at
            // its former index, and gives back the earlier variant to those now found under that
            // section again, posting a variant change for each.
            if (auto* error = std::get_if<Error>(&result)) {
                for (const auto& operation : operations) {
                    if (operation.toComponentSection)
                        ComponentSections::removeComponents(
                            *operation.toComponentSection, operation.components, true, center);
                }
                for (const auto& [from, entries] : undo) {
                    std::vector<Placed> placed;
                    for (const auto& entry : entries)
                        placed.push_back({ entry.component, entry.index });
                    ComponentSections::insertComponents(*from, placed, true, center);
                    const auto below = ComponentSections::allComponents(*from);
                    for (const auto& entry : entries) {
                        if (std::find(below.cbegin(), below.cend(), entry.component)
                            == below.cend())
                            continue;
                        entry.component->setVariant(entry.variant);
                        ModelChangeNotification::post(center,
                            ComponentNotification::componentDidChange,
                            QStringList { ComponentKeyPath::variant }, entry.component.get());
                    }
                }
                if (done)
                    done(*error);
                return;
            }
            // On success only the returned variant sections are merged, and only while the barrel
            // is loaded.
            if (const auto barrel = weak.lock())
                applyVariantSections(*barrel, std::get<VariantSectionsResponse>(result), center);
            if (done)
                done(std::nullopt);
        });
}

ActionTask moveComponentSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const Section& section, std::size_t index, const Section& parent,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    if (!holds(*barrel, section->identifier()))
        return nullptr;
    // The section must be in the barrel and found in its current container; either miss returns
    // null without sending.
    const auto oldIndex = indexIn(containerOf(*barrel, *section), section->identifier());
    if (!oldIndex)
        return nullptr;
    const Section oldParent = section->parent();
    QVariantMap moved { { QStringLiteral("csid"), sectionChain(*section) },
        { QStringLiteral("to"), qint64(index) } };
    // `tcsid` is sent only when moving into a parent; without it the move is a top-level one.
    if (parent)
        moved.insert(QStringLiteral("tcsid"), sectionChain(*parent));
    auto& center = environment.center;
    // A section is never moved into itself or one of its own groups.
    if (!BarrelComponentSections::moveComponentSections(
            *barrel, { { section, index, parent } }, center))
        return nullptr;
    return sendDecoding(environment,
        request("PUT", *barrel, QStringLiteral("/componentSections/order"),
            NetworkClient::Parameters {
                { QStringLiteral("componentSections"), QVariantList { moved } } }),
        variantSectionsReply(barrel, center, boundCompletion(environment, std::move(block)),
            [section, oldParent, old = *oldIndex, &center](Quendle::Barrel& barrel) {
                BarrelComponentSections::moveComponentSections(
                    barrel, { { section, old, oldParent } }, center);
            }));
}

namespace {

// The section as the service now has it; its model step runs only while the barrel is loaded,
// the caller hears of the outcome in any case.
ActionTask sendForSection(const std::shared_ptr<Quendle::Barrel>& barrel, const Section& section,
    const QString& rest, std::optional<NetworkClient::Parameters> body,
    const ModelActionEnvironment& environment, ActionCompletion block,
    std::function<void(Quendle::Barrel&, const ComponentSection::Partial&)> apply)
{
    // No local change comes before this request, so a refusal only reaches the completion. A
    // success runs `apply` with the decoded partial section while the barrel is loaded.
    auto sent = environment.client.send(request("POST", *barrel, rest, std::move(body)),
        modelValueDecoder<ComponentSection::Partial>(QStringLiteral("ComponentSection.Partial")),
        nullptr,
        [weak = BarrelRef(barrel), section, apply = std::move(apply),
            done = boundCompletion(environment, std::move(block))](
            NetworkResult<ComponentSection::Partial> result) {
            if (auto* error = std::get_if<Error>(&result)) {
                if (done)
                    done(*error);
                return;
            }
            if (const auto barrel = weak.lock())
                apply(*barrel, std::get<ComponentSection::Partial>(result));
            if (done)
                done(std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

QString variantPath(const ComponentSection& section)
{
    return QStringLiteral("/componentSections/") + sectionPath(section)
        + QStringLiteral("/variant");
}

} // namespace

ActionTask setVariantSection(const std::shared_ptr<Quendle::Barrel>& barrel, const Section& section,
    const ModelActionEnvironment& environment, ActionCompletion block)
{
    auto& center = environment.center;
    // A POST with no body; the returned section is merged into the local one.
    return sendForSection(barrel, section, variantPath(*section), std::nullopt, environment,
        std::move(block),
        [section, &center](Quendle::Barrel& barrel, const ComponentSection::Partial& reply) {
            BarrelComponentSections::mergeComponentSection(barrel, *section, reply, center);
        });
}

ActionTask createVariantGroups(const std::shared_ptr<Quendle::Barrel>& barrel,
    const Section& section, const Identifier& property, const ModelActionEnvironment& environment,
    ActionCompletion block)
{
    auto& center = environment.center;
    // The chosen property's identifier is sent as `propertyId`, and the reply replaces the
    // section's content rather than merging into it.
    return sendForSection(barrel, section, variantPath(*section) + QStringLiteral("/groups"),
        NetworkClient::Parameters {
            { QStringLiteral("propertyId"), QString::fromStdString(property.rawValue) } },
        environment, std::move(block),
        [section, &center](Quendle::Barrel& barrel, const ComponentSection::Partial& reply) {
            BarrelComponentSections::replaceComponentSectionContent(
                barrel, *section, reply, center);
        });
}

ActionTask unsetVariantSection(const std::shared_ptr<Quendle::Barrel>& barrel,
    const Section& section, const ModelActionEnvironment& environment, ActionCompletion block)
{
    using Variant = std::shared_ptr<Quendle::Component::Variant>;
    // The section's variant and every component's variant are captured before clearing, since
    // clearing may change them.
    const auto keptSection = section->variant();
    std::vector<std::pair<std::shared_ptr<Quendle::Component>, Variant>> kept;
    for (const auto& component : ComponentSections::allComponents(*section))
        kept.push_back({ component, component->variant() });
    auto& center = environment.center;
    // The variant is cleared locally first. If that is refused, nothing is sent and the completion
    // is never called.
    if (!BarrelComponentSections::updateVariant(*barrel, *section, nullptr, center))
        return nullptr;
    return sendModelAction(environment,
        request("DELETE", *barrel, variantPath(*section), std::nullopt),
        [weak = BarrelRef(barrel), section, keptSection, kept, &center,
            done = boundCompletion(environment, std::move(block))](
            const std::optional<Error>& error) {
            const auto barrel = weak.lock();
            // On a refusal while the barrel is loaded, the section's variant comes back, and each
            // captured component still under the section gets its old variant back, with a variant
            // change posted for it.
            if (error && barrel) {
                BarrelComponentSections::updateVariant(*barrel, *section, keptSection, center);
                const auto below = ComponentSections::allComponents(*section);
                for (const auto& [component, variant] : kept) {
                    if (std::find(below.cbegin(), below.cend(), component) == below.cend())
                        continue;
                    component->setVariant(variant);
                    ModelChangeNotification::post(center, ComponentNotification::componentDidChange,
                        QStringList { ComponentKeyPath::variant }, component.get());
                }
            }
            if (done)
                done(error);
        });
}

ActionTask deleteComponents(const std::shared_ptr<Quendle::Barrel>& barrel,
    const Components& components, const ModelActionEnvironment& environment, ActionCompletion block)
{
    auto& center = environment.center;
    // Grouped by the section each is in, in the order the sections first appear.
    std::vector<std::pair<Section, Components>> groups;
    for (const auto& component : components) {
        const Section section = component ? component->section() : nullptr;
        if (!section)
            continue;
        // A linear search keeps sections in the order they first appear, which is also the order
        // used for the request.
        auto group = std::find_if(groups.begin(), groups.end(),
            [&section](const auto& entry) { return entry.first == section; });
        if (group == groups.end())
            group = groups.insert(groups.end(), { section, {} });
        group->second.push_back(component);
    }
    std::vector<std::pair<Section, std::vector<Placed>>> removed;
    for (const auto& [section, members] : groups) {
        // Sections from which nothing was removed drop out. If no section removed anything,
        // nothing is sent.
        if (auto placed = ComponentSections::removeComponents(*section, members, true, center))
            removed.push_back({ section, std::move(*placed) });
    }
    if (removed.empty())
        return nullptr;
    // A group's components are listed under its parent section.
    std::vector<std::pair<QString, QVariantList>> listed;
    for (const auto& [section, placed] : removed) {
        const Section parent = section->parent();
        // Keyed by the plain identifier of the parent (or of the section itself), not by the
        // chain, so two groups under one parent share one entry.
        const QString csid
            = QString::fromStdString((parent ? parent : section)->identifier().rawValue);
        auto entry = std::find_if(
            listed.begin(), listed.end(), [&csid](const auto& each) { return each.first == csid; });
        if (entry == listed.end())
            entry = listed.insert(listed.end(), { csid, {} });
        for (const auto& [component, index] : placed)
            entry->second.append(QString::fromStdString(component->identifier().rawValue));
    }
    QVariantList items;
    for (const auto& [csid, coids] : listed)
        items.append(
            QVariantMap { { QStringLiteral("csid"), csid }, { QStringLiteral("coids"), coids } });
    return sendDecoding(environment,
        request("DELETE", *barrel, QStringLiteral("/componentsections/components"),
            NetworkClient::Parameters { { QStringLiteral("components"), items } }),
        [weak = BarrelRef(barrel), removed, &center,
            done = boundCompletion(environment, std::move(block))](
            NetworkResult<VariantSectionsResponse> result) {
            const auto barrel = weak.lock();
            // A refusal reinserts each component at its recorded index, but only while the barrel
            // is loaded.
            if (auto* error = std::get_if<Error>(&result)) {
                if (barrel) {
                    for (const auto& [section, placed] : removed)
                        ComponentSections::insertComponents(*section, placed, true, center);
                }
                if (done)
                    done(*error);
                return;
            }
            const auto& response = std::get<VariantSectionsResponse>(result);
            // On success only top-level sections take the returned variant, one matching section
            // per record, and a variant change is posted for each. Nothing else from the record is
            // merged.
            if (barrel && response.sections) {
                for (const auto& record : *response.sections) {
                    if (!record.identifier || !record.variant || !barrel->componentSections())
                        continue;
                    for (const auto& top : *barrel->componentSections()) {
                        if (!top || top->identifier() != *record.identifier)
                            continue;
                        top->setVariant(record.variant);
                        ModelChangeNotification::post(center,
                            ComponentNotification::componentSectionDidChange,
                            QStringList { ComponentKeyPath::variant }, top.get());
                        break;
                    }
                }
            }
            if (done)
                done(std::nullopt);
        });
}

} // namespace Moxary::ComponentSectionActions
