/*
 * Builds the character-set predicates and preset formats for TextFormatter, and runs its check on
 * each edit of a field. The check works on copies of the proposed and original texts: it restores
 * a missing prefix, cuts an overlong edit down to the room left in the original, then tests every
 * character after the prefix. Any change along the way turns acceptance into replacement, while a
 * disallowed character refuses the edit outright.
 */
#include "TextFormatter.h"

#include <QChar>

#include <algorithm>

namespace Moxary {

TextFormatter::CharacterSet TextFormatter::CharacterSet::fromCharacters(const QString& characters)
{
    // Converted to scalars once and copied into the predicate, so a listed character outside the
    // Basic Multilingual Plane matches as one scalar; lookup is a linear scan.
    const QList<uint> scalars = characters.toUcs4();
    return CharacterSet([scalars](char32_t scalar) { return scalars.contains(uint(scalar)); });
}

TextFormatter::CharacterSet TextFormatter::CharacterSet::asciiDigits()
{
    return CharacterSet([](char32_t scalar) { return scalar >= U'0' && scalar <= U'9'; });
}

TextFormatter::CharacterSet TextFormatter::CharacterSet::decimalDigits()
{
    return CharacterSet(
        [](char32_t scalar) { return QChar::category(scalar) == QChar::Number_DecimalDigit; });
}

TextFormatter::CharacterSet TextFormatter::CharacterSet::asciiLettersAndDigits()
{
    return CharacterSet([](char32_t scalar) {
        return (scalar >= U'0' && scalar <= U'9') || (scalar >= U'a' && scalar <= U'z')
            || (scalar >= U'A' && scalar <= U'Z');
    });
}

TextFormatter::CharacterSet TextFormatter::CharacterSet::united(const CharacterSet& other) const
{
    // Captures copies of both predicates, so the union stays usable after the sets it came from
    // are gone.
    return CharacterSet([first = m_contains, second = other.m_contains](
                            char32_t scalar) { return first(scalar) || second(scalar); });
}

TextFormatter::Format::Format(
    std::optional<CharacterSet> characterSet, QString prefix, qsizetype maxCharacterCount)
    : m_characterSet(std::move(characterSet))
    , m_prefix(std::move(prefix))
    , m_maxCharacterCount(maxCharacterCount)
{ }

const TextFormatter::Format& TextFormatter::Format::hexadecimalColor()
{
    // Built once on first use and kept for the program; 7 allows the "#" prefix plus six digits.
    static const Format format(
        CharacterSet::fromCharacters(QStringLiteral("abcdefABCDEF1234567890")), QStringLiteral("#"),
        7);
    return format;
}

const TextFormatter::Format& TextFormatter::Format::opacity()
{
    static const Format format(CharacterSet::asciiDigits(), QString(), 3);
    return format;
}

const TextFormatter::Format& TextFormatter::Format::verificationCode()
{
    static const Format format(CharacterSet::asciiDigits(), QString(), 6);
    return format;
}

TextFormatter::TextFormatter(Format format)
    : m_format(std::move(format))
{ }

std::optional<QString> TextFormatter::stringForObjectValue(const QVariant& value)
{
    // Only a value that holds a QString counts; numbers and other convertible types give none.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return std::nullopt;
}

namespace {

// Cutting here would leave half a character: the unit before is a high surrogate and the unit at
// it a low one. Positions 0 and size() never split.
bool splitsSurrogatePair(const QString& text, qsizetype position)
{
    return position > 0 && position < text.size() && text.at(position - 1).isHighSurrogate()
        && text.at(position).isLowSurrogate();
}

} // namespace

TextFormatter::PartialCheck TextFormatter::isPartialStringValid(const QString& proposed,
    std::optional<TextRange> proposedSelection, const QString& original,
    TextRange originalSelection) const
{
    const QString& prefix = m_format.prefix();
    QString text = proposed;
    TextRange selection = proposedSelection.value_or(TextRange {});
    QString previous = original;
    TextRange previousSelection = originalSelection;
    bool accepted = true;

    // A multi-unit prefix moves the caret by its whole length, so it never lands inside it.
    if (!text.startsWith(prefix)) {
        text.prepend(prefix);
        selection.location += prefix.size();
        accepted = false;
    }
    // The original gets the same prefix and caret shift, so positions in both texts line up for
    // the overflow step.
    if (!previous.startsWith(prefix)) {
        previous.prepend(prefix);
        previousSelection.location += prefix.size();
    }

    const qsizetype maximum = m_format.maxCharacterCount();
    if (text.size() > maximum && proposedSelection) {
        const qsizetype overflow = text.size() - maximum;
        // Room is how much of the inserted run still fits, taking the edit to have inserted at the
        // original caret. With hexadecimalColor, original "#12" with caret 3 and a paste of
        // "abcdef" give "#12abcdef" with caret 9: overflow 9 - 7 = 2, room 9 - 3 - 2 = 4, so
        // "abcd" goes in, giving "#12abcd" with caret 7.
        qsizetype room = selection.location - previousSelection.location - overflow;
        if (room > 0 && splitsSurrogatePair(text, previousSelection.location + room))
            --room;
        // The original's selected text is replaced by the part that fits; with no room the edit
        // leaves the original text as it was.
        if (room > 0) {
            previous.replace(previousSelection.location, previousSelection.length,
                text.mid(previousSelection.location, room));
        }
        text = previous;
        // Clamped so a negative room cannot put the caret before the start; the selection keeps
        // the proposed length.
        qsizetype caret
            = std::clamp(previousSelection.location + room, qsizetype(0), qsizetype(text.size()));
        if (splitsSurrogatePair(text, caret))
            --caret;
        selection = { caret, selection.length };
        accepted = false;
    }

    if (const auto& allowed = m_format.characterSet()) {
        // Only the text after the prefix is tested, so the prefix need not be in the set; testing
        // scalars keeps a surrogate pair one character.
        const QList<uint> scalars = QStringView(text).mid(prefix.size()).toUcs4();
        const bool allAllowed = std::all_of(scalars.begin(), scalars.end(),
            [&allowed](uint scalar) { return allowed->contains(char32_t(scalar)); });
        // Refusal returns the untouched original, even when a prefix or a cut was applied above.
        if (!allAllowed)
            return { PartialCheck::Outcome::refused, original, originalSelection };
    }

    if (accepted)
        return { PartialCheck::Outcome::accepted, proposed, proposedSelection };
    return { PartialCheck::Outcome::replaced, text,
        proposedSelection ? std::optional<TextRange>(selection) : std::nullopt };
}

} // namespace Moxary
