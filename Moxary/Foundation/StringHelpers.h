#pragma once

#include "Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

namespace Moxary {

// A range of a text in UTF-16 code units, the unit text views count in.
struct TextRange
{
    qsizetype location = 0;
    qsizetype length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// One emoji that a conversation knows: a standard one drawn as text, or a custom one of the
// workspace drawn from its image address.
struct EmojiDescription
{
    std::variant<QString, QUrl> display;
    QStringList aliases;
};

// A custom emoji placed in a text as one object-replacement character.
struct RangedIntegrationEmoji
{
    QString alias;
    QUrl url;
    TextRange range;
    friend bool operator==(const RangedIntegrationEmoji&, const RangedIntegrationEmoji&) = default;
};

namespace StringHelpers {

// "1 screen" (or the `one` text and the singular), "0 screens", "3 screens".
void appendCount(QString& text, qint64 count, const QString& singular, const QString& plural,
    const std::optional<QString>& one = std::nullopt);

// Each word's first occurrence after the previous word's match; empty as soon as one is missing.
QList<TextRange> searchHighlightRanges(
    const QStringList& words, const QString& text, Qt::CaseSensitivity sensitivity);
// As above, but a match counts only at the start of the text or right after a space.
QList<TextRange> wordStartHighlightRanges(
    const QStringList& words, const QString& text, Qt::CaseSensitivity sensitivity);
bool containsInOrder(
    const QString& text, const QStringList& words, Qt::CaseSensitivity sensitivity);
bool isEqual(const QString& text, const QString& other, Qt::CaseSensitivity sensitivity);

// Orders version strings with optional pre-release suffixes ("1.10" > "1.9" > "1.9-beta2").
// Negative, zero or positive like a comparison function. Versions come from downloaded manifests
// and installed applications, so a text that is no version (empty, only hyphens, or a first part
// without a digit) is an error value of `versionErrorCode`, never a crash.
std::variant<int, Error> compareSemantically(const QString& version, const QString& other);
constexpr int versionErrorCode = -1;
// False for a text that `compareSemantically` refuses.
bool isVersion(const QString& text);

QList<TextRange> rangesOfMatches(const QString& text, const QString& pattern);
bool isValidURL(const QString& text);
std::optional<QString> pathRelative(const QString& path, const QString& basePath);

std::optional<QString> findFileUpwards(const QString& name, const QString& directory);
std::optional<QString> findFileUpwardsWithExtension(
    const QString& extension, const QString& directory);

struct EmojiReplacement
{
    QString text;
    QList<RangedIntegrationEmoji> customEmojis;
};
// Replaces ":alias:" shortcodes; without an emoji list the text is returned unchanged.
EmojiReplacement replacingEmojiShortcodes(
    const QString& text, const std::optional<QList<EmojiDescription>>& emojis);
bool displaysAsLargeEmoji(const QString& text, const QList<RangedIntegrationEmoji>& customEmojis);
bool containsOnlyEmoji(const QString& text);

// The rest of the text after its first `offset` characters (grapheme clusters, so an emoji or
// a letter with combining marks counts once and is never cut). An offset at or past the end
// gives an empty text; a negative one gives the whole text.
QString suffixFromOffset(const QString& text, qsizetype offset);

// The 20 raw bytes of HMAC-SHA1 of the message under the key.
QByteArray hmacSHA1(const QByteArray& message, const QByteArray& key);

} // namespace StringHelpers

} // namespace Moxary
