#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tarnwick {

// Text rules shared by the Sketch adapter's conversions. Strings are UTF-8.

// The text after the last slash, trailing slashes ignored: "Icons/Arrow" gives "Arrow", "Icons/"
// gives "Icons", "/" stays "/", a name without a slash stays whole.
std::string lastPathComponent(std::string_view path);

// The first `limit` user-perceived characters (extended grapheme clusters) of the text.
std::string prefixOfGraphemes(std::string_view text, std::size_t limit);

// Equality under Unicode canonical equivalence ("é" written precomposed or decomposed is one
// text); plain byte equality decides for ASCII.
bool isCanonicallyEqual(std::string_view a, std::string_view b);
// A key under which canonically equivalent texts meet in a hash map (the NFC form).
std::string canonicalKey(std::string_view text);

// Ignores letter case and compares runs of decimal digits by value; no locale. Negative, zero or
// positive as a is before, the same as or after b.
int compareCaseInsensitiveNumeric(std::string_view a, std::string_view b);

// The order a file browser shows names in: numbers by value, letters by the root collation.
int compareLocalizedStandard(std::string_view a, std::string_view b);

} // namespace Tarnwick

namespace Tarnwick {

// The name of a screen or component made from an artboard or symbol master (and of a component a
// detached instance stands for): without a leading "-g-", optionally only the last path
// component, at most 100 characters, "Untitled" for nothing.
std::string versionCollectionName(std::string_view layerName, bool usingLastPathComponent);

} // namespace Tarnwick
