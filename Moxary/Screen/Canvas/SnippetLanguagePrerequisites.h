#pragma once

#include <Quendle/Snippet.h>

#include <vector>

namespace Moxary {

// The grammars a snippet language extends, to be loaded before its own, in loading order.
std::vector<Quendle::Snippet::Language> snippetLanguagePrerequisites(
    Quendle::Snippet::Language language);

// Every grammar the language needs, each once, a prerequisite's own prerequisites first, the
// language itself last.
std::vector<Quendle::Snippet::Language> snippetLanguageLoadOrder(
    Quendle::Snippet::Language language);

} // namespace Moxary
