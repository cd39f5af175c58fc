/*
 * Answers the suggestions popup's questions about one Suggestion by visiting its variant: what
 * choosing the row inserts, what the user types to reach it, whether it can be chosen and how high
 * its row is. typedText falls back to insertionText for every case except standard emoji and
 * filters.
 */
#include "Suggestion.h"

#include <Quendle/User.h>

namespace Moxary {

namespace {

// Merges the lambdas below into one visitor; std::visit needs a match for every alternative, so a
// case added to Suggestion::Value does not compile in insertionText until it gets a lambda there.
template<class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template<class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// For example "smile" gives ":smile:".
QString colons(const QString& alias)
{
    return QLatin1Char(':') + alias + QLatin1Char(':');
}

// A person is inserted by full name, or by e-mail address when the name is absent or empty.
QString userText(const std::shared_ptr<const Quendle::User>& user)
{
    // A missing user gives an empty text rather than none, so the row still reports insertion
    // text.
    if (!user)
        return {};
    if (user->fullName && !user->fullName->empty())
        return QString::fromStdString(*user->fullName);
    return QString::fromStdString(user->email);
}

} // namespace

std::optional<QString> Suggestion::insertionText() const
{
    return std::visit(Overloaded {
                          [](const MentionBarrel& s) -> std::optional<QString> { return s.keyword; },
                          [](const MentionOrganization&) -> std::optional<QString> {
                              return QStringLiteral("workspace");
                          },
                          [](const MentionUser& s) -> std::optional<QString> { return userText(s.user); },
                          [](const Emoji& s) -> std::optional<QString> { return s.emoji; },
                          [](const CustomEmoji& s) -> std::optional<QString> { return colons(s.alias); },
                          [](const Filter& s) -> std::optional<QString> { return s.title; },
                          [](const MentionEmpty&) -> std::optional<QString> { return std::nullopt; },
                      },
        value);
}

std::optional<QString> Suggestion::typedText() const
{
    // A standard emoji is inserted as its character but typed as its shortcode such as ":smile:";
    // a filter has no typed form.
    return std::visit(Overloaded {
                          [](const Emoji& s) -> std::optional<QString> { return colons(s.alias); },
                          [](const Filter&) -> std::optional<QString> { return std::nullopt; },
                          [this](const auto&) -> std::optional<QString> { return insertionText(); },
                      },
        value);
}

bool Suggestion::isSelectable() const
{
    return !std::holds_alternative<MentionEmpty>(value);
}

qreal Suggestion::rowHeight() const
{
    // The empty-mention row is 180 high, mention rows 42, and emoji, custom emoji and filter rows
    // 36.
    if (std::holds_alternative<MentionEmpty>(value))
        return mentionEmptyRowHeight;
    const bool mention = std::holds_alternative<MentionBarrel>(value)
        || std::holds_alternative<MentionOrganization>(value)
        || std::holds_alternative<MentionUser>(value);
    return mention ? mentionRowHeight : rowHeightDefault;
}

} // namespace Moxary
