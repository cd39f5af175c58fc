/*
 * Copies a project or styleguide through the service and lists the copy locally. Each copy method
 * posts a request built by copyRequest and decodes the answer through copyDecoder into a
 * CopyProjectResponse or CopyStyleguideResponse. It then hands the answer to takeCopy, which
 * answers the completion itself when there is an error or no copy. Only when a copy comes back
 * does the method choose the copy's position, insert it unless a barrel with its identifier is
 * already known, and answer the completion with the copy's identifier.
 */
#include "BarrelController.h"

#include "BarrelActionRequests.h"

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Quendle/Decoder.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <algorithm>

namespace Moxary {

namespace {

// Missing and null keys are absent fields; a value of the wrong type fails the whole answer.
struct OrderRecord
{
    BarrelController::BarrelOrder order;

    // Each key is read on its own, so an order may carry a section without an index, or an index
    // without a section.
    static OrderRecord decode(const Quendle::Decoder& decoder)
    {
        OrderRecord record;
        record.order.sectionIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("sectionId");
        record.order.index = decoder.decodeIfPresent<qint64>("index");
        return record;
    }
};

// An absent "order" key gives no order. An order object that is present but empty gives an order
// whose two fields are both empty.
std::optional<BarrelController::BarrelOrder> decodeOrder(const Quendle::Decoder& decoder)
{
    if (const auto record = decoder.decodeIfPresent<OrderRecord>("order"))
        return record->order;
    return std::nullopt;
}

struct CopyProjectResponse
{
    std::optional<BarrelController::BarrelOrder> order;
    std::shared_ptr<Quendle::Project> project;

    static std::shared_ptr<CopyProjectResponse> decode(const Quendle::Decoder& decoder)
    {
        auto response = std::make_shared<CopyProjectResponse>();
        response->order = decodeOrder(decoder);
        // A missing "project" key leaves the pointer null, and takeCopy treats that as an answer
        // without a copy.
        response->project = decoder.decodeIfPresent<std::shared_ptr<Quendle::Project>>("project").value_or(nullptr);
        return response;
    }
};

struct CopyStyleguideResponse
{
    std::optional<BarrelController::BarrelOrder> order;
    std::shared_ptr<Quendle::Styleguide> styleguide;

