/*
 * Edits spacing tokens and spacing sections in the model and posts a notification for each change
 * it makes. Setters compare the old and new values first and do nothing on an equal value. List
 * edits go through the section's modifyTokens or the barrel's modifySpacingSections and then post
 * one list notification. The base token is kept in step with the token list: the first insertion
 * into an empty section picks it, and removing it picks the remaining token with the smallest
 * value. setBaseToken accepts only an identifier that a listed token has, so a token must be in
 * place before its identifier can become the base.
 */
#include "SpacingSection+ModelUpdates.h"

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Foundation/Color+Hexadecimal.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Barrel.h>
#include <Quendle/Color.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>

#include <algorithm>

namespace Moxary {

namespace {

// Carries the inserted or removed element as the notification's child value.
QVariant child(const void* object)
{
    return QVariant::fromValue(object);
}

// One insertion or removal names its place and child; anything else replaces the list.
void postListChange(NotificationCenter& center, const QString& name, const void* object,
    ChangeType single, std::size_t count, std::size_t index, const void* element)
{
    // Unlike postIndexedListChange, a single change here also carries the element; a reload
    // carries neither index nor child.
    if (count == 1) {
        ModelChangeNotification::post(
            center, name, single, static_cast<qint64>(index), child(element), object);
    } else {
        ModelChangeNotification::post(center, name, ChangeType::reload, std::nullopt, {}, object);
    }
}

// Token edits post the one changed key path, with the token as the object.
void postTokenChange(
    NotificationCenter& center, const Quendle::SpacingToken& token, const QString& keyPath)
{
    ModelChangeNotification::post(
        center, SpacingNotification::tokenDidChange, QStringList { keyPath }, &token);
}

// Shared by the section name and description setters: `current` must be the value that `setter`
// writes, so that the comparison and the write concern the same field.
bool setSectionText(Quendle::Barrel& barrel, Quendle::SpacingSection& section,
    const std::string& text, const std::string& current,
    void (Quendle::SpacingSection::*setter)(std::string), const QString& keyPath,
    NotificationCenter& center)
{
    if (text == current)
        return false;
    const auto& sections = barrel.spacingSections();
    // The section must still be in the barrel's list, found by equal values rather than by
    // pointer; without a section list, or with no match, nothing is written or posted.
    if (!sections
        || std::none_of(sections->cbegin(), sections->cend(),
            [&section](const auto& listed) { return hasEqualValues(*listed, section); }))
        return false;
    (section.*setter)(text);
    ModelChangeNotification::post(
        center, SpacingNotification::sectionDidChange, QStringList { keyPath }, &section);
    return true;
}

} // namespace

bool hasEqualValues(const Quendle::SpacingToken& lhs, const Quendle::SpacingToken& rhs)
{
    // Colours are compared through hasEqualComponents rather than by pointer; values use ==, so a
    // NaN value never equals itself.
    return lhs.identifier() == rhs.identifier() && lhs.name() == rhs.name()
        && hasEqualComponents(lhs.color(), rhs.color()) && lhs.value() == rhs.value();
}

bool hasEqualValues(const Quendle::SpacingSection& lhs, const Quendle::SpacingSection& rhs)
{
    // The four-iterator std::equal also needs equal token counts; tokens are compared pairwise in
    // order, so a reordering makes two sections unequal.
    return lhs.identifier() == rhs.identifier() && lhs.name() == rhs.name()
        && lhs.description() == rhs.description()
        && std::equal(lhs.tokens().cbegin(), lhs.tokens().cend(), rhs.tokens().cbegin(),
            rhs.tokens().cend(),
            [](const auto& left, const auto& right) { return hasEqualValues(*left, *right); });
}

bool setName(Quendle::SpacingToken& token, const std::string& name, NotificationCenter& center)
{
    if (token.name() == name)
        return false;
    token.setName(name);
    postTokenChange(center, token, SpacingKeyPath::name);
    return true;
}

bool setColor(
    Quendle::SpacingToken& token, std::shared_ptr<Quendle::Color> color, NotificationCenter& center)
{
    // A colour with equal components, even a different object, is no change and is not stored.
    if (hasEqualComponents(token.color(), color))
        return false;
    token.setColor(std::move(color));
    postTokenChange(center, token, SpacingKeyPath::color);
    return true;
}

bool setValue(Quendle::SpacingToken& token, double value, NotificationCenter& center)
{
    if (token.value() == value)
        return false;
    token.setValue(value);
    postTokenChange(center, token, SpacingKeyPath::value);
    return true;
}

void insertSpacingTokens(Quendle::SpacingSection& section,
    const std::vector<IndexedSpacingToken>& tokens, NotificationCenter& center)
{
    // Read before inserting, because only a section that had no tokens gets its base token set
    // below.
    const bool wasEmpty = section.tokens().empty();
    std::size_t landed = 0;
    // In the given order, unsorted: each position is taken in the list as it is at that moment.
    for (const auto& [token, index] : tokens) {
        // Each token goes through its own modifyTokens call. Example: with two tokens present,
        // {(a, 5), (b, 0)} puts a at 2, then b at 0, and `landed` ends at 0.
        section.modifyTokens([&](auto& list) {
            landed = std::min(index, list.size());
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(landed), token);
        });
    }
    // With exactly one token, `landed` is its clamped position and tokens[0] is its child; for any
    // other count both are dropped in favour of a reload.
    postListChange(center, SpacingNotification::sectionTokensDidChange, &section,
        ChangeType::insert, tokens.size(), landed,
        tokens.empty() ? nullptr : tokens[0].element.get());
    // Picks the first given token, not the one that landed at position 0; with only that one
    // token, setBaseToken posts nothing, because it announces only when two or more tokens are
    // present.
    if (wasEmpty && !tokens.empty())
        setBaseToken(section, tokens.front().element->identifier(), center);
}

