/*
 * Fetches the full contents and the owning workspace of a loaded barrel. fetchPreviewContents
 * picks the path and decoder by barrel kind and copies only the populated parts of the reply into
 * the existing barrel object. fetchOrganization decodes a partial organization and builds an
 * Organization from it. It stores the result on the barrel and posts didChange with the
 * organization key path.
 */
#include "BarrelController.h"

#include "BarrelActionRequests.h"
#include "BarrelNotification.h"

#include <Moxary/Controllers/Network/ModelResponseDecoder.h>
#include <Moxary/Foundation/ModelChangeNotification.h>

#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

namespace Moxary {

using namespace BarrelActionRequests;

namespace {

// Parts missing from the copy leave the barrel unchanged, so a sparse reply never clears loaded
// data. Projects take screens only; styleguides take component sections, colors and text styles.
template <class Copy>
void takeContents(const std::shared_ptr<Copy>& copy, Quendle::Barrel& barrel)
{
    if constexpr (std::is_same_v<Copy, Quendle::Project>) {
        if (copy->screensByIdentifier())
            static_cast<Quendle::Project&>(barrel).setScreensByIdentifier(copy->screensByIdentifier());
    } else {
        if (copy->componentSections())
            barrel.setComponentSections(copy->componentSections());
        if (copy->colors)
            barrel.colors = copy->colors;
        if (copy->textStyles)
            barrel.textStyles = copy->textStyles;
    }
}

// Expects an identifier, which the caller checks first. A missing name becomes an empty string.
std::shared_ptr<Quendle::Organization> organization(const Quendle::Organization::Partial& partial)
{
    auto result = std::make_shared<Quendle::Organization>(*partial.identifier, partial.name.value_or(std::string()));
    result->status = partial.status;
    result->logoURL = partial.logoURL;
    // The member-management role is not the barrel's to know.
    result->workflowStatuses.emplace();
    return result;
}

} // namespace

BarrelController::Task BarrelController::fetchPreviewContents(
    const std::shared_ptr<Quendle::Barrel>& barrel, FetchedBarrelCompletion completion)
{
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    // The tag only carries the decoded type. The completion is moved into the reply closure, and
    // only one of the two send calls below runs, so it is moved once.
    const auto send = [&](auto tag, const QString& path, const QString& typeName) {
        using Copy = typename decltype(tag)::type;
        return networkClient().send<std::shared_ptr<Copy>>(request("GET", path),
            modelResponseDecoder<Copy>(typeName), &m_replyContext,
            [barrel, completion = std::move(completion)](NetworkResult<std::shared_ptr<Copy>> result) {
                if (const auto* error = std::get_if<Error>(&result)) {
                    if (completion)
                        completion(nullptr, *error);
                    return;
                }
                takeContents(std::get<0>(result), *barrel);
                if (completion)
                    completion(barrel, std::nullopt);
            });
    };
    const QString id = NetworkClient::pathSegment(barrel->identifier.rawValue);
    // Projects use "v2/projects/<id>" decoded as "Project"; styleguides use "styleguides/<id>"
    // decoded as "Styleguide".
    auto sent = classKind(*barrel).isProject()
        ? send(std::type_identity<Quendle::Project>(), QStringLiteral("v2/projects/") + id, QStringLiteral("Project"))
        : send(std::type_identity<Quendle::Styleguide>(), QStringLiteral("styleguides/") + id,
            QStringLiteral("Styleguide"));
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

BarrelController::Task BarrelController::fetchOrganization(
    const std::shared_ptr<Quendle::Barrel>& barrel, OrganizationCompletion completion)
{
    if (!barrel || !this->barrel(barrel->identifier))
        return nullptr;
    ResponseDecoder<Quendle::Organization::Partial> decoder;
    decoder.typeName = QStringLiteral("Organization.Partial");
    decoder.decode = [](const QByteArray& bytes) {
        const Quendle::JsonDocument document(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return document.root().decode<Quendle::Organization::Partial>();
    };
    auto description = request("GET", barrelPath(*barrel, QStringLiteral("organization")));
    description.loggerInfo = classKind(*barrel).logUserInfo();
    auto sent = networkClient().send<Quendle::Organization::Partial>(description, std::move(decoder), &m_replyContext,
        [this, barrel, completion = std::move(completion)](NetworkResult<Quendle::Organization::Partial> result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(nullptr, *error);
                return;
            }
            const auto& partial = std::get<0>(result);
            // A reply without an identifier is reported as findingFailed and leaves the barrel's
            // organization unchanged.
            if (!partial.identifier) {
                if (completion)
                    completion(nullptr, Error::findingFailed(QStringLiteral("partial organization identifier")));
                return;
            }
            // Replaces any organization the barrel held before, then notifies observers of that
            // key path.
            barrel->organization = organization(partial);
            ModelChangeNotification::post(*m_center, BarrelNotification::didChange,
                { BarrelNotification::KeyPath::organization }, barrel.get());
            if (completion)
                completion(barrel->organization, std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(sent));
}

} // namespace Moxary
