#pragma once

#include <Moxary/Controllers/Styles/IndexedListEdits.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Identifier.h>

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class Barrel;
class Color;
class SpacingSection;
class SpacingToken;
} // namespace Quendle

namespace Moxary {

namespace SpacingNotification {
inline const QString tokenDidChange = QStringLiteral("SpacingTokenDidChangeNotification");
inline const QString sectionDidChange = QStringLiteral("SpacingSectionDidChangeNotification");
inline const QString sectionTokensDidChange
    = QStringLiteral("SpacingSectionSpacingTokensDidChangeNotification");
} // namespace SpacingNotification

namespace SpacingKeyPath {
inline const QString name = QStringLiteral("name");
inline const QString description = QStringLiteral("description");
inline const QString color = QStringLiteral("color");
inline const QString value = QStringLiteral("value");
inline const QString baseTokenIdentifier = QStringLiteral("baseTokenIdentifier");
} // namespace SpacingKeyPath

// Equal identifiers, names, colour channels and values.
bool hasEqualValues(const Quendle::SpacingToken& lhs, const Quendle::SpacingToken& rhs);
// Equal identifiers, names, descriptions and tokens; the base token does not count.
bool hasEqualValues(const Quendle::SpacingSection& lhs, const Quendle::SpacingSection& rhs);

// Each returns whether the value changed; only a change is announced. A value that is not a
// number always counts as a change.
bool setName(Quendle::SpacingToken& token, const std::string& name,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool setColor(Quendle::SpacingToken& token, std::shared_ptr<Quendle::Color> color,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool setValue(Quendle::SpacingToken& token, double value,
    NotificationCenter& center = NotificationCenter::defaultCenter());

using IndexedSpacingToken = Indexed<Quendle::SpacingToken>;

// Inserts in the given order, each clamped; the first tokens of an empty section make the first
// given one the base token.
void insertSpacingTokens(Quendle::SpacingSection& section,
    const std::vector<IndexedSpacingToken>& tokens,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void appendSpacingToken(Quendle::SpacingSection& section,
    const std::shared_ptr<Quendle::SpacingToken>& token,
    NotificationCenter& center = NotificationCenter::defaultCenter());

struct RemovedSpacingToken
{
    std::size_t index = 0;
    // The removed token's identifier when it was the base token.
    std::optional<Quendle::Identifier> removedBaseIdentifier;
};
// Removing the base token makes the remaining token with the smallest value the base; the last
// token leaves its identifier as the base.
std::optional<RemovedSpacingToken> removeSpacingToken(Quendle::SpacingSection& section,
    const std::shared_ptr<Quendle::SpacingToken>& token,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool setBaseToken(Quendle::SpacingSection& section, const Quendle::Identifier& identifier,
    NotificationCenter& center = NotificationCenter::defaultCenter());

using IndexedSpacingSection = Indexed<Quendle::SpacingSection>;

void insertSpacingSections(Quendle::Barrel& barrel,
    const std::vector<IndexedSpacingSection>& sections,
    NotificationCenter& center = NotificationCenter::defaultCenter());
void appendSpacingSections(Quendle::Barrel& barrel,
    const std::vector<std::shared_ptr<Quendle::SpacingSection>>& sections,
    NotificationCenter& center = NotificationCenter::defaultCenter());
// Found by identifier.
std::optional<std::size_t> removeSpacingSection(Quendle::Barrel& barrel,
    const std::shared_ptr<Quendle::SpacingSection>& section,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool setSpacingSectionName(Quendle::Barrel& barrel, const std::string& name,
    Quendle::SpacingSection& section,
    NotificationCenter& center = NotificationCenter::defaultCenter());
bool setSpacingSectionDescription(Quendle::Barrel& barrel, const std::string& description,
    Quendle::SpacingSection& section,
    NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace Moxary