void appendSpacingToken(Quendle::SpacingSection& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, NotificationCenter& center)
{
    // A position equal to the current size appends.
    insertSpacingTokens(section, { { token, section.tokens().size() } }, center);
}

std::optional<RemovedSpacingToken> removeSpacingToken(Quendle::SpacingSection& section,
    const std::shared_ptr<Quendle::SpacingToken>& token, NotificationCenter& center)
{
    const auto& tokens = section.tokens();
    // Found by equal values, not by pointer, so an equal copy removes the first token with those
    // values.
    const auto found = std::find_if(tokens.cbegin(), tokens.cend(),
        [&token](const auto& listed) { return hasEqualValues(*listed, *token); });
    if (found == tokens.cend())
        return std::nullopt;
    RemovedSpacingToken result { static_cast<std::size_t>(found - tokens.cbegin()), std::nullopt };
    // Kept before erasing, because `found` points into the list that the erase changes.
    const Quendle::Identifier removedIdentifier = (*found)->identifier();
    section.modifyTokens(
        [&](auto& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(result.index)); });
    // The new base is set before the removal is posted, so observers of the base change already
    // see the shorter list. Example: with remaining values 8, 4, 4, the first 4 becomes the base.
    if (section.baseTokenIdentifier() == removedIdentifier) {
        result.removedBaseIdentifier = removedIdentifier;
        const auto& remaining = section.tokens();
        // The earliest of equal values wins, so the search keeps the first minimum.
        const auto smallest = std::min_element(remaining.cbegin(), remaining.cend(),
            [](const auto& lhs, const auto& rhs) { return lhs->value() < rhs->value(); });
        // An empty list after the removal leaves no token to take over as base.
        if (smallest != remaining.cend())
            setBaseToken(section, (*smallest)->identifier(), center);
    }
    ModelChangeNotification::post(center, SpacingNotification::sectionTokensDidChange,
        ChangeType::remove, static_cast<qint64>(result.index), child(token.get()), &section);
    return result;
}

bool setBaseToken(Quendle::SpacingSection& section, const Quendle::Identifier& identifier,
    NotificationCenter& center)
{
    // Returns false for an unchanged identifier or one that no listed token has, and leaves the
    // section as it is.
    if (section.baseTokenIdentifier() == identifier)
        return false;
    const auto& tokens = section.tokens();
    if (std::none_of(tokens.cbegin(), tokens.cend(),
            [&identifier](const auto& token) { return token->identifier() == identifier; }))
        return false;
    section.setBaseTokenIdentifier(identifier);
    // A section with a single token posts no section change for its base; with no tokens, the
    // check above has already returned.
    if (tokens.size() >= 2) {
        ModelChangeNotification::post(center, SpacingNotification::sectionDidChange,
            QStringList { SpacingKeyPath::baseTokenIdentifier }, &section);
    }
    return true;
}

void insertSpacingSections(Quendle::Barrel& barrel,
    const std::vector<IndexedSpacingSection>& sections, NotificationCenter& center)
{
    // A barrel without a loaded section list takes no insertions and posts nothing.
    if (!barrel.spacingSections())
        return;
    std::size_t landed = 0;
    for (const auto& [section, index] : sections) {
        barrel.modifySpacingSections([&](auto& list) {
            // `list` is the barrel's section list handle, hence ->; positions clamp the same way
            // as for tokens.
            landed = std::min(index, list->size());
            list->insert(list->begin() + static_cast<std::ptrdiff_t>(landed), section);
        });
    }
    postListChange(center, BarrelNotification::spacingSectionsDidChange, &barrel,
        ChangeType::insert, sections.size(), landed,
        sections.empty() ? nullptr : sections[0].element.get());
}

void appendSpacingSections(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::SpacingSection>>& sections,
    NotificationCenter& center)
{
    if (!barrel.spacingSections())
        return;
    // Example: with three sections present, two given ones get positions 3 and 4.
    insertSpacingSections(barrel, consecutive(sections, barrel.spacingSections()->size()), center);
}

std::optional<std::size_t> removeSpacingSection(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section, NotificationCenter& center)
{
    const auto& sections = barrel.spacingSections();
    if (!sections)
        return std::nullopt;
    // Sections are matched by identifier, unlike tokens, which are matched by equal values.
    const auto found = std::find_if(sections->cbegin(), sections->cend(),
        [&section](const auto& listed) { return listed->identifier() == section->identifier(); });
    if (found == sections->cend())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(found - sections->cbegin());
    barrel.modifySpacingSections(
        [index](auto& list) { list->erase(list->begin() + static_cast<std::ptrdiff_t>(index)); });
    ModelChangeNotification::post(center, BarrelNotification::spacingSectionsDidChange,
        ChangeType::remove, static_cast<qint64>(index), child(section.get()), &barrel);
    return index;
}

bool setSpacingSectionName(Quendle::Barrel& barrel, const std::string& name,
    Quendle::SpacingSection& section, NotificationCenter& center)
{
    // Passes the current name with the matching member setter, so setSectionText compares, writes
    // and announces under one key path.
    return setSectionText(barrel, section, name, section.name(), &Quendle::SpacingSection::setName,
        SpacingKeyPath::name, center);
}

bool setSpacingSectionDescription(Quendle::Barrel& barrel, const std::string& description,
    Quendle::SpacingSection& section, NotificationCenter& center)
{
    return setSectionText(barrel, section, description, section.description(),
        &Quendle::SpacingSection::setDescription, SpacingKeyPath::description, center);
}

} // namespace Moxary
