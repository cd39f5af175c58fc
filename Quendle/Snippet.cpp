/*
 * Maps language names to Snippet::Language and decodes snippets. A name is matched first against
 * the enum's own text and then against a fixed table of alternate names, so resolveSnippetLanguage
 * accepts both kinds.
 */
#include "Snippet.h"

#include "Decoder.h"

#include <array>
#include <utility>

namespace Quendle {

std::optional<Snippet::Language> snippetLanguageFromRawValue(std::string_view rawValue)
{
    return enumFromText<Snippet::Language>(rawValue);
}

std::optional<Snippet::Language> snippetLanguageFromAlias(std::string_view alias)
{
    using Language = Snippet::Language;
    // A constant table: nothing to build at run time, nothing shared to guard.
    static constexpr std::array<std::pair<std::string_view, Language>, 11> aliases { {
        { "html", Language::markup },
        { "svg", Language::xml },
        { "mathml", Language::xml },
        { "objc", Language::objectiveC },
        { "js", Language::javaScript },
        { "jinja2", Language::django },
        { "dockerfile", Language::docker },
        { "jsonp", Language::json },
        { "n4jsd", Language::n4js },
        { "typescript", Language::typeScript },
        { "xeoracube", Language::xeora },
    } };
    // A linear search over eleven entries. Matching is exact, so case must agree: "JS" gives
    // nullopt.
    for (const auto& [name, language] : aliases) {
        if (name == alias)
            return language;
    }
    return std::nullopt;
}

std::optional<Snippet::Language> resolveSnippetLanguage(std::string_view name)
{
    // The enum text is tried before the alias table.
    if (auto language = snippetLanguageFromRawValue(name))
        return language;
    return snippetLanguageFromAlias(name);
}

// Gives the enum's own text, never an alias. So resolving "js" and printing it yields the text of
// javaScript, not "js".
std::string_view rawValue(Snippet::Language language)
{
    return enumToText(language);
}

Snippet Snippet::decode(const Decoder& decoder)
{
    Snippet snippet;
    // "string" is required, and "language" may be absent.
    snippet.string = decoder.decode<std::string>("string");
    snippet.language = decoder.decodeIfPresent<Language>("language");
    return snippet;
}

} // namespace Quendle
