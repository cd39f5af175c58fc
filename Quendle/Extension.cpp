/*
 * Decodes a code extension, its manifest, its author block and its options from the service's
 * JSON; nothing here encodes. An option reads "type" leniently and then only the keys its kind
 * needs. A picker's default text is matched against its choices under Unicode canonical
 * equivalence, using ICU's NFC normalizer.
 */
#include "Extension.h"

#include "Decoder.h"
#include "URLCoding.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace Quendle {

namespace {

// Texts typed on different systems may compose accents differently; the default names its choice
// by value under canonical equivalence.
bool canonicallyEqual(const std::string& a, const std::string& b)
{
    // Byte-identical texts skip normalisation.
    if (a == b)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // If ICU cannot supply the normalizer, the texts count as different.
    if (U_FAILURE(status))
        return false;
    // Both calls share one status, and once it holds a failure ICU calls do nothing, so the check
    // below reports the texts as different. Example: "e" followed by a combining acute accent and
    // the precomposed letter normalise to the same string and match.
    const icu::UnicodeString left = nfc->normalize(icu::UnicodeString::fromUTF8(a), status);
    const icu::UnicodeString right = nfc->normalize(icu::UnicodeString::fromUTF8(b), status);
    return U_SUCCESS(status) && left == right;
}

} // namespace

ExtensionOption::PickerOption ExtensionOption::PickerOption::decode(const Decoder& decoder)
{
    // Both "name" and "value" are required.
    std::string name = decoder.decode<std::string>("name");
    return { std::move(name), decoder.decode<std::string>("value") };
}

std::shared_ptr<ExtensionOption> ExtensionOption::decode(const Decoder& decoder)
{
    auto option = std::make_shared<ExtensionOption>();
    option->identifier = decoder.decode<std::string>("id");
    option->name = decoder.decode<std::string>("name");
    // An absent, unreadable or unrecognised type returns the option with no kind, before "default"
    // is read.
    const auto key = decoder.decodeLenient<KindKey>("type");
    if (!key)
        return option;
    switch (*key) {
    case KindKey::switchKind:
        // "default" must be a bool for a switch and a string for a text or picker option.
        option->kind = Switch { decoder.decode<bool>("default") };
        break;
    case KindKey::text:
        option->kind = Text { decoder.decode<std::string>("default") };
        break;
    case KindKey::picker: {
        const std::string defaultValue = decoder.decode<std::string>("default");
        auto options = decoder.decode<std::vector<PickerOption>>("options");
        // When several choices match, the first one wins.
        const auto found
            = std::find_if(options.begin(), options.end(), [&](const PickerOption& choice) {
                  return canonicallyEqual(choice.value, defaultValue);
              });
        if (found == options.end())
            throw decoder.dataCorruptedError(
                "default", "Locating default value in option values failed.");
        // The match is copied out before options is moved into the Picker.
        PickerOption defaultOption = *found;
        option->kind = Picker { std::move(options), std::move(defaultOption) };
        break;
    }
    }
    return option;
}

std::shared_ptr<ExtensionAuthor> ExtensionAuthor::decode(const Decoder& decoder)
{
    auto author = std::make_shared<ExtensionAuthor>();
    // Every author field is optional.
    author->name = decoder.decodeIfPresent<std::string>("name");
    author->email = decoder.decodeIfPresent<std::string>("email");
    author->url = decodeURLIfPresent(decoder, "url");
    return author;
}

std::shared_ptr<ExtensionManifest> ExtensionManifest::decode(const Decoder& decoder)
{
    auto manifest = std::make_shared<ExtensionManifest>();
    // The name, version and moduleURL keys are required; description, author, repository and
    // options may be absent.
    manifest->name = decoder.decode<std::string>("name");
    manifest->description = decoder.decodeIfPresent<std::string>("description");
    manifest->version = decoder.decode<std::string>("version");
    // A missing author becomes a null pointer instead of staying an empty optional.
    manifest->author
        = decoder.decodeIfPresent<std::shared_ptr<ExtensionAuthor>>("author").value_or(nullptr);
    manifest->repositoryURL = decodeURLIfPresent(decoder, "repository");
    manifest->options
        = decoder.decodeIfPresent<std::vector<std::shared_ptr<ExtensionOption>>>("options");
    manifest->moduleURL = decodeURL(decoder, "moduleURL");
    return manifest;
}

std::shared_ptr<Extension> Extension::decode(const Decoder& decoder)
{
    auto extension = std::make_shared<Extension>();
    extension->identifier = decoder.decode<Identifier>("_id");
    extension->name = decoder.decode<std::string>("name");
    extension->description = decoder.decodeIfPresent<std::string>("description");
    extension->manifestURL = decodeURL(decoder, "manifestURL");
    // "default" is required here and has no fallback to false.
    extension->isDefault = decoder.decode<bool>("default");
    extension->users = decoder.decode<std::vector<BarrelMember::Partial>>("users");
    extension->packageName = decoder.decode<std::string>("packageName");
    return extension;
}

} // namespace Quendle
