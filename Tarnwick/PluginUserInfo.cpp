/*
 * Reads the plug-in entries of a layer's userInfo. The Brindlet entry is the first member whose
 * key starts with brindletPluginIdentifier, and it is decoded field by field, with each missing
 * key left empty. The Anima entry is read under its exact key. Flags go through
 * decodeOptionalFlag, so an absent key stays nullopt rather than being decoded.
 */
#include "PluginUserInfo.h"

#include "BrindletUserInfoKeys.h"
#include "DecodingSupport.h"

namespace Tarnwick {

namespace {

// A three-state flag: absent without the key; a present null fails like any other non-flag.
std::optional<bool> decodeOptionalFlag(const Quendle::Decoder& entry, std::string_view key)
{
    if (!entry.contains(key))
        return std::nullopt;
    return decodeFlag(entry, key);
}

} // namespace

std::string_view PluginUserInfo::brindletPluginIdentifier()
{
    return BrindletUserInfoKeys::brindletPluginIdentifier;
}

PluginUserInfo::Brindlet PluginUserInfo::Brindlet::decode(const Quendle::Decoder& decoder)
{
    namespace Keys = BrindletUserInfoKeys;
    Brindlet entry;
    entry.componentName = decoder.decodeIfPresent<std::string>(Keys::componentName);
    entry.componentIdentifier
        = decoder.decodeIfPresent<Quendle::Identifier>(Keys::componentIdentifier);
    entry.libraryName = decoder.decodeIfPresent<std::string>(Keys::libraryName);
    entry.isEphemeral = decodeOptionalFlag(decoder, Keys::isEphemeral);
    entry.isInteractive = decodeOptionalFlag(decoder, Keys::isInteractive);
    entry.exportIdentifier = decoder.decodeIfPresent<std::string>(Keys::exportIdentifier);
    entry.generatedIdentifier = decoder.decodeIfPresent<std::string>(Keys::generatedIdentifier);
    return entry;
}

PluginUserInfo::Anima PluginUserInfo::Anima::decode(const Quendle::Decoder& decoder)
{
    return Anima { decoder.decodeIfPresent<std::string>("animaDetachedSymbolMasterID") };
}

PluginUserInfo PluginUserInfo::decode(const Quendle::Decoder& decoder)
{
    PluginUserInfo info;
    std::optional<Quendle::Decoder> brindletValue;
    decoder.forEachMember([&](std::string_view key, const Quendle::Decoder& value) {
        // Only the first matching key in iteration order is kept; any later key with the same
        // prefix is ignored.
        if (!brindletValue && key.starts_with(brindletPluginIdentifier()))
            brindletValue = value;
    });
    // A null entry leaves brindlet unset, exactly as if there were no entry.
    if (brindletValue && !brindletValue->isNull())
        info.brindlet = Brindlet::decode(*brindletValue);
    // Unlike Brindlet's prefix match, the Anima key must match in full.
    info.anima = decoder.decodeIfPresent<Anima>(animaPluginIdentifier);
    return info;
}

} // namespace Tarnwick
