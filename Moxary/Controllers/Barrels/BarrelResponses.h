#pragma once

#include <Moxary/Foundation/Routing/BarrelIdentifier.h>

#include <Quendle/Styleguide.h>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class ComponentSection;
class ConnectedComponent;
class Decoder;
class Flow;
class Metadata;
class Project;
} // namespace Quendle

namespace Moxary {

// The answers of the barrel controller's list requests. Each wraps the model's own records and
// fails as a whole when one element does not decode.

struct ProjectsResponse
{
    std::vector<std::shared_ptr<Quendle::Project>> projects; // "projects"
    static std::shared_ptr<ProjectsResponse> decode(const Quendle::Decoder& decoder);
};

struct StyleguidesResponse
{
    std::vector<std::shared_ptr<Quendle::Styleguide>> styleguides; // "styleguides"
    static std::shared_ptr<StyleguidesResponse> decode(const Quendle::Decoder& decoder);
};

struct LinkedProjectsResponse
{
    std::vector<std::shared_ptr<Quendle::Styleguide::LinkedProject>> projects; // "projects"
    static std::shared_ptr<LinkedProjectsResponse> decode(const Quendle::Decoder& decoder);
};

// A pinned barrel: "barrelType" ("Project" or "Styleguide", exactly) decides how "barrel" is read.
struct FocusBarrelItemRecord
{
    std::shared_ptr<Quendle::Barrel> barrel;
    BarrelIdentifier::Kind barrelKind = BarrelIdentifier::Kind::project;
    static std::shared_ptr<FocusBarrelItemRecord> decode(const Quendle::Decoder& decoder);
};

struct FocusBarrelsResponse
{
    std::vector<std::shared_ptr<FocusBarrelItemRecord>> focusItems; // "focusedBarrels"
    static std::shared_ptr<FocusBarrelsResponse> decode(const Quendle::Decoder& decoder);
};

struct ComponentSectionsResponse
{
    std::vector<std::shared_ptr<Quendle::ComponentSection>> componentSections;
    static std::shared_ptr<ComponentSectionsResponse> decode(const Quendle::Decoder& decoder);
};

// Both keys may be missing or null.
struct ConnectedComponentsResponse
{
    std::optional<std::vector<std::shared_ptr<Quendle::ConnectedComponent>>> connectedComponents; // "items"
    std::shared_ptr<Quendle::Metadata> metadata;
    static std::shared_ptr<ConnectedComponentsResponse> decode(const Quendle::Decoder& decoder);
};

struct FlowsResponse
{
    std::vector<std::shared_ptr<Quendle::Flow>> flows; // "flows"
    static std::shared_ptr<FlowsResponse> decode(const Quendle::Decoder& decoder);
};

} // namespace Moxary
