/*
 * Maps each snippet language to the grammars it directly builds on, and turns that table into a
 * full loading order. snippetLanguagePrerequisites is a fixed lookup with no recursion.
 * snippetLanguageLoadOrder walks it depth first, so each grammar appears once and only after all
 * of its own prerequisites.
 */
#include "SnippetLanguagePrerequisites.h"

#include <algorithm>

namespace Moxary {

std::vector<Quendle::Snippet::Language> snippetLanguagePrerequisites(
    Quendle::Snippet::Language language)
{
    using L = Quendle::Snippet::Language;
    // Languages not listed fall to the default and need nothing loaded before their own grammar.
    // Chains can run several levels deep: tsx needs jsx and typeScript, jsx needs markup and
    // javaScript, and javaScript needs cLike.
    switch (language) {
    case L::javaScript:
    case L::c:
    case L::cSharp:
    case L::d:
    case L::dart:
    case L::fSharp:
    case L::glsl:
    case L::go:
    case L::groovy:
    case L::haxe:
    case L::java:
    case L::jolie:
    case L::kotlin:
    case L::nginx:
    case L::processing:
    case L::protocolBuffers:
    case L::qore:
    case L::reason:
    case L::ruby:
    case L::swift:
        return { L::cLike };
    case L::actionScript:
    case L::coffeeScript:
    case L::flow:
    case L::n4js:
    case L::pug:
    case L::typeScript:
        return { L::javaScript };
    case L::arduino:
    case L::openCL:
        return { L::cPlusPlus };
    case L::aspNet:
    case L::django:
    case L::handlebars:
    case L::markdown:
    case L::parser:
    case L::smarty:
    case L::textile:
    case L::twig:
    case L::wiki:
    case L::xeora:
    case L::xml:
        return { L::markup };
    case L::bison:
    case L::cPlusPlus:
    case L::objectiveC:
        return { L::c };
    case L::crystal:
    case L::haml:
        return { L::ruby };
    case L::cssExtras:
    case L::less:
    case L::sass:
    case L::scss:
    case L::stylus:
        return { L::css };
    case L::http:
    case L::jsx:
        // Where more than one grammar is listed, the load order keeps this order unless a grammar
        // was already placed earlier.
        return { L::markup, L::javaScript };
    case L::php:
        return { L::cLike, L::markup };
    case L::phpExtras:
        return { L::php };
    case L::pure:
        return { L::c, L::cPlusPlus, L::fortran };
    case L::tsx:
        return { L::jsx, L::typeScript };
    case L::scala:
        return { L::java };
    case L::vbNet:
        return { L::basic };
    default:
        return {};
    }
}

std::vector<Quendle::Snippet::Language> snippetLanguageLoadOrder(
    Quendle::Snippet::Language language)
{
    using L = Quendle::Snippet::Language;
    std::vector<L> order;
    // Depth-first with an explicit stack: a language is loaded once all of its prerequisites are.
    std::vector<std::pair<L, bool>> stack { { language, false } };
    while (!stack.empty()) {
        auto [current, expanded] = stack.back();
        stack.pop_back();
        // A grammar already placed is skipped, so shared prerequisites load once. Tracing tsx
        // gives markup, cLike, javaScript, jsx, typeScript, tsx: when typeScript later pushes
        // javaScript, that entry is dropped here.
        if (std::find(order.begin(), order.end(), current) != order.end())
            continue;
        if (expanded) {
            order.push_back(current);
            continue;
        }
        stack.emplace_back(current, true);
        const auto prerequisites = snippetLanguagePrerequisites(current);
        // Pushing in reverse makes the first listed prerequisite pop first, so it is loaded first.
        for (auto it = prerequisites.rbegin(); it != prerequisites.rend(); ++it)
            stack.emplace_back(*it, false);
    }
    return order;
}

} // namespace Moxary
