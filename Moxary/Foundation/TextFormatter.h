#pragma once

#include "StringHelpers.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace Moxary {

// Keeps what the user types or pastes into an editable field within a format: an optional set of
// allowed characters, a prefix that always stands at the start, and a maximum length in UTF-16
// units. It edits the input (puts a deleted prefix back, cuts a paste to the room that is left)
// and never parses the text into another value. One formatter holds no state beyond its format,
// so several fields may share it.
//
// Widgets use it through `TextFormatterBinding` (Moxary/Views/Text), which runs
// `isPartialStringValid` on every user edit of a QLineEdit or QTextEdit.
class TextFormatter
{
public:
    // The characters a format allows after its prefix, tested per Unicode scalar.
    class CharacterSet
    {
    public:
        static CharacterSet fromCharacters(const QString& characters);
        static CharacterSet asciiDigits();
        // Every Unicode decimal digit (general category Nd), not only the ASCII ones.
        static CharacterSet decimalDigits();
        static CharacterSet asciiLettersAndDigits();

        CharacterSet united(const CharacterSet& other) const;
        bool contains(char32_t scalar) const { return m_contains(scalar); }

    private:
        explicit CharacterSet(std::function<bool(char32_t)> contains)
            : m_contains(std::move(contains))
        { }
        std::function<bool(char32_t)> m_contains;
    };

    class Format
    {
    public:
        Format(
            std::optional<CharacterSet> characterSet, QString prefix, qsizetype maxCharacterCount);

        // "#" and six hexadecimal digits.
        static const Format& hexadecimalColor();
        // Up to three ASCII digits.
        static const Format& opacity();
        // Six ASCII digits.
        static const Format& verificationCode();

        const std::optional<CharacterSet>& characterSet() const { return m_characterSet; }
        const QString& prefix() const { return m_prefix; }
        // The greatest length of the whole text, prefix included, in UTF-16 units.
        qsizetype maxCharacterCount() const { return m_maxCharacterCount; }

    private:
        std::optional<CharacterSet> m_characterSet;
        QString m_prefix;
        qsizetype m_maxCharacterCount;
    };

    // What the editing check made of one edit.
    struct PartialCheck
    {
        enum class Outcome {
            accepted, // the edit stands as the user made it
            replaced, // the field shows `text` with `selection` instead
            refused, // the field keeps the text it had before the edit
        };
        Outcome outcome = Outcome::accepted;
        QString text;
        // Absent only when no proposed selection was given and none had to be made.
        std::optional<TextRange> selection;
    };

    explicit TextFormatter(Format format);

    const Format& format() const { return m_format; }

    // The text of an object value: the value itself when it is a string, none otherwise.
    static std::optional<QString> stringForObjectValue(const QVariant& value);

    // The editing check of one change: `proposed` is the text after it, `proposedSelection` the
    // selection after it (absent when the caller has none), `original` and `originalSelection` the
    // text and selection before it. Cutting keeps surrogate pairs whole: an edit that would end in
    // half a character keeps one unit less.
    PartialCheck isPartialStringValid(const QString& proposed,
        std::optional<TextRange> proposedSelection, const QString& original,
        TextRange originalSelection) const;

private:
    Format m_format;
};

} // namespace Moxary
