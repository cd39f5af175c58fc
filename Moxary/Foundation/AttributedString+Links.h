#pragma once

#include "AttributedString.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace Moxary {

// Web addresses in user-written text (descriptions, commit messages, notes, comments) become
// links: the link attribute holds the address exactly as written, in the accent colour, not
// underlined. Addresses with a scheme (http, https) and bare domain names ("example.com/path",
// "www.example.com") are found; e-mail addresses are not links here.
//
//     addLinkAttributes(text, Colors::controlAccent().resolve(), describeOwnLink);

// The ranges of the addresses in a text, in order.
QList<TextRange> linkRanges(const QString& text);

// A readable description of a link to the application's own web pages, none for any other.
using LinkDescriber = std::function<std::optional<QString>(const QUrl&)>;

// Adds the link attributes to every address. With a describer, an address it describes is
// replaced by the description, which keeps the link attribute (the address as written); later
// links keep their own, shifted places.
void addLinkAttributes(AttributedString& text, const QColor& accentColor,
    const LinkDescriber& describe = {});

// The text with `range` replaced by `replacement`, which takes the attributes of the range's
// first character.
AttributedString replacingCharacters(
    const AttributedString& text, TextRange range, const QString& replacement);

// Whether an edit of `length` characters at `location` touches one of the mentions: the location
// lies inside a mention, or a mention starts inside the edited range. A zero-length edit at a
// mention's first character touches it; one right after its last does not.
bool overlapsMention(const QList<TextRange>& mentions, qsizetype location, qsizetype length);

} // namespace Moxary
