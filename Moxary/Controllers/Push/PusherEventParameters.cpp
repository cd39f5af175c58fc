/*
 * Reads the optional identifiers, flags and indexes that may come with a pushed event, and finds
 * the barrel those parameters point at. decode takes a JSON object and fills each field from its
 * own key, leaving a field empty when its key is missing. barrel then looks up the project
 * identifier, and after that the styleguide identifier, in the barrel controller, and accepts a
 * barrel only if it is of the matching kind.
 */
#include "PusherEventParameters.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>

#include <Quendle/Decoder.h>
#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

namespace Moxary {

PusherEventParameters PusherEventParameters::decode(const Quendle::Decoder& decoder)
{
    // Anything other than an object, such as an array or a string, throws here instead of giving
    // empty parameters.
    if (decoder.type() != Quendle::JsonType::object)
        throw decoder.error(Quendle::DecodingError::Kind::typeMismatch,
            "Expected to decode a dictionary of event parameters.");
    // Every field starts absent, so an empty object gives parameters with nothing set.
    PusherEventParameters parameters;
    parameters.projectIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("pid");
    parameters.styleguideIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("stid");
    parameters.sectionIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("seid");
    parameters.userIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("uid");
    parameters.screenIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("sid");
    // Unlike the keys around them, "csid" and "tcsid" are read as plain strings, not as
    // identifiers.
    parameters.componentSectionIdentifierPathComponent = decoder.decodeIfPresent<std::string>("csid");
    parameters.targetComponentSectionIdentifierPathComponent = decoder.decodeIfPresent<std::string>("tcsid");
    parameters.componentIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("coid");
    parameters.versionIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("vid");
    parameters.versionAssetIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("vaid");
    parameters.annotationIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("atid");
    parameters.componentAnnotationIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("catid");
    parameters.dotIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("did");
    parameters.organizationIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("oid");
    parameters.organizationSectionIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("oseid");
    parameters.organizationSectionLinkIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("oselid");
    parameters.memberIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("mid");
    parameters.colorIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("cid");
    parameters.commentIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("cmid");
    parameters.textStyleIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("tsid");
    parameters.spacingSectionIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("ssid");
    parameters.spacingTokenIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("sptid");
    parameters.integrationIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("inid");
    parameters.attachmentIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("aid");
    parameters.extensionIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("eid");
    parameters.targetStyleguideIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("tstid");
    parameters.workflowStatusIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("wsid");
    parameters.variantPropertyIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("vpid");
    parameters.variantGroupIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("vgid");
    parameters.notificationIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("nid");
    // This key and a few below ("targetFlid", "requestId", "index") are longer spelled names, not
    // the short codes used elsewhere; any change must match the exact spelling.
    parameters.notificationEventIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("eventId");
    parameters.flowIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("flid");
    parameters.flowGroupIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("fgid");
    parameters.connectorIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("conid");
    parameters.targetFlowIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("targetFlid");
    // A missing "unorderedBatch" stays absent rather than false, so callers can tell a flag that
    // was not sent from one sent as false.
    parameters.isUnorderedBatch = decoder.decodeIfPresent<bool>("unorderedBatch");
    parameters.requestIdentifier = decoder.decodeIfPresent<std::string>("requestId");
    // Both indexes are read as signed 64-bit integers, so a negative value sent is kept as it is.
    parameters.index = decoder.decodeIfPresent<std::int64_t>("index");
    parameters.variantGroupIndex = decoder.decodeIfPresent<std::int64_t>("variantGroupIndex");
    parameters.userTermsIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("teid");
    parameters.tagIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("tid");
    parameters.tagGroupIdentifier = decoder.decodeIfPresent<Quendle::Identifier>("tgid");
    return parameters;
}

// The project identifier is checked first, so with both "pid" and "stid" set and the project
// found, the project's barrel is returned and the styleguide is never looked up.
std::shared_ptr<Quendle::Barrel> PusherEventParameters::barrel(const BarrelController& barrels) const
{
    if (projectIdentifier) {
        // A barrel found under the project identifier that is not a Quendle::Project is skipped,
        // and the search goes on to the styleguide identifier.
        if (auto found = barrels.barrel(*projectIdentifier);
            found && std::dynamic_pointer_cast<Quendle::Project>(found->barrel))
            return found->barrel;
    }
    // A styleguide identifier counts only when the barrel found under it is a Quendle::Styleguide.
    if (styleguideIdentifier) {
        if (auto found = barrels.barrel(*styleguideIdentifier);
            found && std::dynamic_pointer_cast<Quendle::Styleguide>(found->barrel))
            return found->barrel;
    }
    // Reached when neither identifier is set, or neither names a found barrel of the matching
    // kind; callers must handle a null result.
    return nullptr;
}

} // namespace Moxary
