/*
 * Maps each character limit kind to a field of the service's character counts and a local
 * fallback. limit reads that field from a configuration when one with counts is present, and
 * otherwise returns the fallback.
 */
#include "CharacterLimits.h"

#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Quendle/APIConfiguration.h>

namespace Moxary {

namespace {

using Count = Quendle::APIConfiguration::CharacterCount;

struct Entry
{
    // A member pointer into CharacterCount, so one table serves both the service lookup and the
    // fallback.
    std::int64_t Count::*field;
    qsizetype fallback;
};

Entry entry(CharacterLimits::Kind kind)
{
    using Kind = CharacterLimits::Kind;
    switch (kind) {
    case Kind::versionCommitMessage:
        return { &Count::versionCommitMessage, 1024 };
    case Kind::colorName:
        return { &Count::colorName, 100 };
    case Kind::textStyleName:
        return { &Count::textStyleName, 100 };
    case Kind::spacingTokenName:
        return { &Count::spacingTokenName, 100 };
    case Kind::spacingSectionDescription:
        return { &Count::spacingSectionDescription, 16384 };
    case Kind::styleguideDescription:
        return { &Count::styleguideDescription, 16384 };
    case Kind::organizationSectionName:
        return { &Count::organizationSectionName, 100 };
    case Kind::organizationSectionLinkName:
        return { &Count::organizationSectionLinkName, 48 };
    case Kind::componentVariantPropertyName:
        return { &Count::componentVariantPropertyName, 100 };
    case Kind::componentVariantPropertyValue:
        return { &Count::componentVariantPropertyValue, 100 };
    case Kind::workflowStatusName:
        return { &Count::workflowStatusName, 20 };
    case Kind::flowNodeText:
        return { &Count::flowNodeText, 1024 };
    case Kind::surveyResponseComment:
        return { &Count::surveyResponseComment, 1024 };
    case Kind::email:
        return { &Count::email, 256 };
    case Kind::screenName:
        return { &Count::screenName, 100 };
    }
    // Reached only for a value outside the enum, and it stops the program.
    qFatal("Unknown character limit");
}

} // namespace

qsizetype CharacterLimits::fallback(Kind kind)
{
    return entry(kind).fallback;
}

qsizetype CharacterLimits::limit(Kind kind, const Quendle::APIConfiguration* configuration)
{
    const Entry e = entry(kind);
    // With no configuration, or no counts in it, workflowStatusName gives 20.
    if (!configuration || !configuration->characterCount)
        return e.fallback;
    // A present count is used as given, zero included, and converted to qsizetype.
    return qsizetype((*configuration->characterCount).*e.field);
}

qsizetype CharacterLimits::limit(Kind kind)
{
    // Reads the shared controller's current configuration on each call, so limits follow a
    // configuration that is loaded later.
    return limit(kind, APIConfigurationController::shared().configuration().get());
}

} // namespace Moxary
