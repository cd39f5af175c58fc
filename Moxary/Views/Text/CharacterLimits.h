#pragma once

#include <QtGlobal>

namespace Quendle {
class APIConfiguration;
}

namespace Moxary {

// The maximum lengths of editable texts: the service's `characterCount` record of the API
// configuration once it has been fetched, a compiled-in fallback until then. Read a limit when
// the field is set up, as a `TextFormatter::Format`'s maximum.
struct CharacterLimits
{
    enum class Kind {
        versionCommitMessage, // fallback 1024
        colorName, // 100; colour name fields add 1 for their "#" prefix
        textStyleName, // 100
        spacingTokenName, // 100
        spacingSectionDescription, // 16384
        styleguideDescription, // 16384
        organizationSectionName, // 100
        organizationSectionLinkName, // 48
        componentVariantPropertyName, // 100
        componentVariantPropertyValue, // 100
        workflowStatusName, // 20
        flowNodeText, // 1024
        surveyResponseComment, // 1024
        email, // 256
        screenName, // 100
    };

    static qsizetype fallback(Kind kind);
    // The configuration's limit, or the fallback when there is no configuration or it has no
    // `characterCount` record.
    static qsizetype limit(Kind kind, const Quendle::APIConfiguration* configuration);
    // The limit from the configuration the shared API configuration controller holds.
    static qsizetype limit(Kind kind);
};

} // namespace Moxary
