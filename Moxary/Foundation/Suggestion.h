#pragma once

#include "AttributedString.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

namespace Quendle {
class Barrel;
class Organization;
class User;
} // namespace Quendle

namespace Moxary {

// One row of the suggestions popup of a completing text field (mentions and emoji in notes and
// comments, filters in the notification center), with the facts the popup and the field ask of
// it: what choosing it inserts, how the user would type it, whether it can be chosen and how high
// its row is.
//
//     const Suggestion row = Suggestion::Emoji { QStringLiteral("😄"), QStringLiteral("smile") };
//     field.complete(typed, *row.typedText());   // ":smile:"
struct Suggestion
{
    struct MentionBarrel
    {
        QString keyword;
        std::shared_ptr<const Quendle::Barrel> barrel;
    };
    struct MentionOrganization
    {
        std::shared_ptr<const Quendle::Organization> organization;
    };
    struct MentionUser
    {
        std::shared_ptr<const Quendle::User> user;
    };
    struct Emoji
    {
        QString emoji;
        QString alias;
    };
    struct CustomEmoji
    {
        QUrl url;
        QString alias;
    };
    // A notification-center filter; its title is what the filter logic makes of kind and keyword.
    struct Filter
    {
        QString kind;
        std::optional<QString> keyword;
        QString title;
    };
    // The row shown when no one can be mentioned.
    struct MentionEmpty
    {
    };

    using Value = std::variant<MentionBarrel, MentionOrganization, MentionUser, Emoji, CustomEmoji,
        Filter, MentionEmpty>;

    template<typename Case>
        requires std::is_constructible_v<Value, Case>
    Suggestion(Case value)
        : value(std::move(value))
    { }

    Value value;

    std::optional<QString> insertionText() const;
    std::optional<QString> typedText() const;
    bool isSelectable() const;
    qreal rowHeight() const;

    static constexpr qreal mentionRowHeight = 42;
    static constexpr qreal rowHeightDefault = 36;
    // The empty-mention cell's design size is 264 × 180.
    static constexpr qreal mentionEmptyRowHeight = 180;
};

// The rows that precede suggestions and cannot be chosen.
struct SuggestionPlaceholder
{
    struct Info
    {
        QString text;
    };
    struct Example
    {
        AttributedString string;
    };
    struct Separator
    {
    };
    using Value = std::variant<Info, Example, Separator>;

    template<typename Case>
        requires std::is_constructible_v<Value, Case>
    SuggestionPlaceholder(Case value)
        : value(std::move(value))
    { }

    Value value;
};

} // namespace Moxary
