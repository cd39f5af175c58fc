#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Moxary/Controllers/Organizations/ModelActionEnvironment.h>

#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace Quendle {
class Barrel;
class Component;
class ComponentSection;
class NormalComponentUsageDetails;
} // namespace Quendle

namespace Moxary {

// The actions on the components of one section: each changes the loaded model first, sends one
// request and puts its own change back when the service refuses it. Nothing is sent, and the
// block is not called, when the section's barrel is gone or there is nothing to change.
namespace ComponentActions {

ActionTask renameComponent(const std::shared_ptr<Quendle::ComponentSection>& section,
    const std::shared_ptr<Quendle::Component>& component, const std::string& name,
    const ModelActionEnvironment& environment, ActionCompletion block);
ActionTask updateComponentDescription(const std::shared_ptr<Quendle::ComponentSection>& section,
    const std::shared_ptr<Quendle::Component>& component, const std::string& description,
    const ModelActionEnvironment& environment, ActionCompletion block);
// Sets one value of the section's variant property on the components of the section's tree; the
// property then offers the values still in use, the new one last.
ActionTask setVariantPropertyValue(const std::shared_ptr<Quendle::ComponentSection>& section,
    const std::vector<std::shared_ptr<Quendle::Component>>& components,
    const std::string& propertyIdentifier, const std::string& value,
    const ModelActionEnvironment& environment, ActionCompletion block);

// Where a component is used, asked on behalf of the barrel it is viewed through (a project
// using a linked styleguide's component names itself and that styleguide).
using UsageDetailsCompletion
    = std::function<void(NetworkResult<std::shared_ptr<Quendle::NormalComponentUsageDetails>>)>;
ActionTask fetchUsageDetails(const std::shared_ptr<Quendle::ComponentSection>& section,
    const std::shared_ptr<Quendle::Component>& component, const Quendle::Barrel& viewingBarrel,
    NetworkClient& client, QObject* context, UsageDetailsCompletion completion);
// The headers naming the viewing barrel, none when it is the section's own.
NetworkClient::Headers usageDetailsHeaders(
    const Quendle::Barrel& sectionBarrel, const Quendle::Barrel& viewingBarrel);

// Uploads of the design import: neither touches the loaded model before the service accepts.

// The barrel's new thumbnail, applied and stored; its outcome is not reported. Without one the
// shared barrel controller does it.
using ThumbnailChange = std::function<void(const std::shared_ptr<Quendle::Barrel>&, const QUrl&)>;

// Creates a component made on this machine (not yet in any section) in `section`. Once the
// service accepts it, the component takes the service's identifier and latest version and joins
// the section; a component of an upload goes before the later ones of the same upload, so an
// upload keeps its order whatever order the replies come in. The first component of an empty
// barrel without a thumbnail lends it its snapshot. Nothing is sent while the section's barrel
// is gone; a sent request always completes, also when the section went away meanwhile, so an
// import waiting for it goes on.
ActionTask createComponent(const std::shared_ptr<Quendle::ComponentSection>& section,
    const std::shared_ptr<Quendle::Component>& component, const ModelActionEnvironment& environment,
    ActionCompletion block, ThumbnailChange updateThumbnail = {});

} // namespace ComponentActions

} // namespace Moxary