    static std::shared_ptr<CopyStyleguideResponse> decode(const Quendle::Decoder& decoder)
    {
        auto response = std::make_shared<CopyStyleguideResponse>();
        response->order = decodeOrder(decoder);
        // As for projects, a missing "styleguide" key leaves the pointer null rather than failing
        // the decode.
        response->styleguide
            = decoder.decodeIfPresent<std::shared_ptr<Quendle::Styleguide>>("styleguide").value_or(nullptr);
        return response;
    }
};

// A copy request: the service may accept it with an empty 202 and make the copy later.
template <class Response>
NetworkClient::RequestDescription copyRequest(const QString& path, NetworkClient::Parameters parameters)
{
    NetworkClient::RequestDescription description;
    description.method = "POST";
    description.path = path;
    description.parameters = std::move(parameters);
    // A 202 is accepted without a body; the value decoded then is the emptyValue that copyDecoder
    // sets.
    description.emptyResponseCodes = { 202 };
    return description;
}

template <class Response> ResponseDecoder<std::shared_ptr<Response>> copyDecoder(const QString& typeName)
{
    auto decoder = modelResponseDecoder<Response>(typeName);
    // The value for an empty 202 is a response with no order and a null copy, so takeCopy answers
    // the completion with neither an identifier nor an error.
    decoder.emptyValue = std::make_shared<Response>();
    return decoder;
}

// The copy an answer carries; a failure or an answer without one is answered here.
template <class Response, class T>
std::shared_ptr<T> takeCopy(const NetworkResult<std::shared_ptr<Response>>& result, std::shared_ptr<T> Response::*copy,
    const BarrelController::CopyCompletion& completion)
{
    // Whenever this returns null the completion has already been answered here, so a caller only
    // returns. A caller that gets a copy must answer the completion itself.
    if (const auto* error = std::get_if<Error>(&result)) {
        if (completion)
            completion(std::nullopt, *error);
        return nullptr;
    }
    const auto& response = std::get<0>(result);
    if (!response || !(response.get()->*copy)) {
        if (completion)
            completion(std::nullopt, std::nullopt);
        return nullptr;
    }
    return response.get()->*copy;
}

} // namespace

BarrelController::Task BarrelController::copyProject(
    const std::shared_ptr<Quendle::Project>& project, const ProjectCopyOptions& options, CopyCompletion completion)
{
    // A null project sends nothing and never calls the completion.
    if (!project)
        return nullptr;
    NetworkClient::Parameters parameters;
    // Only options that are set become parameters; an unset option sends no key at all.
    for (const auto& [key, value] : { std::pair { "withUsers", options.withUsers }, std::pair { "withDots", options.withDots },
             std::pair { "withVersions", options.withVersions }, std::pair { "withFlows", options.withFlows } }) {
        if (value)
            parameters.insert(QLatin1String(key), *value);
    }
    const QString path = QStringLiteral("v2/projects/") + NetworkClient::pathSegment(project->identifier.rawValue)
        + QStringLiteral("/copy");
    auto request = networkClient().send<std::shared_ptr<CopyProjectResponse>>(
        copyRequest<CopyProjectResponse>(path, std::move(parameters)),
        copyDecoder<CopyProjectResponse>(QStringLiteral("CopyProjectResponse")), &m_replyContext,
        [this, project, completion = std::move(completion)](NetworkResult<std::shared_ptr<CopyProjectResponse>> result) {
            const auto copy = takeCopy(result, &CopyProjectResponse::project, completion);
            if (!copy)
                return;
            const auto& response = std::get<0>(result);
            // A project without a known source is treated as personal, so its copy goes to the
            // personal list.
            const BarrelSource projectSource = source(*project).value_or(BarrelSource::personal());
            std::optional<Quendle::Identifier> sectionIdentifier;
            std::optional<qint64> sectionIndex;
            if (response->order) {
                sectionIdentifier = response->order->sectionIdentifier;
                sectionIndex = response->order->index;
            }
            // In a workspace, the organization's own sections take precedence over the answer. The
            // section the answer names is used if the organization has it; otherwise the section
            // that holds the original is used.
            if (projectSource.organizationIdentifier()) {
                const auto organization
                    = m_organizationLookup ? m_organizationLookup(*projectSource.organizationIdentifier()) : nullptr;
                std::shared_ptr<Quendle::Organization::Section> chosen;
                if (organization && organization->sections()) {
                    const auto& sections = *organization->sections();
                    const auto named = std::find_if(sections.begin(), sections.end(), [&](const auto& section) {
                        return sectionIdentifier && section->identifier == *sectionIdentifier;
                    });
                    const auto holding = std::find_if(sections.begin(), sections.end(), [&](const auto& section) {
                        const auto& ids = section->projectIdentifiers;
                        return std::find(ids.begin(), ids.end(), project->identifier) != ids.end();
                    });
                    // A named section is chosen before a holding one. With neither, or with no
                    // organization or sections, the result is null.
                    chosen = named != sections.end() ? *named : holding != sections.end() ? *holding : nullptr;
                }
                if (chosen) {
                    sectionIdentifier = chosen->identifier;
                    const auto& ids = chosen->projectIdentifiers;
                    // The copy goes just after the original: with the original at offset 2 in the
                    // section, the index becomes 3. If the original is not in the chosen section,
                    // the answer's index is kept.
                    if (const auto at = std::find(ids.begin(), ids.end(), project->identifier); at != ids.end())
                        sectionIndex = at - ids.begin() + 1;
                } else {
                    // When no section is found, the copy is listed without one, though any index
                    // from the answer remains.
                    sectionIdentifier.reset();
                }
            }
            // A push may have listed the copy already; it is never listed twice.
            const auto lists = projectsBySource();
            // The copy is appended at the end of its source's list, and only when projectsBySource
            // has a list for that source. The last flag is true when no section index is known.
            if (const auto list = lists.find(projectSource); list != lists.end() && !barrel(copy->identifier)) {
                insertProject(copy, static_cast<qsizetype>(list->second.size()), projectSource, sectionIdentifier,
                    static_cast<qsizetype>(sectionIndex.value_or(0)), !sectionIndex);
            }
            // A copy of a project linked to a styleguide is also added to that styleguide's linked
            // projects, with the copy's identifier, name, update date and kind.
            if (project->styleguideLink) {
                appendLinkedProject(std::make_shared<Quendle::Styleguide::LinkedProject>(
                                        copy->identifier, copy->name, copy->updateDate, copy->kind),
                    project->styleguideLink->styleguideIdentifier);
            }
            if (completion)
                completion(copy->identifier, std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(request));
}

BarrelController::Task BarrelController::copyStyleguide(
    const std::shared_ptr<Quendle::Styleguide>& styleguide, std::optional<bool> withUsers, CopyCompletion completion)
{
    // A null styleguide sends nothing and never calls the completion.
    if (!styleguide)
        return nullptr;
    NetworkClient::Parameters parameters;
    if (withUsers)
        parameters.insert(QStringLiteral("withUsers"), *withUsers);
    auto request = networkClient().send<std::shared_ptr<CopyStyleguideResponse>>(
        copyRequest<CopyStyleguideResponse>(barrelActionPath(*styleguide, QStringLiteral("/copy")), std::move(parameters)),
        copyDecoder<CopyStyleguideResponse>(QStringLiteral("CopyStyleguideResponse")), &m_replyContext,
        [this, styleguide, completion = std::move(completion)](
            NetworkResult<std::shared_ptr<CopyStyleguideResponse>> result) {
            const auto copy = takeCopy(result, &CopyStyleguideResponse::styleguide, completion);
            if (!copy)
                return;
            const auto& response = std::get<0>(result);
            const BarrelSource styleguideSource = source(*styleguide).value_or(BarrelSource::personal());
            qsizetype position = 0;
            // The answer's index wins when present, and a negative one becomes 0.
            if (response->order && response->order->index) {
                // A negative index from the service counts as the front.
                position = static_cast<qsizetype>(std::max<qint64>(*response->order->index, 0));
            } else {
                // Without an index in the answer, the copy goes right after the original in its
                // source's list. An original at offset 4 gives 5; an original that is not found
                // there leaves 0, the front.
                const auto lists = styleguidesBySource();
                if (const auto list = lists.find(styleguideSource); list != lists.end()) {
                    const auto at = std::find(list->second.begin(), list->second.end(), styleguide);
                    if (at != list->second.end())
                        position = at - list->second.begin() + 1;
                }
            }
            // A styleguide already known under the copy's identifier is left where it is, so the
            // copy is never listed twice.
            if (!barrel(copy->identifier))
                insertStyleguide(copy, position, styleguideSource);
            if (completion)
                completion(copy->identifier, std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(request));
}

} // namespace Moxary
