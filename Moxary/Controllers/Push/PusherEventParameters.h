#pragma once

#include <Quendle/Identifier.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Quendle {
class Barrel;
class Decoder;
} // namespace Quendle

namespace Moxary {

class BarrelController;

// The parameters of a pushed event: which loaded objects it concerns. Each is set only when its
// key is present and not null; a value of the wrong JSON type fails the whole event. Unknown keys
// are ignored and keys are matched exactly.
struct PusherEventParameters
{
    std::optional<Quendle::Identifier> projectIdentifier; // "pid"
    std::optional<Quendle::Identifier> styleguideIdentifier; // "stid"
    std::optional<Quendle::Identifier> sectionIdentifier; // "seid"
    std::optional<Quendle::Identifier> userIdentifier; // "uid"
    std::optional<Quendle::Identifier> screenIdentifier; // "sid"
    std::optional<std::string> componentSectionIdentifierPathComponent; // "csid"
    std::optional<std::string> targetComponentSectionIdentifierPathComponent; // "tcsid"
    std::optional<Quendle::Identifier> componentIdentifier; // "coid"
    std::optional<Quendle::Identifier> versionIdentifier; // "vid"
    std::optional<Quendle::Identifier> versionAssetIdentifier; // "vaid"
    std::optional<Quendle::Identifier> annotationIdentifier; // "atid"
    std::optional<Quendle::Identifier> componentAnnotationIdentifier; // "catid"
    std::optional<Quendle::Identifier> dotIdentifier; // "did"
    std::optional<Quendle::Identifier> organizationIdentifier; // "oid"
    std::optional<Quendle::Identifier> organizationSectionIdentifier; // "oseid"
    std::optional<Quendle::Identifier> organizationSectionLinkIdentifier; // "oselid"
    std::optional<Quendle::Identifier> memberIdentifier; // "mid"
    std::optional<Quendle::Identifier> colorIdentifier; // "cid"
    std::optional<Quendle::Identifier> commentIdentifier; // "cmid"
    std::optional<Quendle::Identifier> textStyleIdentifier; // "tsid"
    std::optional<Quendle::Identifier> spacingSectionIdentifier; // "ssid"
    std::optional<Quendle::Identifier> spacingTokenIdentifier; // "sptid"
    std::optional<Quendle::Identifier> integrationIdentifier; // "inid"
    std::optional<Quendle::Identifier> attachmentIdentifier; // "aid"
    std::optional<Quendle::Identifier> extensionIdentifier; // "eid"
    std::optional<Quendle::Identifier> targetStyleguideIdentifier; // "tstid"
    std::optional<Quendle::Identifier> workflowStatusIdentifier; // "wsid"
    std::optional<Quendle::Identifier> variantPropertyIdentifier; // "vpid"
    std::optional<Quendle::Identifier> variantGroupIdentifier; // "vgid"
    std::optional<Quendle::Identifier> notificationIdentifier; // "nid"
    std::optional<Quendle::Identifier> notificationEventIdentifier; // "eventId"
    std::optional<Quendle::Identifier> flowIdentifier; // "flid"
    std::optional<Quendle::Identifier> flowGroupIdentifier; // "fgid"
    std::optional<Quendle::Identifier> connectorIdentifier; // "conid"
    std::optional<Quendle::Identifier> targetFlowIdentifier; // "targetFlid"
    std::optional<bool> isUnorderedBatch; // "unorderedBatch"
    std::optional<std::string> requestIdentifier; // "requestId"
    std::optional<std::int64_t> index; // "index"
    std::optional<std::int64_t> variantGroupIndex; // "variantGroupIndex"
    std::optional<Quendle::Identifier> userTermsIdentifier; // "teid"
    std::optional<Quendle::Identifier> tagIdentifier; // "tid"
    std::optional<Quendle::Identifier> tagGroupIdentifier; // "tgid"

    static PusherEventParameters decode(const Quendle::Decoder& decoder);

    // The loaded project or styleguide the parameters name: the project "pid" names, else the
    // styleguide "stid" names. A project found under "stid", or a styleguide under "pid", does
    // not count.
    std::shared_ptr<Quendle::Barrel> barrel(const BarrelController& barrels) const;
};

} // namespace Moxary
