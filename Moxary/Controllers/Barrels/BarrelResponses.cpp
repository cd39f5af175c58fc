/*
 * Builds the barrel controller's list responses from decoded service replies. Most decode
 * functions read one key holding an array of model records through the local list helper and wrap
 * it in a freshly allocated response. The focus-item record first reads a discriminator string to
 * pick the concrete barrel type. The connected-components response accepts missing keys. Nothing
 * here catches, so any exception raised while decoding an element leaves the whole response
 * unbuilt.
 */
#include "BarrelResponses.h"

#include <Quendle/ComponentSection.h>
#include <Quendle/ConnectedComponent.h>
#include <Quendle/Decoder.h>
#include <Quendle/DecodingError.h>
#include <Quendle/Flow.h>
#include <Quendle/Metadata.h>
#include <Quendle/Project.h>

namespace Moxary {

namespace {

// Reads the array under `key` as shared model objects. What a missing key or a bad element does is
// left entirely to the decoder.
template <class Element>
std::vector<std::shared_ptr<Element>> list(const Quendle::Decoder& decoder, std::string_view key)
{
    return decoder.decode<std::vector<std::shared_ptr<Element>>>(key);
}

} // namespace

std::shared_ptr<ProjectsResponse> ProjectsResponse::decode(const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<ProjectsResponse>();
    response->projects = list<Quendle::Project>(decoder, "projects");
    return response;
}

std::shared_ptr<StyleguidesResponse> StyleguidesResponse::decode(const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<StyleguidesResponse>();
    response->styleguides = list<Quendle::Styleguide>(decoder, "styleguides");
    return response;
}

std::shared_ptr<LinkedProjectsResponse> LinkedProjectsResponse::decode(
    const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<LinkedProjectsResponse>();
    response->projects = list<Quendle::Styleguide::LinkedProject>(decoder, "projects");
    return response;
}

std::shared_ptr<FocusBarrelItemRecord> FocusBarrelItemRecord::decode(
    const Quendle::Decoder& decoder)
{
    auto item = std::make_shared<FocusBarrelItemRecord>();
    // The comparison is case-sensitive, so "project" in lower case falls through to the error
    // branch.
    const std::string kind = decoder.decode<std::string>("barrelType");
    if (kind == "Styleguide") {
        item->barrelKind = BarrelIdentifier::Kind::styleguide;
        // Both branches store into the common barrel pointer, so barrelKind is the only record of
        // which concrete type was read.
        item->barrel = decoder.decode<std::shared_ptr<Quendle::Styleguide>>("barrel");
    } else if (kind == "Project") {
        item->barrelKind = BarrelIdentifier::Kind::project;
        item->barrel = decoder.decode<std::shared_ptr<Quendle::Project>>("barrel");
    } else {
        // Because focus items are read through list(), this throw makes the whole "focusedBarrels"
        // response fail, not just this item.
        throw decoder.dataCorruptedError("barrelType", "Expected \"Project\" or \"Styleguide\".");
    }
    return item;
}

std::shared_ptr<FocusBarrelsResponse> FocusBarrelsResponse::decode(const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<FocusBarrelsResponse>();
    response->focusItems = list<FocusBarrelItemRecord>(decoder, "focusedBarrels");
    return response;
}

std::shared_ptr<ComponentSectionsResponse> ComponentSectionsResponse::decode(
    const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<ComponentSectionsResponse>();
    response->componentSections = list<Quendle::ComponentSection>(decoder, "componentSections");
    return response;
}

std::shared_ptr<ConnectedComponentsResponse> ConnectedComponentsResponse::decode(
    const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<ConnectedComponentsResponse>();
    // When "items" is absent the optional stays empty, so callers can tell no list apart from an
    // empty list.
    response->connectedComponents
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<Quendle::ConnectedComponent>>>("items");
    // A missing "metadata" ends up as a null pointer rather than as an empty optional.
    response->metadata
        = decoder.decodeIfPresent<std::shared_ptr<Quendle::Metadata>>("metadata").value_or(nullptr);
    return response;
}

std::shared_ptr<FlowsResponse> FlowsResponse::decode(const Quendle::Decoder& decoder)
{
    auto response = std::make_shared<FlowsResponse>();
    response->flows = list<Quendle::Flow>(decoder, "flows");
    return response;
}

} // namespace Moxary
