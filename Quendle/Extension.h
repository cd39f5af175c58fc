#pragma once

#include <Quendle/BarrelMember.h>
#include <Quendle/EnumText.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quendle {

class Decoder;

// An option a code extension offers the user. Read from the manifest only.
class ExtensionOption
{
public:
    // One choice of a picker.
    struct PickerOption
    {
        std::string name;
        std::string value;
        static PickerOption decode(const Decoder& decoder);
    };

    struct Switch
    {
        bool defaultValue = false;
    };
    struct Text
    {
        std::string defaultValue;
    };
    struct Picker
    {
        std::vector<PickerOption> options;
        PickerOption defaultOption; // the first choice whose value is the default text
    };
    using Kind = std::variant<Switch, Text, Picker>;
    // Names the alternative of Kind, in the same order.
    enum class KindKey {
        switchKind,
        text,
        picker,
    };

    ExtensionOption() = default;
    ExtensionOption(std::string identifier, std::string name, std::optional<Kind> kind)
        : identifier(std::move(identifier))
        , name(std::move(name))
        , kind(std::move(kind))
    { }
    virtual ~ExtensionOption() = default;

    // An option of a kind this version does not know decodes with no kind.
    static std::shared_ptr<ExtensionOption> decode(const Decoder& decoder);

    std::string identifier; // "id", a plain text
    std::string name;
    std::optional<Kind> kind; // "type", with "default" and "options"
};

// The author block of a manifest.
class ExtensionAuthor
{
public:
    ExtensionAuthor() = default;
    ExtensionAuthor(std::optional<std::string> name, std::optional<std::string> email,
        std::optional<std::string> url)
        : name(std::move(name))
        , email(std::move(email))
        , url(std::move(url))
    { }
    virtual ~ExtensionAuthor() = default;

    static std::shared_ptr<ExtensionAuthor> decode(const Decoder& decoder);

    std::optional<std::string> name;
    std::optional<std::string> email;
    std::optional<std::string> url;
};

// An extension's manifest, fetched from its manifestURL. URLs are kept as given, relative ones
// included; resolving them is the caller's business.
class ExtensionManifest
{
public:
    ExtensionManifest() = default;
    ExtensionManifest(std::string name, std::optional<std::string> description, std::string version,
        std::shared_ptr<ExtensionAuthor> author, std::optional<std::string> repositoryURL,
        std::optional<std::vector<std::shared_ptr<ExtensionOption>>> options, std::string moduleURL)
        : name(std::move(name))
        , description(std::move(description))
        , version(std::move(version))
        , author(std::move(author))
        , repositoryURL(std::move(repositoryURL))
        , options(std::move(options))
        , moduleURL(std::move(moduleURL))
    { }
    virtual ~ExtensionManifest() = default;

    static std::shared_ptr<ExtensionManifest> decode(const Decoder& decoder);

    std::string name;
    std::optional<std::string> description;
    std::string version;
    std::shared_ptr<ExtensionAuthor> author;
    std::optional<std::string> repositoryURL; // "repository"
    std::optional<std::vector<std::shared_ptr<ExtensionOption>>> options;
    std::string moduleURL;
};

// A code extension as the service lists it for a barrel. Read only; never encoded.
class Extension
{
public:
    using Manifest = ExtensionManifest;
    using Author = ExtensionAuthor;
    using Option = ExtensionOption;

    Extension() = default;
    Extension(Identifier identifier, std::string name, std::optional<std::string> description,
        std::string manifestURL, bool isDefault, std::vector<BarrelMember::Partial> users,
        std::string packageName)
        : identifier(std::move(identifier))
        , name(std::move(name))
        , description(std::move(description))
        , manifestURL(std::move(manifestURL))
        , isDefault(isDefault)
        , users(std::move(users))
        , packageName(std::move(packageName))
    { }
    virtual ~Extension() = default;

    static std::shared_ptr<Extension> decode(const Decoder& decoder);

    Identifier identifier;
    std::string name;
    std::optional<std::string> description;
    std::string manifestURL;
    bool isDefault = false; // "default", required
    std::vector<BarrelMember::Partial> users;
    std::string packageName;
};

template <> struct EnumText<ExtensionOption::KindKey>
{
    static constexpr std::string_view name = "Key";
    static constexpr std::pair<ExtensionOption::KindKey, std::string_view> cases[] = {
        { ExtensionOption::KindKey::switchKind, "switch" },
        { ExtensionOption::KindKey::text, "text" },
        { ExtensionOption::KindKey::picker, "picker" },
    };
};

} // namespace Quendle
